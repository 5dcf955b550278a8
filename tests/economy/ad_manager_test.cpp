// The advert manager over its simulated adverts: readiness, latency,
// failures, retried loads, the reward event and the interstitial gate.
#include "EconomyFixture.h"

// Steers the simulated adverts through settings keys (ready, fail, latency, duration), lets scene
// time pass with Wait, and reads results from the CanShow calls, the log and a raise counter. The
// counter belongs to the fixture and its listener stays on the event after a raise, so a test that
// calls CountRaises twice has to clear the event between. Waits are chosen to land on both sides
// of the moment under test.
class AdManagerTest : public EconomyTest {
protected:
    // Counts raises of the reward event without removing itself.
    void CountRaises() {
        Ads()->ShowRewardEvent.Add([this] { ++raises; });
    }
    int raises = 0;
};

TEST_F(AdManagerTest, TheRewardEventIsRaisedOnShownAndClosedOrOnceOnAFailureAndAnotherAdvertLoads) {
    struct Case {
        const char* fail;
        int raisesAtShown, raisesAtEnd;
    };
    for (const Case c : {Case{"0", 1, 2}, Case{"1", 1, 1}}) {
        SCOPED_TRACE(c.fail);
        SetSetting("ads_reward_fail", c.fail);
        SetSetting("ads_reward_latency", "0.5");
        SetSetting("ads_reward_duration", "1");
        raises = 0;
        // Without this the listener of the first case would still be attached and the second case
        // would count each raise twice.
        Ads()->ShowRewardEvent.RemoveAll();
        CountRaises();
        ASSERT_TRUE(Ads()->CanShowReward());
        Ads()->ShowReward();
        EXPECT_FALSE(Ads()->CanShowReward());  // the loaded one is in use
        Wait(0.4f);
        EXPECT_EQ(raises, 0);
        Wait(0.2f);
        EXPECT_EQ(raises, c.raisesAtShown);
        // 0.4 + 0.2 + 1.1 = 1.7 s, past the 0.5 s latency plus 1 s showing, so a close has raised
        // by now.
        Wait(1.1f);
        EXPECT_EQ(raises, c.raisesAtEnd);
        EXPECT_TRUE(Ads()->CanShowReward());
    }
    Ads()->ShowRewardEvent.RemoveAll();
}

TEST_F(AdManagerTest, WithoutAReadyAdvertShowRewardPresentsNothingAndAListenerWaitsForTheNextRaise) {
    SetSetting("ads_reward_ready", "0");
    EXPECT_FALSE(Ads()->CanShowReward());
    CountRaises();
    Ads()->ShowReward();
    Wait(2);
    EXPECT_EQ(Ads()->reward.presentCount, 0);
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(Ads()->ShowRewardEvent.Count(), 1u);

    SetSetting("ads_reward_ready", "1");
    SetSetting("ads_reward_latency", "0");
    Ads()->ShowReward();
    Wait(0.1f);
    EXPECT_EQ(raises, 1);
    Ads()->ShowRewardEvent.RemoveAll();
}

TEST_F(AdManagerTest, AFailedLoadIsRetriedEveryFiveSeconds) {
    // The settings must change while the game is stopped, so that the load made at start already
    // fails.
    Stop();
    SetSetting("ads_reward_ready", "0");
    Start();
    EXPECT_FALSE(Ads()->CanShowReward());
    EXPECT_TRUE(log.Contains("rewarded advert failed to load"));
    SetSetting("ads_reward_ready", "1");  // the network is back; the next retry fills
    Wait(4.8f);
    EXPECT_FALSE(Ads()->CanShowReward());
    Wait(0.4f);
    EXPECT_TRUE(Ads()->CanShowReward());
}

TEST_F(AdManagerTest, InterstitialsWaitAFullTimeoutAfterTheSceneStartsAndAfterEachOneCloses) {
    EXPECT_EQ(Ads()->timeInterstitial, 30);  // the tuning value
    // Both are set because the countdown is already running from 30; a new timeout alone would not
    // shorten this first wait.
    Ads()->timeInterstitial = Ads()->currentTimeInterstitial = 1;
    SetSetting("ads_interstitial_latency", "0");
    SetSetting("ads_interstitial_duration", "0.5");
    EXPECT_FALSE(Ads()->CanShowInterstitial());
    Wait(1.1f);
    ASSERT_TRUE(Ads()->CanShowInterstitial());
    Ads()->ShowInterstitial();
    EXPECT_EQ(Ads()->interstitial.presentCount, 1);
    Wait(0.7f);  // shown and closed: the countdown starts again
    EXPECT_FALSE(Ads()->CanShowInterstitial());
    // 1.2 s after the show but 0.7 s after the close at 0.5 s: a countdown measured from the show
    // would be ready here.
    Wait(0.5f);
    EXPECT_FALSE(Ads()->CanShowInterstitial());
    Wait(0.6f);
    EXPECT_TRUE(Ads()->CanShowInterstitial());
    EXPECT_TRUE(log.Contains("Can Show Interstitial"));
}
