// Rect transform math on several screens, conversions, and the layout
// groups and content size fitter.
#include "UiFixture.h"

using namespace uitest;

namespace {

// One screen size in pixels with the results it must give. In these rows the scale is the smaller
// of w/720 and h/1280, and the canvas size is the screen size divided by that scale, so one canvas
// side keeps its 720 or 1280 units.
struct ScreenCase {
    float w, h;
    float scale, canvasWidth, canvasHeight;
    Rect corner, topBar, nested;  // expected screen rects
};

const ScreenCase kScreens[] = {
    {720, 1280, 1, 720, 1280, {610, 1220, 100, 50}, {0, 0, 720, 120}, {220, 600, 80, 40}},
    {540, 960, 0.75f, 720, 1280, {457.5f, 915, 75, 37.5f}, {0, 0, 540, 90}, {165, 450, 60, 30}},
    {1280, 720, 0.5625f, 2275.5556f, 1280, {1218.125f, 686.25f, 56.25f, 28.125f}, {0, 0, 1280, 67.5f}, {561.25f, 337.5f, 45, 22.5f}},
    // Narrower than 9:16: the width decides and the canvas grows taller.
    {540, 1170, 0.75f, 720, 1560, {457.5f, 1125, 75, 37.5f}, {0, 0, 540, 90}, {165, 555, 60, 30}},
};

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsAndPivotsFollowTheScreenAtEverySize) {
    // Bottom-right button 10 units from the corner.
    auto* corner = Rect_("Corner", root, {100, 50}, {-10, 10}, {1, 0}, {1, 0}, {1, 0});
    // Full-width bar along the top.
    auto* bar = Rect_("Bar", root, {0, 120}, {}, {0, 1}, {1, 1}, {0.5f, 1});
    // A child pinned to the top-left of an offset parent.
    auto* panel = Rect_("Panel", root, {400, 300}, {50, -100});
    // Anchored y points up while screen rects count y down. On 720x1280 the panel's centre is at
    // (410, 740) from the top left, its top-left corner at (210, 590), and the child lands at
    // (220, 600).
    auto* child = Rect_("Child", panel, {80, 40}, {10, -10}, {0, 1}, {0, 1}, {0, 1});

    for (const auto& c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The rects are built once and kept, so a size cached from the previous screen would fail
        // here.
        SetScreen(c.w, c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(canvas->Size().x, c.canvasWidth, 0.01);
        EXPECT_NEAR(canvas->Size().y, c.canvasHeight, 1e-3);
        ExpectRect(corner->ScreenRect(), c.corner.x, c.corner.y, c.corner.w, c.corner.h);
        ExpectRect(bar->ScreenRect(), c.topBar.x, c.topBar.y, c.topBar.w, c.topBar.h);
        ExpectRect(child->ScreenRect(), c.nested.x, c.nested.y, c.nested.w, c.nested.h);
        EXPECT_NEAR(bar->Size().x, c.canvasWidth, 0.01);
    }
}

TEST_F(LayoutTest, ScaleAndRotationApplyAroundThePivot) {
    // With the pivot at the bottom-left corner and no offset from the centre anchor, the pivot
    // sits at (360, 640), the fixed point of the scaling and the turn.
    auto* box = Rect_("Box", root, {100, 50}, {}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    box->transform().SetLocalScale(2);
    box->transform().SetLocalRotation(90);
    Vec2 c[4];
    box->GetWorldCorners(c);
    // Scaled by 2 the box is 200x100. The quarter turn is counter-clockwise with y up, so the
    // top-right offset (200, 100) becomes (-100, 200), giving (260, 840).
    const Vec2 expected[4] = {{360, 640}, {260, 640}, {260, 840}, {360, 840}};  // BL, TL, TR, BR
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(c[i].y, expected[i].y, 1e-3) << i;
    }
    // The transform's local position is the anchored position.
    box->transform().SetLocalPosition({20, 30, 0});
    EXPECT_EQ(box->AnchoredPosition(), Vec2(20, 30));
    EXPECT_NEAR(box->CanvasPosition().x, 380, 1e-3);
    EXPECT_NEAR(box->CanvasPosition().y, 670, 1e-3);
}

TEST_F(LayoutTest, ScreenAndLocalConversionsRoundTripUnderScaledParents) {
    SetScreen(1280, 720);
    auto* parent = Rect_("Parent", root, {300, 200}, {-200, 150});
    parent->transform().SetLocalScale({1.5f, 0.5f, 1});
    parent->transform().SetLocalRotation(30);
    auto* child = Rect_("Child", parent, {60, 60}, {40, -20}, {1, 1}, {1, 1}, {0.2f, 0.7f});
    // With pivot (0.2, 0.7) on a 60x60 rect, local x runs from -12 to 48 and y from -42 to 18, so
    // these points are the pivot, the top-left corner and the bottom-right corner.
    for (Vec2 local : {Vec2{0, 0}, Vec2{-12, 18}, Vec2{48, -42}}) {
        Vec2 screen = child->LocalPointToScreen(local);
        Vec2 back;
        ASSERT_TRUE(child->ScreenPointToLocalPoint(screen, &back));
        EXPECT_NEAR(back.x, local.x, 1e-3);
        EXPECT_NEAR(back.y, local.y, 1e-3);
    }
    // Moving the pivot to a canvas point through the scaled, rotated parent.
    child->SetCanvasPosition({900, 500});
    EXPECT_NEAR(child->CanvasPosition().x, 900, 1e-3);
    EXPECT_NEAR(child->CanvasPosition().y, 500, 1e-3);
    // Screen <-> canvas: y flips, units scale.
    Vec2 p = canvas->ScreenToCanvas({640, 0});
    // 640 px / 0.5625 = 1137.778 units, and the top edge of the screen is canvas y 1280.
    EXPECT_NEAR(p.x, 1137.778, 1e-2);
    EXPECT_NEAR(p.y, 1280, 1e-3);
}

TEST_F(LayoutTest, SetSizeWithCurrentAnchorsKeepsStretchAnchors) {
    auto* parent = Rect_("Parent", root, {400, 300});
    auto* fill = Rect_("Fill", parent, {0, 0}, {}, {0, 0}, {1, 1});
    EXPECT_EQ(fill->Size(), Vec2(400, 300));
    fill->SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    fill->SetSizeWithCurrentAnchors(Axis::Vertical, 350);
    EXPECT_EQ(fill->anchorMax, Vec2(1, 1));
    // Under stretch anchors sizeDelta is the difference from the parent's size: 100 - 400 = -300
    // and 350 - 300 = 50.
    EXPECT_EQ(fill->sizeDelta, Vec2(-300, 50));
    EXPECT_EQ(fill->Size(), Vec2(100, 350));
}

// Pins a 400x600 grid to the canvas's top-left corner. At the default 720x1280 screen the scale is
// 1, so screen rects read directly as offsets inside the grid.
class GridTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up must come first, since it creates the canvas root that the grid hangs
        // from.
        UiTest::SetUp();
        gridRt = Rect_("Grid", root, {400, 600}, {}, {0, 1}, {0, 1}, {0, 1});
        grid = gridRt->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {10, 20};
        grid->padding = {5, 5, 7, 3};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        grid->childAlignment = TextAnchor::UpperCenter;
    }
    RectTransform* AddCell(Vec2 pivot = {0.5f, 0.5f}) {
        // The size, position and anchors are deliberately unlike any grid slot, so a cell the
        // layout failed to place shows up in the checks.
        auto* rt = Rect_("Cell", gridRt, {10, 10}, {123, 456}, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot);
        cells.push_back(rt);
        return rt;
    }
    RectTransform* gridRt = nullptr;
    GridLayoutGroup* grid = nullptr;
    // In creation order. Deactivated cells stay in the list, so indices keep their meaning.
    std::vector<RectTransform*> cells;
};

TEST_F(GridTest, FixedColumnsUpperCenterPlaceCellsRowByRow) {
    // Cell 4 gets a corner pivot to show that the slot does not depend on the pivot: it must still
    // land at x 40 + 110 = 150, y 7 + 120 = 127.
    for (int i = 0; i < 7; ++i) AddCell(i == 4 ? Vec2{0, 0} : Vec2{0.5f, 0.5f});
    ui->UpdateLayout();
    // Block of 3 columns = 320 wide, centred in 390 (400 less padding): x starts at 5 + 35.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ExpectRect(cells[i]->ScreenRect(), 40.0f + 110 * (i % 3), 7.0f + 120 * (i / 3), 100, 100);
    }
    // Fewer cells than columns: the row is centred as a block.
    for (int i = 2; i < 7; ++i) cells[i]->gameObject()->SetActive(false);
    ui->UpdateLayout();
    // Two cells take 100 + 10 + 100 = 210 units, so the row starts at 5 + (390 - 210) / 2 = 95.
    ExpectRect(cells[0]->ScreenRect(), 95, 7, 100, 100);
    ExpectRect(cells[1]->ScreenRect(), 205, 7, 100, 100);
}

TEST_F(GridTest, InactiveOrIgnoredChildrenLeaveNoGap) {
    for (int i = 0; i < 4; ++i) AddCell();
    cells[1]->gameObject()->SetActive(false);
    cells[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    ui->UpdateLayout();
    ExpectRect(cells[3]->ScreenRect(), 205, 7, 100, 100);  // second slot of a centred 2-cell row
    // An ignored child keeps the size it was created with instead of taking the 100x100 cell size.
    EXPECT_EQ(cells[2]->sizeDelta, Vec2(10, 10));
}

TEST_F(GridTest, ContentSizeFitterGivesTheGridItsRowsHeight) {
    auto* fitter = gridRt->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Height is 10 of vertical padding plus 100 per row and 20 between rows. Seven cells make 3
    // rows: 10 + 300 + 40 = 350. An empty grid keeps just its padding.
    struct Case {
        int cells;
        float height;
    } cases[] = {{0, 10}, {1, 110}, {3, 110}, {7, 350}, {10, 470}};
    // Cells are added and not removed between cases, so the counts must be in ascending order.
    for (const auto& c : cases) {
        while (static_cast<int>(cells.size()) < c.cells) AddCell();
        ui->UpdateLayout();
        EXPECT_NEAR(gridRt->Size().y, c.height, 1e-3) << c.cells << " cells";
        // Pivot at the top: the top edge stays put while the grid grows.
        EXPECT_NEAR(gridRt->ScreenRect().y, 0, 1e-3);
        // The fitter was set for the vertical axis, so the width must stay as authored.
        EXPECT_NEAR(gridRt->Size().x, 400, 1e-3);
    }
}

TEST_F(LayoutTest, HorizontalLayoutPlacesChildrenInARowAndSizesItsContent) {
    auto* row = Rect_("Row", root, {300, 100}, {}, {0, 1}, {0, 1}, {0, 1});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->padding.left = 10;
    group->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* kids[3];
    const float widths[3] = {50, 80, 30};
    for (int i = 0; i < 3; ++i) kids[i] = Rect_("B", row, {widths[i], 40});
    ui->UpdateLayout();
    // The children keep their own sizes. MiddleLeft centres them vertically at (100 - 40) / 2 =
    // 30, and x advances by width plus spacing: 10, then 10 + 50 + 10 = 70, then 70 + 80 + 10 =
    // 160.
    ExpectRect(kids[0]->ScreenRect(), 10, 30, 50, 40);
    ExpectRect(kids[1]->ScreenRect(), 70, 30, 80, 40);
    ExpectRect(kids[2]->ScreenRect(), 160, 30, 30, 40);

    auto* fitter = row->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui->UpdateLayout();
    // Left padding, three widths and two gaps of 10 make 190, so the fitter shrinks the row from
    // 300.
    EXPECT_NEAR(row->Size().x, 10 + 50 + 80 + 30 + 20, 1e-3);
}

}  // namespace
