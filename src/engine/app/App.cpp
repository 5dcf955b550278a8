/*
 * Brings the game up, runs its frames and takes it down again. Init settles settings, script and
 * data folder before it opens a renderer, then the stores, the modules and the first scene. Run
 * repeats Frame, which gathers real and scripted input, updates the world, draws, presents and
 * paces. Quit merely sets a flag, so the frame in progress is completed before the loop ends.
 * Shutdown saves around the clearing of the scene and then releases the renderer and window.
 * initialized_, set near the end of Init, is what lets Frame and Shutdown do their work.
 */
#include "engine/app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Image.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "engine/app/AppHooks.h"

namespace engine {

// Set by Init and cleared by Shutdown; it does not own the App.
App* App::current_ = nullptr;

namespace {
// Holds a folder given in the options. Folders found by searching are not stored here, so
// AssetsPath looks again at each call.
std::string g_assetsPath;

bool IsDir(const std::string& p) {
    // With an error code the test doesn't throw: a path that is missing or can't be examined
    // counts as no folder.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

std::string ExeDir() {
    std::error_code ec;
    // This link is the running program's own path on Linux. Where it can't be read, the search
    // starts from the working folder instead.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}
}  // namespace

// ------------------------------------------------------------------ script

struct App::ScriptState {
    std::vector<ScriptCommand> commands;
    // Index of the command being run; equal to commands.size() once the script has ended or
    // failed.
    size_t next = 0;
    bool active = false;      // a command is in progress
    // Step within a command that spans several frames, such as press then release; its meaning
    // differs by command.
    int phase = 0;
    double startTime = 0;
    int64_t startFrame = 0;
    Vec2 from, to;
    float duration = 0;
    std::string keyName;
};

App::App() {}

// Harmless after an explicit Shutdown, which returns early the second time.
App::~App() { Shutdown(); }

std::string App::AssetsPath() {
    if (!g_assetsPath.empty()) return g_assetsPath;
    if (auto s = Settings::Find("assets_dir")) return *s;
    // Installed (PREFIX/bin -> PREFIX/share/pixelrooms), next to the binary,
    // one or two levels up (build tree), then the source tree.
    std::string exe = ExeDir();
    // The first folder that exists wins. A program in /usr/bin tries /usr/share/pixelrooms/assets
    // first, and the canonical form removes the "/.." from the result.
    for (const std::string& c : {exe + "/../share/pixelrooms/assets", exe + "/assets", exe + "/../assets",
                                 exe + "/../../assets"})
        if (IsDir(c)) return std::filesystem::weakly_canonical(c).string();
#ifdef PR_SOURCE_ASSETS
    if (IsDir(PR_SOURCE_ASSETS)) return PR_SOURCE_ASSETS;
#endif
    // Last resort, relative to the working folder and not checked for existence.
    return "assets";
}

bool App::Init(const AppOptions& options, std::string* error) {
    // Records the reason and returns false, so each check below can leave Init in one statement; a
    // null error is allowed.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    options_ = options;
    current_ = this;
    world_.MakeCurrent();
    if (options.catchSignals) hooks::CatchQuitSignals();
    // Loaded ahead of the clock offset and data folder below, which are both read from the
    // settings.
    if (!options.settingsPath.empty() && !Settings::LoadFile(options.settingsPath))
        return fail("cannot read the settings file " + options.settingsPath);
    if (!options.assetsDir.empty()) g_assetsPath = options.assetsDir;
    // Lets a run start days away from the machine's clock.
    Clock::SetOffset(Settings::GetDouble("clock_offset", 0));

    if (!options.scriptPath.empty()) {
        // A pipe is fine here (a script made on the fly, as in <(...)); a folder is not.
        if (IsDir(options.scriptPath)) return fail("cannot read the script: '" + options.scriptPath + "' is a folder");
        // A device (/dev/zero) never ends; a script is a file or a pipe.
        std::error_code ec;
        // status follows symbolic links, so a link to a device is refused too. If the query itself
        // fails, the open below reports the problem.
        const auto type = std::filesystem::status(options.scriptPath, ec).type();
        if (type == std::filesystem::file_type::character || type == std::filesystem::file_type::block)
            return fail("cannot read the script: '" + options.scriptPath + "' is a device, not a file");
        std::ifstream f(options.scriptPath, std::ios::binary);
        if (!f) return fail("cannot read the script " + options.scriptPath);
        // One byte more than the limit: filling it proves the script too large without reading the
        // rest, and a script of exactly the limit still passes. A pipe has no size to ask for
        // beforehand.
        std::string text(kMaxScriptBytes + 1, '\0');
        f.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A script shorter than the buffer ends the read early; gcount tells how much really
        // arrived.
        text.resize(static_cast<std::size_t>(f.gcount()));
        if (text.size() > kMaxScriptBytes)
            return fail("cannot read the script " + options.scriptPath + ": it is larger than " +
                        std::to_string(kMaxScriptBytes >> 20) + " MB");
        std::string why;
        // Parsed before any window or renderer exists, so a mistake in the script ends the start
        // early.
        if (!LoadScript(text, &why)) return fail(options.scriptPath + ", " + why);
    }

    // The data folder: --data-dir, else the data_dir setting (or
    // PIXELROOMS_DATA_DIR), else the default. One that cannot hold the save
    // stops the start rather than losing the player's progress somewhere.
    std::string dataDir = options.dataDir;
    // An empty option means "not given" and falls through to the setting, whereas a setting that
    // is present but empty is refused.
    if (dataDir.empty()) {
        if (auto s = Settings::Find("data_dir")) {
            if (s->empty()) return fail("the data_dir setting is empty; name a folder for the save");
            dataDir = *s;
        }
    }
    // The path must be set before Usable tests it and before any FilePath call builds on it.
    if (!dataDir.empty()) DataFolder::SetPath(dataDir);
    {
        std::string why;
        if (!DataFolder::Usable(&why)) return fail("Data folder: " + why);
    }

    int w = options.width, h = options.height;
    if (options.headless) {
        // One missing dimension replaces both: 800 x 0 becomes 720 x 1280.
        if (w <= 0 || h <= 0) { w = 720; h = 1280; }
        // No video subsystem is requested, so this mode runs on a machine without a display.
        if (SDL_Init(0) != 0) return fail(std::string("SDL: ") + SDL_GetError());
        device_ = RenderDevice::CreateHeadless(w, h);
        if (!device_) return fail("cannot create the headless renderer");
        // Without a step from the options, each frame advances by 1/60 s, so a scripted run
        // doesn't depend on the machine's speed.
        if (options.fixedDt <= 0) Time::SetFixedDelta(1.0f / 60.0f);
    } else {
#ifndef __EMSCRIPTEN__
        // Tested ahead of SDL to give a message that names the way out. A variable that is set but
        // empty counts as absent.
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland))
            return fail("No display found. Run with --headless (for example: ./run --headless --script my.script).");
#endif
        // The desktop matches the window to the menu entry by this name (SDL
        // reads it from the environment, which may already hold another).
        setenv("SDL_VIDEO_X11_WMCLASS", "org.pixelrooms.PixelRooms", 0);
        // The final 0 keeps a value the user has already set.
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.pixelrooms.PixelRooms", 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return fail(std::string("No display could be opened (") + SDL_GetError() + "). Run with --headless.");
        // Lets PumpEvents read the SDL queue; in headless mode it stays false.
        sdlVideo_ = true;
        // A size on the command line is taken as it is and not remembered;
        // otherwise the window opens where the player left it.
        const bool remembered = w <= 0 || h <= 0;
        if (!options.dataDir.empty()) DataFolder::SetPath(options.dataDir);
        const std::string placementFile = remembered ? DataFolder::FilePath("window.txt") : std::string();
        WindowPlacement place;
        if (remembered) place = ChooseWindowPlacement(UsableScreenAreas(), ReadWindowPlacement(placementFile));
        const int x = remembered ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        const int y = remembered ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        if (remembered) { w = place.w; h = place.h; }
        // Created hidden; Frame shows it once a first picture has been drawn.
        window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                                       (place.maximized ? SDL_WINDOW_MAXIMIZED : 0));
        maximizeOnShow_ = place.maximized;
        if (!window_) return fail(std::string("Cannot open a window: ") + SDL_GetError() + ". Run with --headless.");
        // The minimum is capped at the opening size, so a window deliberately opened smaller than
        // the usual minimum is not forced to grow.
        SDL_SetWindowMinimumSize(window_, std::min(w, kWindowMinW), std::min(h, kWindowMinH));
        if (remembered) {
            place.w = w;
            place.h = h;
            Platform::RememberWindowIn(placementFile, place);
        }
        Log::Info("window " + std::to_string(w) + "x" + std::to_string(h) + (place.maximized ? " maximised" : ""));
        device_ = RenderDevice::CreateForWindow(window_, true);
        if (!device_) return fail("cannot create a renderer for the window");
    }
    // Comes after the headless default so that an explicit step replaces it, and applies to
    // windowed runs as well.
    if (options.fixedDt > 0) Time::SetFixedDelta(options.fixedDt);
    // Taken from the device, not from w and h: on a high-density display the drawable can have
    // more pixels than the window size says.
    world_.System<RenderSystem>().SetScreenSize({static_cast<float>(device_->Width()), static_cast<float>(device_->Height())});
    // A screen standing still (the interface too) is copied from a layer.
    world_.System<RenderSystem>().cacheStillFrames = true;

    // Storage
    prefs_ = std::make_unique<PrefStore>();
    // The data folder is final by now. Store and HTTP client become the defaults before the
    // modules and the first scene start.
    prefs_->Open(DataFolder::FilePath("prefs.sqlite"));
    PrefStore::SetDefault(prefs_.get());

    http_ = std::make_unique<HttpClient>();
    HttpClient::SetDefault(http_.get());

    hooks::InitModules(*this, options.headless);
    initialized_ = true;
    // Restarts the frame clock, so the first measured frame doesn't include the setup above.
    lastTicks_ = SDL_GetPerformanceCounter();
    startSeconds_ = static_cast<double>(lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (options.loadFirstScene) world_.LoadSceneNow(options.firstScene);
    return true;
}

bool App::LoadScript(const std::string& source, std::string* error) {
    ScriptParseResult r = ParseScript(source);
    if (!r.ok) {
        if (error) *error = r.error;
        return false;
    }
    for (auto& c : r.commands) {
        // Key names are checked up front, so a wrong one is reported with its line instead of
        // surfacing halfway through a run.
        if (c.kind == ScriptCommand::Kind::Key && !hooks::IsKeyName(c.text)) {
            if (error) *error = "line " + std::to_string(c.line) + ": unknown key '" + c.text + "'";
            return false;
        }
    }
    // Reached when all checks have passed; a rejected script leaves the one loaded earlier
    // untouched.
    script_ = std::make_unique<ScriptState>();
    script_->commands = std::move(r.commands);
    return true;
}

// Having no script counts as finished, which is why Run tests script_ separately.
bool App::ScriptFinished() const { return !script_ || script_->next >= script_->commands.size(); }

float App::CanvasScale() const {
    // The canvas rule: the 720 x 1280 reference always fits.
    if (!device_ || device_->Width() <= 0 || device_->Height() <= 0) return 1.0f;
    // The tighter side decides: 1080 x 1920 gives 1.5, while 1440 x 1280 gives min(2, 1) = 1.
    return std::min(device_->Width() / 720.0f, device_->Height() / 1280.0f);
}

// A pure scaling with no offset: at scale 1.5, canvas (100, 200) becomes screen (150, 300).
Vec2 App::CanvasToScreen(Vec2 canvas) const { return canvas * CanvasScale(); }

void App::Quit(int exitCode) {
    // The first exit code stands, so the 2 from a script error isn't overwritten by a later
    // Quit(0).
    if (!quitting_) exitCode_ = exitCode;
    quitting_ = true;
}

// Queued until RenderFrame has drawn. A waiting request also forces that frame to be drawn.
void App::RequestScreenshot(const std::string& path) { screenshots_.push_back(path); }

bool App::SaveScreenshotNow(const std::string& path, std::string* error) {
    // Reads the device's current picture, so RenderFrame calls this after drawing and before Frame
    // presents.
    Image img = device_->ReadPixels();
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A failure here is not reported by itself; the save below then fails and gives the reason.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    auto r = SavePng(path, img);
    if (!r.ok) {
        if (error) *error = r.error;
        return false;
    }
    return true;
}

PrefStore& App::Prefs() { return *prefs_; }

void App::PumpEvents() {
    if (!sdlVideo_) return;
    SDL_Event e;
    // Empties the whole queue each frame, so input doesn't lag behind.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Quit(0);
        if (e.type == SDL_WINDOWEVENT) redraw_ = true;  // shown, exposed, resized: draw again
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            device_->Resize(e.window.data1, e.window.data2);
        }
        // Quit and window events are passed on too, after their handling here.
        hooks::HandleSdlEvent(*this, &e);
    }
}

void App::StepScript() {
    // Each call works on one command and returns, so the next command begins in the next frame at
    // the earliest.
    if (!script_ || script_->next >= script_->commands.size()) return;
    ScriptState& s = *script_;
    const ScriptCommand& c = s.commands[s.next];
    using K = ScriptCommand::Kind;
    auto done = [&] {
        s.active = false;
        s.phase = 0;
        ++s.next;
    };
    // Ends the run with exit code 2 and jumps past the last command, so nothing after the faulty
    // line is executed.
    auto scriptError = [&](const std::string& why) {
        Log::Error("script line " + std::to_string(c.line) + ": " + why);
        Quit(2);
        s.next = s.commands.size();
    };
    // First frame of a command: its waiting time and motion are measured from these stamps.
    if (!s.active) {
        s.active = true;
        s.phase = 0;
        s.startTime = Time::timeAsDouble;
        s.startFrame = Time::frameCount;
    }
    switch (c.kind) {
        case K::Wait:
            // The small tolerance absorbs rounding in summed frame times. Sixty steps of 1/60 s
            // may add up to slightly under 1, and a wait of 1 would otherwise take one frame more.
            if (Time::timeAsDouble - s.startTime + 1e-4 >= c.numbers[0]) done();
            return;
        case K::Frames:
            // A count of 3 begun at frame 10 is done at frame 13; a count of 0 is done at once.
            if (Time::frameCount - s.startFrame >= static_cast<int64_t>(c.numbers[0])) done();
            return;
        case K::Move:
            hooks::InjectMouseMove(CanvasToScreen({c.numbers[0], c.numbers[1]}));
            done();
            return;
        case K::Click:
        case K::Tap: {
            // The press goes out in this frame and the release in the next, so the game sees them
            // as separate frames of input. A tap names a point, a click names an object whose
            // position is looked up now.
            if (s.phase == 0) {
                Vec2 p;
                if (c.kind == K::Tap) {
                    p = CanvasToScreen({c.numbers[0], c.numbers[1]});
                } else if (!hooks::ScreenPointOfObject(world_, c.text, p)) {
                    scriptError("no visible object at path '" + c.text + "'");
                    return;
                }
                s.from = p;
                hooks::InjectMouseMove(p);
                hooks::InjectMouseButton(true);
                s.phase = 1;
            } else {
                // Released at the remembered point, even if the object has moved since the press.
                hooks::InjectMouseMove(s.from);
                hooks::InjectMouseButton(false);
                done();
            }
            return;
        }
        case K::Drag: {
            // The numbers are start x and y, end x and y, then the duration in seconds.
            Vec2 a = CanvasToScreen({c.numbers[0], c.numbers[1]});
            Vec2 b = CanvasToScreen({c.numbers[2], c.numbers[3]});
            float dur = c.numbers[4];
            if (s.phase == 0) {
                hooks::InjectMouseMove(a);
                hooks::InjectMouseButton(true);
                s.phase = 1;
                return;
            }
            // Share of the way covered, held at 1: with a duration of 0.5 s, 0.25 s after the
            // start gives the midpoint. A duration of zero or less jumps straight to the end.
            float t = dur <= 0 ? 1.0f : std::min(1.0f, static_cast<float>(Time::timeAsDouble - s.startTime) / dur);
            hooks::InjectMouseMove(a + (b - a) * t);
            if (s.phase == 1 && t >= 1.0f) {
                s.phase = 2;  // one frame at the end point before lifting
                return;
            }
            if (s.phase == 2) {
                hooks::InjectMouseButton(false);
                done();
            }
            return;
        }
        case K::Pinch: {
            Vec2 centre = CanvasToScreen({c.numbers[0], c.numbers[1]});
            float scale = c.numbers[2], dur = c.numbers[3];
            // Distance of each finger from the centre at the start. A scale of 2 takes it from 120
            // to 240 canvas units, so the gap between the fingers grows from 240 to 480.
            float d0 = 120.0f * CanvasScale();
            float t = dur <= 0 ? 1.0f : std::min(1.0f, static_cast<float>(Time::timeAsDouble - s.startTime) / dur);
            float d = d0 * (1.0f + (scale - 1.0f) * t);
            if (s.phase == 0) {
                hooks::InjectTouch(1, 0, centre + Vec2(-d0, 0));
                hooks::InjectTouch(2, 0, centre + Vec2(d0, 0));
                s.phase = 1;
                return;
            }
            if (s.phase == 1) {
                hooks::InjectTouch(1, 1, centre + Vec2(-d, 0));
                hooks::InjectTouch(2, 1, centre + Vec2(d, 0));
                // The full spread has just been sent; the closing events follow in the next frame
                // at the same spread.
                if (t >= 1.0f) s.phase = 2;
                return;
            }
            hooks::InjectTouch(1, 3, centre + Vec2(-d, 0));
            hooks::InjectTouch(2, 3, centre + Vec2(d, 0));
            done();
            return;
        }
        case K::Wheel:
            hooks::InjectWheel(c.numbers[0]);
            done();
            return;
        case K::Key:
            // Held for one frame: down now, up in the next.
            if (s.phase == 0) {
                hooks::InjectKey(c.text, true);
                s.phase = 1;
            } else {
                hooks::InjectKey(c.text, false);
                done();
            }
            return;
        case K::Pick:
            hooks::AnswerPicker(c.text);
            done();
            return;
        case K::Screenshot:
            // Drawn and written later in this same frame, as Frame steps the script before it
            // renders.
            RequestScreenshot(c.text);
            done();
            return;
        case K::Log:
            Log::Info("script: " + c.text);
            done();
            return;
        case K::Clock:
            Clock::Shift(c.numbers[0]);
            Log::Info("script: clock moved by " + std::to_string(static_cast<long long>(c.numbers[0])) + " s");
            done();
            return;
        case K::Quit:
            Quit(0);
            done();
            return;
    }
}

void App::PaceFrame() {
#ifdef __EMSCRIPTEN__
    return;  // the browser paces the frames
#endif
    // Headless runs go as fast as they can, and a rate of zero or less means no limit.
    if (options_.headless || Time::targetFrameRate <= 0) return;
    // lastTicks_ was taken at the start of this frame, so what is left is the target minus the
    // work done. At 60 frames a second with 6 ms used, about 10.7 ms remain, and the sleep is cut
    // by 0.1 ms to allow for a late wake-up.
    const double target = 1.0 / Time::targetFrameRate;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // One sleep to the target: the thread sleeps to the microsecond, where
    // a whole-millisecond delay would lose frames.
    const double left = target - (SDL_GetPerformanceCounter() - lastTicks_) / freq;
    if (left > 0.0001) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>((left - 0.0001) * 1e6)));
}

void App::RenderFrame() {
    RenderSystem& render = world_.System<RenderSystem>();
    // In a window a frame that would come out as the last one drawn is not
    // drawn or presented again: idle screens cost their updates only.
    lastFrameSkipped_ = false;
    // Headless frames and frames with a screenshot waiting are drawn without this comparison.
    if (!options_.headless && screenshots_.empty()) {
        const uint64_t f = render.Fingerprint(*device_);
        // redraw_ overrides a match: after a window event the screen may need repainting although
        // the scene is the same.
        if (f == lastFingerprint_ && !redraw_) {
            lastFrameSkipped_ = true;
            return;
        }
        lastFingerprint_ = f;
    } else {
        // Forgets the old value, so the next compared frame isn't matched against a picture from
        // before this one.
        lastFingerprint_ = 0;
    }
    redraw_ = false;
    render.Render(*device_);
    // Written after the drawing. A failure is logged and the request is dropped with the others,
    // not repeated.
    for (auto& path : screenshots_) {
        std::string why;
        if (SaveScreenshotNow(path, &why)) {
            Log::Info("screenshot " + path);
        } else {
            Log::Error("screenshot " + path + " failed: " + why);
        }
    }
    screenshots_.clear();
}

void App::RetryFailedSave() {
    // A save that failed (full disk, another program's lock) is tried again
    // now and then, not only at the game's next save; it never blocks more
    // than the store's short lock wait.
    if (!prefs_ || !prefs_->InTrouble()) return;
    const Uint64 now = SDL_GetTicks64();
    if (now < nextSaveRetryMs_) return;
    // Moved on before the attempt, so a save that fails again also waits the full 10 seconds.
    nextSaveRetryMs_ = now + 10'000;
    if (prefs_->Save()) Log::Info("preferences saved again");
}

bool App::Frame() {
    if (!initialized_) return false;
    // Another world may have been made current since the last frame.
    World::Current() != &world_ ? world_.MakeCurrent() : void();
    unsigned long long now = SDL_GetPerformanceCounter();
    // Measured from the start of the previous frame to the start of this one, so it includes
    // drawing, presenting and the pacing sleep.
    float measured = static_cast<float>((now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency()));
    lastTicks_ = now;
    Time::BeginFrame(measured);

    // The input frame is opened before anything is fed in. Window events and scripted input both
    // come ahead of DispatchPointer, so both can take effect in this frame.
    hooks::BeginInputFrame();
    PumpEvents();
    StepScript();
    hooks::DispatchPointer(*this);

    world_.RunStarts();
    world_.RunUpdate();
    if (http_) http_->Poll();
    world_.RunRoutines();
    hooks::TickTweens(world_);
    world_.RunLateUpdate();

    if (Input::GetKeyDownUnheld(Key::F3)) {
        // The frame-time overlay, drawn above everything.
        RenderSystem& render = world_.System<RenderSystem>();
        // graphOverlay_ is the overlay's handle, and 0 means it is not shown; F3 switches between
        // the two.
        if (graphOverlay_) {
            render.RemoveOverlay(graphOverlay_);
            graphOverlay_ = 0;
        } else {
            graphOverlay_ = render.AddOverlay(1 << 30, [this](RenderDevice& d) { DrawFrameGraph(d, frameStats_); });
        }
    }
    // A frame whose scene is replaced at its end is not drawn: it would be
    // presented only after the next scene is built, and be gone at once.
    if (world_.SceneLoadPending() && screenshots_.empty())
        lastFrameSkipped_ = true;
    else
        RenderFrame();
    // Destruction and scene changes wait until the drawing is over, so the picture is made from a
    // complete scene and the next frame begins in the new one.
    world_.RunEndOfFrame();
    world_.FlushDestroys();
    world_.ProcessSceneLoad();
    // The window shows with the first frame drawn, never empty before it.
    if (window_ && !windowShown_ && !lastFrameSkipped_) {
        windowShown_ = true;
        SDL_ShowWindow(window_);
        if (maximizeOnShow_) SDL_MaximizeWindow(window_);
        Log::Info("window shown with its first frame");
    }
    // A skipped frame has nothing new to present; the window keeps its last picture.
    if (!lastFrameSkipped_) device_->Present();
    RetryFailedSave();
    // Taken before PaceFrame, so the statistics show the frame's work without the pacing sleep.
    frameStats_.Add((SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency()));
    if (hooks::QuitRequested()) Quit(0);
    PaceFrame();
    return !quitting_;
}

int App::Run() {
#ifdef __EMSCRIPTEN__
    web::RunMainLoop(*this);
#endif
    while (Frame()) {
        // In a window the game stays open when its script ends; headless, it stops after one more
        // frame. Passing exitCode_ back leaves the code unchanged.
        if (script_ && ScriptFinished() && options_.headless) {
            // A headless script that ends without quit: stop rather than spin forever.
            Quit(exitCode_);
        }
    }
    return exitCode_;
}

void App::Shutdown() {
    if (!initialized_) return;
    // Cleared before the work starts, so a second call finds nothing to do.
    initialized_ = false;
    if (options_.stats) {
        const double wall = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()) -
                            startSeconds_;
        std::printf("%s\n", frameStats_.Summary(wall).c_str());
        std::fflush(stdout);
    }
    // Quit command, window close, a signal: the end of the game is a pause,
    // so the open picture and everything else saves before the scene goes.
    world_.MakeCurrent();
    hooks::PauseForQuit(world_);
    // Saved once while the scene still exists and again after Clear, which catches anything
    // objects store as they are destroyed.
    if (prefs_) prefs_->Save();
    world_.Clear();
    if (prefs_) prefs_->Save();
    hooks::ShutdownModules();
    // The shared defaults are withdrawn once the modules are down, and before the HTTP client is
    // destroyed, so no default pointer outlives its object.
    PrefStore::SetDefault(nullptr);
    HttpClient::SetDefault(nullptr);
    http_.reset();
    // The renderer goes before the window it draws into, and both go before SDL_Quit.
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    // Another App may have become current in the meantime, and its pointer must stay.
    if (current_ == this) current_ = nullptr;
}

}  // namespace engine
