// idle_home_cpu_pct: CPU of the game sitting on the home screen in a window
// (under its own Xvfb server) for 5 s, after 3 s to start, as a percentage
// of one core. Needs Xvfb and the game binary built next to the benchmarks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchApp.h"

// Starts a private X server and the game as child processes, reads the game's CPU ticks from /proc
// at both ends of a wait, and reports their share of the wall time. The children run one after the
// other: the server's socket must exist before the game starts, and the game is stopped before its
// server. A failed step marks the benchmark skipped, and the counter then stays at -1.
extern char** environ;

namespace {

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Our variables go in front of the inherited ones, so a lookup from the front finds our
    // DISPLAY before an inherited one.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    // Pointers are taken only once env is full, since growing the vector would move its strings.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// User and system CPU of a process, in seconds (-1 when it is gone).
double CpuSeconds(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return -1;
    char buf[2048];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // Fields after the command name (which may hold spaces) start past ')'.
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    // p + 2 steps over the bracket and space to the state letter; that and ten more fields are
    // skipped to reach the two tick counts.
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Stop(pid_t pid) {
    // kill() with 0 or -1 would signal a whole group of processes, so a failed spawn must end
    // here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

void BM_idle_home_cpu_pct(benchmark::State& state) {
    namespace fs = std::filesystem;
    // Two levels up from the executable: build/bench/x leads to build/pixelrooms.
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "pixelrooms";
    if (!fs::exists(game)) {
        state.SkipWithError("no game binary next to the benchmarks");
        return;
    }
    // Gives 90 to 189, so runs side by side seldom share a display: pid 12345 gives 135.
    const int display = 90 + static_cast<int>(getpid() % 100);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    char dataTmpl[] = "/tmp/idle_bench_XXXXXX";
    const std::string dataDir = mkdtemp(dataTmpl) ? dataTmpl : "";
    if (!dataDir.empty()) bench::SeedReturningPlayer(dataDir);
    double pct = -1;
    for (auto _ : state) {
        const pid_t xvfb = Spawn({"Xvfb", ":" + std::to_string(display), "-screen", "0", "1280x1280x24", "-nolisten", "tcp"}, {});
        // Waits at most 50 x 100 ms, about 5 s.
        for (int i = 0; i < 50 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (xvfb <= 0 || !fs::exists(socket)) {
            Stop(xvfb);
            state.SkipWithError("Xvfb did not start");
            break;
        }
        const pid_t pid = Spawn({game.string(), "--data-dir", dataDir},
                                {"DISPLAY=:" + std::to_string(display), "SDL_AUDIODRIVER=dummy"});
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double c0 = CpuSeconds(pid);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double c1 = CpuSeconds(pid);
        // Measured, because a sleep may last longer than asked.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Stop(pid);
        Stop(xvfb);
        if (c0 < 0 || c1 < 0) {
            state.SkipWithError("the game did not keep running");
            break;
        }
        // For example, 0.25 s of CPU over 5 s gives 5; several busy threads can pass 100.
        pct = 100.0 * (c1 - c0) / wall;
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    state.counters["value"] = pct;
}
BENCHMARK(BM_idle_home_cpu_pct)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
