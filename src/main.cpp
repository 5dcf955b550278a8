// Pixel Rooms: command line, settings, then the app.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Web.h"
#include "scenes/Scenes.h"

namespace {

// Printed to stdout for --help and to stderr after a usage error. The limits of --fixed-dt are
// repeated here as plain text, so a change to the check in main has to be made here too.
const char* kUsage =
    "Usage: pixelrooms [options]\n"
    "  --headless           no window and no audio device (for tests and scripts)\n"
    "  --size WxH           window or headless size in pixels (headless default 720x1280)\n"
    "  --fixed-dt SECONDS   fixed frame time, 0.001 to 1 (headless default 1/60)\n"
    "  --script FILE        run a script of commands (see docs/ARCHITECTURE.md)\n"
    "  --data-dir DIR       where the save and the pictures live (else the data_dir\n"
    "                       setting or PIXELROOMS_DATA_DIR)\n"
    "  --settings FILE      settings file (key = value lines)\n"
    "  --assets DIR         asset folder\n"
    "  --stats              at exit, print frame time median, 95th percentile, maximum, CPU time\n"
    "                       and peak memory\n"
    "  --help               this text\n";

// Reads a size such as 720x1280 and writes w and h only when the whole text is valid, so a failed
// call leaves the caller's values alone.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    // The first number must end exactly at the x: "720 x1280" stops at the space and is refused.
    // With nothing before the x the pointers match, but the value is 0 and fails the range check
    // below.
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    // Refuses trailing characters and sides outside 16 to 8192. "720x" gives 0 for the second side
    // and fails here; a number too big for long is clamped by strtol and fails as well.
    if (*end != 0 || a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// Reads the options from left to right, then starts, runs and shuts down the app. The exit code is
// 2 for a bad command line or a failed start, 1 when there is no display, and otherwise what Run
// returns. The first bad option ends the program, so a --help after it is not reached.
int main(int argc, char** argv) {
    engine::AppOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n%s", arg.c_str(), kUsage);
                std::exit(2);
            }
            // Moves the loop's own index on, so the value is not read as an option in the next
            // round.
            out = argv[++i];
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--size") {
            value(v);
            if (!ParseSize(v, options.width, options.height)) {
                std::fprintf(stderr, "--size wants WxH, for example 720x1280 (got '%s')\n", v.c_str());
                return 2;
            }
        } else if (arg == "--fixed-dt") {
            value(v);
            char* end = nullptr;
            // The range test is written as a negation because strtod accepts "nan": every
            // comparison with it is false, so the negated test refuses it.
            double dt = std::strtod(v.c_str(), &end);
            // Below a millisecond a game second takes too many frames (and
            // float time stops advancing); above a second nothing is playable.
            if (v.empty() || *end != 0 || !(dt >= 0.001 && dt <= 1)) {
                std::fprintf(stderr, "--fixed-dt wants seconds between 0.001 and 1 (got '%s')\n", v.c_str());
                return 2;
            }
            options.fixedDt = static_cast<float>(dt);
        } else if (arg == "--script") {
            value(options.scriptPath);
        } else if (arg == "--data-dir") {
            value(options.dataDir);
            // An empty argument is possible when a script passes an unset variable in quotes.
            if (options.dataDir.empty()) {
                std::fputs("--data-dir wants a folder (got an empty name)\n", stderr);
                return 2;
            }
        } else if (arg == "--settings") {
            value(options.settingsPath);
        } else if (arg == "--assets") {
            value(options.assetsDir);
        } else {
            std::fprintf(stderr, "Unknown option '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }

    options.catchSignals = true;
#ifdef __EMSCRIPTEN__
    // Comes after the parsing, so the web setup gets the options already filled in from the
    // command line.
    engine::web::PrepareOptions(options);
#endif
    RegisterGameScenes();
    engine::App app;
    std::string error;
    if (!app.Init(options, &error)) {
        // The exit code hangs on the wording: only a message that starts with "No display" gives
        // 1, so rewording it in Init would change the code that scripts see.
        std::fprintf(stderr, "%s\n", error.c_str());
        // A missing display is not a usage error; everything else (bad script, settings) is.
        return error.rfind("No display", 0) == 0 ? 1 : 2;
    }
    int code = app.Run();
    app.Shutdown();
    return code;
}
