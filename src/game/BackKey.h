// The back key (Escape) on the home and painting screens: it closes the
// topmost open window or panel first, the way its close button does; only
// with none open does the game (or the picture) leave.
#pragma once

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace back_key {

struct TopWindow {
    engine::GameObject* shown = nullptr;  // what the window shows while open; none when no window is
    engine::Button* close = nullptr;      // none: only the window's own flow ends it
    engine::Button* main = nullptr;       // Enter's button when it is not the largest
    engine::Button* tapOnly = nullptr;    // answers taps but is no button to keys (a picture)
};
// The open window drawn over every other one.
TopWindow FindTopWindow();

// False when no window is open. True when one is: its close control was
// pressed, or it has none usable right now (a break's countdown, the map
// while it flies) and stays, so the key does not leave the game under it.
bool CloseTopWindow();

}  // namespace back_key
