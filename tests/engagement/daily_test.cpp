// The daily bonus: the stored claim time, the first offering, claiming, the
// day-long wait between windows and the wrap after day 7.
#include "EngagementFixture.h"
#include "engine/ui/Graphic.h"

using Tamsel::Daily::DailyController;

TEST(DailyTime, TheClaimMomentIsStoredAsNegativeLocalTicksAndReadBack) {
    // 1970-01-01 00:00 UTC is 621355968000000000 ticks; the top bit marks a local time.
    const double epochLocal = engine::Clock::LocalOffsetAt(0);
    EXPECT_EQ(DailyController::EncodeTime(epochLocal), "-8602016068854775808");
    for (double local : {0.0, 1.7e9, 1.7e9 + 0.5, 4.1e9}) {
        SCOPED_TRACE(local);
        const std::string text = DailyController::EncodeTime(local);
        EXPECT_EQ(text[0], '-');
        auto back = DailyController::DecodeTime(text);
        ASSERT_TRUE(back);
        EXPECT_NEAR(*back, local, 1e-3);
    }
    for (const char* bad : {"", "abc", "12x", "1.5", "99999999999999999999"}) EXPECT_FALSE(DailyController::DecodeTime(bad)) << bad;
}

TEST(DailyTime, OnlyWholeDaysCount) {
    const struct {
        double seconds;
        long long days;
    } cases[] = {{14 * 3600, 0}, {86399, 0}, {86400, 1}, {21 * 86400 + 5, 21}, {-3 * 86400, -3}};
    for (const auto& c : cases) EXPECT_EQ(DailyController::WholeDaysSince(1000, 1000 + c.seconds), c.days) << c.seconds;
}

class DailyTest : public EngagementTest {
protected:
    bool WindowShown() { return Shown("canvasDaily/background"); }
    void Claim() { Run("click canvasDaily/substrate/Panel/claimButton\nwait 0.4\n"); }
    std::string Day(int n) { return "canvasDaily/substrate/Panel/Days/Day_" + std::to_string(n); }
};

TEST_F(DailyTest, TheFirstOfferingOpensOnceAndAWindowClosedUnclaimedNeverReturns) {
    EXPECT_FALSE(WindowShown());
    Daily()->TryShowDaily();
    Wait(0.35f);
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(SavedInt("CompleteFirst"), 1);
    Run("click canvasDaily/substrate/Panel/closeButton\nwait 0.4\n");
    EXPECT_FALSE(WindowShown());
    Daily()->TryShowDaily();
    Wait(0.35f);
    EXPECT_FALSE(WindowShown());
    // Days later: no claim was made, so nothing is due.
    RestartAt(5 * 86400);
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(Prefs().HasKey("TimeDaily"));
}

TEST_F(DailyTest, AClaimGrantsTheDayOnceAndMovesOn) {
    RestartWith({{"NumberDay", 1}, {"Bomb", 0}, {"Buckets", 0}});
    ClearEvents();
    Daily()->TryShowDaily();
    Wait(0.35f);
    // Day 2: a bucket then a bomb; the bomb ends up selected.
    EXPECT_EQ(TextOf(Day(2) + "/DayText"), "DAY2");
    EXPECT_TRUE(Find(Day(1) + "/blackout")->ActiveSelf());
    EXPECT_FALSE(Find(Day(2) + "/blackout")->ActiveSelf());
    Run("click canvasDaily/substrate/Panel/claimButton\n");
    // A second tap while the panel slides out claims nothing more.
    Run("click canvasDaily/substrate/Panel/claimButton\nwait 0.4\n");
    ExpectEvents({"daily_bonus_2_claim"});
    EXPECT_EQ(Bucket()->counterBucket, 1);
    EXPECT_EQ(Bomb()->counterBomb, 1);
    EXPECT_TRUE(Bomb()->isSelectedBomb);
    EXPECT_FALSE(Bucket()->isSelectedBucket);
    EXPECT_EQ(SavedInt("NumberDay"), 2);
    EXPECT_TRUE(DailyController::DecodeTime(Prefs().GetString("TimeDaily")));
    EXPECT_FALSE(WindowShown());
}

TEST_F(DailyTest, AStartOpensTheWindowOnlyAWholeDayAfterTheClaim) {
    Daily()->TryShowDaily();
    Wait(0.35f);
    Claim();
    const int gold = Gold()->GetGold();
    RestartAt(14 * 3600);
    EXPECT_FALSE(WindowShown());
    RestartAt(86400 + 5);
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(DailyWin()->numberDay, 1);
    // The clock put back: nothing opens and nothing changes.
    RestartAt(-3 * 86400);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(Gold()->GetGold(), gold);
    EXPECT_EQ(SavedInt("NumberDay"), 1);
    // Three weeks away: the next unclaimed day, not day 1.
    RestartAt(21 * 86400);
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(DailyWin()->numberDay, 1);
    // A stored time that is no number: no window at that start.
    Prefs().SetString("TimeDaily", "yesterday");
    ASSERT_TRUE(Prefs().Save());
    RestartAt(21 * 86400);
    EXPECT_FALSE(WindowShown());
}

TEST_F(DailyTest, DaySevenGrantsTheChestAndTheNextWindowHighlightsDayOneWithTheSmallFrame) {
    RestartWith({{"NumberDay", 6}, {"CompleteFirst", 1}});
    const int gold = Gold()->GetGold();
    Daily()->ShowDaily();
    Wait(0.35f);
    EXPECT_TRUE(Shown("canvasDaily/substrate/Panel/Days/currentDailyBigImage"));
    EXPECT_FALSE(Shown("canvasDaily/substrate/Panel/Days/currentDailyImage"));
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(TextOf(Day(d) + "/DayText"), "DAY" + std::to_string(d));
    Claim();
    EXPECT_EQ(Gold()->GetGold(), gold + 150);
    EXPECT_EQ(SavedInt("NumberDay"), 0);
    RestartAt(86400 + 5);
    ASSERT_TRUE(WindowShown());
    Wait(0.35f);
    EXPECT_TRUE(Shown("canvasDaily/substrate/Panel/Days/currentDailyImage"));
    EXPECT_FALSE(Shown("canvasDaily/substrate/Panel/Days/currentDailyBigImage"));
    auto* frame = engine::RectTransform::Of(Find("canvasDaily/substrate/Panel/Days/currentDailyImage"));
    EXPECT_EQ(frame->AnchoredPosition(), engine::RectTransform::Of(Find(Day(1)))->AnchoredPosition());
}
