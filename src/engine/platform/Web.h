// Web: the browser side of the platform (Emscripten builds only). The
// functions in extern "C" are JavaScript, in web/library.js.
//
// The page (web/shell.html) mounts the data folder on IndexedDB and loads
// it before main runs; every save asks for it to be written back.
#pragma once
#ifdef __EMSCRIPTEN__
#include <string>

extern "C" {
void pr_web_sync_data(void);
int pr_web_page_width(void);
int pr_web_page_height(void);
int pr_web_open_url(const char* url);
int pr_web_offer_download(const char* path);
int pr_web_choose_file(const char* accept);
int pr_web_touch_first(void);
// 1: the page is asked for less motion, 0: not, -1: the browser does not say.
int pr_web_reduced_motion(void);
}

namespace engine {
class App;
struct AppOptions;

namespace web {
inline constexpr const char* kDataDir = "/data";
inline constexpr const char* kAssetsDir = "/assets";
// The translations, preloaded with the assets.
inline constexpr const char* kLocaleDir = "/locale";

// The page's size, the data folder, the assets and the translations for the browser.
void PrepareOptions(AppOptions& options);
// Runs the app's frames from the browser's animation frames; never returns.
void RunMainLoop(App& app);
}  // namespace web
}  // namespace engine
#endif
