// The windows and bars around the level chain: the locked-level dialog, the
// level and picture progress bars, the gold unlock by advert and the
// level-complete window with its smoke.
#include "GatesFixture.h"
#include "engine/ui/Canvas.h"
#include "economy/GoldController.h"
#include "framework/Toast.h"
#include "map/BuyMapLevelWindow.h"
#include "map/CompleteLevelWindow.h"
#include "map/LoadSlider.h"
#include "map/MapWindow.h"
#include "map/SmokeEffect.h"
#include "map/UnlockGoldLeveWindow.h"

namespace {
// The background is what gets shown and hidden, while its child "substrate" is the panel that
// slides, so visibility and position are checked on different objects.
const std::string kDialog = "canvasBuyMapLevel/background";
const std::string kUnlock = "canvasUnlockGold/background";
const std::string kLevelBar = "canvasHome/levelProgress";
const std::string kPictureBar = "canvasMain/TopBar/ProgressBar";
}  // namespace

TEST_F(GatesTest, ALockedLevelSlidesInItsDialogAndItsButtonOpensAnUnfinishedPicture) {
    MarkComplete(LevelKey::Room_1, 8);
    Flow()->ClickStartButton();
    Click("canvasHome/mapButton");
    Click("canvasMap/background/substrate/Viewport/scrollView/Map/Level_2/lockButton");
    // The count left is the level's pictures minus those done: 18 - 8 = 10.
    EXPECT_EQ(TextAt(kDialog + "/substrate/descriptionText"),
              "To unlock Travel Shop level you should finish all pictures form Living Room level (10 left)");
    EXPECT_TRUE(Shown(kDialog));
    EXPECT_GT(LocalX(kDialog + "/substrate"), 0);  // still sliding in
    Wait(0.35f);
    EXPECT_EQ(LocalX(kDialog + "/substrate"), 0);

    // The slide out is checked at 0.2 s and again at 0.35 s, so the dialog has to vanish between
    // these two moments.
    Click(kDialog + "/substrate/closeButton");
    Wait(0.2f);
    EXPECT_TRUE(Shown(kDialog));  // hidden only when the slide is over
    Wait(0.15f);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(LocalX(kDialog + "/substrate"), BuyMapLevelWindow::kOutX);

    // The map is scrolled to the third level and given a frame to settle before its lock button is
    // clicked.
    Tamsel::Map::MapController::Instance()->mapWindow->ScrollTo(Tamsel::Map::LevelKey::Room_3);
    Frames(1);
    Click("canvasMap/background/substrate/Viewport/scrollView/Map/Level_3/lockButton");
    Wait(0.35f);
    Click(kDialog + "/substrate/finishPictureButton");
    Frames(3);
    // The picture comes from Room_1 although Level_3's lock was clicked, because Room_1 is the
    // level still unfinished.
    EXPECT_EQ(GameState::libraryItemName, "Room_1_9");  // pictures 1..8 are done
    EXPECT_TRUE(Shown("canvasMain"));
    EXPECT_FALSE(Shown("canvasMap/background"));
    // The picture opens within three frames while the dialog may still be sliding, so its hiding
    // is checked only after the full slide time.
    Wait(0.35f);
    EXPECT_FALSE(Shown(kDialog));
}

TEST_F(GatesTest, TheLevelBarCountsDoneAndLeftAndIsFullOnceAsManyAreDoneAsLeft) {
    // Every row below relies on this number, since done and left add up to 18 in each.
    ASSERT_EQ(Flow()->GetCountLevels(), 18);
    // The bar's maximum is the count left and its value is the smaller of done and left. With 12
    // done, 6 are left, so the value is min(12, 6) = 6 of 6. With none left the maximum would be
    // 0, so 1 of 1 is expected instead.
    struct Case {
        int done;
        float max, value;
        const char* text;
    } cases[] = {
        {0, 18, 0, "Done 0 / Left 18"},
        {8, 10, 8, "Done 8 / Left 10"},
        {9, 9, 9, "Done 9 / Left 9"},    // full
        {12, 6, 6, "Done 12 / Left 6"},  // over full: stays full
        {18, 1, 1, "Done 18 / Left 0"},  // nothing left: full, not empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        // Wiping all 18 statuses keeps a row from inheriting the marks of the row before, so the
        // rows do not depend on their order.
        for (int i = 1; i <= 18; ++i) Prefs().DeleteKey("item_status_Room_1_" + std::to_string(i));
        MarkComplete(LevelKey::Room_1, c.done);
        // Starting the level again makes the bar pick up the changed statuses, which were written
        // straight to the preferences.
        Flow()->ClickStartButton();
        Frames(2);
        auto* bar = Get<engine::Slider>(kLevelBar);
        ASSERT_TRUE(bar);
        EXPECT_TRUE(Shown(kLevelBar));
        EXPECT_EQ(bar->maxValue, c.max);
        EXPECT_EQ(bar->Value(), c.value);
        EXPECT_EQ(TextAt(kLevelBar + "/Text"), c.text);
    }
    // The last row left all 18 pictures done. Removing one status gives an unfinished picture to
    // open, and the bar must hide while it is on screen.
    Prefs().DeleteKey("item_status_Room_1_1");
    Flow()->ClickStartButton();
    Frames(2);
    OpenPicture(1);
    EXPECT_FALSE(Shown(kLevelBar));
    Click("canvasMain/TopBar/buttonBack");
    EXPECT_TRUE(Shown(kLevelBar));

    // It belongs to the level tab: the other tabs do not show it.
    auto* group = Get<engine::CanvasGroup>(kLevelBar);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->alpha, 1);
    Click("canvasHome/Footer/Tab_1");
    // Switching tabs is seen in the group's alpha, so that is read here instead of Shown.
    EXPECT_EQ(group->alpha, 0);
    Click("canvasHome/Footer/Tab_0");
    EXPECT_EQ(group->alpha, 1);
}

TEST_F(GatesTest, ChoosingAnotherLevelShowsThatLevelsCounts) {
    MarkComplete(LevelKey::Room_1, 8);
    // With the levels opened, the click on Level_2 itself chooses it and no lock dialog gets in
    // the way.
    Map()->OpenAllLevels();
    Click("canvasHome/mapButton");
    Click("canvasMap/background/substrate/Viewport/scrollView/Map/Level_2");
    Frames(2);
    // The count is read after the switch, so it belongs to the new level. The 8 pictures done in
    // Room_1 must not show up in its text.
    const int n = Flow()->GetCountLevels();
    EXPECT_EQ(TextAt(kLevelBar + "/Text"), "Done 0 / Left " + std::to_string(n));
}

TEST_F(GatesTest, ThePictureBarStartsFromThePaintedTilesAndMovesWithEachOne) {
    OpenPicture(1);
    int total = 0;
    // The total is summed over the entries for all numbers, painted and unpainted alike, so it
    // stays the same while tiles are being painted.
    for (const DataTiles& d : TheBoard()->GetAllDataTiles()) total += d.Painted + d.NotPainted;
    // The test paints 40 tiles and then one more, and the picture must still be unfinished after
    // that.
    ASSERT_GT(total, 41);
    EXPECT_TRUE(Shown(kPictureBar));
    EXPECT_EQ(TextAt(kPictureBar + "/progressText"), "0");
    EXPECT_EQ(TextAt(kPictureBar + "/maxCountText"), std::to_string(total));

    // 40 painted, then back and in again: the bar starts at 40.
    PaintAllBut(total - 40);
    Run("frames 1\n");  // the bar follows by the next frame
    EXPECT_EQ(TextAt(kPictureBar + "/progressText"), "40");
    Click("canvasMain/TopBar/buttonBack");
    OpenPicture(1);
    EXPECT_EQ(TextAt(kPictureBar + "/progressText"), "40");
    EXPECT_EQ(Get<engine::Slider>(kPictureBar)->Value(), 40);

    // One more correct tap.
    Tile* next = nullptr;
    // Only an unpainted tile with the selected number counts as a correct tap. The loop keeps the
    // last match, and a null result means that number has no tile left.
    for (Tile* t : TheBoard()->tiles)
        if (!t->isPainted && t->number == GameState::selectedNumber) next = t;
    ASSERT_TRUE(next);
    Run(TapAt(CanvasPointOf(next)));
    EXPECT_EQ(TextAt(kPictureBar + "/progressText"), "41");
    EXPECT_EQ(Get<engine::Slider>(kPictureBar)->Value(), 41);
    EXPECT_EQ(Get<engine::Slider>(kPictureBar)->maxValue, total);

    // Finishing the picture hides the bar, so its final text is not checked.
    PaintAll();
    Frames(2);
    EXPECT_FALSE(Shown(kPictureBar));
}

TEST_F(GatesTest, AGoldPricedPictureWithTooLittleGoldIsUnlockedByAnAdvert) {
    auto* item = Get<LibraryItem>("canvasHome/List/Grid/Item_7");
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->IsPriceLevel);
    // Gold below the price is what leads the click to the unlock window. If the starting gold ever
    // reached the price, the rest of this test would no longer exercise the advert.
    ASSERT_LT(GoldController::Instance()->GetGold(), LibraryItem::PRICE);

    // No advert ready: the button does nothing.
    engine::Settings::Set("ads_reward_ready", "0");
    // The cell is below the fold: tapped through its own click.
    item->OnClick();
    Wait(0.35f);
    EXPECT_TRUE(Shown(kUnlock));
    EXPECT_EQ(LocalX(kUnlock + "/substrate"), 0);
    Click(kUnlock + "/substrate/unlockButton");
    // This wait is as long as the one for the successful advert below, so an unlock that merely
    // came late would be noticed.
    Wait(2);
    EXPECT_TRUE(Shown(kUnlock));
    EXPECT_FALSE(Sent("image_nocoins_reward_unlock"));
    Click(kUnlock + "/substrate/closeButton");
    Wait(0.35f);
    EXPECT_FALSE(Shown(kUnlock));
    EXPECT_EQ(LocalX(kUnlock + "/substrate"), Tamsel::UnlockGoldLeveWindow::kOutX);

    engine::Settings::Set("ads_reward_ready", "1");
    Wait(0.5f);  // the advert reloads
    // The window was closed above, so the picture is clicked again to bring it back now that an
    // advert can be shown.
    item->OnClick();
    Wait(0.35f);
    Click(kUnlock + "/substrate/unlockButton");
    Wait(2);  // shown, then closed: one unlock only
    EXPECT_TRUE(Sent("image_nocoins_reward_unlock"));
    auto events = Events();
    // Sent only tells that the event occurred. Counting it also catches an unlock granted twice,
    // for example once when the advert is shown and again when it closes.
    EXPECT_EQ(std::count(events.begin(), events.end(), "image_nocoins_reward_unlock"), 1);
    // The advert leaves the same stored flag that marks a picture as bought, while the gold stays
    // at 40.
    EXPECT_EQ(Prefs().GetInt(item->IsBuyKey(), 0), 1);
    EXPECT_EQ(GoldController::Instance()->GetGold(), 40);  // no gold spent
    EXPECT_EQ(GameState::libraryItemName, "Room_1_7");
    EXPECT_TRUE(Shown("canvasMain"));
    EXPECT_FALSE(Shown(kUnlock));
}

TEST_F(GatesTest, TheLevelCompleteWindowSmokesThenShowsItsButtonWhichLeadsOn) {
    auto* window = Tamsel::CompleteLevelWindow::Instance();
    ASSERT_TRUE(window);
    const std::string panel = "canvasCompleteLevel/background/Panel";
    auto* smoke = Get<Tamsel::SmokeEffect>(panel + "/smokeEffect");
    ASSERT_TRUE(smoke);
    // Home is switched off first, so that its return at the end can only come from the next-level
    // button.
    Flow()->canvasHome->SetActive(false);
    window->Show();
    Frames(2);
    EXPECT_TRUE(Shown(panel + "/smokeEffect"));
    EXPECT_GT(smoke->PuffCount(), 0u);
    // By about 0.6 s all bursts have fired but the image is still hidden; it has to appear by 0.9
    // s.
    Wait(0.6f);
    EXPECT_EQ(smoke->BurstsFired(), smoke->bursts);
    EXPECT_FALSE(Shown(panel + "/completeImage"));
    Wait(0.3f);
    EXPECT_TRUE(Shown(panel + "/completeImage"));
    Screenshot("complete_level_smoke");
    // The waits add up to 1.35 s plus the two frames above. The button must appear during the next
    // 0.15 s, by which time the smoke is gone.
    Wait(0.45f);  // 1.4 s
    EXPECT_FALSE(Shown(panel + "/nextLevelButton"));
    Wait(0.15f);
    EXPECT_TRUE(Shown(panel + "/nextLevelButton"));
    EXPECT_FALSE(Shown(panel + "/smokeEffect"));

    Click(panel + "/nextLevelButton");
    // The way home is delayed: nothing yet at 0.15 s after the click, done by 0.25 s.
    Wait(0.15f);
    EXPECT_FALSE(Shown("canvasHome"));
    Wait(0.1f);
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("canvasCompleteLevel/background"));

    // A second showing smokes again from the start.
    window->Show();
    Frames(2);
    // The count is 1 and not one more than the earlier total, so showing the window resets the
    // burst counter.
    EXPECT_EQ(smoke->BurstsFired(), 1);
}

TEST_F(GatesTest, TheLoadBarRisesIntoPlaceAndFillsToNineTenths) {
    auto* rt = engine::RectTransform::Create("Load", Find("canvasHome"));
    auto* fill = engine::RectTransform::Create("Fill", rt->gameObject());
    auto* slider = rt->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    // The start is off target on both axes, so reaching x 0 and y -100 proves that the component
    // moved the bar. It is added last, when the slider and this position are already set.
    rt->transform().SetLocalPosition({30, -500, 0});
    rt->gameObject()->AddComponent<Tamsel::LoadSlider>();
    Wait(0.25f);
    EXPECT_EQ(rt->transform().LocalPosition().x, 0);
    EXPECT_EQ(rt->transform().LocalPosition().y, -100);
    EXPECT_LT(slider->Value(), 0.9f);
    // Filling goes on after the rise and stops at 0.9; 1.55 s in total is enough to reach it.
    Wait(1.3f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
}

TEST_F(GatesTest, LongTextsWrapInsideTheScreenAtEverySize) {
    const std::string message =
        "To unlock Coffee House level you should finish all pictures form Living Room level (18 left)";
    // Portrait, landscape and a narrow tall screen each restart the game at their own size.
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}, std::pair{540, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        StartSized(w, h);
        Toast::ShowMessage(message, 2);
        Frames(20);
        auto* bg = Get<engine::RectTransform>("canvasToast/Toast/Background");
        auto* text = Get<engine::Text>("canvasToast/Toast/Background/Message");
        ASSERT_TRUE(bg && text);
        EXPECT_EQ(text->text, message);
        const float width = CanvasWidth();
        // The margin is kept on both sides, hence twice, and half a unit is allowed for rounding.
        EXPECT_LE(bg->Size().x, width - 2 * Toast::kMargin + 0.5f);
        EXPECT_GT(bg->Size().y, text->fontSize * 1.5f);  // wrapped onto more lines
        EXPECT_GE(bg->Size().y, text->PreferredHeight());

        // The dialog's panel keeps inside the screen too.
        Click("canvasHome/mapButton");
        Tamsel::Map::MapController::Instance()->mapWindow->ScrollTo(Tamsel::Map::LevelKey::Room_3);
    Frames(1);
    Click("canvasMap/background/substrate/Viewport/scrollView/Map/Level_3/lockButton");
        Wait(0.35f);
        auto* panel = Get<engine::RectTransform>("canvasBuyMapLevel/background/substrate");
        ASSERT_TRUE(panel);
        // Size does not include the scale, so the two are multiplied to get the width the panel
        // really takes up on the canvas.
        EXPECT_LE(panel->Size().x * panel->transform().LocalScale().x, width);
        Screenshot("long_texts_" + std::to_string(w) + "x" + std::to_string(h));
    }
}
