// The board follows the camera's zoom: numbers, cover fade and highlight
// colour, and only when the zoom changes.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/BoardRules.h"
#include "engine/render/Mesh.h"
#include "board/TileNumbers.h"

using namespace board_test;
using engine::Color32;

namespace {

// Fraction 0 is the full view and 1 the closest, so a larger fraction means a smaller camera size.
// With limits 5.7 and 0.8, a fraction of 0.65 gives 5.7 - 0.65 * 4.9, about 2.5.
void SetZoomFraction(BoardScene& s, float f) {
    Board& b = *s.board;
    s.boardCam->orthographicSize = b.maxOrthographicSize + f * (b.minOrthographicSize - b.maxOrthographicSize);
    s.cameraZoom->SetEnabled(false);  // the wheel zoom would put its own value back
    // The board picks up the new camera size during a frame, so its zoom, meshes and numbers are
    // stale until this has run. The wheel zoom stays disabled for the rest of the scene.
    s.Frame();
}

// Tiles whose number is drawn.
int NumbersShown(Board& b) {
    // The board-wide switch comes first: while numbers are hidden, the count is 0 whatever
    // NumberAt() would return for single tiles.
    if (!b.NumbersShown()) return 0;
    int n = 0;
    for (Tile* t : b.tiles)
        if (b.NumberAt(t->x, t->y) > 0) ++n;
    return n;
}

}  // namespace

TEST(BoardZoom, FullViewShowsGreyCoversFarHighlightAndNoNumbers) {
    BoardScene s;
    s.Open(MakeFullPicture(64, 6));
    s.Frame();
    Board& b = *s.board;
    EXPECT_FLOAT_EQ(b.zoom, 0);
    EXPECT_EQ(NumbersShown(b), 0);
    // ASSERT stops at the first wrong tile; EXPECT could repeat the same failure thousands of
    // times on a 64 x 64 picture.
    for (Tile* t : b.tiles) ASSERT_EQ(MeshColor(b.coverMesh, t->index), Color32::From(t->gray));
    ASSERT_FALSE(b.highlightMesh->colors.empty());
    EXPECT_EQ(b.highlightMesh->colors[0], Color32::From(b.tiles[0]->highlight1));
    // Not a tint alone: every highlighted quad shades to a light corner, so it
    // reads on dark tiles as well as light ones.
    auto light = [](Color32 c) { return (c.r + c.g + c.b) / 3; };
    const auto& colors = b.highlightMesh->colors;
    for (size_t q = 0; q + 3 < colors.size(); q += 4) {
        // Corners 2 and 0 of one quad are compared. The channels are added as int, so the sum
        // cannot overflow a byte.
        ASSERT_GT(light(colors[q + 2]), light(colors[q]) + 100) << q / 4;
        ASSERT_GT(colors[q + 2].a, 100) << q / 4;
    }
    // The fixed camera must keep the board camera's size, or what it draws would no longer match
    // the board's scale.
    EXPECT_FLOAT_EQ(s.fixedCam->orthographicSize, s.boardCam->orthographicSize);
}

TEST(BoardZoom, ZoomingInFadesCoversShiftsTheHighlightAndShowsNumbers) {
    BoardScene s;
    s.Open(MakeFullPicture(64, 6));  // full view at size ~5.7
    Board& b = *s.board;
    GameState::selectedNumber = 1;
    b.tiles[0]->Paint();
    s.Frame();

    SetZoomFraction(s, 0.65f);  // size ~2.5
    EXPECT_NEAR(b.zoom, 0.65f, 1e-5f);
    const Tile* t = b.tiles[1];
    EXPECT_EQ(MeshColor(b.coverMesh, t->index, 3), Color32::From(board_rules::TowardsWhite(t->gray, b.zoom)));
    EXPECT_EQ(MeshColor(b.coverMesh, 0), Color32{});  // painted cover stays transparent
    // The highlight keeps its far colour up to zoom 0.3 and then blends towards the close one:
    // (0.65 - 0.3) / (1 - 0.3) = 0.5, hence the halfway colour.
    const engine::Color half = engine::Color::Lerp(t->highlight1, t->highlight2, 0.5f);
    const Color32 got = b.highlightMesh->colors[0];
    // One step of tolerance absorbs rounding, as the zoom itself is only within 1e-5 of 0.65.
    EXPECT_NEAR(got.r, Color32::From(half).r, 1);
    EXPECT_NEAR(got.a, Color32::From(half).a, 1);
    EXPECT_EQ(NumbersShown(b), static_cast<int>(b.GetNotPaintedTiles().size()));
    EXPECT_EQ(b.NumberAt(b.tiles[0]->x, b.tiles[0]->y), 0);  // painted: no number

    SetZoomFraction(s, 0.3f);  // fraction above 0.15 but the camera is still above 2.6
    EXPECT_GT(s.boardCam->orthographicSize, 2.6f);
    EXPECT_EQ(NumbersShown(b), 0);
}

TEST(BoardZoom, OnASmallPictureTheZoomFractionAloneDecidesNumbers) {
    BoardScene s;
    s.Open(MakeFullPicture(16, 3));  // full view below 2.6
    Board& b = *s.board;
    // The camera never gets above 2.6 here, so the size condition is met from the start and only
    // the 0.15 threshold on the fraction is left to decide.
    ASSERT_LT(b.maxOrthographicSize, 2.6f);
    SetZoomFraction(s, 0.1f);
    EXPECT_EQ(NumbersShown(b), 0);
    SetZoomFraction(s, 0.2f);
    // Every tile of the 16 x 16 picture has a number, as none is painted.
    EXPECT_EQ(NumbersShown(b), 256);
}

TEST(BoardZoom, NumbersAreDrawnForUnpaintedTilesInViewOnly) {
    BoardScene s;
    s.Open(MakeFullPicture(16, 3));  // numbers 1-3: one glyph a tile
    Board& b = *s.board;
    ASSERT_NE(b.Numbers(), nullptr);
    SetZoomFraction(s, 0.1f);
    EXPECT_EQ(b.Numbers()->LastQuadCount(), 0);

    SetZoomFraction(s, 0.2f);
    const int before = b.Numbers()->LastQuadCount();
    EXPECT_GT(before, 0);
    // A tile near the centre, so that its glyph is among those drawn at this zoom and painting it
    // must lower the count.
    Tile* middle = b.TileAt(8, 8);
    ASSERT_NE(middle, nullptr);
    GameState::selectedNumber = middle->number;
    middle->Paint();
    // LastQuadCount() describes the last drawing, so a frame has to pass before the painted tile's
    // glyph is gone from it.
    s.Frame();
    EXPECT_EQ(b.Numbers()->LastQuadCount(), before - 1);

    SetZoomFraction(s, 1.0f);  // closest: part of the picture is out of view
    EXPECT_GT(b.Numbers()->LastQuadCount(), 0);
    // Compared with before - 1, because one glyph is already missing through painting; a further
    // drop can come only from tiles out of view.
    EXPECT_LT(b.Numbers()->LastQuadCount(), before - 1);
}

TEST(BoardZoom, ZoomWorkRunsOnlyWhenTheZoomChanges) {
    BoardScene s;
    s.Open(MakeFullPicture(32, 4));
    Board& b = *s.board;
    s.cameraZoom->SetEnabled(false);
    // One frame lets the first zoom update finish, so the versions read next are settled ones.
    s.Frame();
    const uint32_t cover = b.coverMesh->ColorsVersion();
    const uint32_t highlight = b.highlightMesh->Version();
    s.Frame(3);
    EXPECT_EQ(b.coverMesh->ColorsVersion(), cover);
    EXPECT_EQ(b.highlightMesh->Version(), highlight);
    SetZoomFraction(s, 0.4f);
    EXPECT_NE(b.coverMesh->ColorsVersion(), cover);
    EXPECT_NE(b.highlightMesh->Version(), highlight);
}

TEST(BoardZoom, HighlightingAFinishedNumberLeavesAnEmptyMeshAndResetsDepths) {
    BoardScene s;
    s.Open(MakePicture({"gr", "rg"}));
    Board& b = *s.board;
    GameState::selectedNumber = 1;
    b.tiles[0]->Paint();
    // Number 1 stays selected after tile 0 because tile 3 still needs it, so both can be painted
    // without selecting again.
    b.tiles[3]->Paint();
    b.Highlight(1);
    EXPECT_TRUE(b.highlightMesh->vertices.empty());
    EXPECT_TRUE(b.beingHighlights.Empty());
    b.Highlight(2);
    EXPECT_EQ(b.highlightMesh->vertices.size(), 8u);
    // Number 2's tiles were just raised to -1. Switching to a number with no tiles left must still
    // put them back at 0, although nothing new is highlighted.
    b.Highlight(1);
    for (Tile* t : b.GetNotPaintedTiles()) EXPECT_FLOAT_EQ(t->Position().z, 0) << t->index;
}

TEST(BoardZoom, ErrorTilesGetTheirOwnFullSizeQuadsUntilPainted) {
    BoardScene s;
    s.Open(MakePicture({"gr", "rg"}));
    Board& b = *s.board;
    b.PaintErrorTile(b.tiles[1]);
    b.PaintErrorTile(b.tiles[1]);
    // Marking the same tile twice adds one quad, not two.
    ASSERT_EQ(b.errorMesh->vertices.size(), 4u);
    EXPECT_EQ(b.errorMesh->colors[0], Color32::From(b.tiles[1]->errorColor));
    // Error quads cover the whole 0.1 tile, unlike highlight quads at 0.95 of it.
    EXPECT_NEAR(b.errorMesh->vertices[2].x - b.errorMesh->vertices[0].x, 0.1f, 1e-6f);
    GameState::selectedNumber = 2;
    b.tiles[1]->Paint();
    // Painting takes the tile off the error list and rebuilds the mesh, or the error colour would
    // stay over the painted tile.
    EXPECT_TRUE(b.errorTiles.empty());
    EXPECT_TRUE(b.errorMesh->vertices.empty());
}
