// The advert card: a player's adverts count down (15 s rewarded, 5 s
// interstitial) and then wait for their close button; while the card is up
// the game takes no input and the music holds; the advert events keep
// their order.
#include <fstream>
#include <nlohmann/json.hpp>

#include "../game/GameSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Settings.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Text.h"
#include "feedback/Music.h"
#include "services/AdManager.h"
#include "services/AdvertCard.h"
#include "services/Analytics.h"

namespace {

constexpr char kCard[] = "canvasAdvert/Card";

class AdvertCardTest : public GameSceneTest {
protected:
    void TearDown() override {
        GameSceneTest::TearDown();
        engine::Settings::Clear();
    }
    // Starts again with adverts that count down 2 s and wait for the player.
    void RestartWithPlayersAdverts() {
        Stop();
        for (const char* key : {"ads_reward_close_after", "ads_interstitial_close_after"}) engine::Settings::Set(key, "");
        for (const char* key : {"ads_reward_duration", "ads_interstitial_duration"}) engine::Settings::Set(key, "2");
        Start();
    }
    void Wait(float seconds) { Run("wait " + std::to_string(seconds) + "\n", false); }
    AdManager* Ads() { return AdManager::Instance(); }
    std::string TextOf(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text; }
    static int Count(const char* file, const std::string& event) {
        std::ifstream in(engine::DataFolder::FilePath(file));
        int n = 0;
        for (std::string line; std::getline(in, line);) n += nlohmann::json::parse(line).value("event", "") == event;
        return n;
    }
};

}  // namespace

TEST(SimulatedAdTest, TheCountdownOffersCloseAndOnlyThenClosesOnAPressOrBySetting) {
    engine::Settings::Clear();
    struct Case {
        AdFormat format;
        const char* closeAfter;  // "" = waits for the player
        double countdown;
    } cases[] = {{AdFormat::Rewarded, "", 15}, {AdFormat::Interstitial, "", 5}, {AdFormat::Rewarded, "2", 15},
                 {AdFormat::Interstitial, "0", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdFormatName(c.format)) + " closing after '" + c.closeAfter + "'");
        engine::Settings::Set("ads_test_close_after", c.closeAfter);
        SimulatedAd ad("ads_test", c.format);
        std::vector<std::string> order;
        ad.OnShown.Add([&] { order.push_back("shown"); });
        ad.OnClosed.Add([&] { order.push_back("closed"); });
        ad.Load();
        ad.Tick(0.1f);
        ad.Present();
        ad.Tick(0.3f);  // the latency
        ASSERT_TRUE(ad.IsOnScreen());
        EXPECT_DOUBLE_EQ(ad.CountdownLeft(), c.countdown);
        ad.Close();  // too early: nothing
        ad.Tick(static_cast<float>(c.countdown) - 0.1f);
        ASSERT_TRUE(ad.IsOnScreen());
        EXPECT_FALSE(ad.CanClose());
        EXPECT_NEAR(ad.CountdownLeft(), 0.1, 1e-4);
        ad.Tick(0.2f);
        const std::string closeAfter = c.closeAfter;
        if (closeAfter == "0") {
            EXPECT_FALSE(ad.IsShowing());  // closed on the countdown's last tick, as tests have it
        } else {
            EXPECT_TRUE(ad.CanClose());
            EXPECT_EQ(ad.CountdownLeft(), 0);
            ad.Tick(1.9f);
            EXPECT_TRUE(ad.IsOnScreen());
            ad.Tick(0.2f);
            if (closeAfter.empty()) {
                ad.Tick(100);
                EXPECT_TRUE(ad.IsOnScreen());  // a player's advert waits for the press
                ad.Close();
            }
            EXPECT_FALSE(ad.IsShowing());
        }
        EXPECT_EQ(order, (std::vector<std::string>{"shown", "closed"}));
    }
    engine::Settings::Clear();
}

TEST_F(AdvertCardTest, AnAdvertShowsItsCardHoldsTheGameAndClosesByItsButtonOrEscapeAfterTheCountdown) {
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        RestartWithPlayersAdverts();
        Music::SetEnabled(true, true);
        OpenPicture(1);
        Frames(30);
        engine::AudioSource* music = Music::instance->audioSource;
        ASSERT_TRUE(music->IsPlaying());
        SimulatedAd& ad = rewarded ? Ads()->reward : Ads()->interstitial;
        std::vector<std::string> order;
        ad.OnShown.Add([&] { order.push_back("shown"); });
        ad.OnImpression.Add([&](const AdImpression&) { order.push_back("impression"); });
        ad.OnClosed.Add([&] { order.push_back("closed"); });
        int granted = 0;
        const int videosBefore = Count(analytics::kSecondServiceFile, "show_video_ad");
        if (rewarded) {
            ASSERT_TRUE(Ads()->CanShowReward());
            Ads()->ShowRewardEvent.Add([&] {
                Ads()->ShowRewardEvent.RemoveAll();
                order.push_back("reward");
                ++granted;
            });
            Ads()->ShowReward();
        } else {
            Ads()->canShowInterstitial = true;
            Ads()->timeBeforeInterstitialGo = false;
            CUtils::ShowInterstitialAd();
        }
        Wait(0.1f);
        EXPECT_FALSE(Shown(kCard));  // presenting takes 0.3 s
        Wait(0.3f);
        ASSERT_TRUE(Shown(kCard));
        EXPECT_TRUE(Shown(std::string(kCard) + "/Creative"));
        EXPECT_FALSE(Shown(std::string(kCard) + "/closeButton"));
        EXPECT_EQ(TextOf(std::string(kCard) + "/Countdown/Text"), "Close in 2 s");
        EXPECT_EQ(TextOf(std::string(kCard) + "/Tag/Text"), "Advertisement");
        EXPECT_FALSE(TextOf(std::string(kCard) + "/Creative/Name").empty());
        EXPECT_TRUE(music->IsPaused());
        const float heldAt = music->PlaybackTime();

        // The wheel, the zoom keys and Escape reach nothing under the card; Escape does not close it yet.
        const float size = BoardCam()->orthographicSize;
        Run("move 360 600\nwheel 3\nkey equals\nkey escape\nframes 3\n");
        EXPECT_EQ(BoardCam()->orthographicSize, size);
        EXPECT_TRUE(Shown("canvasBanner/Banner"));  // still on the painting screen
        EXPECT_TRUE(ad.IsOnScreen());

        Wait(2);
        EXPECT_TRUE(Shown(std::string(kCard) + "/closeButton"));
        EXPECT_FALSE(Shown(std::string(kCard) + "/Countdown"));
        Wait(3);
        EXPECT_TRUE(ad.IsOnScreen());  // it waits for the player
        EXPECT_NEAR(music->PlaybackTime(), heldAt, 1e-3);
        Run(rewarded ? "click canvasAdvert/Card/closeButton\nframes 2\n" : "key escape\nframes 2\n");
        EXPECT_FALSE(ad.IsShowing());
        EXPECT_FALSE(Shown(kCard));
        EXPECT_FALSE(music->IsPaused());
        EXPECT_TRUE(Shown("canvasBanner/Banner"));  // the Escape that closed it did not leave the picture
        if (rewarded) {
            // The manager's own listener of shown came first and raised the reward.
            EXPECT_EQ(order, (std::vector<std::string>{"reward", "shown", "impression", "closed"}));
            EXPECT_EQ(granted, 1);
        } else {
            EXPECT_EQ(order, (std::vector<std::string>{"shown", "impression", "closed"}));
            EXPECT_TRUE(Ads()->timeBeforeInterstitialGo);  // the interstitial countdown starts again on close
            EXPECT_EQ(Count(analytics::kSecondServiceFile, "show_interstitial"), 1);
        }
        EXPECT_EQ(Count(analytics::kSecondServiceFile, "show_video_ad"), videosBefore + 1);

        // The game answers again.
        Run("wheel 3\nframes 2\n");
        EXPECT_LT(BoardCam()->orthographicSize, size);
        EXPECT_EQ(AdvertCard::instance->ShownCount(), 1);
    }
}

TEST_F(AdvertCardTest, TheCreativeIsARoomNotReachedYetAndTheBannerCarriesOneToo) {
    OpenPicture(1);
    Frames(3);
    // A new player has only the first room: the banner shows a later one.
    ASSERT_TRUE(Shown("canvasBanner/Banner/Creative"));
    const std::string bannerRoom = TextOf("canvasBanner/Banner/Creative/Name");
    EXPECT_NE(bannerRoom, "");
    EXPECT_NE(bannerRoom, "Living Room");
    EXPECT_TRUE(Shown("canvasBanner/Banner/Creative/Picture"));

    Ads()->ShowReward();
    Wait(0.4f);
    ASSERT_TRUE(Shown(kCard));
    EXPECT_NE(TextOf(std::string(kCard) + "/Creative/Name"), "Living Room");
    EXPECT_TRUE(Shown(std::string(kCard) + "/Creative/Room/Picture"));
    Wait(1.2f);  // the tests' quick advert closes by itself
    EXPECT_FALSE(Shown(kCard));
}
