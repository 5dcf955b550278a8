// The board camera on the real painting screen: pan, pinch and wheel zoom
// with their limits, the hint move and the zoom lesson.
#include "GameSceneFixture.h"

#include "camera/CameraZoom.h"
#include "camera/ZoomVar.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Text.h"

namespace {

// A canvas point over the board where no tile is (the first column's
// transparent pixel nearest the middle, else a corner of the board area).
engine::Vec2 EmptyBoardPoint(GameSceneTest* t, Board* board, engine::Camera* cam, float canvasScale) {
    (void)t;
    std::vector<bool> used(static_cast<size_t>(board->size * board->size), false);
    for (Tile* tile : board->tiles) used[static_cast<size_t>(tile->x + tile->y * board->size)] = true;
    for (int y = board->size / 2; y < board->size; ++y) {
        for (int x = 0; x < board->size; ++x) {
            if (used[static_cast<size_t>(x + y * board->size)]) continue;
            // World centre of that pixel: the board sits with its origin at (-s/2, -s/2 - 1).
            const float s = board->boardSize;
            engine::Vec3 world{-s / 2 + (x + 0.5f) * 0.1f, -s / 2 - 1 + (y + 0.5f) * 0.1f, 0};
            return cam->WorldToScreenPoint(world) / canvasScale;
        }
    }
    return {360, 300};
}

}  // namespace

TEST_F(GameSceneTest, PanKeepsTheGrabbedPointUnderTheFinger) {
    OpenPicture(1);
    engine::Camera* cam = BoardCam();
    const engine::Vec2 from = EmptyBoardPoint(this, TheBoard(), cam, app.CanvasScale());
    const engine::Vec2 to = from + engine::Vec2{-150, 120};
    const engine::Vec3 grabbed = cam->ScreenToWorldPoint(from * app.CanvasScale());
    const float zBefore = cam->transform().Position().z;
    Run("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) + " " +
        std::to_string(to.y) + " 0.5\n");
    const engine::Vec3 under = cam->ScreenToWorldPoint(to * app.CanvasScale());
    // The movement before the drag threshold is not followed.
    const float slack = 12 * 2 * cam->orthographicSize / 1280;
    EXPECT_NEAR(under.x, grabbed.x, slack);
    EXPECT_NEAR(under.y, grabbed.y, slack);
    EXPECT_GT(engine::Vec3::Distance(cam->transform().Position(), {0, 0, zBefore}), 0.3f);
    EXPECT_EQ(cam->transform().Position().z, zBefore);
    EXPECT_FALSE(MainCamera::Instance->dragging);
    EXPECT_TRUE(TheBoard()->paintedTiles.empty());
}

TEST_F(GameSceneTest, NoPanWhileAFingerPaints) {
    OpenPicture(1);
    MainCamera* mc = MainCamera::Instance;
    mc->isDragLocked = true;
    mc->OnBeginDrag();
    EXPECT_FALSE(mc->dragging);
    const engine::Vec3 at = BoardCam()->transform().Position();
    mc->dragging = true;  // even a pan already marked does not move while locked
    Run("drag 100 300 300 500 0.3\n");
    EXPECT_EQ(BoardCam()->transform().Position(), at);
    // Lifting the finger on the board surface frees the pan again.
    EXPECT_FALSE(mc->isDragLocked);
    EXPECT_FALSE(GameState::continuousPaint);
}

TEST_F(GameSceneTest, PinchZoomStopsExactlyAtTheBoardsLimits) {
    engine::Input::SetMobilePlatform(true);
    OpenPicture(1);
    Board* board = TheBoard();
    engine::Camera* cam = BoardCam();
    ASSERT_FALSE(board->cameraZoom->Enabled());  // no wheel zoom on a phone
    EXPECT_EQ(CUtils::Prefs().GetInt("lesson", 0), 0);
    EXPECT_TRUE(Shown("canvasMain/lessonBlock"));

    engine::LogCapture log;
    MainCamera::Instance->dragging = true;
    Run("pinch 360 600 4 1\n");  // fingers apart: zoom in
    EXPECT_FALSE(MainCamera::Instance->dragging);  // a pinch ends a pan
    EXPECT_EQ(cam->orthographicSize, board->minOrthographicSize);
    // The first two-finger touch dismisses the lesson for good.
    EXPECT_EQ(CUtils::Prefs().GetInt("lesson", 0), 1);
    EXPECT_FALSE(Shown("canvasMain/lessonBlock"));
    EXPECT_TRUE(log.Contains("hide zoom lesson"));

    for (int i = 0; i < 6; ++i) Run("pinch 360 600 0.25 0.3\n");  // together: zoom out
    EXPECT_EQ(cam->orthographicSize, board->maxOrthographicSize);

    // A small pinch moves by a step proportional to the size.
    Run("pinch 360 600 1.3 0.3\n");
    EXPECT_LT(cam->orthographicSize, board->maxOrthographicSize);
    EXPECT_GT(cam->orthographicSize, board->minOrthographicSize);
}

TEST_F(GameSceneTest, WheelZoomPublishesItsValueAndClampsToTheBoardsLimits) {
    OpenPicture(1);
    Board* board = TheBoard();
    CameraZoom* zoom = board->cameraZoom;
    engine::Camera* cam = BoardCam();
    ASSERT_TRUE(zoom->Enabled());
    EXPECT_EQ(zoom->ZoomMax, board->maxOrthographicSize);
    EXPECT_EQ(zoom->ZoomMin, board->minOrthographicSize);

    Run("move 360 600\nwheel -5\n", false);
    EXPECT_EQ(cam->orthographicSize, board->maxOrthographicSize);
    EXPECT_GT(ZoomVar::zoom, ZoomVar::zoomMax);  // the value before clamping
    EXPECT_EQ(ZoomVar::zoomMax, board->maxOrthographicSize);
    EXPECT_EQ(ZoomVar::zoomMin, board->minOrthographicSize);

    Run("wheel 2\nframes 1\n");
    EXPECT_NEAR(cam->orthographicSize, board->maxOrthographicSize * 0.81f, 1e-4);
    Run("wheel 40\n", false);
    EXPECT_EQ(cam->orthographicSize, board->minOrthographicSize);
    EXPECT_LT(ZoomVar::zoom, ZoomVar::zoomMin);
}

TEST_F(GameSceneTest, OnADesktopTheZoomLessonSaysScrollAndGoesWithTheFirstWheelNotchForGood) {
    OpenPicture(1);
    Frames(5);
    ASSERT_TRUE(Shown("canvasMain/lessonBlock"));
    EXPECT_EQ(Find("canvasMain/lessonBlock/Text")->GetComponent<engine::Text>()->text, "Scroll or press + to zoom in");
    // Out from the whole picture is no zoom.
    Run("move 360 600\nwheel -1\nframes 2\n");
    EXPECT_TRUE(Shown("canvasMain/lessonBlock"));
    EXPECT_EQ(CUtils::Prefs().GetInt("lesson", 0), 0);

    engine::LogCapture log;
    Run("wheel 1\nframes 2\n");
    EXPECT_FALSE(Shown("canvasMain/lessonBlock"));
    EXPECT_EQ(CUtils::Prefs().GetInt("lesson", 0), 1);
    EXPECT_TRUE(log.Contains("hide zoom lesson"));

    // Never again, after a restart either.
    Stop();
    Start();
    OpenPicture(2);
    Frames(3);
    EXPECT_FALSE(Shown("canvasMain/lessonBlock"));
}

TEST_F(GameSceneTest, WheelZoomKeepsThePointUnderThePointer) {
    OpenPicture(1);
    engine::Camera* cam = BoardCam();
    const engine::Vec2 pointer{200, 500};
    const engine::Vec3 before = cam->ScreenToWorldPoint(pointer * app.CanvasScale());
    Run("move 200 500\nwheel 3\nframes 1\n");
    ASSERT_LT(cam->orthographicSize, TheBoard()->maxOrthographicSize);
    const engine::Vec3 after = cam->ScreenToWorldPoint(pointer * app.CanvasScale());
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST_F(GameSceneTest, HintMoveZoomsAtOnceAndGlidesInAFifthOfASecond) {
    OpenPicture(1);
    MainCamera* mc = MainCamera::Instance;
    engine::Camera* cam = BoardCam();
    const engine::Vec3 start = cam->transform().Position();
    const engine::Vec3 tile = TheBoard()->tiles.back()->Position();
    mc->MoveToNotPaintTile(tile);
    EXPECT_EQ(cam->orthographicSize, 0.9f);
    EXPECT_EQ(TheBoard()->cameraZoom->Zoom, 0.9f);
    Run("wait 0.1\n");
    const engine::Vec3 mid = cam->transform().Position();
    EXPECT_GT(engine::Vec3::Distance(mid, start), 0.01f);
    EXPECT_GT(engine::Vec3::Distance(mid, {tile.x, tile.y, -10}), 0.001f);
    Run("wait 0.15\n");
    const engine::Vec3 end = cam->transform().Position();
    EXPECT_NEAR(end.x, tile.x, 1e-4);
    EXPECT_NEAR(end.y, tile.y, 1e-4);
    EXPECT_EQ(end.z, -10);
    EXPECT_NEAR(cam->orthographicSize, 0.9f, 1e-5);

    mc->WinZoom();
    EXPECT_EQ(cam->orthographicSize, 2 * TheBoard()->maxOrthographicSize);
    mc->ResetZoom();
    EXPECT_EQ(cam->orthographicSize, TheBoard()->maxOrthographicSize);
}

// The window changes shape while a picture is painted: the whole-picture view
// and the zoom-out limit become those of a picture opened at the new shape;
// a closer zoom is kept.
TEST_F(GameSceneTest, AResizedWindowRefitsTheWholePictureViewAndKeepsACloserZoom) {
    Stop();
    Start(540, 1170);
    OpenPicture(1);
    engine::Camera* cam = BoardCam();
    const float tallMax = TheBoard()->maxOrthographicSize;
    cam->transform().Translate({0.7f, 0.3f, 0});  // panned aside at the whole-picture view
    app.Device()->Resize(1280, 720);
    Frames(3);
    const float wideMax = TheBoard()->maxOrthographicSize;
    const engine::Vec3 wideAt = cam->transform().Position();
    EXPECT_NE(wideMax, tallMax);
    EXPECT_EQ(cam->orthographicSize, wideMax);
    EXPECT_EQ(wideAt.x, 0);
    EXPECT_EQ(TheBoard()->cameraZoom->ZoomMax, wideMax);

    // As if opened at this shape.
    Flow()->OnMainBackClick(true);
    Frames(2);
    OpenPicture(1);
    EXPECT_FLOAT_EQ(TheBoard()->maxOrthographicSize, wideMax);
    EXPECT_NEAR(cam->transform().Position().y, wideAt.y, 1e-4);
    EXPECT_EQ(cam->orthographicSize, wideMax);

    Run("move 640 360\nwheel 3\nframes 1\n");
    const float closer = cam->orthographicSize;
    ASSERT_LT(closer, wideMax * 0.9f);
    app.Device()->Resize(540, 1170);
    Frames(3);
    EXPECT_FLOAT_EQ(TheBoard()->maxOrthographicSize, tallMax);
    EXPECT_FLOAT_EQ(cam->orthographicSize, closer);
    Run("wheel -20\nframes 1\n");
    EXPECT_FLOAT_EQ(cam->orthographicSize, tallMax);
}
