// Platform: the desktop side of the game — window, display, quit, pause and
// resume, opening web addresses, vibration, and the gallery picker stand-in.
//
// Frame contract (the app):
//   Platform::Init(headless);  Platform::CreateWindow(...) (or SetWindow)
//   every SDL event: Platform::HandleSdlEvent(e, world)  (quit, focus,
//       minimise, resize, dropped files; broadcasts pause to the world)
//   once a frame:    Platform::Update()  (gallery picker answers, children)
//   Platform::QuitRequested() ends the loop.
//
// Programs (xdg-open, gdbus, dbus-send, zenity, kdialog) are started with posix_spawnp and an
// argument vector, never through a shell. Nothing here is mobile: IsMobile()
// is false and Vibrate() does nothing.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/platform/WindowPlacement.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class World;

struct WindowOptions {
    std::string title = "Pixel Rooms";
    int width = 540;  // window points, portrait
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
};

// A started child process. pid <= 0 means there is no process to wait for
// (injected spawners); stdoutFd is the read end of its output, or -1.
struct SpawnResult {
    bool ok = false;
    int pid = -1;
    int stdoutFd = -1;
    std::string error;
};
using Spawner = std::function<SpawnResult(const std::vector<std::string>& argv, bool captureStdout)>;

class Platform {
public:
    // Video and events, or events only when headless (no window, no dialogs).
    static bool Init(bool headless);
    static void Shutdown();
    static bool Headless();

    // Creates the game window (centred); nullptr with an error logged.
    static SDL_Window* CreateWindow(const WindowOptions& options = {});
    // Uses a window made elsewhere (not destroyed by Platform).
    static void SetWindow(SDL_Window* window);
    static SDL_Window* Window();
    static void DestroyWindow();

    // Writes the window's normal placement (see WindowPlacement.h) to path
    // when the window goes; `opened` is how it was opened. Empty: forget.
    static void RememberWindowIn(const std::string& path, const WindowPlacement& opened);
    // The size and position the window has when neither maximised nor fullscreen.
    static WindowPlacement NormalPlacement();
    // Fullscreen on the window's screen (desktop resolution) and back.
    static void ToggleFullscreen();
    static bool Fullscreen();

    static Vec2 WindowSize();    // points
    static Vec2 DrawableSize();  // pixels
    // Pixels of the display the window is on (the first display without a
    // window; the headless size when there is no video).
    static Vec2 DisplaySize();
    static void SetHeadlessDisplaySize(Vec2 pixels);
    // Drawable pixels per window point; 1 without a window.
    static float PixelDensity();
    static bool IsMobile() { return false; }
    // The player points with a finger first (a phone's or tablet's browser).
    static bool TouchFirst();
    static void Vibrate() {}

    static void Quit();
    // Also true once SIGTERM, SIGINT or SIGHUP arrived after CatchQuitSignals.
    static bool QuitRequested();
    // SIGTERM, SIGINT and SIGHUP ask the game to quit (the loop ends at the
    // end of the frame and the app pauses, saves and tears down) instead of
    // killing it. The handlers stay for the life of the process, so a second
    // signal during that save does not cut it short.
    static void CatchQuitSignals();
    static int QuitSignal();  // the first caught signal, 0 if none

    // The pause the app sends before it tears down: components get
    // OnApplicationPause(true) (again, if already paused) so they save.
    static void PauseForQuit(World* world);

    // true when the app loses focus or is minimised, false when it is back.
    static Event<bool>& PauseChanged();
    static bool Paused();
    // Drawable size after a resize.
    static Event<int, int>& Resized();

    // Returns true if the event was the platform's (it frees a dropped
    // file's name, as SDL asks). With a world, pause
    // changes also reach its components' OnApplicationPause.
    static bool HandleSdlEvent(const SDL_Event& event, World* world = nullptr);
    static bool HandleSdlEvent(const SDL_Event& event, World& world) { return HandleSdlEvent(event, &world); }
    static void Update();

    // Opens an http or https address in the browser (xdg-open, the address
    // as its one argument). Anything else is refused with a log line.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

    // The system clipboard's text (a window's: false when headless).
    static bool SetClipboardText(const std::string& text);
    // Shows a file in the desktop's file manager: the freedesktop
    // FileManager1 ShowItems call over the session bus (gdbus, else
    // dbus-send), and when there is no bus, no such program or the call
    // fails, its folder opened with xdg-open. Programs come from PATH and
    // get the file as a file:// address or the folder as one argument.
    // The outcome comes later (Update reaps each child); false when nothing
    // could be started at all.
    static bool ShowInFileManager(const std::string& path);
    // path as a file:// address: everything but letters, digits, "-._~/" escaped.
    static std::string FileUri(std::string_view path);

    // Starts argv[0] from PATH through the current spawner.
    static SpawnResult Spawn(const std::vector<std::string>& argv, bool captureStdout = false);
    // Replaces posix_spawnp (tests); nullptr restores it.
    static void SetSpawner(Spawner spawner);
    // Full path of an executable on PATH, or empty.
    static std::string FindProgram(std::string_view name);
};

enum class PickerPermission { Denied, Granted, ShouldAsk };
std::string_view ToString(PickerPermission permission);

// Stand-in for a phone's gallery: asks for one image file. The answer is,
// whichever comes first: a path given with Answer() (scripts, tests; also
// before Pick, for the next one), a file dropped on the window, or a native
// file dialog (zenity, else kdialog, when on PATH and dialogs are enabled).
// The callback runs in Platform::Update() on the main thread, with an empty
// path when the choice was cancelled.
class GalleryPicker {
public:
    using Callback = std::function<void(const std::string& path)>;

    // A second Pick cancels the first (its callback gets an empty path).
    static PickerPermission Pick(const std::string& title, const std::string& mimeFilter, Callback callback);
    static void Answer(const std::string& path);
    static void Dropped(const std::string& path);
    // Takes a file dropped while nothing was asked for, at the next poll
    // (true: taken; otherwise the drop is ignored). One; nullptr removes it.
    static void SetUnaskedDropHandler(std::function<bool(const std::string& path)> handler);
    static bool Pending();
    // A pick waits in a window with no file dialog to show (none installed):
    // only a dropped file can answer it.
    static bool WaitsForDrop();
    static void Cancel();
    static void Poll();

    // Off when headless (the default until Platform::Init(false)).
    static void SetDialogsEnabled(bool enabled);
    // "image/png image/jpeg" -> "*.png *.jpg *.jpeg"; "*" when unknown.
    static std::string PatternsForMime(const std::string& mimeFilter);
    static void Reset();
};

}  // namespace engine
