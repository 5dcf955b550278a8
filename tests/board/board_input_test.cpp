// Tile input through the real frame: pointer notices on tile colliders and
// UI events on the board's event surface.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/ui/UIImage.h"

using namespace board_test;

namespace {

// 16 x 16 in quarters, rows top first: r g over g r, so g = 1 and r = 2.
std::vector<std::string> Quarters() {
    std::vector<std::string> rows;
    for (int row = 0; row < 16; ++row)
        rows.push_back(row < 8 ? std::string(8, 'r') + std::string(8, 'g') : std::string(8, 'g') + std::string(8, 'r'));
    return rows;
}

class BoardInput : public ::testing::Test {
protected:
    void SetUp() override {
        s.Open(MakePicture(Quarters()));
        s.Frame();
        GameState::selectedNumber = 2;
    }
    BoardScene s;
};

}  // namespace

TEST_F(BoardInput, ATapPaintsATileOfTheSelectedNumberOnly) {
    Tile* r = s.TileAt(0, 15);
    Tile* g = s.TileAt(15, 15);
    ASSERT_EQ(r->number, 2);
    ASSERT_EQ(g->number, 1);
    s.Tap(g);
    EXPECT_FALSE(g->isPainted);
    s.Tap(r);
    EXPECT_TRUE(r->isPainted);
    EXPECT_EQ(s.board->paintedTiles.size(), 1u);
    EXPECT_FALSE(GameState::continuousPaint);
    EXPECT_FALSE(s.mainCam->isDragLocked);
}

TEST_F(BoardInput, ADragFromATileOfTheSelectedNumberPaintsThatNumberAlongTheWay) {
    const engine::Vec3 camera = s.boardCam->transform().Position();
    s.Drag(s.TileAt(0, 15), s.TileAt(15, 15));
    EXPECT_EQ(s.boardCam->transform().Position(), camera);  // the pan stayed locked
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(s.TileAt(x, 15)->isPainted) << x;
    for (int x = 8; x < 16; ++x) EXPECT_FALSE(s.TileAt(x, 15)->isPainted) << x;
    EXPECT_EQ(s.board->paintedTiles.size(), 8u);
    EXPECT_FALSE(s.mainCam->dragging);
    EXPECT_FALSE(GameState::continuousPaint);
    EXPECT_FALSE(s.mainCam->isDragLocked);
}

// A fast finger crosses several tiles between two frames: each one of the
// number on its way is painted, the others are not.
TEST_F(BoardInput, AFastDragPaintsEveryTileOfItsNumberOnTheWay) {
    s.Drag(s.TileAt(0, 15), s.TileAt(15, 12), 0.05f);  // three frames for 16 columns
    for (const Tile* t : s.board->paintedTiles) EXPECT_EQ(t->number, 2) << t->x << "," << t->y;
    // The line falls a row by the fourth column and another by the ninth.
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(s.TileAt(x, 15)->isPainted || s.TileAt(x, 14)->isPainted) << x;
}

TEST_F(BoardInput, ADragFromAnotherNumberPansAndPaintsNothing) {
    const engine::Vec3 camera = s.boardCam->transform().Position();
    s.Drag(s.TileAt(15, 14), s.TileAt(0, 14));  // starts on g, crosses r
    EXPECT_EQ(s.board->paintedTiles.size(), 0u);
    EXPECT_GT(s.boardCam->transform().Position().x, camera.x + 0.5f);  // the board followed the finger
    EXPECT_FALSE(GameState::continuousPaint);
}

TEST_F(BoardInput, ATapOnInterfaceOverATilePaintsNothing) {
    Tile* r = s.TileAt(0, 15);
    auto* cover = engine::RectTransform::Create("Cover", s.canvasMain);
    cover->gameObject()->AddComponent<engine::UIImage>();
    const engine::Vec2 at = s.CanvasOf(r);
    cover->SetAnchors({0, 0}, {0, 0});
    cover->SetAnchoredPosition({at.x, 1280 - at.y});
    cover->sizeDelta = {40, 40};
    s.Frame();
    s.Tap(r);
    EXPECT_FALSE(r->isPainted);
    engine::Destroy(cover->gameObject());
    s.Frame();
    s.Tap(r);
    EXPECT_TRUE(r->isPainted);
}

TEST_F(BoardInput, WithTheBucketSelectedATapPaintsATileOfAnyNumber) {
    BucketController::Instance()->isSelectedBucket = true;
    Tile* g = s.TileAt(15, 15);
    s.Tap(g);
    EXPECT_TRUE(g->isPainted);
    // While a booster painting runs, taps paint nothing.
    BucketController::Instance()->isPaintBucketNow = true;
    Tile* r = s.TileAt(0, 15);
    s.Tap(r);
    EXPECT_FALSE(r->isPainted);
}

TEST_F(BoardInput, APressOnATileEndsWithTheMouseButtonWherever) {
    Tile* r = s.TileAt(0, 15);
    r->OnPointerPressed();  // as the collider reports a press
    ASSERT_TRUE(r->isTouch);
    s.Frame(2);
    EXPECT_TRUE(r->isTouch);  // held: still the same press
    // A click far from the board: its release ends the tile's press too.
    s.Run("tap 700 20\n");
    EXPECT_FALSE(r->isTouch);
    EXPECT_FALSE(r->isPainted);
}
