#ifdef __EMSCRIPTEN__
#include "engine/platform/Web.h"

#include <emscripten.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PrefStore.h"

namespace engine::web {

void PrepareOptions(AppOptions& options) {
    // Window points: SDL makes the canvas that many CSS pixels, times the
    // device pixel ratio in real pixels.
    if (options.width <= 0 || options.height <= 0) {
        options.width = std::max(320, pr_web_page_width());
        options.height = std::max(320, pr_web_page_height());
    }
    if (options.dataDir.empty()) options.dataDir = kDataDir;
    if (options.assetsDir.empty()) options.assetsDir = kAssetsDir;
    if (!Settings::Find("locale_dir")) Settings::Set("locale_dir", kLocaleDir);
}

namespace {
void OneFrame(void* arg) {
    auto* app = static_cast<App*>(arg);
    const bool running = app->Frame();
    // The page's loading text stays until a frame is drawn: the frames
    // before it (the first scene loading) leave the canvas black.
    static bool drawn = false;
    if (!drawn && !app->LastFrameSkipped()) {
        drawn = true;
        EM_ASM({ if (Module.prDrawn) Module.prDrawn(); });
    }
    if (running) return;
    emscripten_cancel_main_loop();
    app->Shutdown();
    EM_ASM({ if (Module.prEnded) Module.prEnded(); });
}
}  // namespace

void RunMainLoop(App& app) {
    // 0: the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop_arg(OneFrame, &app, 0, 1);
}

}  // namespace engine::web

// A hidden tab gets no more frames: everything is saved now, as when the
// game is closed, and written to the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE void pr_web_page_hidden() {
    engine::App* app = engine::App::Current();
    if (!app) return;
    app->GetWorld().MakeCurrent();
    engine::Platform::PauseForQuit(&app->GetWorld());
    app->Prefs().Save();
    pr_web_sync_data();
}

// The page's file chooser or a dropped file, copied to path (empty: cancelled).
extern "C" EMSCRIPTEN_KEEPALIVE void pr_web_picked(const char* path) {
    engine::GalleryPicker::Answer(path ? path : "");
}

extern "C" EMSCRIPTEN_KEEPALIVE void pr_web_dropped(const char* path) {
    if (path && *path) engine::GalleryPicker::Dropped(path);
}
#endif
