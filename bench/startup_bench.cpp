// Start-up of the whole game process, headless, for a returning player whose
// first room is partly painted (two pictures finished, one in progress):
//   startup_first_frame_ms  from the exec to the first frame of the home
//                           screen drawn (the script logs a line after it)
//   startup_peak_rss_mb     the peak resident memory of the same runs, as
//                           the game's --stats line gives it at the quit (the
//                           rusage of a spawned child would count the
//                           benchmark's own memory, which it had before exec)
// Each is the median of kRuns runs. Needs the game binary next to the benchmarks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "engine/storage/PrefStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 11;
constexpr const char* kMark = "script: first frame";

struct Run {
    bool ok = false;
    double firstFrameMs = 0;
    double peakRssMb = 0;
};

// Runs the game; with `mark`, notes when that text shows on its error output.
Run RunGame(const fs::path& game, const std::string& dataDir, const std::string& script, const char* mark) {
    Run r;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return r;
    std::vector<std::string> args{game.string(), "--headless", "--stats", "--data-dir", dataDir, "--script", script};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&files, pipeFds[1], 2);
    pid_t pid = -1;
    const auto t0 = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return r;
    }
    std::string seen;
    bool marked = false;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
        if (!marked && mark && seen.find(mark) != std::string::npos) {
            marked = true;
            r.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return r;
    const size_t peak = seen.find("peak memory ");
    if (peak != std::string::npos) r.peakRssMb = std::atof(seen.c_str() + peak + 12);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (marked || !mark) && peak != std::string::npos;
    if (!r.ok) std::fprintf(stderr, "startup_bench: the game run failed:\n%s\n", seen.c_str());
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Figures {
    double firstFrameMs = -1, peakRssMb = -1;
    std::string error;
};

// Seeds a returning player by playing: the first picture of the first room
// partly painted with taps (saved when the game quits), two more finished.
const Figures& Measure() {
    static const Figures figures = [] {
        Figures f;
        const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "pixelrooms";
        if (!fs::exists(game)) {
            f.error = "no game binary next to the benchmarks";
            return f;
        }
        char tmpl[] = "/tmp/startup_bench_XXXXXX";
        if (!mkdtemp(tmpl)) {
            f.error = "no temporary folder";
            return f;
        }
        const std::string dir = tmpl;
        const std::string dataDir = dir + "/data";
        fs::create_directories(dataDir);
        bench::SeedReturningPlayer(dataDir);
        {
            engine::PrefStore seed;
            if (seed.Open(dataDir + "/prefs.sqlite")) {
                seed.SetString("item_status_Room_1_2", "complete");
                seed.SetString("item_status_Room_1_3", "complete");
                seed.Save();
            }
        }
        const std::string paint = dir + "/paint.script";
        {
            std::ostringstream s;
            s << "frames 3\nclick canvasHome/Footer/Tab_0\nframes 2\nclick canvasHome/List/Grid/Item_1\nwait 1.5\n";
            for (int y = 741; y <= 790; y += 22)
                for (int x = 35; x < 690; x += 22) s << "tap " << x << " " << y << "\n";
            s << "quit\n";
            std::ofstream(paint) << s.str();
        }
        const std::string start = dir + "/start.script";
        // The game scene draws its first frame in the second frame (the start
        // scene loads it in the first); the log line comes right after.
        std::ofstream(start) << "frames 1\nlog first frame\nquit\n";
        if (!RunGame(game, dataDir, paint, nullptr).ok) {
            f.error = "the seeding run failed";
        } else {
            std::vector<double> ms, mb;
            for (int i = 0; i < kRuns; ++i) {
                const Run r = RunGame(game, dataDir, start, kMark);
                if (!r.ok) {
                    f.error = "a start-up run failed";
                    break;
                }
                ms.push_back(r.firstFrameMs);
                mb.push_back(r.peakRssMb);
            }
            if (f.error.empty()) {
                f.firstFrameMs = Median(ms);
                f.peakRssMb = Median(mb);
            }
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
        return f;
    }();
    return figures;
}

void BM_startup_first_frame_ms(benchmark::State& state) {
    const Figures& f = Measure();
    for (auto _ : state) {
    }
    if (!f.error.empty()) state.SkipWithError(f.error.c_str());
    state.counters["value"] = f.firstFrameMs;
}
BENCHMARK(BM_startup_first_frame_ms)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_startup_peak_rss_mb(benchmark::State& state) {
    const Figures& f = Measure();
    for (auto _ : state) {
    }
    if (!f.error.empty()) state.SkipWithError(f.error.c_str());
    state.counters["value"] = f.peakRssMb;
}
BENCHMARK(BM_startup_peak_rss_mb)->Iterations(1);

}  // namespace
