// The painting screen's keys in the real game scene: number keys choose the
// palette numbers in view, Tab / Shift+Tab page the palette, arrows pan and
// + / - zoom around the centre, all within the board's limits.
#include "GameSceneFixture.h"

#include "board/SnapScrollRect.h"
#include "camera/CameraZoom.h"
#include "camera/KeyboardControls.h"
#include "engine/ui/Text.h"
#include "economy/RewardWindow.h"
#include "scenes/KeysSetup.h"

namespace {

std::vector<int> Numbers(const std::vector<NumberButton*>& buttons) {
    std::vector<int> out;
    for (NumberButton* b : buttons) out.push_back(b->number);
    return out;
}

}  // namespace

class KeyboardTest : public GameSceneTest {
protected:
    std::vector<int> Visible() { return Numbers(KeyboardControls::VisibleNumbers(*TheBoard())); }
    // Lets the palette glide to rest.
    void Settle() { Frames(90); }
    void ShiftTab() {
        engine::Input::InjectKey(engine::Key::LeftShift, true);
        Run("key tab\n");
        engine::Input::InjectKey(engine::Key::LeftShift, false);
        Frames(1);
    }
};

TEST_F(KeyboardTest, NumberKeysPickTheNumbersInViewAndTabPagesThePalette) {
    OpenPicture(1);
    Board* board = TheBoard();
    const int count = static_cast<int>(board->colors.size());
    ASSERT_GT(count, 8) << "needs a palette longer than one screen";
    const std::vector<int> first = Visible();
    ASSERT_EQ(first, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    Run("key 3\n");
    EXPECT_EQ(GameState::selectedNumber, 3);
    EXPECT_EQ(GameState::selectedColor, board->colors[2]);
    ASSERT_FALSE(board->beingHighlights.Items().empty());
    for (Tile* t : board->beingHighlights.Items()) EXPECT_EQ(t->number, 3);
    // Fewer than ten numbers in view: 0 and 9 choose nothing.
    Run("key 0\nkey 9\n");
    EXPECT_EQ(GameState::selectedNumber, 3);

    // Tab brings the numbers after the view in (a full view: near the end
    // some stay); the keys follow at once, while the palette still glides.
    const int expectedFirst = std::min(7, count - 5);
    Run("key tab\nkey 1\n");
    EXPECT_EQ(GameState::selectedNumber, expectedFirst);
    Settle();
    std::vector<int> second = Visible();
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second.front(), expectedFirst);
    EXPECT_EQ(second.back(), expectedFirst + 5);

    // Paging on to the end shows the last number and then stops.
    for (int i = 0; i < count; ++i) Run("key tab\n");
    Settle();
    EXPECT_EQ(Visible().back(), count);
    EXPECT_FALSE(KeyboardControls::PagePalette(*board, true));

    // Shift+Tab pages back to the start.
    for (int i = 0; i < count; ++i) ShiftTab();
    Settle();
    EXPECT_EQ(Visible(), first);
    EXPECT_FALSE(KeyboardControls::PagePalette(*board, false));
}

TEST_F(KeyboardTest, PagingSkipsFinishedNumbers) {
    OpenPicture(1);
    Board* board = TheBoard();
    ASSERT_GT(board->colors.size(), 8u);
    // Number 2 finished: its button leaves the row; its slot stays empty.
    for (Tile* t : board->GetNotPaintedTiles())
        if (t->number == 2) {
            GameState::selectedNumber = 2;
            t->Paint();
        }
    // While its button still flies off, 2 is no longer one of the numbers.
    Frames(2);
    Run("key 2\n");
    EXPECT_EQ(GameState::selectedNumber, 3);
    Frames(120);
    EXPECT_EQ(Visible(), (std::vector<int>{1, 3, 4, 5, 6}));
    Run("key 2\n");
    EXPECT_EQ(GameState::selectedNumber, 3);
    Run("key tab\n");
    Settle();
    const int count = static_cast<int>(board->colors.size());
    const std::vector<int> after = Visible();
    ASSERT_EQ(after.size(), 6u);
    EXPECT_TRUE(std::find(after.begin(), after.end(), 8) != after.end());
    EXPECT_TRUE(std::find(after.begin(), after.end(), 2) == after.end());
    EXPECT_EQ(after.back(), std::min(count, 13));
}

TEST_F(KeyboardTest, ArrowsPanWithinThePictureAndPlusMinusZoomAroundTheCentre) {
    // Nothing moves on the home screen.
    const engine::Vec3 homeCam = BoardCam()->transform().Position();
    Run("key right\nkey plus\n");
    EXPECT_EQ(BoardCam()->transform().Position().x, homeCam.x);

    OpenPicture(1);
    Board* board = TheBoard();
    engine::Camera* cam = BoardCam();
    const float fit = board->maxOrthographicSize;
    ASSERT_FLOAT_EQ(cam->orthographicSize, fit);
    const engine::Vec3 start = cam->transform().Position();

    struct Case {
        const char* key;
        engine::Vec2 direction;
    };
    for (const Case& c : {Case{"right", {1, 0}}, Case{"left", {-1, 0}}, Case{"up", {0, 1}}, Case{"down", {0, -1}}}) {
        SCOPED_TRACE(c.key);
        const engine::Vec3 before = cam->transform().Position();
        Run(std::string("key ") + c.key + "\n");
        const engine::Vec3 after = cam->transform().Position();
        const float step = KeyboardControls::kPanStep * 2 * cam->orthographicSize;
        EXPECT_NEAR(after.x - before.x, c.direction.x * step, 1e-4f);
        EXPECT_NEAR(after.y - before.y, c.direction.y * step, 1e-4f);
        EXPECT_EQ(after.z, before.z);
    }

    // Zoom keeps the centre and stays within the board's limits, and the
    // wheel zoom does not put its old value back on the next frames.
    Run("key plus\n");
    Frames(5);
    EXPECT_NEAR(cam->orthographicSize, fit / KeyboardControls::kZoomStep, 1e-4f);
    EXPECT_NEAR(cam->transform().Position().x, start.x, 1e-4f);
    EXPECT_EQ(Prefs().GetInt("lesson", 0), 1);  // zooming in dismisses the zoom lesson
    Run("key minus\nkey minus\nkey minus\n");
    EXPECT_FLOAT_EQ(cam->orthographicSize, fit);

    // Held keys keep going, up to the limits.
    engine::Input::InjectKey(engine::Key::Plus, true);
    Frames(300);
    engine::Input::InjectKey(engine::Key::Plus, false);
    Frames(2);
    EXPECT_FLOAT_EQ(cam->orthographicSize, board->minOrthographicSize);

    engine::Input::InjectKey(engine::Key::Right, true);
    Frames(300);
    engine::Input::InjectKey(engine::Key::Right, false);
    Frames(2);
    const float rightEdge = board->transform().Position().x + board->boardSize;
    EXPECT_NEAR(cam->transform().Position().x, std::max(rightEdge, start.x), 1e-4f);
}

TEST_F(KeyboardTest, TheSettingsPanelOpensTheKeysPanelWhichListsEveryKey) {
    Run("click canvasHome/settingsButton\nwait 0.5\nclick canvasSettings/background/substrate/keysButton\nwait 0.5\n");
    ASSERT_TRUE(Shown("canvasKeys/background/substrate"));
    for (size_t i = 0; i < std::size(scenes::kKeyHelp); ++i) {
        const std::string row = "canvasKeys/background/substrate/Row_" + std::to_string(i + 1);
        SCOPED_TRACE(row);
        auto* keys = Find(row + "/Key");
        auto* action = Find(row + "/Action");
        ASSERT_TRUE(keys && action);
        EXPECT_EQ(keys->GetComponent<engine::Text>()->text, scenes::kKeyHelp[i].keys);
        EXPECT_EQ(action->GetComponent<engine::Text>()->text, scenes::kKeyHelp[i].action);
        // Each text fits its cell, the key's ends before its action begins, all inside the panel.
        const engine::Rect k = keys->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Rect a = action->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Rect panel = Find("canvasKeys/background/substrate")->GetComponent<engine::RectTransform>()->ScreenRect();
        const float scale = app.CanvasScale();
        // As drawn: a long text shrinks to its cell.
        auto drawn = [](engine::GameObject* g) {
            auto* t = g->GetComponent<engine::Text>();
            return t->DrawnSizeIn(t->rectTransform()->Size()).x;
        };
        EXPECT_LE(drawn(keys) * scale, k.w + 0.5f);
        EXPECT_LE(drawn(action) * scale, a.w + 0.5f);
        EXPECT_LT(k.x + k.w, a.x);
        EXPECT_GE(k.x, panel.x);
        EXPECT_LE(a.x + a.w, panel.x + panel.w);
    }
    Run("click canvasKeys/background/substrate/closeButton\nwait 0.5\n");
    EXPECT_FALSE(Shown("canvasKeys/background"));
    EXPECT_TRUE(Shown("canvasSettings/background"));  // back on the settings panel
}

TEST_F(KeyboardTest, KeysDoNothingBehindTheBoosterWindow) {
    OpenPicture(1);
    Board* board = TheBoard();
    engine::Camera* cam = BoardCam();
    RewardWindow::Instance()->OpenWindow(TypeBooster::Bomb);
    Frames(30);
    const engine::Vec3 position = cam->transform().Position();
    const float size = cam->orthographicSize;
    Run("key 3\nkey tab\nkey right\nkey plus\n");
    Frames(60);
    EXPECT_EQ(GameState::selectedNumber, 1);
    EXPECT_EQ(board->bottomButtons->scrollRect->AxisPosition(), 0);
    EXPECT_EQ(cam->transform().Position().x, position.x);
    EXPECT_EQ(cam->orthographicSize, size);

    RewardWindow::Instance()->CloseWindow();
    Frames(60);
    Run("key 3\nkey right\n");
    EXPECT_EQ(GameState::selectedNumber, 3);
    EXPECT_GT(cam->transform().Position().x, position.x);
}

TEST_F(KeyboardTest, AtTheClosestZoomTheTopRowPansBelowTheBanner) {
    for (engine::Vec2 size : {engine::Vec2{720, 1280}, engine::Vec2{1280, 720}}) {
        SCOPED_TRACE(size.x);
        Stop();
        Start(static_cast<int>(size.x), static_cast<int>(size.y));
        OpenPicture(1);
        Board* board = TheBoard();
        engine::Input::InjectKey(engine::Key::Plus, true);
        Frames(300);
        engine::Input::InjectKey(engine::Key::Plus, false);
        ASSERT_FLOAT_EQ(BoardCam()->orthographicSize, board->minOrthographicSize);
        engine::Input::InjectKey(engine::Key::Up, true);
        Frames(600);
        engine::Input::InjectKey(engine::Key::Up, false);
        Frames(2);
        const Tile* top = board->tiles.front();
        for (const Tile* t : board->tiles)
            if (t->y > top->y) top = t;
        // Canvas units from the top: the whole top tile under the banner's place, above the boosters.
        const float half = 0.5f * Tile::size * 1280.0f / (2 * BoardCam()->orthographicSize);
        const float y = CanvasPointOf(top).y;
        const engine::Rect banner = Find("canvasBanner/Banner")->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(y - half, (banner.y + banner.h) / app.CanvasScale());
        EXPECT_LT(y + half, 1280 - 280);
    }
}
