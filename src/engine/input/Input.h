// Input: per-frame state of the mouse, wheel, keys and touches, fed from SDL
// events or injected by tests and scripts. Everything is static: there is
// one pointer and one keyboard per process.
//
// Frame contract (the app, once per frame, before any component reads input):
//   Input::BeginFrame();              // clears this frame's edges, ages touches
//   for each SDL event: Input::HandleSdlEvent(e);   // and/or Inject...()
//   ... then the frame's phases read GetKeyDown / GetTouch / Pointer() ...
//
// Edges: a press and a release of the same control that arrive within one
// frame are not merged away: the press shows this frame (Down, held) and the
// release is held back to the next frame (Up). A touch that begins and ends
// in one frame likewise shows Began, then Ended a frame later.
// Touches: Ended/Canceled touches stay listed for the frame they end in and
// are gone at the next BeginFrame. Touches that did not move show Stationary.
// deltaPosition is the movement since the previous frame (0 on Began).
//
// Coordinates are screen pixels, origin top-left, y down. SDL reports mouse
// positions in window points and touches normalized to the window, so the
// app tells Input the pixel scale and the screen size (SetWindowScale,
// SetScreenSize).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

enum class Key : uint8_t {
    Unknown = 0,
    Escape,  // the back key (Android's back button arrives as Escape)
    Space, Enter, Backspace, Tab, Delete,
    Left, Right, Up, Down,
    Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Minus, Equals, Plus,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "escape", "a", "0", "f5", "left", ... (case-insensitive); Unknown if none.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The primary pointer of this frame: the first finger while a touch that
// began with no other finger down is active, otherwise the mouse (left
// button). What pointer-on-collider notices and UI ray casts follow.
struct PointerState {
    bool present = false;   // mouse inside the window, or a primary touch
    Vec2 position;          // screen pixels
    Vec2 delta;             // movement since the previous frame
    bool pressed = false;   // went down this frame
    bool released = false;  // went up (or was cancelled) this frame
    bool held = false;      // down now (false in the frame it is released)
    int id = -1;            // -1: mouse; otherwise the fingerId
};

class Input {
public:
    // Mouse: button 0 = left, 1 = right, 2 = middle.
    static Vec2 MousePosition();
    static bool MousePresent();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement this frame; positive = away from the user (zoom in).
    static float MouseWheel();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKeyDown();
    // The key went down this frame, even while an overlay holds the input
    // (the overlay's own keys, and the app's such as F3).
    static bool GetKeyDownUnheld(Key key);

    static int TouchCount();
    // i in [0, TouchCount()), in the order the fingers went down.
    static Touch GetTouch(int i);
    static const std::vector<Touch>& Touches();

    static PointerState Pointer();

    static bool IsMobilePlatform();
    static void SetMobilePlatform(bool mobile);  // for tests
    static bool touchSupported;

    // Frame feeding
    static void BeginFrame();
    // Returns true if the event was an input event.
    static bool HandleSdlEvent(const SDL_Event& event);
    static void SetWindowScale(Vec2 pixelsPerPoint);
    static void SetScreenSize(Vec2 pixels);

    // Injection (tests, scripts); same rules as SDL events.
    static void InjectMouseMove(Vec2 screenPixels);
    static void InjectMouseButton(int button, bool down);
    static void InjectMouseLeave();
    static void InjectWheel(float amount);
    static void InjectKey(Key key, bool down);
    static void InjectTouch(int fingerId, TouchPhase phase, Vec2 screenPixels);

    // A modal overlay (an advert) holds the game's input: once the UI has
    // had a frame's input (EndUiTurn, called by the app), every reader above
    // sees nothing that frame (no keys, wheel, buttons or touches, the
    // pointer absent) until the overlay lets go. The overlay's own buttons
    // still work, as the UI goes first.
    static void SetHeldByOverlay(bool held);
    static bool HeldByOverlay();
    static void EndUiTurn();

    // Back to the start-up state (nothing held, no touches, desktop, scale 1).
    static void Reset();
};

}  // namespace engine
