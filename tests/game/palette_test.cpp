// The palette bar on the real painting screen: its buttons, selection,
// finished numbers and the paging scroll view.
#include "GameSceneFixture.h"

#include "board/SnapScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace {

// Each number has its own page with one button in it, and both names carry the same 1-based
// number. The path serves scripted clicks as well as Find.
std::string ButtonPath(int n) {
    return "canvasMain/BottomButtons/Scroll/Content/Page_" + std::to_string(n) + "/Number_" + std::to_string(n);
}

}  // namespace

// A newly opened picture must give the palette one button per board colour, in colour order, with
// number 1 already selected. Buttons are indexed from 0 while numbers start at 1, so colours[i]
// belongs to number i + 1.
TEST_F(GameSceneTest, PaletteHasOneButtonPerNumberAndSelectsTheFirst) {
    OpenPicture(1);
    Board* board = TheBoard();
    BottomButtons* bar = board->bottomButtons;
    ASSERT_FALSE(board->colors.empty());
    ASSERT_EQ(bar->numButtons.size(), board->colors.size());
    for (size_t i = 0; i < bar->numButtons.size(); ++i) {
        NumberButton* b = bar->numButtons[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(b->number, static_cast<int>(i) + 1);
        EXPECT_EQ(b->color, board->colors[i]);
        EXPECT_EQ(b->numberText->text, std::to_string(i + 1));
        // Dark colours carry a white number, light ones a black one.
        EXPECT_EQ(b->numberText->color, NumberButton::IsDark(b->color) ? engine::Color::White() : engine::Color::Black());
        const DataTiles* data = board->GetDataTiles(b->number);
        ASSERT_TRUE(data);
        // The slider runs in tiles, not in a fraction: its maximum is the painted and unpainted
        // tiles of the number together, so its value can be compared directly with a tile count.
        EXPECT_EQ(b->progressSlider->maxValue, static_cast<float>(data->Painted + data->NotPainted));
        EXPECT_EQ(b->progressSlider->Value(), 0);
        // Ties the path to the button object, so a click on ButtonPath(n) elsewhere in these tests
        // lands on numButtons[n - 1].
        EXPECT_EQ(Find(ButtonPath(b->number)), b->gameObject());
    }
    EXPECT_EQ(GameState::selectedNumber, 1);
    EXPECT_EQ(GameState::selectedColor, board->colors[0]);
    EXPECT_TRUE(bar->selectionTr->gameObject()->ActiveInHierarchy());
    // The selection marker is a single object that moves under the chosen button, so its parent
    // tells which number is marked.
    EXPECT_EQ(bar->selectionTr->gameObject()->Parent(), bar->numButtons[0]->gameObject());
}

TEST_F(GameSceneTest, ChoosingANumberSelectsItFramesItAndHighlightsItsTiles) {
    OpenPicture(1);
    Board* board = TheBoard();
    BottomButtons* bar = board->bottomButtons;
    ASSERT_GE(bar->numButtons.size(), 3u);
    Run("click " + ButtonPath(3) + "\n");
    EXPECT_EQ(GameState::selectedNumber, 3);
    EXPECT_EQ(GameState::selectedColor, board->colors[2]);
    EXPECT_EQ(bar->selectionTr->gameObject()->Parent(), bar->numButtons[2]->gameObject());
    auto* frame = bar->selectionTr->gameObject()->GetComponent<engine::UIImage>();
    auto* inner = bar->selectionTr->gameObject()->FindChild("Inner")->GetComponent<engine::UIImage>();
    const auto& highlighted = board->beingHighlights.Items();
    ASSERT_FALSE(highlighted.empty());
    for (Tile* t : highlighted) EXPECT_EQ(t->number, 3);
    // Nothing is painted yet, so the set must hold as many tiles as number 3 has left. Together
    // with the loop above, this catches both foreign tiles and missing ones.
    EXPECT_EQ(highlighted.size(), static_cast<size_t>(board->GetCountNotPaintedTiles(3)));

    // On every colour the same dark and light rings, and only the chosen swatch is raised.
    auto scaleOf = [&](size_t i) { return bar->numButtons[i]->image->transform().LocalScale().x; };
    for (size_t i = 0; i < bar->numButtons.size(); ++i) {
        SCOPED_TRACE(i);
        // Takes the button's index, not its number: 0 marks number 1.
        bar->SetSelectionPosition(static_cast<int>(i));
        EXPECT_EQ(frame->color, bar->selectionBlackColor);
        EXPECT_EQ(inner->color, bar->selectionWhiteColor);
        EXPECT_GT(scaleOf(i), 1.0f);
        for (size_t j = 0; j < bar->numButtons.size(); ++j) {
            // Earlier passes raised other swatches, so an exact 1.0 here shows that moving the
            // selection puts the previous one back to its normal size.
            if (j != i) {
                EXPECT_EQ(scaleOf(j), 1.0f) << j;
            }
        }
    }
}

TEST_F(GameSceneTest, APickByMouseAndByKeyLookTheSameAndHoverChangesNothing) {
    OpenPicture(1);
    BottomButtons* bar = TheBoard()->bottomButtons;
    ASSERT_GE(bar->numButtons.size(), 3u);
    // Flattens the bar's appearance into floats: scale and tint of each button, four values
    // apiece, then 1 or 0 for whether the marker sits on number 2. Two looks can then be compared
    // in one step.
    auto look = [&] {
        std::vector<float> out;
        for (NumberButton* b : bar->numButtons) {
            const engine::Color tint = b->image->tintColor;
            out.insert(out.end(), {b->image->transform().LocalScale().x, tint.r, tint.g, tint.b});
        }
        out.push_back(bar->selectionTr->gameObject()->Parent() == bar->numButtons[1]->gameObject() ? 1.f : 0.f);
        return out;
    };
    // The mouse stays over the button it clicked.
    Run("click " + ButtonPath(2) + "\nwait 0.3\n");
    const std::vector<float> byMouse = look();
    // Choosing number 1 first makes key 2 a real change of selection. It also leaves the pointer
    // over button 1 rather than button 2, so equal looks mean that hovering adds nothing to either
    // button. The waits keep the comparison away from the moment of the change.
    Run("click " + ButtonPath(1) + "\nwait 0.3\nkey 2\nwait 0.3\n");
    EXPECT_EQ(GameState::selectedNumber, 2);
    EXPECT_EQ(look(), byMouse);
}

// The cases pin the threshold and the unequal weights of the channels. Green at 0.86 alone counts
// as light, while a plain average would give about 0.29 and call it dark; full red or full blue
// alone stays dark.
TEST(NumberButtonColour, DarkMeansLuminanceBelowOneHalf) {
    struct Case {
        engine::Color c;
        bool dark;
    } cases[] = {
        {{0, 0, 0, 1}, true},
        {{1, 1, 1, 1}, false},
        {{0.5f, 0.5f, 0.5f, 1}, false},  // exactly one half is light
        {{0.49f, 0.49f, 0.49f, 1}, true},
        {{0, 0.86f, 0, 1}, false},  // green weighs most
        {{1, 0, 0, 1}, true},
        {{0, 0, 1, 0}, true},  // alpha does not count
    };
    for (const Case& c : cases) EXPECT_EQ(NumberButton::IsDark(c.c), c.dark) << c.c.r << " " << c.c.g << " " << c.c.b;
}

TEST_F(GameSceneTest, FinishedNumberLeavesTheBarAndTheSmallestUnfinishedIsSelected) {
    OpenPicture(1);
    Board* board = TheBoard();
    BottomButtons* bar = board->bottomButtons;
    ASSERT_GE(bar->numButtons.size(), 3u);
    // Number 2 finished while 1 is still open: the selection goes back to 1.
    Run("click " + ButtonPath(2) + "\n");
    NumberButton* two = bar->numButtons[1];
    // Taken before painting, because the count of unpainted tiles falls as the loop below runs.
    const int count2 = board->GetCountNotPaintedTiles(2);
    for (Tile* t : board->tiles)
        if (t->number == 2) t->Paint();
    // No frame has run since the tiles were painted, so the finished number's count, its slider
    // and the new selection must all be up to date without one.
    EXPECT_EQ(two->valueSlider, count2);
    EXPECT_EQ(two->progressSlider->Value(), static_cast<float>(count2));
    // Number 1 rather than 3 separates "smallest unfinished" from "next in the list".
    EXPECT_EQ(GameState::selectedNumber, 1);
    EXPECT_EQ(bar->selectionTr->gameObject()->Parent(), bar->numButtons[0]->gameObject());
    // Its page flies off and is hidden; the button stays in its place in the list.
    Run("wait 1.7\n");
    EXPECT_FALSE(two->myGrid->ActiveInHierarchy());
    EXPECT_EQ(bar->numButtons[1], two);

    // Saved and opened again: number 2 has no visible button, the others keep their index.
    Run("key escape\n");
    OpenPicture(1);
    // Board and bar are fetched again after reopening instead of reusing the pointers from the
    // first visit.
    board = TheBoard();
    bar = board->bottomButtons;
    ASSERT_EQ(bar->numButtons.size(), board->colors.size());
    EXPECT_TRUE(bar->numButtons[1]->isComplete);
    EXPECT_FALSE(bar->numButtons[1]->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(bar->numButtons[2]->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(bar->numButtons[2]->number, 3);
    // Pages keep their slots: number 3's page stays third, with a gap where 2's was.
    const float w = engine::RectTransform::Of(bar->numButtons[0]->myGrid)->Size().x;
    // With a zero width both position checks below would compare against 0 and could pass without
    // showing any gap.
    ASSERT_GT(w, 0);
    Frames(1);
    // Slots start at 0, w and 2w. Had the gap closed, number 3's page would be at w.
    EXPECT_FLOAT_EQ(bar->numButtons[2]->myGrid->transform().LocalPosition().x, 2 * w);
    // The difference between two pages on the canvas cancels any scroll offset they share.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bar->numButtons[2]->myGrid)->CanvasPosition().x -
                        engine::RectTransform::Of(bar->numButtons[0]->myGrid)->CanvasPosition().x,
                    2 * w);
    EXPECT_EQ(GameState::selectedNumber, 1);
}

// With n pages the points lie 1 / (n - 1) apart, so five pages step by 0.25. Zero pages and one
// page both give the single point 0, where that division would have no meaning.
TEST_F(GameSceneTest, SnapPointsSpreadPagesEvenly) {
    auto* snap = Find("canvasMain/BottomButtons/Scroll")->GetComponent<SnapScrollRect>();
    ASSERT_TRUE(snap);
    struct Case {
        int pages;
        std::vector<float> points;
    } cases[] = {
        {0, {0}},
        {1, {0}},
        {2, {0, 1}},
        {5, {0, 0.25f, 0.5f, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        snap->InitPoints(c.pages);
        EXPECT_EQ(snap->screens, c.pages);
        // The same component is set up again for each case, so the size also shows that old points
        // are replaced, not added to.
        ASSERT_EQ(snap->points.size(), c.points.size()) << c.pages;
        for (size_t i = 0; i < c.points.size(); ++i) EXPECT_FLOAT_EQ(snap->points[i], c.points[i]);
    }
    const std::vector<float> five = {0, 0.25f, 0.5f, 0.75f, 1};
    // 0.3 is 0.05 from point 1 and 0.2 from point 2. Positions outside 0 to 1 give the first or
    // last index.
    EXPECT_EQ(SnapScrollRect::FindNearest(0.3f, five), 1);
    EXPECT_EQ(SnapScrollRect::FindNearest(0.375f, five), 1);  // a tie keeps the first
    EXPECT_EQ(SnapScrollRect::FindNearest(-2, five), 0);
    EXPECT_EQ(SnapScrollRect::FindNearest(7, five), 4);
}

TEST_F(GameSceneTest, FastSwipeJumpsSevenPagesAndASlowReleaseSettlesOnTheNearest) {
    OpenPicture(2);  // the level's picture with the most colours
    Board* board = TheBoard();
    auto* snap = board->bottomButtons->scrollRect;
    const int pages = static_cast<int>(board->colors.size());
    // The first flick must land on page 7 without being clamped, and the way back must have seven
    // pages to cover. Three flicks reach index 21 at most, so the clamping check below holds for
    // up to 22 pages.
    ASSERT_GE(pages, 15);
    ASSERT_EQ(snap->screens, pages);
    const engine::Vec3 cameraAt = BoardCam()->transform().Position();

    // Leftwards flicks show later pages.
    Run("drag 600 1220 200 1220 0.1\nwait 1.5\n");
    EXPECT_EQ(snap->index, 7);
    EXPECT_NEAR(snap->AxisPosition(), snap->points[7], 1e-3);
    Run("drag 600 1220 200 1220 0.1\nwait 1.5\n");
    Run("drag 600 1220 200 1220 0.1\nwait 1.5\n");
    EXPECT_EQ(snap->index, pages - 1);  // clamped to the last page
    EXPECT_NEAR(snap->AxisPosition(), 1, 1e-3);
    Run("drag 200 1220 600 1220 0.1\nwait 1.5\n");
    // Seven back from the last index: pages - 1 - 7.
    EXPECT_EQ(snap->index, pages - 8);

    // A slow drag of a page and a half to the right settles back on the nearest page.
    snap->SetPage(7);
    Run("frames 2\ndrag 300 1220 400 1220 2\nwait 1.5\n");
    // Dragging to the right lowers the position. With 15 pages the points are 1/14 apart, so page
    // 7 is at 0.5; the drag takes off 90 / 1080, about 0.083, leaving 0.417. That is 5.83 steps,
    // and the nearest page is 6.
    const float released = snap->points[7] - 90.0f / (120.0f * static_cast<float>(pages - 6));
    EXPECT_EQ(snap->index, SnapScrollRect::FindNearest(released, snap->points));
    EXPECT_EQ(snap->index, 6);
    EXPECT_NEAR(snap->AxisPosition(), snap->points[6], 1e-3);

    // None of this touched the board.
    EXPECT_EQ(BoardCam()->transform().Position(), cameraAt);
    EXPECT_TRUE(board->paintedTiles.empty());
}

TEST_F(GameSceneTest, ABarShowsTheTilesPaintedInAFrameBeforeItIsDrawn) {
    OpenPicture(1);
    Board* board = TheBoard();
    NumberButton* one = board->bottomButtons->numButtons[0];
    // More than three tiles must be left, so that painting three does not finish the number and
    // set off the change of selection and the hiding of its page.
    ASSERT_GT(board->GetCountNotPaintedTiles(1), 3);
    GameState::selectedNumber = 1;
    int painted = 0;
    for (Tile* t : board->tiles)
        if (t->number == 1 && painted < 3) {
            t->Paint();
            ++painted;
        }
    // All three tiles are painted before this single frame, which has to be enough for the slider
    // to show them.
    Run("frames 1\n");
    EXPECT_EQ(one->progressSlider->Value(), 3.0f);
}
