// The rate prompt: its thresholds, the don't-show-again button from the
// second opening, rating through our popup and the store page, and no
// prompt at all without a store page.
#include "EngagementFixture.h"
#include "engine/platform/Platform.h"

// Drives the rate window through clicks and waits, then checks what is on screen, the saved keys,
// the reported events and the log. A test calls Show, which asks for the window and may be
// refused, so Open tells whether it came up. The window's rate button leads on to a second popup,
// whose answer can end in a program start through the platform's spawner. Tests that press a rate
// button call CatchSpawns first, so the start is recorded in spawned and nothing is launched.
class RateTest : public EngagementTest {
protected:
    // A build with a store page to rate on (the prompt's tests without one set it empty).
    void SetUp() override {
        // Set before the base SetUp, so anything that reads the address during it already finds
        // one.
        SetSetting("store_url", kStore);
        EngagementTest::SetUp();
    }
    static constexpr const char* kStore = "https://example.org/pixelrooms";
    void TearDown() override {
        // The hook from CatchSpawns captures this fixture and writes to its spawned member, so it
        // must be gone before the fixture object is.
        engine::Platform::SetSpawner(nullptr);
        EngagementTest::TearDown();
    }
    std::string Panel() { return "canvasRate/background/substrate/Panel"; }
    std::string Popup() { return "canvasRatePopup/substrate/Panel"; }
    bool Open() { return Shown("canvasRate/background"); }
    void Show() {
        Rate()->OpenWindow();
        Wait(0.35f);
    }
    // Every program the game starts, by its arguments.
    std::vector<std::vector<std::string>> spawned;
    void CatchSpawns() {
        engine::Platform::SetSpawner([this](const std::vector<std::string>& argv, bool) {
            spawned.push_back(argv);
            engine::SpawnResult r;
            // Reports success, so the caller carries on as if the browser had started and logs
            // "store page opened".
            r.ok = true;
            return r;
        });
    }
};

TEST_F(RateTest, ItIsOfferedAtTwoAndTwentyPictures) {
    // 3 and 21 show that the thresholds match exactly and do not mean "at least".
    for (int n : {0, 1, 3, 19, 21}) EXPECT_FALSE(Rate()->CanOpen(n)) << n;
    EXPECT_TRUE(Rate()->CanOpen(2));
    EXPECT_TRUE(Rate()->CanOpen(20));
}

TEST_F(RateTest, DontShowAgainIsOfferedOnTheSecondOpeningOnly) {
    ClearEvents();
    const std::string dont = Panel() + "/dontShowAgainButton";
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        Show();
        EXPECT_TRUE(Open());
        EXPECT_EQ(SavedInt("CountRateShow"), opening);
        EXPECT_EQ(Shown(dont), opening == 2);
        Click(opening == 1 ? Panel() + "/laterButton" : Panel() + "/closeButton");
        Wait(0.35f);
        EXPECT_FALSE(Open());
    }
    // Later and close changed no key.
    EXPECT_FALSE(Prefs().HasKey("IsRate"));
    EXPECT_FALSE(Prefs().HasKey("DontShowAgain"));
    ExpectEvents({"rate_window_shown", "rate_window_shown", "rate_window_shown"});

    // Puts the count back to 1, so the next opening is number 2 again, the one that offers the
    // button.
    Prefs().SetInt("CountRateShow", 1);
    Show();
    Click(dont);
    Wait(0.35f);
    EXPECT_EQ(SavedInt("DontShowAgain"), 1);
    ClearEvents();
    Show();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Events().empty());
}

TEST_F(RateTest, RatingOpensOurPopupWhoseRateOpensTheStorePage) {
    CatchSpawns();
    ClearEvents();
    Show();
    Click(Panel() + "/rateButton");
    Wait(0.35f);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Shown("canvasRatePopup/background"));
    // Saved by the first window's rate button, before the popup has been answered.
    EXPECT_EQ(SavedInt("IsRate"), 1);
    EXPECT_TRUE(log.Contains("DEBUG - Game rate start"));
    EXPECT_TRUE(log.Contains("DEBUG - Game rate finish"));
    ExpectEvents({"rate_window_shown", "rate_button_pressed"});

    Click(Popup() + "/rateButton");
    Wait(0.35f);
    EXPECT_FALSE(Shown("canvasRatePopup/background"));
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", "https://example.org/pixelrooms"}));
    EXPECT_TRUE(log.Contains("DEBUG - Popup Closed-> Result: Rated, Message: store page opened -> Resume Game"))
        << log.Text();
    // Rated: never again.
    ClearEvents();
    Show();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Events().empty());
}

TEST_F(RateTest, ThePopupsOtherOutcomesAndABadStoreAddressOpenNothing) {
    CatchSpawns();
    const struct {
        const char* button;
        const char* url;
        const char* line;
    } cases[] = {
        {"notNowButton", "https://example.org", "Result: NotNow"},
        {"neverButton", "", "Result: Never"},
        {"rateButton", "", "Result: Rated, Message: no store page is set"},
        {"rateButton", "file:///etc/passwd", "Result: Rated, Message: the store address is not http or https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SetSetting("store_url", c.url);
        // Opens the popup even with an empty store address, which the rate window itself would not
        // get past. The answer is handed to PopupClosedMethod, whose log line is checked below;
        // the four expected texts differ, so an earlier case cannot satisfy a later one.
        RatePrompt::instance->ForceShowPopup([](RatePromptResult r, const std::string& m) {
            GameRateWindow::Instance()->PopupClosedMethod(r, m);
        });
        Wait(0.35f);
        Click(Popup() + "/" + c.button);
        Wait(0.35f);
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        EXPECT_FALSE(Shown("canvasRatePopup/background"));
    }
    EXPECT_TRUE(spawned.empty());
}

TEST_F(RateTest, WithoutAStorePageNoNumberOfFinishedPicturesBringsThePrompt) {
    Prefs().SetInt("CompleteFirst", 1);  // no daily bonus window over the home screen
    SetSetting("ads_interstitial_ready", "0");
    // Back from a finished picture with n of the level finished.
    auto leaveWith = [this](int n) {
        for (int i = 1; i <= n; ++i) Prefs().SetString("item_status_Room_1_" + std::to_string(i), "complete");
        Run("click canvasHome/List/Grid/Item_1\nwait 0.5\nkey escape\nwait 1.6\n");
    };
    for (const char* url : {"", "file:///etc/passwd"}) {
        SCOPED_TRACE(url);
        SetSetting("store_url", url);
        ClearEvents();
        for (int n : {1, 2, 3, 5}) {
            SCOPED_TRACE(n);
            leaveWith(n);
            EXPECT_FALSE(Open());
        }
        // Not even the count was started, so the refusal comes before an opening is counted.
        EXPECT_FALSE(Prefs().HasKey("CountRateShow"));
        const std::vector<std::string> events = Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "rate_window_shown"), 0);
        // Clears up to 5, the largest n above. Left in place, those keys would make the second
        // address start with five finished pictures, and the last step would see 5 instead of the
        // 2 that brings the prompt.
        for (int i = 1; i <= 5; ++i) Prefs().DeleteKey("item_status_Room_1_" + std::to_string(i));
    }
    // With one, the second picture brings it.
    SetSetting("store_url", kStore);
    leaveWith(2);
    EXPECT_TRUE(Open());
    EXPECT_EQ(SavedInt("CountRateShow"), 1);
}
