// The board inside the real game scene: open a Room_1 picture from the home
// list, paint by taps and by a drag, choose another number in the palette,
// zoom in until numbers show, leave with the back key, open it again with
// its progress restored and paint it to the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "board/Board.h"
#include "board/BoardRules.h"
#include "board/BottomButtons.h"
#include "board/NumberButton.h"
#include "board/Tile.h"
#include "engine/app/App.h"
#include "engine/assets/Image.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/PrefStore.h"
#include "framework/CUtils.h"
#include "game/GameState.h"
#include "scenes/Scenes.h"
#include "support/FirstStart.h"

namespace {

class GameSceneBoard : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        char tmpl[] = "/tmp/board_scene_XXXXXX";
        dataDir = mkdtemp(tmpl);
        {
            // A player past the tutorial: its window would cover the palette.
            engine::PrefStore seed;
            if (seed.Open(dataDir + "/prefs.sqlite")) {
                seed.SetInt("TutorialEnd", 1);
                seed.Save();
            }
        }
        RegisterGameScenes();
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = dataDir;
        o.assetsDir = std::string(PR_SOURCE_DIR) + "/assets";
        o.firstScene = 1;
        o.fixedDt = 1.0f / 60.0f;
        std::string why;
        ASSERT_TRUE(app.Init(o, &why)) << why;
        Frames(3);
    }
    void TearDown() override {
        app.Shutdown();
        engine::Input::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    void Run(const std::string& script) {
        std::string why;
        ASSERT_TRUE(app.LoadScript(script, &why)) << why;
        for (int i = 0; i < 3000 && !app.ScriptFinished(); ++i) app.Frame();
        app.Frame();
    }
    Board* B() { return Board::Instance(); }
    engine::Camera* Cam() { return B()->boardCam; }
    std::string At(const Tile* t) {
        const engine::Vec2 p = Cam()->WorldToScreenPoint(t->Position()) / app.CanvasScale();
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    // The first unpainted tiles of a number, in tile order.
    std::vector<Tile*> Unpainted(int number) {
        std::vector<Tile*> out;
        for (Tile* t : B()->GetNotPaintedTiles())
            if (t->number == number) out.push_back(t);
        return out;
    }
    // Two horizontally adjacent unpainted tiles of the number, if any.
    std::pair<Tile*, Tile*> Neighbours(int number) {
        for (Tile* a : Unpainted(number))
            for (Tile* b : Unpainted(number))
                if (b->y == a->y && b->x == a->x + 1) return {a, b};
        return {nullptr, nullptr};
    }
    int NumbersShown() {
        int n = 0;
        if (!B()->NumbersShown()) return 0;
        for (Tile* t : B()->GetNotPaintedTiles()) n += B()->NumberAt(t->x, t->y) > 0;
        return n;
    }

    std::string dataDir;
    engine::App app;
};

}  // namespace

TEST_F(GameSceneBoard, PaintLeaveReopenAndFinishARoom1Picture) {
    // The first picture of the home list, once the first start's map flight is over.
    Run(std::string(kAfterFirstStart) + "click canvasHome/List/Grid/Item_1\nwait 0.3\n");
    ASSERT_TRUE(Board::HasInstance());
    ASSERT_EQ(GameState::libraryItemName, "Room_1_1");
    ASSERT_FALSE(B()->tiles.empty());
    EXPECT_FLOAT_EQ(Cam()->orthographicSize, B()->maxOrthographicSize);
    EXPECT_EQ(GameState::selectedNumber, B()->GetSelectedNumber());

    // Taps on two tiles of the selected number and one of another number.
    const int first = GameState::selectedNumber;
    std::vector<Tile*> mine = Unpainted(first);
    ASSERT_GE(mine.size(), 3u);
    Tile* other = nullptr;
    for (Tile* t : B()->tiles)
        if (t->number != first) other = t;
    ASSERT_NE(other, nullptr);
    Run("tap " + At(mine[0]) + "\ntap " + At(mine[1]) + "\ntap " + At(other) + "\n");
    EXPECT_TRUE(mine[0]->isPainted);
    EXPECT_TRUE(mine[1]->isPainted);
    EXPECT_FALSE(other->isPainted);

    // Another number from the palette, then a drag over two of its tiles.
    int second = -1;
    for (int n = 1; n <= static_cast<int>(B()->colors.size()) && second < 0; ++n)
        if (n != first && Neighbours(n).first) second = n;
    ASSERT_GT(second, 0);
    Run("click canvasMain/BottomButtons/Scroll/Content/Page_" + std::to_string(second) + "/Number_" +
        std::to_string(second) + "\n");
    ASSERT_EQ(GameState::selectedNumber, second);
    EXPECT_EQ(B()->beingHighlights.Count(), Unpainted(second).size());
    auto [a, b] = Neighbours(second);
    Run("drag " + At(a) + " " + At(b) + " 0.5\n");
    EXPECT_TRUE(a->isPainted);
    EXPECT_TRUE(b->isPainted);
    EXPECT_FLOAT_EQ(Cam()->orthographicSize, B()->maxOrthographicSize);  // no pan, no zoom while painting

    // Wheel zoom at the picture's centre until the numbers show.
    EXPECT_EQ(NumbersShown(), 0);
    for (int i = 0; i < 20 && NumbersShown() == 0; ++i) Run("move 360 560\nwheel 3\nframes 2\n");
    EXPECT_GT(NumbersShown(), 0);
    EXPECT_LT(Cam()->orthographicSize, B()->markedOrthographicSize);
    EXPECT_GT(B()->zoom, 0.15f);
    const std::string progress = board_rules::BuildProgress(B()->tileStatus);

    // The back key leaves the board and saves.
    Run("key escape\nframes 2\n");
    auto& prefs = CUtils::Prefs();
    EXPECT_EQ(prefs.GetString("item_status_Room_1_1"), "painting");
    EXPECT_EQ(prefs.GetString("game_progress_Room_1_1"), progress);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), '1'), 4);
    EXPECT_EQ(prefs.GetString("mywork_items"), "Room_1_1");
    auto snap = engine::LoadImageFile(dataDir + "/Room_1_1.png");
    ASSERT_TRUE(snap.ok) << snap.error;
    EXPECT_EQ(snap.image.Width(), B()->size);
    EXPECT_EQ(snap.image.GetPixel(a->x, B()->size - 1 - a->y), engine::Color32::From(a->color));
    EXPECT_TRUE(B()->tiles.empty() || !B()->tiles[0]->shown);

    // Open it again: the same tiles are painted.
    Run("click canvasHome/List/Grid/Item_1\nwait 0.3\n");
    EXPECT_EQ(board_rules::BuildProgress(B()->tileStatus), progress);
    EXPECT_EQ(B()->paintedTiles.size(), 4u);
    EXPECT_EQ(GameState::selectedNumber, B()->GetSelectedNumber());

    // Paint the rest with the palette's selection moving on by itself.
    for (int guard = 0; guard < 5000 && !B()->isGameComplete; ++guard) {
        std::vector<Tile*> left = Unpainted(GameState::selectedNumber);
        ASSERT_FALSE(left.empty()) << "the selection stayed on a finished number";
        left[0]->Paint();
    }
    EXPECT_TRUE(B()->isGameComplete);
    EXPECT_EQ(prefs.GetString("item_status_Room_1_1"), "complete");
    Frames(40);
    EXPECT_NEAR(Cam()->orthographicSize, 2 * B()->maxOrthographicSize, 1e-3f);

    // Leaving a finished picture keeps the last saved progress as it was.
    Run("key escape\nframes 2\n");
    EXPECT_EQ(prefs.GetString("game_progress_Room_1_1"), progress);
    EXPECT_EQ(prefs.GetString("item_status_Room_1_1"), "complete");

    // A finished picture opens whole, without tiles.
    Run("wait 1.6\n");  // the room reveals its piece first, with the grid stepped aside
    Run("click canvasHome/List/Grid/Item_1\nwait 0.3\n");
    EXPECT_TRUE(B()->isGameComplete);
    EXPECT_TRUE(B()->tiles.empty());
    EXPECT_TRUE(B()->completeArt->ActiveInHierarchy());
}
