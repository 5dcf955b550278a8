/*
 * Turns SDL events, or injected ones, into input state that stays readable for a whole frame.
 * HandleSdlEvent converts positions, keys and finger ids and passes them to the Inject methods,
 * which update one static State that the queries read. BeginFrame must run before a frame's events
 * are fed in: it drops the old edges and replays events that were held back. After the UI has read
 * its input, EndUiTurn can mask most queries for the rest of the frame, while the state beneath
 * keeps being updated.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// One button or key. A release that arrives in the frame of its press waits
// for the next frame so that both edges are seen.
struct Control {
    bool held = false, down = false, up = false;
    std::vector<bool> pending;

    // Once something is queued, later events queue behind it, so presses and releases keep their
    // order.
    void Apply(bool press) {
        if (!pending.empty()) {
            pending.push_back(press);
            return;
        }
        if (press) {
            // A press while held, or a release while up, makes no new edge.
            if (held) return;
            held = true;
            down = true;
        } else {
            if (!held) return;
            // Press and release in frame 1 give `down` in frame 1 and `up` in frame 2. Without the
            // wait, a quick tap would leave held false before anyone had polled it.
            if (down) {
                pending.push_back(false);
                return;
            }
            held = false;
            up = true;
        }
    }
    void NewFrame() {
        down = up = false;
        if (pending.empty()) return;
        // The queue is emptied before the replay, since Apply may queue again. For press, release,
        // press, release in one frame, the next frame shows up and down together, and the last
        // release waits one frame more.
        auto replay = std::move(pending);
        pending.clear();
        for (bool p : replay) Apply(p);
    }
};

struct PendingTouch {
    int id;
    TouchPhase phase;
    Vec2 position;
};

struct State {
    Vec2 mouse;
    Vec2 mousePrev;
    bool mousePresent = false;
    std::array<Control, 3> buttons;
    float wheel = 0;
    std::array<Control, static_cast<size_t>(Key::Count)> keys;
    std::vector<Touch> touches;
    std::vector<PendingTouch> pendingTouches;
    // Finger id that acts as the pointer, or -1 for none.
    int primaryTouch = -1;
    bool mobile = false;
    Vec2 windowScale{1, 1};
    Vec2 screen{720, 1280};
    std::vector<std::pair<SDL_FingerID, int>> sdlFingers;
    bool held = false;    // an overlay holds the game's input
    bool masked = false;  // held, and the UI has had this frame's input
};

State& S() {
    static State s;
    return s;
}

bool Ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

Touch* FindTouch(int id) {
    for (auto& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Applies one touch event, or queues it when this frame cannot show it. A finger that ends, begins
// and ends again in frame 1 shows Ended in frame 1, Began in frame 2 and Ended in frame 3.
void ApplyTouch(int id, TouchPhase phase, Vec2 pos) {
    State& s = S();
    for (auto& p : s.pendingTouches) {
        if (p.id == id) {  // keep the order of events of one finger
            s.pendingTouches.push_back({id, phase, pos});
            return;
        }
    }
    Touch* t = FindTouch(id);
    switch (phase) {
        case TouchPhase::Began: {
            if (t && Ended(*t)) {  // same id again after it ended this frame
                s.pendingTouches.push_back({id, phase, pos});
                return;
            }
            if (t) {
                // A second Began for a finger that is already down counts as a move.
                ApplyTouch(id, TouchPhase::Moved, pos);
                return;
            }
            bool othersDown = std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& o) { return !Ended(o); });
            s.touches.push_back({id, pos, {}, TouchPhase::Began});
            // A finger becomes the pointer only if no other is down. When the primary lifts while
            // a second finger stays down, that second finger does not take over.
            if (s.primaryTouch < 0 && !othersDown) s.primaryTouch = id;
            return;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!t || Ended(*t)) return;
            // In its first frame a touch keeps phase Began and a zero delta, though its position
            // follows the finger. Begun at x 100 and moved to 110 in that frame, then to 115 in
            // the next, it reports a delta of 5.
            if (t->phase != TouchPhase::Began) {
                // Moves add up within a frame: 100 to 104 to 110 gives 10.
                t->deltaPosition += pos - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = pos;
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t || Ended(*t)) return;
            // Queued so that Began is visible for a frame, as with a button's quick release.
            if (t->phase == TouchPhase::Began) {
                s.pendingTouches.push_back({id, phase, pos});
                return;
            }
            t->deltaPosition += pos - t->position;
            t->position = pos;
            t->phase = phase;
            return;
    }
}

// Indexed by the value of Key, in both directions, so the order here must follow the enum. A key
// added to one must be added at the same place in the other.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "unknown", "escape", "space", "enter", "backspace", "tab", "delete",
    "left", "right", "up", "down", "home", "end", "pageup", "pagedown",
    "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt", "rightalt",
    "minus", "equals", "plus",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};

Key FromSdl(const SDL_Keysym& k) {
    SDL_Keycode c = k.sym;
    // Letters and digits are mapped by their distance from the first of the run, which needs the
    // Key values to be consecutive as well: the key 3 gives Num0 + 3.
    if (c >= SDLK_a && c <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (c - SDLK_0));
    // The keypad's digits count as the number row's.
    if (c >= SDLK_KP_1 && c <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (c - SDLK_KP_1));
    // Tested apart because SDL numbers keypad 0 after keypad 9, not before keypad 1.
    if (c == SDLK_KP_0) return Key::Num0;
    if (c >= SDLK_F1 && c <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (c - SDLK_F1));
    switch (c) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_MINUS: case SDLK_KP_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_PLUS: case SDLK_KP_PLUS: return Key::Plus;
        default: return Key::Unknown;
    }
}

// Puts the right button at 1 and the middle at 2, unlike SDL's own order. Further buttons give -1
// and are ignored.
int ButtonFromSdl(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Gives an SDL finger the smallest free id, so ids stay small and are reused. Without `create`, an
// unknown finger gives -1.
int MapFinger(SDL_FingerID fid, bool create) {
    State& s = S();
    for (auto& [sdl, ours] : s.sdlFingers)
        if (sdl == fid) return ours;
    if (!create) return -1;
    int id = 0;
    auto used = [&](int v) {
        // A touch that has ended stays listed until the next BeginFrame, and its id is not free
        // until then, even though the finger itself has been forgotten.
        if (FindTouch(v)) return true;
        for (auto& p : s.sdlFingers)
            if (p.second == v) return true;
        return false;
    };
    while (used(id)) ++id;
    s.sdlFingers.emplace_back(fid, id);
    return id;
}

void ForgetFinger(SDL_FingerID fid) {
    auto& f = S().sdlFingers;
    f.erase(std::remove_if(f.begin(), f.end(), [fid](auto& p) { return p.first == fid; }), f.end());
}

Control* KeyControl(Key key) {
    auto i = static_cast<size_t>(key);
    // Unknown has a slot in the array but is never handed out, so keys without a mapping cannot
    // register as pressed.
    if (key == Key::Unknown || i >= S().keys.size()) return nullptr;
    return &S().keys[i];
}

Control* ButtonControl(int button) {
    if (button < 0 || button >= static_cast<int>(S().buttons.size())) return nullptr;
    return &S().buttons[button];
}

}  // namespace

bool Input::touchSupported = true;

Key KeyFromName(std::string_view name) {
    // Names match without regard to case, and a few aliases are tried before the table. The search
    // starts at 1, so "unknown" is found by falling through.
    std::string lower(name);
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "esc" || lower == "back") return Key::Escape;
    if (lower == "return") return Key::Enter;
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == lower) return static_cast<Key>(i);
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

// The position is given even while input is masked; presence, buttons and wheel are not.
Vec2 Input::MousePosition() { return S().mouse; }
bool Input::MousePresent() { return S().mousePresent && !S().masked; }
bool Input::GetMouseButton(int b) { auto* c = ButtonControl(b); return c && c->held && !S().masked; }
bool Input::GetMouseButtonDown(int b) { auto* c = ButtonControl(b); return c && c->down && !S().masked; }
bool Input::GetMouseButtonUp(int b) { auto* c = ButtonControl(b); return c && c->up && !S().masked; }
float Input::MouseWheel() { return S().masked ? 0 : S().wheel; }

bool Input::GetKey(Key k) { auto* c = KeyControl(k); return c && c->held && !S().masked; }
bool Input::GetKeyDown(Key k) { return !S().masked && GetKeyDownUnheld(k); }
// Ignores the mask, for keys that must work while an overlay holds the input.
bool Input::GetKeyDownUnheld(Key k) { auto* c = KeyControl(k); return c && c->down; }
bool Input::GetKeyUp(Key k) { auto* c = KeyControl(k); return c && c->up && !S().masked; }
bool Input::AnyKeyDown() {
    if (S().masked) return false;
    for (auto& k : S().keys)
        if (k.down) return true;
    return false;
}

int Input::TouchCount() { return S().masked ? 0 : static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = Touches();
    if (i < 0 || i >= static_cast<int>(t.size())) return {};
    return t[i];
}
const std::vector<Touch>& Input::Touches() {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::vector<Touch> none;
    return S().masked ? none : S().touches;
}

// Merges touch and mouse into one pointer. The primary touch wins while it is listed, including
// the frame in which it ends; otherwise the left mouse button and mouse position are used. Masked
// input gives a default state.
PointerState Input::Pointer() {
    State& s = S();
    PointerState p;
    if (s.masked) return p;
    if (s.primaryTouch >= 0) {
        if (const Touch* t = FindTouch(s.primaryTouch)) {
            p.present = true;
            p.position = t->position;
            p.delta = t->deltaPosition;
            p.pressed = t->phase == TouchPhase::Began;
            p.released = Ended(*t);
            // For a touch, held is also true in the frame of the press and false in the frame of
            // the release.
            p.held = !p.released;
            p.id = t->fingerId;
            return p;
        }
    }
    p.present = s.mousePresent;
    p.position = s.mouse;
    p.delta = s.mouse - s.mousePrev;
    p.pressed = s.buttons[0].down;
    p.released = s.buttons[0].up;
    p.held = s.buttons[0].held;
    return p;
}

bool Input::IsMobilePlatform() { return S().mobile; }
void Input::SetMobilePlatform(bool mobile) { S().mobile = mobile; }

void Input::SetHeldByOverlay(bool held) { S().held = held; }
bool Input::HeldByOverlay() { return S().held; }
// Call it after the UI has read its input and before the game does. The hold is sampled here, so
// changing it later in the frame has no effect on the mask until the next call.
void Input::EndUiTurn() { S().masked = S().held; }

void Input::BeginFrame() {
    State& s = S();
    s.masked = false;
    for (auto& b : s.buttons) b.NewFrame();
    for (auto& k : s.keys) k.NewFrame();
    s.wheel = 0;
    // Saved before this frame's events arrive, so the mouse delta covers the whole frame's motion.
    s.mousePrev = s.mouse;
    auto& t = s.touches;
    t.erase(std::remove_if(t.begin(), t.end(), [](const Touch& x) { return Ended(x); }), t.end());
    // The primary id is released once its ended touch is gone, and before the replay, so that a
    // queued Began can become primary.
    if (s.primaryTouch >= 0 && !FindTouch(s.primaryTouch)) s.primaryTouch = -1;
    for (auto& x : t) {
        x.phase = TouchPhase::Stationary;
        x.deltaPosition = {};
    }
    // Replay comes after the phases are reset to Stationary. A queued Ended would otherwise still
    // find Began and be put off again, every frame.
    auto replay = std::move(s.pendingTouches);
    s.pendingTouches.clear();
    for (auto& p : replay) ApplyTouch(p.id, p.phase, p.position);
}

void Input::SetWindowScale(Vec2 pixelsPerPoint) { S().windowScale = pixelsPerPoint; }
void Input::SetScreenSize(Vec2 pixels) { S().screen = pixels; }

bool Input::HandleSdlEvent(const SDL_Event& e) {
    State& s = S();
    // SDL gives mouse positions in window units; with a scale of 2, x 100 becomes pixel 200.
    auto toPixels = [&](float x, float y) { return Vec2{x * s.windowScale.x, y * s.windowScale.y}; };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            InjectMouseMove(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The event's own position is applied first, so the click lands where it happened even
            // without a motion event before it.
            InjectMouseMove(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            int b = ButtonFromSdl(e.button.button);
            if (b >= 0) InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            float y = e.wheel.preciseY;
            // Undoes the flipped direction, so the sign means the same on every system setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            InjectWheel(y);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed: the key is already held and must not give new edges.
            if (e.key.repeat) return true;
            Key k = FromSdl(e.key.keysym);
            if (k != Key::Unknown) InjectKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse already counts
            // Finger positions are fractions of the window, so they are scaled by the screen size:
            // (0.5, 0.25) on 720 by 1280 is (360, 320).
            Vec2 pos{e.tfinger.x * s.screen.x, e.tfinger.y * s.screen.y};
            int id = MapFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            // A move or release of a finger whose press was not seen is dropped.
            if (id < 0) return true;
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            InjectTouch(id, phase, pos);
            if (e.type == SDL_FINGERUP) ForgetFinger(e.tfinger.fingerId);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                InjectMouseLeave();
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_ENTER) {
                s.mousePresent = true;
                return true;
            }
            return false;
        default:
            return false;
    }
}

void Input::InjectMouseMove(Vec2 p) {
    S().mouse = p;
    S().mousePresent = true;
}

void Input::InjectMouseButton(int button, bool down) {
    S().mousePresent = true;
    if (auto* c = ButtonControl(button)) c->Apply(down);
}

// Buttons keep their state, so a drag that leaves the window is still held.
void Input::InjectMouseLeave() { S().mousePresent = false; }
// Several wheel events in one frame add up; BeginFrame sets the sum back to zero.
void Input::InjectWheel(float amount) { S().wheel += amount; }

void Input::InjectKey(Key key, bool down) {
    if (auto* c = KeyControl(key)) c->Apply(down);
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 p) { ApplyTouch(fingerId, phase, p); }

// Also resets the window scale, screen size and mobile flag to their defaults, so those must be
// set again afterwards.
void Input::Reset() { S() = State{}; }

}  // namespace engine
