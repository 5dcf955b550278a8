/*
 * Drives the static Input state through injected presses, moves, touches and SDL events, then
 * reads it back through the same queries game code would use. BeginFrame marks each frame
 * boundary: it drops the one-frame edges, deltas and wheel total, and lets a release held over
 * from the last frame show. Expectations therefore depend on the order of BeginFrame, injection
 * and query. With the overlay hold on, EndUiTurn is a second boundary inside the frame, after
 * which the ordinary queries read empty.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

namespace {

// Input is static, so a button or finger left down would leak into the next test. Resetting at
// both ends covers a test that a failed ASSERT cuts short, since TearDown still runs.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

struct Edges {
    bool down, held, up;
};

Edges Mouse() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }
Edges KeyEdges(Key k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

// EXPECT rather than ASSERT, so one call reports every flag that differs; `what` names the frame,
// because the failure line points here and not at the caller.
void ExpectEdges(Edges got, Edges want, const char* what) {
    EXPECT_EQ(got.down, want.down) << what << " down";
    EXPECT_EQ(got.held, want.held) << what << " held";
    EXPECT_EQ(got.up, want.up) << what << " up";
}

}  // namespace

TEST_F(InputTest, ButtonAndKeyEdgesLastOneFrameAndAQuickTapKeepsBothEdges) {
    // Slow press: down, held, up in separate frames.
    Input::BeginFrame();
    Input::InjectMouseButton(0, true);
    Input::InjectKey(Key::Escape, true);
    ExpectEdges(Mouse(), {true, true, false}, "press frame");
    ExpectEdges(KeyEdges(Key::Escape), {true, true, false}, "key press frame");
    Input::BeginFrame();
    ExpectEdges(Mouse(), {false, true, false}, "held frame");
    ExpectEdges(KeyEdges(Key::Escape), {false, true, false}, "key held frame");
    Input::InjectMouseButton(0, false);
    Input::InjectKey(Key::Escape, false);
    ExpectEdges(Mouse(), {false, false, true}, "release frame");
    ExpectEdges(KeyEdges(Key::Escape), {false, false, true}, "key release frame");
    Input::BeginFrame();
    ExpectEdges(Mouse(), {false, false, false}, "after");

    // Press and release inside one frame: the release shows a frame later.
    Input::InjectMouseButton(0, true);
    // Down and up must not share a frame, so the release waits for the next BeginFrame. Until then
    // the button still reads as held, although it has already been let go.
    Input::InjectMouseButton(0, false);
    ExpectEdges(Mouse(), {true, true, false}, "tap frame");
    Input::BeginFrame();
    ExpectEdges(Mouse(), {false, false, true}, "tap release frame");
    Input::BeginFrame();
    ExpectEdges(Mouse(), {false, false, false}, "tap after");

    // Other buttons are separate; a second press while held is ignored.
    Input::InjectMouseButton(1, true);
    Input::InjectMouseButton(1, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // An index that was never pressed reads false.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, SdlEventsMapToKeysButtonsWheelAndPixels) {
    // The scale turns mouse coordinates into pixels: (10, 20) times 2 gives (20, 40). The screen
    // size serves the finger further down, whose SDL coordinates run from 0 to 1: 0.5 * 1080 = 540
    // and 0.25 * 1920 = 480.
    Input::SetWindowScale({2, 2});
    Input::SetScreenSize({1080, 1920});
    Input::BeginFrame();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    EXPECT_TRUE(Input::HandleSdlEvent(e));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MousePosition(), (Vec2{20, 40}));  // window points -> pixels

    // SDL_Event is a union, so it is cleared before each new type; otherwise bytes of the button
    // event would be read as key fields.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;  // Android back arrives as Escape
    Input::HandleSdlEvent(e);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    e.key.keysym.sym = SDLK_q;
    e.key.repeat = 1;  // auto-repeat is not a new press
    Input::HandleSdlEvent(e);
    EXPECT_FALSE(Input::GetKey(Key::Q));

    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    Input::HandleSdlEvent(e);
    // A flipped wheel counts with its sign reversed, and events within a frame add up: 1.5 - 0.5 =
    // 1.0.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.preciseY = 0.5f;
    Input::HandleSdlEvent(e);
    EXPECT_FLOAT_EQ(Input::MouseWheel(), 1.0f);

    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 9999;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Input::HandleSdlEvent(e);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // small ids, like the finger index
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{540, 480}));

    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::MouseWheel(), 0.0f);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    // No key-up event was sent, so the hold outlives the down edge.
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, AnOverlayHoldsTheFramesInputFromEveryoneAfterTheUi) {
    Input::SetHeldByOverlay(true);
    Input::BeginFrame();
    Input::InjectMouseMove({100, 200});
    Input::InjectMouseButton(0, true);
    Input::InjectKey(Key::Escape, true);
    Input::InjectWheel(2);
    Input::InjectTouch(1, TouchPhase::Began, {50, 60});
    // The UI's turn: everything is there.
    EXPECT_TRUE(Input::Pointer().pressed);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    // The hold bites here and not at injection: the same queries that answered above read empty
    // from this call on.
    Input::EndUiTurn();
    // Everyone after it sees nothing; the overlay still reads its keys.
    EXPECT_FALSE(Input::Pointer().present);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_EQ(Input::MouseWheel(), 0);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::Touches().empty());
    EXPECT_TRUE(Input::GetKeyDownUnheld(Key::Escape));

    // Let go: from the next frame the held controls read again.
    Input::SetHeldByOverlay(false);
    Input::BeginFrame();
    Input::EndUiTurn();
    // Pressed during the hold and never released. They read as held now because the overlay hides
    // the state without stopping its tracking.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // Starts past value 0 and runs to Count, so a key added in between is covered. Two keys
    // sharing a name would fail here, as the lookup can return only one of them.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyFromName("ESCAPE"), Key::Escape);
    EXPECT_EQ(KeyFromName("back"), Key::Escape);
    EXPECT_EQ(KeyFromName("nope"), Key::Unknown);
}

TEST_F(InputTest, TouchPhasesDeltasAndLifetime) {
    Input::BeginFrame();
    Input::InjectTouch(4, TouchPhase::Began, {100, 100});
    Input::InjectTouch(4, TouchPhase::Moved, {110, 100});  // same frame: still Began
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{110, 100}));
    // The position follows the move, but the delta stays zero in the frame a touch begins.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(4, TouchPhase::Moved, {120, 105});
    Input::InjectTouch(4, TouchPhase::Moved, {130, 110});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta runs from the position at the frame's start, not from the last move: (130, 110) -
    // (110, 100) = (20, 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, 10}));

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
    Input::InjectTouch(4, TouchPhase::Ended, {130, 110});
    ASSERT_EQ(Input::TouchCount(), 1);  // listed in the frame it ends
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // A touch that begins and ends within one frame shows both phases.
    Input::InjectTouch(2, TouchPhase::Began, {5, 5});
    // As with the quick tap, the end waits a frame so that Began is seen; its position (6, 6)
    // arrives with it.
    Input::InjectTouch(2, TouchPhase::Ended, {6, 6});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{6, 6}));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // Moves and ends of unknown fingers are ignored.
    Input::InjectTouch(8, TouchPhase::Moved, {1, 1});
    // Without a Began there is no touch to update, and none is created.
    Input::InjectTouch(8, TouchPhase::Ended, {1, 1});
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, PointerFollowsFirstFingerThenFallsBackToMouse) {
    Input::BeginFrame();
    EXPECT_FALSE(Input::Pointer().present);  // no mouse seen yet
    Input::InjectMouseMove({50, 60});
    PointerState p = Input::Pointer();
    EXPECT_TRUE(p.present);
    // The mouse has id -1, which tells it apart from fingers, whose ids start at 0.
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(p.position, (Vec2{50, 60}));

    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    p = Input::Pointer();
    EXPECT_EQ(p.id, 0);
    EXPECT_TRUE(p.pressed);
    EXPECT_TRUE(p.held);

    Input::BeginFrame();
    Input::InjectTouch(1, TouchPhase::Began, {300, 300});  // a second finger never takes over
    Input::InjectTouch(0, TouchPhase::Moved, {15, 12});
    p = Input::Pointer();
    EXPECT_EQ(p.id, 0);
    EXPECT_FALSE(p.pressed);
    // Finger 0 went from (10, 10) to (15, 12); the press of finger 1 leaves both the id and the
    // delta alone.
    EXPECT_EQ(p.delta, (Vec2{5, 2}));

    Input::BeginFrame();
    // A cancelled touch releases the pointer just as an ended one would, so a drag isn't left
    // hanging.
    Input::InjectTouch(0, TouchPhase::Canceled, {15, 12});
    p = Input::Pointer();
    EXPECT_TRUE(p.released);
    EXPECT_FALSE(p.held);

    Input::BeginFrame();  // finger 1 is still down but was not the first: mouse again
    p = Input::Pointer();
    EXPECT_EQ(p.id, -1);
    // The mouse position from the first frame was kept while the finger led.
    EXPECT_EQ(p.position, (Vec2{50, 60}));
    // Leaving takes effect at once, with no BeginFrame in between.
    Input::InjectMouseLeave();
    EXPECT_FALSE(Input::Pointer().present);
}
