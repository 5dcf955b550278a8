// The room reveal as the player sees it, on a tall and a wide screen: back
// from a finished picture the room camera holds the close-up while the piece
// fades in, nothing covers the room (tab, level bar and footer step aside),
// and then the room, the overview and the controls come back; a tap ends it
// early. After a room's last picture the finished room stays on screen until
// the level-complete window. Screenshots are kept in <build>/loop/.
#include <algorithm>
#include <cstdint>

#include "LoopFixture.h"
#include "Maps/Level.h"
#include "camera/Zoom.h"
#include "engine/assets/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "framework/Motion.h"
#include "game/RevealStage.h"

namespace {
const std::string kNext = "canvasMain/completeDialog/Buttons/buttonWinLevel";
}  // namespace

class RevealTest : public LoopTest {
protected:
    // How much of an object the player sees, through its canvas groups.
    float Seen(const std::string& path) {
        auto* o = Find(path);
        if (!o || !o->ActiveInHierarchy()) return 0;
        return engine::CanvasGroup::GroupAlpha(o);
    }
    engine::Camera* MapCam() { return Zoom::Instance->camera; }
    engine::GameObject* Piece(int n) {
        return Map()->currentLevel->elements[static_cast<size_t>(n - 1)];
    }
    // Picture 1 of Room_1 painted to its end and its next button pressed.
    void FinishPictureOne() {
        MarkComplete(LevelKey::Room_1, 10, 3);
        for (const char* key : {"item_status_Room_1_1", "game_progress_Room_1_1", "paint_order_Room_1_1"})
            Prefs().DeleteKey(key);
        Map()->currentLevel->ChangeStateElements();
        OpenPicture(1);
        PaintAll();
        Wait(0.6f);
        Click(kNext);
    }
    // Nothing over the room: on a tall screen the tab, the level bar and the
    // footer are faded out; on a wide one they sit beside the room and stay.
    void ExpectRoomUncovered(const char* when) {
        const engine::Vec2 screen = engine::RenderSystem::Current()->ScreenSize();
        const float seen = screen.y > screen.x ? 0.f : 1.f;
        for (const char* cover : {"canvasHome/List", "canvasHome/levelProgress", "canvasHome/Footer"})
            if (Shown(cover) || seen == 0) EXPECT_EQ(Seen(cover), seen) << cover << " at " << when;
        // Closer than the overview, with the whole piece in view.
        EXPECT_NEAR(MapCam()->orthographicSize, Zoom::Instance->CloseUpSize(Piece(1)), 0.01f) << when;
        EXPECT_LT(MapCam()->orthographicSize, 0.8f * Zoom::Instance->zoomMax) << when;
        const engine::Vec3 at = MapCam()->transform().Position();
        const engine::Vec3 piece = Piece(1)->transform().Position();
        const engine::Vec3 clamped = Zoom::Instance->ClampCamera({piece.x, piece.y, at.z});
        EXPECT_NEAR(at.x, clamped.x, 0.01f) << when;
        EXPECT_NEAR(at.y, clamped.y, 0.01f) << when;
    }
    void ExpectHomeBack() {
        for (const char* cover : {"canvasHome/List", "canvasHome/Footer"}) EXPECT_EQ(Seen(cover), 1.f) << cover;
        if (Shown("canvasHome/levelProgress")) EXPECT_EQ(Seen("canvasHome/levelProgress"), 1.f);
        EXPECT_GE(MapCam()->orthographicSize, Zoom::Instance->zoomMax - 0.01f);
        EXPECT_EQ(Tamsel::Levels::Level::AlphaOf(Piece(1)), 1.f);
        EXPECT_FALSE(RevealStage::instance->Running());
        // The cells take taps again.
        Run("click canvasHome/List/Grid/Item_2\nframes 2\n");
        EXPECT_TRUE(Shown("mainScreenObjects"));
    }
};

TEST_F(RevealTest, TheCloseUpHoldsWhileThePieceFadesInWithNothingOverTheRoom) {
    struct Size {
        int w, h;
        const char* name;
    } sizes[] = {{720, 1280, "720x1280"}, {1280, 720, "1280x720"}, {540, 1170, "540x1170"}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.name);
        Stop();
        Start(size.w, size.h);
        FinishPictureOne();
        ASSERT_TRUE(Shown("canvasHome"));
        ASSERT_TRUE(RevealStage::instance->Running());
        Wait(0.5f);
        ExpectRoomUncovered("0.5 s");
        const float half = Tamsel::Levels::Level::AlphaOf(Piece(1));
        EXPECT_GT(half, 0.f);
        EXPECT_LT(half, 1.f);
        Screenshot(std::string("reveal_") + size.name + "_0.5s");
        Wait(0.7f);
        ExpectRoomUncovered("1.2 s");
        EXPECT_GT(Tamsel::Levels::Level::AlphaOf(Piece(1)), half);
        Screenshot(std::string("reveal_") + size.name + "_1.2s");
        Wait(RevealStage::kHold - 1.2f + RevealStage::kReturn + 0.2f);
        Screenshot(std::string("reveal_") + size.name + "_after");
        ExpectHomeBack();
        Run("key escape\n");
    }
}

TEST_F(RevealTest, ATapEndsTheRevealAtOnceWithThePieceInPlace) {
    FinishPictureOne();
    Wait(0.3f);
    ASSERT_TRUE(RevealStage::instance->Running());
    Run("tap 360 700\n");
    EXPECT_FALSE(RevealStage::instance->Running());
    EXPECT_EQ(Tamsel::Levels::Level::AlphaOf(Piece(1)), 1.f);
    Wait(RevealStage::kReturn + 0.1f);
    ExpectHomeBack();
}

TEST_F(RevealTest, APictureOfAnotherRoomRevealsNothingHere) {
    // Room_2's picture 1, opened from my work while Room_1 is current.
    Prefs().SetString("item_status_Room_2_1", "painting");
    Prefs().SetString("mywork_items", "Room_2_1");
    Run("click canvasHome/Footer/Tab_1\nclick canvasHome/MyWork/List/Grid/Item_Room_2_1\nframes 2\n");
    ASSERT_EQ(GameState::libraryItemName, "Room_2_1");
    PaintAll();
    Wait(0.6f);
    Click(kNext);
    EXPECT_EQ(Status(LevelKey::Room_2, 1), "complete");
    EXPECT_FALSE(RevealStage::instance->Running());
    EXPECT_EQ(Tamsel::Levels::Level::AlphaOf(Piece(1)), 0.f);  // Room_1's piece 1 is not painted
}

// Next on a room's last picture: the home screen stays away until the
// level-complete window leads on, and all that time the finished room is on
// screen (its last piece arriving, then the window over it), never an empty
// window. Each case finishes the room the one before moved on to.
TEST_F(RevealTest, AfterARoomsLastPictureTheRoomIsOnScreenUntilTheLevelCompleteWindow) {
    struct Case {
        int w, h;
        bool reduced;
    } cases[] = {{720, 1280, false}, {1280, 720, false}, {540, 1170, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.reduced ? " reduce motion" : ""));
        Stop();
        Start(c.w, c.h);
        motion::SetReduced(c.reduced);
        auto* room = Map()->currentLevel;
        const LevelKey key = room->levelKey;
        MarkComplete(key, Flow()->GetCountLevels() - 1, 2);
        room->ChangeStateElements();
        OpenPicture(1);
        PaintAll();
        Wait(0.6f);
        Click(kNext);
        ASSERT_TRUE(Flow()->isLevelComplete);
        ASSERT_NE(Map()->GetCurrentLevelKey(), key);  // the level moved on; its room is still the one shown

        // Whether the screen shows a picture: an empty window is one flat colour.
        auto drawn = [&] {
            const engine::Image shot = app.Device()->ReadPixels();
            std::vector<uint32_t> seen;
            for (int y = 0; y < shot.Height(); y += 16)
                for (int x = 0; x < shot.Width(); x += 16) {
                    const engine::Color32 p = shot.GetPixel(x, y);
                    const uint32_t v = uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b;
                    if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
                    if (seen.size() >= 8) return true;
                }
            return false;
        };
        int flat = 0, roomAway = 0;
        float firstAlpha = -1;
        for (int frame = 0; frame < 600 && !Shown("canvasCompleteLevel/background/Panel/completeImage"); ++frame) {
            Frames(1);
            if (firstAlpha < 0) firstAlpha = Tamsel::Levels::Level::AlphaOf(room->elements[0]);
            if (!drawn()) ++flat;
            // The room itself, in the middle of the screen from top to bottom.
            const engine::Rect v = MapCam()->viewport;
            if (!MapCam()->Enabled() || !room->gameObject()->ActiveInHierarchy() || std::abs(v.x + v.w / 2 - 0.5f) > 0.01f ||
                v.h < 0.99f)
                ++roomAway;
        }
        EXPECT_FALSE(Shown("canvasHome"));
        EXPECT_EQ(flat, 0) << "frames of an empty window";
        EXPECT_EQ(roomAway, 0) << "frames without the finished room";
        EXPECT_LT(firstAlpha, 1.f) << "the last piece arrives";
        EXPECT_EQ(Tamsel::Levels::Level::AlphaOf(room->elements[0]), 1.f);
        EXPECT_TRUE(MapCam()->Enabled()) << "the room under the window";
        Screenshot("room_complete_" + std::to_string(c.w) + "x" + std::to_string(c.h));

        Wait(0.9f);
        Click("canvasCompleteLevel/background/Panel/nextLevelButton");
        Wait(0.3f);
        EXPECT_TRUE(Shown("canvasHome"));
        EXPECT_FALSE(room->gameObject()->ActiveInHierarchy());
        EXPECT_TRUE(Map()->currentLevel->gameObject()->ActiveInHierarchy());
        motion::SetReduced(false);
    }
}
