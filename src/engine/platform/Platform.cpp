/*
 * Connects the game to SDL, the desktop and child processes. One static State holds the window,
 * focus, pause and quit flags: HandleSdlEvent changes them from events, and pause changes go out
 * to listeners and the world. Programs are started through Spawn, which uses an injected spawner
 * if there is one and PosixSpawn otherwise. Update is the per-frame step that delivers gallery
 * answers and follows up on file manager children. Init comes before window creation, and Shutdown
 * destroys the window before it releases SDL.
 */
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {

namespace {

struct State {
    bool initialized = false;
    bool headless = true;
    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    bool quit = false;
    bool focused = true;
    bool minimized = false;
    bool paused = false;
    Vec2 headlessDisplay{720, 1280};
    Event<bool> pauseChanged;
    Event<int, int> resized;
    Spawner spawner;
    // While this is empty, DestroyWindow writes no placement.
    std::string placementFile;
    // Last known position and size outside maximised, fullscreen and minimised states.
    WindowPlacement normal;
};

State& S() {
    static State s;
    return s;
}

// A signal handler may interrupt any instruction, so it touches only this flag, whose type can be
// written in one step; the main loop polls it through QuitRequested.
volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int sig) {
    if (!g_quitSignal) g_quitSignal = sig;
}

// Starts argv[0] with its input from /dev/null and, with capture, its output into a pipe. On
// success the caller owns stdoutFd and must reap pid.
SpawnResult PosixSpawn(const std::vector<std::string>& argv, bool capture) {
#ifdef __EMSCRIPTEN__
    (void)capture;
    SpawnResult none;
    none.error = "a web page cannot start " + (argv.empty() ? std::string("programs") : argv[0]);
    return none;
#else
    SpawnResult r;
    if (argv.empty()) {
        r.error = "nothing to start";
        return r;
    }
    // These pointers refer to the strings in argv, which must stay unchanged until the spawn call
    // returns. The list has to end with a null pointer.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int fds[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of the new program; the dup2 below gives it a copy as
    // descriptor 1 without that flag.
    if (capture && pipe2(fds, O_CLOEXEC) != 0) {
        r.error = std::string("pipe: ") + std::strerror(errno);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (capture) posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or reading the pipe would never reach end of file after
    // the child exits.
    if (capture) close(fds[1]);
    if (rc != 0) {
        if (capture) close(fds[0]);
        // posix_spawnp returns its error number instead of setting errno, hence rc here.
        r.error = argv[0] + ": " + std::strerror(rc);
        return r;
    }
    r.ok = true;
    r.pid = pid;
    r.stdoutFd = capture ? fds[0] : -1;
    return r;
#endif
}

// Repeated calls with the same value do nothing. The flag is stored before listeners run, so
// Paused() already gives them the new value.
void SetPaused(bool paused, World* world) {
    State& s = S();
    if (paused == s.paused) return;
    s.paused = paused;
    s.pauseChanged.Invoke(paused);
    if (world) world->BroadcastPause(paused);
}

// Either cause is enough: a window that is restored but still without focus stays paused.
void UpdatePause(World* world) { SetPaused(!S().focused || S().minimized, world); }

// A file being shown in the file manager: the program running now and the
// ones to try after it, in order, should it fail.
struct Reveal {
    int pid = -1;
    std::string running;
    std::deque<std::vector<std::string>> next;
};

std::vector<Reveal>& Reveals() {
    static std::vector<Reveal> r;
    return r;
}

// Starts the first of r.next that starts; false when none does.
bool StartNextReveal(Reveal r) {
    while (!r.next.empty()) {
        std::vector<std::string> argv = std::move(r.next.front());
        r.next.pop_front();
        // An injected spawner needs no real program, so the PATH check applies only to real
        // starts.
        if (!S().spawner && Platform::FindProgram(argv[0]).empty()) continue;
        SpawnResult started = Platform::Spawn(argv);
        if (!started.ok) {
            Log::Warning("file manager: " + started.error);
            continue;
        }
        r.running = argv[0];
        if (started.pid <= 0) return true;  // a stand-in spawner: nothing to wait for
        r.pid = started.pid;
        Reveals().push_back(std::move(r));
        return true;
    }
    return false;
}

// Checks each child without blocking. Exit status 0 ends the attempt; anything else, including a
// failed waitpid, moves on to the next program in that Reveal's list.
void PollReveals() {
    auto& all = Reveals();
    for (size_t i = 0; i < all.size();) {
        int status = 0;
        const pid_t done = waitpid(all[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        // The entry is taken out before StartNextReveal, which appends to this same vector and
        // could move its storage. The index stays put because the next entry has slid into this
        // place.
        Reveal r = std::move(all[i]);
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
        if (done == r.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            Log::Info("file manager: shown with " + r.running);
        } else {
            Log::Info("file manager: " + r.running + " did not show it");
            if (!StartNextReveal(std::move(r))) Log::Warning("file manager: nothing could show the file");
        }
    }
}

// A session bus to call: its address is set, or the usual socket exists
// (no bus is started just for this).
bool SessionBusAvailable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st;
    return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

bool Platform::SetClipboardText(const std::string& text) {
    if (S().headless || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Platform::FileUri(std::string_view path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool Platform::ShowInFileManager(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "pic.png" gives ".", "/pic.png" gives "/", and "/art/pic.png" gives "/art".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // The escaped address has no quote, comma or backslash, so it can stand
    // inside gdbus's text form and dbus-send's list as it is.
    const std::string uri = FileUri(path);
    // Candidates are queued in order of preference: the bus calls can point at the file itself,
    // while xdg-open only opens its folder. True means that one was started, not that the file is
    // showing; later failures are handled in PollReveals.
    Reveal r;
    if (SessionBusAvailable()) {
        r.next.push_back({"gdbus", "call", "--session", "--timeout", "5", "--dest", "org.freedesktop.FileManager1",
                          "--object-path", "/org/freedesktop/FileManager1", "--method",
                          "org.freedesktop.FileManager1.ShowItems", "['" + uri + "']", ""});
        r.next.push_back({"dbus-send", "--session", "--print-reply", "--reply-timeout=5000",
                          "--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                          "org.freedesktop.FileManager1.ShowItems", "array:string:" + uri, "string:"});
    }
    r.next.push_back({"xdg-open", folder});
    if (StartNextReveal(std::move(r))) return true;
    Log::Warning("file manager: no gdbus, dbus-send or xdg-open to show " + path);
    return false;
}

bool Platform::Init(bool headless) {
    State& s = S();
    s.headless = headless;
    s.quit = false;
    Uint32 systems = headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(systems) != 0) {
        Log::Error(std::string("platform: SDL: ") + SDL_GetError());
        return false;
    }
    s.initialized = true;
    GalleryPicker::SetDialogsEnabled(!headless);
    return true;
}

void Platform::Shutdown() {
    State& s = S();
    // Has to run while SDL is still up, since it queries the window's flags to save the placement.
    DestroyWindow();
    GalleryPicker::Reset();
    // Releases the same subsystems Init took, so headless must not change between the two.
    if (s.initialized) SDL_QuitSubSystem(s.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.initialized = false;
    s.paused = false;
    s.focused = true;
    s.minimized = false;
}

bool Platform::Headless() { return S().headless; }

SDL_Window* Platform::CreateWindow(const WindowOptions& o) {
    State& s = S();
    if (s.headless) {
        Log::Error("platform: no window when headless");
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                     o.height, flags);
    if (!w) {
        Log::Error(std::string("platform: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    // The old window goes only after the new one exists, so a failed creation leaves it usable.
    // This also saves and forgets its placement file, so RememberWindowIn has to be called again
    // for the new window.
    DestroyWindow();
    s.window = w;
    s.ownsWindow = true;
    return w;
}

void Platform::SetWindow(SDL_Window* window) {
    DestroyWindow();
    S().window = window;
    S().ownsWindow = false;
}

SDL_Window* Platform::Window() { return S().window; }

void Platform::DestroyWindow() {
    State& s = S();
    if (s.window && !s.placementFile.empty()) {
        // Size and position come from the tracked normal state, because the live window may be
        // maximised or fullscreen; only the maximised flag is read from the window.
        WindowPlacement p = s.normal;
        p.maximized = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MAXIMIZED) != 0;
        if (!WriteWindowPlacement(s.placementFile, p))
            Log::Warning("platform: cannot remember the window in " + s.placementFile);
        s.placementFile.clear();
    }
    if (s.window && s.ownsWindow) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    s.ownsWindow = false;
}

void Platform::RememberWindowIn(const std::string& path, const WindowPlacement& opened) {
    S().placementFile = path;
    S().normal = opened;
    // DestroyWindow reads this flag from the live window, so the opening value is not kept.
    S().normal.maximized = false;
}

WindowPlacement Platform::NormalPlacement() { return S().normal; }

void Platform::ToggleFullscreen() {
    SDL_Window* w = S().window;
    if (!w) return;
    const bool on = !Fullscreen();
    // Copied before the switch, so leaving fullscreen can restore these values and store them
    // back. A width of 0 means no placement is known and nothing is restored.
    const WindowPlacement normal = S().normal;
    if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("platform: fullscreen: ") + SDL_GetError());
        return;
    }
    // Not every window manager (or none) puts the window back by itself.
    if (!on && normal.w > 0 && !(SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED)) {
        SDL_SetWindowSize(w, normal.w, normal.h);
        SDL_SetWindowPosition(w, normal.x, normal.y);
        S().normal = normal;
    }
}

bool Platform::Fullscreen() {
    SDL_Window* w = S().window;
    return w && (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

Vec2 Platform::WindowSize() {
    if (!S().window) return {};
    int w = 0, h = 0;
    SDL_GetWindowSize(S().window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Platform::DrawableSize() {
    if (!S().window) return {};
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(S().window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Platform::DisplaySize() {
    State& s = S();
    // Falls back to the configured size without video or when SDL cannot report the mode. A
    // negative display index is treated as the first display.
    if (s.headless || !SDL_WasInit(SDL_INIT_VIDEO)) return s.headlessDisplay;
    int index = s.window ? SDL_GetWindowDisplayIndex(s.window) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0) return s.headlessDisplay;
    return {static_cast<float>(mode.w), static_cast<float>(mode.h)};
}

void Platform::SetHeadlessDisplaySize(Vec2 pixels) { S().headlessDisplay = pixels; }

bool Platform::TouchFirst() {
#ifdef __EMSCRIPTEN__
    return pr_web_touch_first() != 0;
#else
    return false;
#endif
}

// A window 540 points wide with 1080 drawable pixels gives 2. The width check also avoids dividing
// by zero.
float Platform::PixelDensity() {
    Vec2 points = WindowSize();
    if (points.x <= 0) return 1;
    return DrawableSize().x / points.x;
}

void Platform::Quit() { S().quit = true; }
// Init clears the quit flag but not a caught signal, so after a signal this stays true for the
// rest of the process.
bool Platform::QuitRequested() { return S().quit || g_quitSignal != 0; }
int Platform::QuitSignal() { return g_quitSignal; }

// Call it before Init, since SDL looks at this hint when it starts its event handling.
void Platform::CatchQuitSignals() {
    // SDL would otherwise put its own handlers in (they turn SIGINT and
    // SIGTERM into a quit event that a headless run never reads).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls that can be restarted resume, so a blocking waitpid elsewhere does
    // not end early with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void Platform::PauseForQuit(World* world) {
    State& s = S();
    // Listeners hear of the pause only if it is new, but the world is told every time, which gives
    // components a last chance to save.
    if (!s.paused) {
        s.paused = true;
        s.pauseChanged.Invoke(true);
    }
    if (world) world->BroadcastPause(true);
}

Event<bool>& Platform::PauseChanged() { return S().pauseChanged; }
bool Platform::Paused() { return S().paused; }
Event<int, int>& Platform::Resized() { return S().resized; }

bool Platform::HandleSdlEvent(const SDL_Event& e, World* world) {
    State& s = S();
    switch (e.type) {
        case SDL_QUIT:
            s.quit = true;
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            s.minimized = true;
            UpdatePause(world);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            s.minimized = false;
            UpdatePause(world);
            return true;
        case SDL_DROPFILE:
            if (e.drop.file) {
                // Dropped stores its own copy of the path, so SDL's string can be freed straight
                // after.
                GalleryPicker::Dropped(e.drop.file);
                SDL_free(e.drop.file);
            }
            return true;
        case SDL_WINDOWEVENT:
            // Only the platform's own window in its plain state counts; recording a maximised or
            // fullscreen size would lose the one to return to.
            if ((e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
                s.window && SDL_GetWindowID(s.window) == e.window.windowID &&
                !(SDL_GetWindowFlags(s.window) &
                  (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))) {
                // What the window goes back to after maximised or fullscreen.
                SDL_GetWindowPosition(s.window, &s.normal.x, &s.normal.y);
                SDL_GetWindowSize(s.window, &s.normal.w, &s.normal.h);
            }
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: s.focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: s.focused = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: s.minimized = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: s.minimized = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    Vec2 px = DrawableSize();
                    // Without a window DrawableSize is 0 by 0, and the event's own size is passed
                    // on instead. A resize does not affect the pause state, so this returns before
                    // UpdatePause.
                    s.resized.Invoke(static_cast<int>(px.x ? px.x : e.window.data1),
                                     static_cast<int>(px.y ? px.y : e.window.data2));
                    return true;
                }
                case SDL_WINDOWEVENT_CLOSE: s.quit = true; return true;
                default: return false;
            }
            UpdatePause(world);
            return true;
        default:
            return false;
    }
}

void Platform::Update() {
    GalleryPicker::Poll();
    if (!Reveals().empty()) PollReveals();
}

bool Platform::IsOpenableUrl(std::string_view url, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    size_t sep = url.find("://");
    if (sep == std::string_view::npos) return fail("not an http or https address");
    std::string scheme(url.substr(0, sep));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An accepted address therefore starts with a letter, so xdg-open cannot take it for an
    // option.
    if (scheme != "http" && scheme != "https") return fail("only http and https addresses are opened");
    std::string_view rest = url.substr(sep + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return fail("address without a host");
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return fail("control character in the address");
    return true;
}

bool Platform::OpenURL(std::string_view url) {
    std::string why;
    if (!IsOpenableUrl(url, &why)) {
        Log::Warning("OpenURL refused \"" + std::string(url) + "\": " + why);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A new tab; the browser may block it when no tap led to it.
    if (pr_web_open_url(std::string(url).c_str())) return true;
    Log::Warning("OpenURL: the browser did not open a new tab for " + std::string(url));
    return false;
#endif
    SpawnResult r = Spawn({"xdg-open", std::string(url)});
    if (!r.ok) {
        Log::Warning("OpenURL: cannot start the browser: " + r.error);
        return false;
    }
    if (r.pid > 0) {
        int pid = r.pid;
        // Someone has to reap xdg-open or it would stay a zombie, and waiting here would hold up
        // the game. The thread has its own copy of pid because r is gone once this function
        // returns.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    }
    return true;
}

SpawnResult Platform::Spawn(const std::vector<std::string>& argv, bool captureStdout) {
    return S().spawner ? S().spawner(argv, captureStdout) : PosixSpawn(argv, captureStdout);
}

void Platform::SetSpawner(Spawner spawner) { S().spawner = std::move(spawner); }

// Returns the first match in PATH order: with "/usr/bin:/bin" the /usr/bin copy wins. Names
// containing a slash are refused, so only PATH decides.
std::string Platform::FindProgram(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        // Shells read an empty entry as the current directory; here it is skipped.
        if (dir.empty()) continue;
        std::string full = std::string(dir) + "/" + std::string(name);
        struct stat st;
        // The regular file test matters because directories usually pass the X_OK check too.
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0) return full;
    }
    return {};
}

}  // namespace engine
