// Where and how large the game window opens, and remembering it.
//
// The first time, the window takes most of the usable height of the screen
// (panels and docks excluded) in the game's portrait proportions, centred.
// Afterwards it opens where the player left it: the normal (not maximised,
// not fullscreen) size and position, plus whether it was maximised, read from
// a small text file in the data folder. A remembered window that no longer
// fits (a smaller or missing screen) is shrunk and moved onto a screen.
// Fullscreen is not restored: the window opens normal or maximised.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct ScreenArea {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowPlacement {
    int x = 0, y = 0, w = 0, h = 0;
    bool maximized = false;
};

// Game proportions (width : height) and the smallest useful window.
inline constexpr int kWindowAspectW = 9, kWindowAspectH = 16;
inline constexpr int kWindowMinW = 270, kWindowMinH = 480;

// Pure: the placement given the screens' usable areas (first = primary) and
// the remembered placement, if any.
WindowPlacement ChooseWindowPlacement(const std::vector<ScreenArea>& usable,
                                      const std::optional<WindowPlacement>& saved);

// "x y w h maximized" on one line; nullopt for a missing or malformed file.
std::optional<WindowPlacement> ReadWindowPlacement(const std::string& path);
bool WriteWindowPlacement(const std::string& path, const WindowPlacement& placement);

// The usable areas of the connected screens (SDL video must be up).
std::vector<ScreenArea> UsableScreenAreas();

}  // namespace engine
