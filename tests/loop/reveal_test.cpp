// The room reveal as the player sees it, on a tall and a wide screen: back
// from a finished picture the room camera holds the close-up while the piece
// fades in, nothing covers the room (tab, level bar and footer step aside),
// and then the room, the overview and the controls come back; a tap ends it
// early. Screenshots are kept in <build>/loop/.
#include "LoopFixture.h"
#include "Maps/Level.h"
#include "camera/Zoom.h"
#include "engine/ui/Canvas.h"
#include "engine/render/RenderSystem.h"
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
