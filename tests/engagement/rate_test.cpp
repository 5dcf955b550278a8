// The rate prompt: its thresholds, the don't-show-again button from the
// second opening, rating through our popup and the store page.
#include "EngagementFixture.h"
#include "engine/platform/Platform.h"

// Exercises the rate window and the popup that follows it, checking what is shown, saved, logged
// and reported. Saved keys decide whether the window opens and which buttons it has, so the order
// of openings inside a test matters. Tests that can reach the store page call CatchSpawns first,
// which records the arguments in spawned instead of starting a program.
class RateTest : public EngagementTest {
protected:
    void TearDown() override {
        // The lambda set by CatchSpawns captures this fixture, so it must be gone before the
        // fixture is destroyed.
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
            // Reports success, so the game carries on as if the store page had opened.
            r.ok = true;
            return r;
        });
    }
};

TEST_F(RateTest, ItIsOfferedAtTwoAndTwentyPictures) {
    // The neighbours on both sides of 2 and 20 show that the counts must match exactly; being past
    // a threshold is not enough.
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
        // The count is saved at each opening, and its value decides whether the don't-show-again
        // button appears.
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

    // Winds the saved count back to 1, so the next opening counts as the second and has the
    // button.
    Prefs().SetInt("CountRateShow", 1);
    Show();
    Click(dont);
    Wait(0.35f);
    EXPECT_EQ(SavedInt("DontShowAgain"), 1);
    ClearEvents();
    Show();
    // OpenWindow itself refuses once the key is saved, and reports no event either.
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Events().empty());
}

TEST_F(RateTest, RatingOpensOurPopupWhoseRateOpensTheStorePage) {
    CatchSpawns();
    SetSetting("store_url", "https://example.org/pixelrooms");
    ClearEvents();
    Show();
    Click(Panel() + "/rateButton");
    Wait(0.35f);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Shown("canvasRatePopup/background"));
    // Saved as soon as rate is pressed in our window, before the popup has been answered.
    EXPECT_EQ(SavedInt("IsRate"), 1);
    EXPECT_TRUE(log.Contains("DEBUG - Game rate start"));
    EXPECT_TRUE(log.Contains("DEBUG - Game rate finish"));
    ExpectEvents({"rate_window_shown", "rate_button_pressed"});

    Click(Popup() + "/rateButton");
    Wait(0.35f);
    EXPECT_FALSE(Shown("canvasRatePopup/background"));
    ASSERT_EQ(spawned.size(), 1u);
    // One program start, with the address as an argument of its own.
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
    // The first row has a usable address, so there it is the button that keeps the store closed.
    // In the last row the scheme is refused, as only http and https pass.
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
        // Raises the popup directly with the rate window's own handler, so no row has to go
        // through that window first.
        RatePrompt::instance->ForceShowPopup([](RatePromptResult r, const std::string& m) {
            GameRateWindow::Instance()->PopupClosedMethod(r, m);
        });
        Wait(0.35f);
        Click(Popup() + "/" + c.button);
        Wait(0.35f);
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        EXPECT_FALSE(Shown("canvasRatePopup/background"));
    }
    // Checked once after the loop, so it covers all four rows.
    EXPECT_TRUE(spawned.empty());
}
