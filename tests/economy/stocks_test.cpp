/*
 * Checks the gold balance and the three booster stocks by driving the components of a running app
 * and comparing their fields, button labels and saved values. Gold is read from the store whenever
 * it is needed, while the bomb, bucket and help stocks live in their components and are written
 * out on change. Tests therefore set gold through the store and stocks through the fields. Tests
 * that need tiles or the painting screen open a made picture first; the others work on the home
 * screen. Without stored values the app starts with 40 gold, 5 bombs, 5 buckets and 7 helps.
 */
#include <climits>
// Gold and booster stocks: start values, labels, selection, spending, help
// and the gold for leaving a completed picture.
#include "EconomyFixture.h"

namespace {

// Two numbers in a 6 x 6 picture: left half r, right half g.
board_kit::Picture TwoNumbers() {
    // Each half is 3 columns by 6 rows, so each number has 18 tiles.
    return board_kit::MakePicture({"rrrggg", "rrrggg", "rrrggg", "rrrggg", "rrrggg", "rrrggg"});
}

}  // namespace

TEST_F(EconomyTest, FirstLaunchShowsFortyGoldAndSavesTheStartStocksBeforeTheFirstFrame) {
    // The 40 is what a read gives when no balance is stored, which is why the key is still missing
    // on the next line. The three stocks are written out at start.
    EXPECT_EQ(Gold()->GetGold(), 40);
    EXPECT_FALSE(Prefs().HasKey("Gold"));  // the balance is read, never cached
    EXPECT_EQ(SavedInt("Bomb"), 5);
    EXPECT_EQ(SavedInt("Buckets"), 5);
    EXPECT_EQ(SavedInt("CountFreeHelps"), 7);
    EXPECT_EQ(TextOf(kGoldView), "40");
    EXPECT_EQ(TextOf(kBombButton), "5");
    EXPECT_EQ(TextOf(kBucketButton), "5");
    EXPECT_EQ(TextOf(kHelpButton), "7");
}

TEST_F(EconomyTest, AStoredEmptyStockStaysEmptyAndReadsPlusAtTwoAndAHalfTimesTheScale) {
    // A stored 0 must not be taken for a missing value, which would bring back the start stock of
    // 5 or 7. The bucket's 2 is the contrast: a plain number at normal scale.
    RestartWith({{"Bomb", 0}, {"Buckets", 2}, {"CountFreeHelps", 0}});
    EXPECT_EQ(Bomb()->counterBomb, 0);
    EXPECT_EQ(Bucket()->counterBucket, 2);
    EXPECT_EQ(Help()->freeHelps, 0);
    EXPECT_EQ(SavedInt("Bomb"), 0);

    for (const char* path : {kBombButton, kHelpButton}) {
        SCOPED_TRACE(path);
        auto* label = Find(path)->GetComponentInChildren<engine::Text>(true);
        EXPECT_EQ(label->text, "+");
        EXPECT_EQ(label->transform().LocalScale(), (engine::Vec3{2.5f, 2.5f, 2.5f}));
    }
    auto* bucketLabel = Find(kBucketButton)->GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(bucketLabel->text, "2");
    EXPECT_EQ(bucketLabel->transform().LocalScale(), (engine::Vec3{1, 1, 1}));

    // Back from "+" to a number at normal scale.
    Bomb()->GetRewardBomb(3);
    EXPECT_EQ(TextOf(kBombButton), "3");
    EXPECT_EQ(Find(kBombButton)->GetComponentInChildren<engine::Text>(true)->transform().LocalScale(),
              (engine::Vec3{1, 1, 1}));
}

TEST_F(EconomyTest, SelectingOneBoosterCancelsTheOtherAndASecondTapDeselects) {
    OpenMade(TwoNumbers());
    // The unselected sprites are kept so that later checks can tell a changed picture from a
    // restored one.
    const auto* bombNormal = SpriteOf(kBombButton);
    const auto* bucketNormal = SpriteOf(kBucketButton);

    Click(kBucketButton);
    EXPECT_TRUE(Bucket()->isSelectedBucket);
    EXPECT_NE(SpriteOf(kBucketButton), bucketNormal);

    Click(kBombButton);
    EXPECT_FALSE(Bucket()->isSelectedBucket);
    EXPECT_EQ(SpriteOf(kBucketButton), bucketNormal);
    EXPECT_TRUE(Bomb()->isSelectedBomb);
    EXPECT_NE(SpriteOf(kBombButton), bombNormal);

    // The bomb is already selected, so this tap deselects it. It does not bring the bucket back,
    // and with bombs in stock it does not open the booster window.
    Click(kBombButton);
    EXPECT_FALSE(Bomb()->isSelectedBomb);
    EXPECT_FALSE(Bucket()->isSelectedBucket);
    EXPECT_EQ(SpriteOf(kBombButton), bombNormal);
    EXPECT_FALSE(Window()->IsOpen());
}

TEST_F(EconomyTest, ABombPaintingSpendsOneAndTheBombStaysSelectedOnlyWhileStockIsLeft) {
    struct Case {
        int stock;
        bool spend;
        int left;
        bool selected;
    };
    // Spending takes 3 to 2 and keeps the selection, and takes 1 to 0 and drops it. In the third
    // case PaintWithBomb(false) spends nothing, so the single bomb stays in stock and selected.
    for (const Case c : {Case{3, true, 2, true}, Case{1, true, 0, false}, Case{1, false, 1, true}}) {
        SCOPED_TRACE(c.stock);
        // The first case ends with the bomb still selected. Without this reset the TrySelectBomb
        // below would deselect it and the assertion would fail.
        Bomb()->CancelPaint();
        Bomb()->counterBomb = c.stock;
        Bomb()->UpdateCountBomb();
        Bomb()->TrySelectBomb();
        ASSERT_TRUE(Bomb()->isSelectedBomb);
        Bomb()->PaintWithBomb(c.spend);
        EXPECT_TRUE(Bomb()->GetIsPaintBombNow());
        // The reduced stock is already saved while the painting is still going on, before
        // EndPaintWithBomb, so a stop in between does not give the bomb back.
        EXPECT_EQ(SavedInt("Bomb"), c.left);
        Bomb()->EndPaintWithBomb();
        EXPECT_FALSE(Bomb()->GetIsPaintBombNow());
        EXPECT_EQ(Bomb()->counterBomb, c.left);
        EXPECT_EQ(Bomb()->isSelectedBomb, c.selected);
    }
    // The bucket always spends one.
    Bucket()->counterBucket = 1;
    Bucket()->TrySelectBucket();
    Bucket()->PaintWithBucket();
    Bucket()->EndPaintWithBucket();
    EXPECT_EQ(SavedInt("Buckets"), 0);
    EXPECT_FALSE(Bucket()->isSelectedBucket);
}

TEST_F(EconomyTest, ARewardActsAsATapSoItDeselectsASelectedBooster) {
    Bomb()->TrySelectBomb();
    ASSERT_TRUE(Bomb()->isSelectedBomb);
    Bomb()->GetRewardBomb(2);
    // The start stock of 5 plus 2 gives 7, and the tap built into the reward turns the selection
    // off. The bucket below was not selected, so the same tap turns it on.
    EXPECT_EQ(Bomb()->counterBomb, 7);
    EXPECT_FALSE(Bomb()->isSelectedBomb);

    Bucket()->GetRewardBucket(1);
    EXPECT_EQ(Bucket()->counterBucket, 6);
    EXPECT_TRUE(Bucket()->isSelectedBucket);
    EXPECT_EQ(SavedInt("Buckets"), 6);
}

TEST_F(EconomyTest, FinishNowCountsAsASelectedBombWithoutTheBombBeingSelected) {
    // Finish-now has a state of its own: GetIsSelectedBomb reports it while the isSelectedBomb
    // field stays false. Code that must react to both has to ask the getter.
    Bomb()->ChangeStateBombForFinishNow(true);
    EXPECT_FALSE(Bomb()->isSelectedBomb);
    EXPECT_TRUE(Bomb()->GetIsSelectedBomb());
    Bomb()->ChangeStateBombForFinishNow(false);
    EXPECT_FALSE(Bomb()->GetIsSelectedBomb());
}

TEST_F(EconomyTest, HelpPointsTheCameraAtAnUnpaintedTileOfTheSelectedNumberForFree) {
    OpenMade(TwoNumbers());
    GameState::selectedNumber = 2;
    // True when the camera stands on an unpainted tile of the number, within a small tolerance for
    // float error. The camera position is read anew on each call.
    auto atTileOfNumber = [&](int number) {
        const engine::Vec3 cam = BoardCam()->transform().Position();
        for (Tile* t : TheBoard()->tiles) {
            const engine::Vec3 p = t->Position();
            if (t->number == number && !t->isPainted && std::abs(p.x - cam.x) < 1e-4f && std::abs(p.y - cam.y) < 1e-4f)
                return true;
        }
        return false;
    };
    for (int i = 0; i < 3; ++i) {
        Click(kHelpButton);
        // Gives the camera time to reach the tile before its position is compared.
        Wait(0.3f);
        EXPECT_TRUE(atTileOfNumber(2));
    }
    EXPECT_EQ(Help()->freeHelps, 7);

    // Nothing of the number left: the camera stays where it is.
    for (Tile* t : TheBoard()->tiles)
        if (t->number == 2) t->Paint();
    // Painting the last tile moved the selection, so it is set back to make help search a number
    // with no tiles left.
    GameState::selectedNumber = 2;  // the palette moved on to the next number
    const engine::Vec3 before = BoardCam()->transform().Position();
    Click(kHelpButton);
    Wait(0.3f);
    // Exact equality is meant here: the camera must not move at all, so no rounding can arise.
    EXPECT_EQ(BoardCam()->transform().Position(), before);
    EXPECT_EQ(Help()->freeHelps, 7);
    EXPECT_EQ(SavedInt("CountFreeHelps"), 7);
}

TEST_F(EconomyTest, TheBoosterButtonsShowWithAPictureToPaintAndHideWhenItIsComplete) {
    OpenMade(TwoNumbers());
    for (const char* path : {kBombButton, kBucketButton, kHelpButton}) EXPECT_TRUE(Shown(path)) << path;
    // Loops over a copy of the tile list, so the loop does not depend on what painting, and
    // finally completing, does to the board's own list.
    for (Tile* t : std::vector<Tile*>(TheBoard()->tiles)) {
        // Set again for each tile because finishing a number moves the palette on by itself.
        GameState::selectedNumber = t->number;
        t->Paint();
    }
    ASSERT_TRUE(TheBoard()->isGameComplete);
    for (const char* path : {kBombButton, kBucketButton, kHelpButton}) EXPECT_FALSE(Shown(path)) << path;
}

TEST_F(EconomyTest, WinLevelAddsTenAndTheAdvertDoublingAddsTwentyOnceWhenTheAdvertFirstReports) {
    ClearEvents();
    Gold()->WinLevel();
    ExpectEvents({"next_level_button_reward"});
    // 40 + 10 = 50 at once, with no advert involved. The advert path below adds 20 to that, giving
    // 70.
    EXPECT_EQ(Gold()->GetGold(), 50);
    EXPECT_EQ(SavedInt("Gold"), 50);
    EXPECT_EQ(TextOf(kGoldView), "50");

    SetSetting("ads_reward_latency", "0.2");
    SetSetting("ads_reward_duration", "0.5");
    // Without a ready advert WinLevelReward would take the toast path, and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(Ads()->CanShowReward());
    ClearEvents();
    Gold()->WinLevelReward();
    ExpectEvents({"next_level_button", "show_video_ad"});  // sent before the advert plays
    EXPECT_EQ(Ads()->reward.presentCount, 1);
    EXPECT_EQ(Gold()->GetGold(), 50);  // granted when the advert reports, not before
    Wait(0.3f);                        // shown
    EXPECT_EQ(Gold()->GetGold(), 70);
    Wait(0.6f);  // closed: the event is raised again, nobody listens any more
    EXPECT_EQ(Gold()->GetGold(), 70);
    EXPECT_EQ(Ads()->ShowRewardEvent.Count(), 0u);
}

TEST_F(EconomyTest, WinLevelRewardWithoutAReadyAdvertOnlyShowsTheToast) {
    SetSetting("ads_reward_ready", "0");
    ClearEvents();
    Gold()->WinLevelReward();
    EXPECT_TRUE(ToastAsked("Ad is not available at the moment"));
    ExpectEvents({});
    EXPECT_EQ(Ads()->reward.presentCount, 0);
    EXPECT_EQ(Ads()->ShowRewardEvent.Count(), 0u);
    // A grant arriving late would show as more than the starting 40 gold.
    Wait(2);
    EXPECT_EQ(Gold()->GetGold(), 40);
}

TEST_F(EconomyTest, TheGoldCounterHidesOnlyOnThePaintingScreen) {
    EXPECT_TRUE(Shown(kGoldView));
    Gold()->HideGoldView();  // on the home screen this does nothing
    EXPECT_TRUE(Shown(kGoldView));

    OpenMade(TwoNumbers());
    EXPECT_FALSE(Shown(kGoldView));
    Leave();
    EXPECT_TRUE(Shown(kGoldView));
}

// Stored at the int limit, gold and stocks stay there instead of wrapping round.
TEST_F(EconomyTest, GoldAndStocksStopAtTheLargestInt) {
    // Works without a restart because the balance is read from the store on use. Adding the win's
    // 10 to INT_MAX would overflow a signed int, which is undefined in C++, so the sum has to stop
    // at the limit.
    CUtils::Prefs().SetInt("Gold", INT_MAX);
    Gold()->WinLevel();
    EXPECT_EQ(Gold()->GetGold(), INT_MAX);
    EXPECT_EQ(SavedInt("Gold"), INT_MAX);

    Bomb()->counterBomb = INT_MAX - 1;
    // Starts one below the limit, so only 1 of the 3 bombs fits. The bucket and help cases start
    // at the limit and must not change.
    Bomb()->GetRewardBomb(3);
    EXPECT_EQ(Bomb()->counterBomb, INT_MAX);
    Bucket()->counterBucket = INT_MAX;
    Bucket()->GetRewardBucket(3);
    EXPECT_EQ(Bucket()->counterBucket, INT_MAX);
    Help()->freeHelps = INT_MAX;
    Help()->AddHelp(1);
    EXPECT_EQ(Help()->freeHelps, INT_MAX);
    EXPECT_EQ(SavedInt("CountFreeHelps"), INT_MAX);
}
