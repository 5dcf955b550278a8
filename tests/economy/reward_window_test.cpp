// The booster window: opening and closing slides, the offer rows, buying
// with gold and with a rewarded advert.
#include "EconomyFixture.h"
#include "engine/ui/Canvas.h"

namespace {

// Four numbers of four tiles each. The tests in this class paint no tile; they only need a picture
// open, because the booster buttons belong to the painting screen.
board_kit::Picture Small() { return board_kit::MakePicture({"rrgg", "rrgg", "bbyy", "bbyy"}); }

}  // namespace

// The helpers go in a fixed order: OpenWith restarts the app on the given stored values, then
// OpenByTap taps a booster. The tapped booster needs a stock of 0, since with stock left the tap
// selects the booster and no window opens.
class RewardWindowTest : public EconomyTest {
protected:
    // A restart with these values and a picture open on the painting screen.
    void OpenWith(const std::map<std::string, int>& values) {
        RestartWith(values);
        OpenMade(Small());
    }
    // Taps the button and waits for the panel to arrive.
    void OpenByTap(const char* booster) {
        Click(booster);
        // IsOpen turns true with the tap itself, while the panel is still sliding. The slide is
        // not over after 0.15 s but has ended by 0.35 s, so clicks on the rows must wait for it.
        ASSERT_TRUE(Window()->IsOpen());
        Wait(0.35f);
    }
    bool BackgroundShown() { return Shown(std::string(kWindow) + "/background"); }
};

TEST_F(RewardWindowTest, TheRowsShowTheFourOffersOfTheTappedBooster) {
    // Both stocks are stored as 0 because a missing key would give the start stock of 5.
    OpenWith({{"Bomb", 0}, {"Buckets", 0}});
    OpenByTap(kBucketButton);
    const char* counts[] = {"+3", "+6", "+12", "+24"};
    const char* prices[] = {"0", "90", "150", "250"};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        BuyComponent* row = RowComponent(i);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->data.Type, TypeBooster::Bucket);
        EXPECT_EQ(row->countBoosterText->text, counts[i - 1]);
        EXPECT_EQ(row->goldText->text, prices[i - 1]);
        EXPECT_EQ(row->iconImage->sprite, row->bucketIcon);
        // Row 1 is the advert offer, so it shows only the advert button, and its price text "0"
        // belongs to the hidden gold button's side. Rows 2 to 4 show only the gold button.
        EXPECT_EQ(Shown(Row(i) + "/adButton"), i == 1);
        EXPECT_EQ(Shown(Row(i) + "/goldButton"), i != 1);
    }
    // The help offers are built too, though no button opens them.
    const std::vector<BuyData> help = MakeOffers(TypeBooster::Help);
    // The size is asserted first because the checks below index up to help[3]. Help has its own
    // price list: 180 and 300 are double the bucket's 90 and 150, but the largest pack costs 540,
    // not 500.
    ASSERT_EQ(help.size(), 4u);
    EXPECT_TRUE(help[0].IsAd);
    EXPECT_EQ(help[0].CountBoosters, 3);
    EXPECT_EQ(help[1].Price, 180);
    EXPECT_EQ(help[2].Price, 300);
    EXPECT_EQ(help[3].Price, 540);
    EXPECT_EQ(help[3].CountBoosters, 24);
}

TEST_F(RewardWindowTest, WithAHundredGoldOnlyTheNinetyGoldPackIsBought) {
    struct Case {
        int row, gold, bombs;
        bool selected;
    };
    // Row 2 costs 90, so 100 gold leaves 10 and the stock goes from 0 to 6. Rows 3 and 4 cost 150
    // and 250, more than the balance, so gold, stock and selection stay as they were.
    for (const Case c : {Case{2, 10, 6, true}, Case{3, 100, 0, false}, Case{4, 100, 0, false}}) {
        SCOPED_TRACE(c.row);
        OpenWith({{"Gold", 100}, {"Bomb", 0}});
        OpenByTap(kBombButton);
        // Clearing after the window is open leaves only the events of the purchase tap to compare;
        // a refused purchase must send none.
        ClearEvents();
        Click(Row(c.row) + "/goldButton");
        ExpectEvents(c.selected ? std::vector<std::string>{"booster_bomb_for_gold"} : std::vector<std::string>{});
        // The window closes on a refused purchase as well, so its closing says nothing about
        // whether the pack was bought.
        EXPECT_FALSE(Window()->IsOpen());
        EXPECT_EQ(Gold()->GetGold(), c.gold);
        EXPECT_EQ(Bomb()->counterBomb, c.bombs);
        EXPECT_EQ(Bomb()->isSelectedBomb, c.selected);
        // Balance and stock reach the file together.
        EXPECT_EQ(SavedInt("Gold"), c.gold);
        EXPECT_EQ(SavedInt("Bomb"), c.bombs);
        EXPECT_EQ(TextOf(kGoldView), std::to_string(c.gold));
        Wait(0.35f);
        EXPECT_FALSE(BackgroundShown());
        Leave();
    }
}

TEST_F(RewardWindowTest, AffordabilityIsDecidedWhenTheWindowOpens) {
    OpenWith({{"Gold", 50}, {"Buckets", 0}});
    OpenByTap(kBucketButton);
    // The window opened on 50 gold, too little for the 90-gold pack. Raising the balance to 150
    // does not change that decision, so the tap below only closes the window.
    Gold()->AddGold(100);
    Click(Row(2) + "/goldButton");
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_EQ(Gold()->GetGold(), 150);
    EXPECT_EQ(Bucket()->counterBucket, 0);

    // And the other way: affordable at opening, bought even if the gold left meanwhile.
    Wait(0.35f);  // the backdrop takes taps until the panel is out
    OpenByTap(kBucketButton);
    Gold()->SpendGold(100);
    Click(Row(2) + "/goldButton");
    // The window opened on 150 gold and 100 were spent since. The purchase still takes its 90 from
    // the remaining 50, giving -40, which shows that the tap does not compare price and balance
    // again.
    EXPECT_EQ(Gold()->GetGold(), -40);
    EXPECT_EQ(Bucket()->counterBucket, 6);
}

TEST_F(RewardWindowTest, GoldNeverGoesBelowZeroThroughTheOffers) {
    OpenWith({{"Gold", 250}, {"Bomb", 0}});
    OpenByTap(kBombButton);
    // The rows are fetched up front so their buttons can be invoked after the window closes.
    // Invoking onClick directly bypasses the backdrop, so a listener still able to buy would show
    // in the balance or the stock.
    BuyComponent* big = RowComponent(4);
    BuyComponent* small = RowComponent(2);
    Click(Row(4) + "/goldButton");
    EXPECT_EQ(Gold()->GetGold(), 0);
    EXPECT_EQ(Bomb()->counterBomb, 24);
    // A second tap while the panel slides out takes nothing.
    small->goldButton->onClick.Invoke();
    big->goldButton->onClick.Invoke();
    EXPECT_EQ(Gold()->GetGold(), 0);
    EXPECT_EQ(Bomb()->counterBomb, 24);

    // With no gold every gold pack only closes the window.
    Bomb()->counterBomb = 0;
    // The purchase left the bomb selected. Without this call the next TrySelectBomb would be a
    // second tap that deselects, instead of a first tap on an empty stock that opens the window.
    Bomb()->CancelPaint();
    for (int row = 2; row <= 4; ++row) {
        // Called directly rather than clicked, because on each pass the previous panel is still
        // sliding out and its backdrop would take the tap.
        Bomb()->TrySelectBomb();
        Wait(0.35f);
        Click(Row(row) + "/goldButton");
        EXPECT_EQ(Gold()->GetGold(), 0);
        EXPECT_EQ(Bomb()->counterBomb, 0);
    }
}

TEST_F(RewardWindowTest, TheAdvertPackAddsThreeOnceWhenTheAdvertFirstReportsEvenIfItFailsToShow) {
    // The advert's failure setting is "0" on the first pass and "1" on the second; the expected
    // grant and its timing are the same for both.
    for (const char* fail : {"0", "1"}) {
        SCOPED_TRACE(fail);
        OpenWith({{"Buckets", 0}});
        SetSetting("ads_reward_fail", fail);
        SetSetting("ads_reward_latency", "0.2");
        SetSetting("ads_reward_duration", "0.5");
        OpenByTap(kBucketButton);
        EXPECT_TRUE(RowComponent(1)->adButton->interactable);
        ClearEvents();
        Click(Row(1) + "/adButton");
        ExpectEvents({"booster_basket_add_reward", "show_video_ad"});  // before the advert plays
        EXPECT_FALSE(Window()->IsOpen());
        EXPECT_EQ(Ads()->reward.presentCount, 1);
        EXPECT_EQ(Bucket()->counterBucket, 0);  // nothing before the advert reports
        // With a latency of 0.2 s and a duration of 0.5 s, 0.3 s falls after the first report and
        // before the advert closes at 0.7 s.
        Wait(0.3f);
        EXPECT_EQ(Bucket()->counterBucket, 3);
        EXPECT_TRUE(Bucket()->isSelectedBucket);
        EXPECT_EQ(SavedInt("Buckets"), 3);
        // Now 0.9 s have passed, beyond the close at 0.7 s. The stock must stay at 3, and the
        // listener count of 0 below shows that a later report has nobody to grant it twice.
        Wait(0.6f);
        EXPECT_EQ(Bucket()->counterBucket, 3);
        EXPECT_EQ(Ads()->ShowRewardEvent.Count(), 0u);
        Leave();
    }
}

TEST_F(RewardWindowTest, AnAdvertNotReadyAtOpeningCannotBeTappedAndOneGoneSinceOnlyToasts) {
    OpenWith({{"Bomb", 0}});
    SetSetting("ads_reward_ready", "0");
    OpenByTap(kBombButton);
    EXPECT_FALSE(RowComponent(1)->adButton->interactable);
    EXPECT_EQ(RowComponent(1)->adButton->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
    Click(Row(1) + "/adButton");
    EXPECT_TRUE(Window()->IsOpen());
    // The advert button's state is set when the window opens, so the window has to be closed and
    // opened again before the new readiness shows.
    Window()->CloseWindow();
    Wait(0.35f);

    SetSetting("ads_reward_ready", "1");
    OpenByTap(kBombButton);
    EXPECT_TRUE(RowComponent(1)->adButton->interactable);
    EXPECT_EQ(RowComponent(1)->adButton->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    SetSetting("ads_reward_ready", "0");  // the advert went away meanwhile
    // The button still looks ready, but the tap asks for readiness again. It closes the window and
    // shows the toast without presenting an advert or leaving a listener that a later advert could
    // trigger.
    Click(Row(1) + "/adButton");
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_TRUE(ToastAsked("Ad is not available at the moment"));
    EXPECT_EQ(Ads()->reward.presentCount, 0);
    EXPECT_EQ(Ads()->ShowRewardEvent.Count(), 0u);
    // Leaves time for a late grant to show up before the stock is checked.
    Wait(2);
    EXPECT_EQ(Bomb()->counterBomb, 0);
}

TEST_F(RewardWindowTest, ReopeningLeavesEachShownButtonExactlyOneListener) {
    OpenWith({{"Bomb", 0}, {"Buckets", 0}});
    // The order covers reopening for the same booster and then switching to another. The first
    // CloseWindow meets a window that has not been opened since the restart.
    for (const char* booster : {kBombButton, kBombButton, kBucketButton}) {
        Window()->CloseWindow();
        Wait(0.35f);
        OpenByTap(booster);
    }
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // A listener left over from an earlier opening would make one tap buy twice or buy for the
        // wrong booster. The button a row hides must hold none.
        EXPECT_EQ(RowComponent(i)->adButton->onClick.Count(), i == 1 ? 1u : 0u);
        EXPECT_EQ(RowComponent(i)->goldButton->onClick.Count(), i == 1 ? 0u : 1u);
    }
    EXPECT_EQ(Window()->closeButton->onClick.Count(), 1u);
}

TEST_F(RewardWindowTest, ThePanelSlidesInAndOutAndTheGoldCounterFollowsOnThePaintingScreen) {
    OpenWith({{"Bomb", 0}});
    engine::GameObject* substrate = Window()->substrate;
    const engine::Vec3 parked = substrate->transform().Position();
    // The panel's resting place is the background's position, and it is parked lower, so y grows
    // on the way in.
    const engine::Vec3 shown = Window()->background->transform().Position();
    ASSERT_EQ(parked, Window()->startSubstratePosition);
    EXPECT_FALSE(Shown(kGoldView));

    Click(kBombButton);
    EXPECT_TRUE(BackgroundShown());
    Wait(0.15f);
    const float halfway = substrate->transform().Position().y;
    EXPECT_GT(halfway, parked.y);
    EXPECT_LT(halfway, shown.y);
    // The gold counter waits for the panel to arrive. On closing, the order is reversed: the
    // counter and IsOpen go at once, while the background stays until the slide ends.
    EXPECT_FALSE(Shown(kGoldView));
    Wait(0.2f);
    EXPECT_NEAR(substrate->transform().Position().y, shown.y, 1e-3f);
    EXPECT_TRUE(Shown(kGoldView));

    Click(std::string(kWindow) + "/substrate/Panel/closeButton");
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_FALSE(Shown(kGoldView));
    EXPECT_TRUE(BackgroundShown());
    Wait(0.35f);
    EXPECT_FALSE(BackgroundShown());
    EXPECT_NEAR(substrate->transform().Position().y, parked.y, 1e-3f);
    EXPECT_EQ(Bomb()->counterBomb, 0);
    EXPECT_FALSE(Bomb()->isSelectedBomb);
}

TEST_F(RewardWindowTest, APurchaseSurvivesARestart) {
    OpenWith({{"Gold", 100}, {"Bomb", 0}});
    OpenByTap(kBombButton);
    Click(Row(2) + "/goldButton");
    // Stop and Start put no new values in the store, so the 10 gold and 6 bombs can only come from
    // what the purchase saved.
    Stop();
    Start();
    EXPECT_EQ(Gold()->GetGold(), 10);
    EXPECT_EQ(Bomb()->counterBomb, 6);
    EXPECT_EQ(TextOf(kBombButton), "6");
}

TEST_F(RewardWindowTest, LeavingThePaintingScreenTakesAnOpenWindowAway) {
    OpenWith({{"Bomb", 0}});
    OpenByTap(kBombButton);
    // The back key closes the window first; the picture stays.
    Run("key escape\nframes 2\n");
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_TRUE(Shown("canvasMain"));
    Wait(0.35f);
    OpenByTap(kBombButton);
    ASSERT_TRUE(Window()->IsOpen());
    // Calls the leave handler directly, past the back key's rule of closing the window first, so
    // the screen changes while the window is open.
    Flow()->OnMainBackClick(true);
    Frames(2);
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Window()->IsOpen());
    Wait(0.35f);
    EXPECT_FALSE(BackgroundShown());
    EXPECT_TRUE(Shown(kGoldView));
}

TEST_F(RewardWindowTest, HelpOffersRaiseTheHelpStockWithTheirOwnEvents) {
    OpenWith({{"Gold", 200}});
    const std::vector<BuyData> help = MakeOffers(TypeBooster::Help);
    ClearEvents();
    // No button opens these offers, so the purchase handler is called directly. The pack costs
    // 180, leaving 20 of 200 gold, and adds 6 to the start stock of 7.
    Window()->ClickBuyButton(help[1]);
    EXPECT_EQ(Gold()->GetGold(), 20);
    EXPECT_EQ(Help()->freeHelps, 13);
    EXPECT_EQ(SavedInt("CountFreeHelps"), 13);
    EXPECT_EQ(TextOf(kHelpButton), "13");

    SetSetting("ads_reward_latency", "0");
    Window()->ClickBuyButton(help[0]);
    Wait(0.1f);
    EXPECT_EQ(Help()->freeHelps, 16);
    // The events were cleared before the gold purchase, so both purchases are in the list, in the
    // order they were made.
    const std::vector<std::string> both = {"booster_help_for_gold", "booster_help_add_reward", "show_video_ad"};
    EXPECT_EQ(Events(analytics::kFirstServiceFile), both);
    // The advert's impression is reported to the second service only.
    std::vector<std::string> second = both;
    second.push_back("revenue_action");
    EXPECT_EQ(Events(analytics::kSecondServiceFile), second);
    EXPECT_FALSE(Bomb()->isSelectedBomb);
    EXPECT_FALSE(Bucket()->isSelectedBucket);
}
