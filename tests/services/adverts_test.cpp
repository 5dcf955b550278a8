// Adverts in the game scene: the banner's place and visibility, impressions
// with their revenue reports, the attribution sinks and the rewarded video
// button.
#include <fstream>
#include <nlohmann/json.hpp>

#include "../game/GameSceneFixture.h"
#include "engine/assets/Image.h"
#include "engine/core/Settings.h"
#include "engine/storage/DataFolder.h"
#include "framework/Toast.h"
#include "services/AdManager.h"
#include "services/Analytics.h"
#include "services/Attribution.h"
#include "services/RewardedVideoButton.h"

namespace fs = std::filesystem;

namespace {

// Both values have the shape the wrong-shape test below spells out: 12 lower-case letters and
// digits here, 32 upper-case letters and digits in the next. With any other shape the services
// stay off and the revenue test would find no attribution records.
constexpr char kAdjustToken[] = "q1w2e3r4t5y6";
constexpr char kTenjinKey[] = "A1B2C3D4E5F6G7H8J9K0L1M2N3P4Q5R6";

// The tests drive the scene through scripts and frames, then read back the JSON line files written
// to the data folder, so they check what was really recorded and not only calls made.
class AdvertsTest : public GameSceneTest {
protected:
    // Settings are static and outlive the fixture, so they are cleared once the game has been torn
    // down; otherwise a setting such as ads_banner_ready = 0 would reach the next test.
    void TearDown() override {
        GameSceneTest::TearDown();
        engine::Settings::Clear();
    }
    // The values go in between Stop and Start so that whatever is read during the start already
    // sees them. Nothing is cleared here: keys set by an earlier call keep their values unless
    // named again.
    void Restart(const std::map<std::string, std::string>& settings) {
        Stop();
        for (const auto& [k, v] : settings) engine::Settings::Set(k, v);
        Start();
    }
    // Expects one JSON document per line. A file that does not exist gives an empty list, so
    // "nothing was sent" and "no file yet" look the same to callers; a malformed line throws and
    // fails the test.
    static std::vector<nlohmann::json> Lines(const char* file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(engine::DataFolder::FilePath(file));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    static std::vector<nlohmann::json> Named(const char* file, const std::string& event) {
        std::vector<nlohmann::json> out;
        // Records without an "event" key, such as the attribution ones that carry "kind", count as
        // "" and are passed over.
        for (auto& l : Lines(file))
            if (l.value("event", "") == event) out.push_back(l);
        return out;
    }
    // Every file of the data folder, as text.
    std::string AllFiles() {
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(dataDir)) {
            if (!e.is_regular_file()) continue;
            // Binary mode and stream buffer iterators keep every byte, whitespace included, so a
            // text search also works on files that are not text.
            std::ifstream in(e.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }
    void Wait(float seconds) { Run("wait " + std::to_string(seconds) + "\n", false); }
    AdManager* Ads() { return AdManager::Instance(); }
    engine::Rect ScreenRectOf(const std::string& path) {
        return Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
};

}  // namespace

TEST_F(AdvertsTest, TheBannerShowsWhileAPictureIsOpenAndCoversNoControl) {
    Frames(3);
    EXPECT_FALSE(Shown("canvasBanner/Banner"));
    EXPECT_TRUE(Named(analytics::kSecondServiceFile, "revenue_action").empty());

    OpenPicture(1);
    Frames(2);
    ASSERT_TRUE(Shown("canvasBanner/Banner/Creative"));
    auto impressions = Named(analytics::kSecondServiceFile, "revenue_action");
    // Must stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0]["params"]["ad_format"], "Banner");

    const engine::Rect banner = ScreenRectOf("canvasBanner/Banner");
    for (const char* control : {"canvasMain/TopBar/buttonBack", "canvasMain/Boosters/helpButton",
                                "canvasMain/Boosters/bucketButton", "canvasMain/Boosters/bombButton",
                                "canvasMain/BottomButtons/Scroll"}) {
        EXPECT_FALSE(banner.Overlaps(ScreenRectOf(control))) << control;
    }
    // Nor the fitted board.
    Board* board = TheBoard();
    // Screen y grows downwards, so banner.y + banner.h is the banner's lower edge. It has to end
    // above the board's top edge, which lies boardSize above the board's position in the world.
    const engine::Vec3 corner = board->transform().Position();
    const engine::Vec2 top = BoardCam()->WorldToScreenPoint({corner.x, corner.y + board->boardSize, 0});
    EXPECT_LT(banner.y + banner.h, top.y);

    // Leaving hides it; a second opening is a second impression.
    Run("key escape\nframes 3\n");
    EXPECT_FALSE(Shown("canvasBanner/Banner"));
    // Ten more frames on the map must add nothing: an impression belongs to an opening, not to a
    // frame.
    Frames(10);
    EXPECT_EQ(Named(analytics::kSecondServiceFile, "revenue_action").size(), 1u);
    OpenPicture(1);
    EXPECT_EQ(Named(analytics::kSecondServiceFile, "revenue_action").size(), 2u);
}

TEST_F(AdvertsTest, TheCompletionViewDimsTheBannerWhichStaysShown) {
    OpenPicture(1);
    Wait(1);
    ASSERT_TRUE(Shown("canvasBanner/Banner/Creative"));
    // The banner's white ground, right of its picture and under its tag.
    const engine::Rect banner = ScreenRectOf("canvasBanner/Banner");
    // The point lies 12 pixels in from the right edge and 8 up from the bottom: a banner at x 100
    // and 500 wide is sampled at x 588.
    const int x = static_cast<int>(banner.x + banner.w - 12), y = static_cast<int>(banner.y + banner.h - 8);
    // Takes a real screenshot, loads it back and averages the three channels in whole numbers, so
    // (250, 240, 200) gives 230. The checks inside are EXPECT because ASSERT returns without a
    // value and cannot be used in a lambda that returns one.
    auto brightness = [&](const char* name) {
        const std::string path = dataDir + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(app.SaveScreenshotNow(path, &error)) << error;
        const engine::ImageResult shot = engine::LoadImageFile(path);
        EXPECT_TRUE(shot.ok) << shot.error;
        const engine::Color32 c = shot.image.GetPixel(x, y);
        return (c.r + c.g + c.b) / 3;
    };
    EXPECT_GT(brightness("painting"), 200);
    for (Tile* t : TheBoard()->tiles)
        if (!t->isPainted) {
            // The selected number follows each tile's own number, so every tile left is painted
            // with its match and the picture completes.
            GameState::selectedNumber = t->number;
            t->Paint();
        }
    Wait(1);
    ASSERT_TRUE(Shown("canvasMain/completeDialog"));
    EXPECT_TRUE(Shown("canvasBanner/Banner/Creative"));
    // The same pixel went from above 200 to below 120 while the creative is still shown, so it was
    // darkened by something over it and not hidden.
    EXPECT_LT(brightness("completion"), 120);
}

TEST_F(AdvertsTest, ABannerThatCannotLoadShowsNothingAndRetries) {
    Restart({{"ads_banner_ready", "0"}});
    engine::LogCapture log;
    OpenPicture(1);
    // The banner object is up even when it has nothing to show; only its creative tells whether an
    // advert was filled.
    EXPECT_TRUE(Shown("canvasBanner/Banner"));
    EXPECT_FALSE(Shown("canvasBanner/Banner/Creative"));
    EXPECT_TRUE(Named(analytics::kSecondServiceFile, "revenue_action").empty());
    // Loads again 5 s after a failure; once filled the banner appears.
    engine::Settings::Set("ads_banner_ready", "1");
    // The 5 s retry passes with 0.2 s to spare. The setting was changed without a restart, so the
    // retry has to read it afresh.
    Wait(5.2f);
    Frames(2);
    EXPECT_TRUE(Shown("canvasBanner/Banner/Creative"));
    EXPECT_EQ(Named(analytics::kSecondServiceFile, "revenue_action").size(), 1u);
}

TEST_F(AdvertsTest, AnImpressionIsReportedWithItsRevenueToTheSecondServiceAndTheAttribution) {
    // Latency 0 lets the advert get on screen within the three frames after ShowReward.
    Restart({{"adjust_app_token", kAdjustToken},
             {"tenjin_key", kTenjinKey},
             {"ads_reward_revenue", "0.002"},
             {"ads_reward_network", "AdMob"},
             {"ads_reward_latency", "0"}});
    engine::LogCapture log;
    Frames(3);
    ASSERT_TRUE(Ads()->CanShowReward());
    Ads()->ShowReward();
    Frames(3);

    auto events = Named(analytics::kSecondServiceFile, "revenue_action");
    ASSERT_EQ(events.size(), 1u);
    const auto& p = events[0]["params"];
    EXPECT_EQ(p["ad_platform"], SimulatedMediation::kPlatformName);
    EXPECT_EQ(p["ad_source"], "AdMob");
    EXPECT_EQ(p["ad_unit_name"], "sim_rewarded");
    EXPECT_EQ(p["ad_format"], "Rewarded");
    EXPECT_EQ(p["currency"], "USD");
    // The configured 0.002 is reported raised by a tenth: 0.002 * 1.1 = 0.0022.
    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.0022);
    EXPECT_TRUE(Named(analytics::kFirstServiceFile, "revenue_action").empty());

    auto revenue = Lines(analytics::kSecondServiceRevenueFile);
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_DOUBLE_EQ(revenue[0]["ad_revenue"].get<double>(), 0.0022);
    EXPECT_EQ(revenue[0]["currency"], "USD");

    auto adjust = Lines(analytics::kAttributionFile);
    ASSERT_EQ(adjust.size(), 2u);
    EXPECT_EQ(adjust[0]["kind"], "start");
    EXPECT_EQ(adjust[0]["environment"], "production");
    EXPECT_EQ(adjust[1]["kind"], "ad_revenue");
    EXPECT_EQ(adjust[1]["source"], "publisher_sdk");
    // The factor here is 1.1 as a float widened to double, giving about 0.00220000005.
    // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so this value and the plain 0.0022
    // above are not interchangeable.
    EXPECT_DOUBLE_EQ(adjust[1]["revenue"].get<double>(), 0.002 * 1.100000023841858);
    EXPECT_EQ(adjust[1]["network"], "AdMob");
    EXPECT_EQ(adjust[1]["unit"], "sim_rewarded");
    EXPECT_EQ(adjust[1]["placement"], "Rewarded");

    // The second attribution service connected once, however often the SDK reports ready.
    Ads()->InitCas();
    Ads()->managerAdObject.OnInitialized.Invoke();
    TenjinController::Instance()->Init();
    EXPECT_EQ(TenjinController::Instance()->connectCount, 1);
    auto tenjin = Lines(analytics::kSecondAttributionFile);
    ASSERT_EQ(tenjin.size(), 1u);
    EXPECT_EQ(tenjin[0]["kind"], "connect");
    EXPECT_EQ(tenjin[0]["opt_in"], true);

    // Neither secret reaches a log or a file.
    for (const char* secret : {kAdjustToken, kTenjinKey}) {
        EXPECT_FALSE(log.Contains(secret));
        EXPECT_EQ(AllFiles().find(secret), std::string::npos);
    }
}

TEST_F(AdvertsTest, ATokenOrKeyOfTheWrongShapeLeavesItsServiceOffWithoutNamingIt) {
    // Each case breaks both values in one way: wrong letter case at the right length, then too
    // short (10 and 31 characters), then a foreign character, where the key's trailing space makes
    // it 33 long and must not be trimmed away.
    struct Case {
        const char* token;
        const char* key;
    } cases[] = {{"Q1W2E3R4T5Y6", "a1b2c3d4e5f6g7h8j9k0l1m2n3p4q5r6"}, {"q1w2e3r4t5", "A1B2C3D4E5F6G7H8J9K0L1M2N3P4Q5R"},
                 {"q1w2e3r4t5y!", "A1B2C3D4E5F6G7H8J9K0L1M2N3P4Q5R6 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // Capturing begins before the restart because the complaints about the shape are logged
        // while the game starts.
        engine::LogCapture log;
        Restart({{"adjust_app_token", c.token}, {"tenjin_key", c.key}});
        Frames(3);
        Ads()->ShowReward();
        Frames(30);
        EXPECT_FALSE(Core::Managers::AdjustManager::Instance()->started);
        EXPECT_FALSE(TenjinController::Instance()->isInit);
        EXPECT_TRUE(log.Contains("adjust_app_token is not 12 lower-case letters and digits")) << log.Text();
        EXPECT_TRUE(log.Contains("tenjin_key is not 32 upper-case letters and digits")) << log.Text();
        EXPECT_FALSE(log.Contains(c.token));
        // Looking for the first 20 characters also catches a key that was logged cut short.
        EXPECT_FALSE(log.Contains(std::string(c.key).substr(0, 20)));
        EXPECT_FALSE(fs::exists(engine::DataFolder::FilePath(analytics::kAttributionFile)));
        EXPECT_FALSE(fs::exists(engine::DataFolder::FilePath(analytics::kSecondAttributionFile)));
    }
}

TEST_F(AdvertsTest, TheRewardedVideoButtonPlaysAnAdvertOrSaysItIsNotAvailable) {
    auto* button = engine::GameObject::Create("rewardedVideo")->AddComponent<RewardedVideoButton>();
    Frames(3);
    const int before = Ads()->reward.presentCount;
    button->OnClick();
    // The click presents at once, before any frame has run; the reward listener then waits for the
    // advert to be shown.
    EXPECT_EQ(Ads()->reward.presentCount, before + 1);
    EXPECT_EQ(Ads()->ShowRewardEvent.Count(), 1u);
    Wait(0.5f);  // shown: the listener removed itself
    EXPECT_EQ(Ads()->ShowRewardEvent.Count(), 0u);
    EXPECT_TRUE(Named(analytics::kFirstServiceFile, "show_video_ad").size() == 1);

    engine::Settings::Set("ads_reward_ready", "0");
    button->OnClick();
    Frames(1);
    // With no advert ready the click presents nothing and leaves no listener behind, which a later
    // advert would otherwise set off.
    EXPECT_EQ(Ads()->reward.presentCount, before + 1);
    EXPECT_EQ(Ads()->ShowRewardEvent.Count(), 0u);
    ASSERT_TRUE(Toast::instance);
    EXPECT_TRUE(Toast::instance->isShowing);
}
