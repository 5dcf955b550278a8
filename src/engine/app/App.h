// App: the main loop, window or headless, and the script driver.
//
// Frame order: input (platform events, script, UI event system, collider
// notices), start of new components, update, web requests and routines,
// tweens, late update, render (and a requested screenshot), end-of-frame
// routines, deferred destroys, scene load, present.
//
// Scene tests use the same class: Init with headless options, then Frame()
// as often as needed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameStats.h"
#include "engine/app/Script.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

struct SDL_Window;

namespace engine {

class RenderDevice;
class PrefStore;
class HttpClient;

struct AppOptions {
    bool headless = false;
    int width = 0, height = 0;  // 0: 540 x 960 window, 720 x 1280 headless
    float fixedDt = 0;          // seconds; 0 measures (headless defaults to 1/60)
    std::string scriptPath;
    std::string dataDir;        // empty: the data_dir setting, else the default data folder
    std::string settingsPath;
    std::string assetsDir;      // empty: found next to the binary or the source tree
    std::string title = "Pixel Rooms";
    int firstScene = 0;
    bool loadFirstScene = true;
    // SIGTERM, SIGINT and SIGHUP end the loop like a quit (the game binary).
    bool catchSignals = false;
    bool stats = false;         // print frame time statistics and CPU time at exit
};

class App {
public:
    // Scripts are a few hundred lines; more is a mistake (or /dev/zero).
    static constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current() { return current_; }

    // False with a reason when the app cannot start (no display, bad script...).
    bool Init(const AppOptions& options, std::string* error);
    // Runs until quit; returns the exit status.
    int Run();
    // One frame; false once the app is quitting.
    bool Frame();
    // Pauses the components (so they save), then tears everything down.
    void Shutdown();

    World& GetWorld() { return world_; }
    RenderDevice* Device() { return device_.get(); }
    SDL_Window* Window() { return window_; }
    PrefStore& Prefs();
    const AppOptions& Options() const { return options_; }

    void Quit(int exitCode = 0);
    bool Quitting() const { return quitting_; }
    int ExitCode() const { return exitCode_; }

    // Written after the next render.
    void RequestScreenshot(const std::string& path);
    bool SaveScreenshotNow(const std::string& path, std::string* error);

    // Script and test helpers: canvas units (top-left origin; the 720 x 1280 reference fits) to screen pixels.
    Vec2 CanvasToScreen(Vec2 canvas) const;
    float CanvasScale() const;
    bool LoadScript(const std::string& source, std::string* error);
    bool ScriptFinished() const;

    // Where assets/ is.
    static std::string AssetsPath();
    static std::string AssetPath(const std::string& relative) { return AssetsPath() + "/" + relative; }

private:
    struct ScriptState;
    void PumpEvents();
    void StepScript();
    void FeedPointer();
    void PaceFrame();
    void RetryFailedSave();
    void RenderFrame();

    static App* current_;
    AppOptions options_;
    World world_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<HttpClient> http_;
    SDL_Window* window_ = nullptr;
    // The window opens hidden and shows with its first frame: loading the
    // first scene must not leave an empty (black) window on the screen.
    bool windowShown_ = false;
    bool maximizeOnShow_ = false;
    bool sdlVideo_ = false;
    bool quitting_ = false;
    int exitCode_ = 0;
    std::vector<std::string> screenshots_;
    std::unique_ptr<ScriptState> script_;
    unsigned long long lastTicks_ = 0;
    unsigned long long nextSaveRetryMs_ = 0;
    bool initialized_ = false;
    // Frame statistics, the F3 overlay, and the drawing skipped in a window
    // while frames come out the same (fingerprint of the last frame drawn).
    FrameStats frameStats_;
    double startSeconds_ = 0;
    int graphOverlay_ = 0;
    uint64_t lastFingerprint_ = 0;
    bool redraw_ = true;
    bool lastFrameSkipped_ = false;

public:
    const FrameStats& Stats() const { return frameStats_; }
    // True when the last frame drew nothing because it would have come out as the one before.
    bool LastFrameSkipped() const { return lastFrameSkipped_; }
};

}  // namespace engine
