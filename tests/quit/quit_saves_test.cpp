// The end of the game saves the open picture, however it ends: the quit
// command, a signal (a second one arriving during the save included) and the
// window's close button. Each run paints with taps across the first picture
// of the first room, then ends; the painted tiles must be in the store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/storage/PrefStore.h"

#include "CloseWindow.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A started binary whose output (stdout and stderr) is read through a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string output;

    // Reads until `text` shows up or the time is over.
    bool ReadUntil(const std::string& text, std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (output.find(text) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(out, buf, sizeof buf);
            if (n <= 0) return output.find(text) != std::string::npos;
            output.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    // Waits for the exit; the status, or -1 when it did not exit by itself.
    int Wait() {
        ReadUntil("\x01never", 120s);  // drains the pipe until it closes
        int st = 0;
        ::waitpid(pid, &st, 0);
        ::close(out);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
};

Child Start(const std::vector<std::string>& argv, bool windowed = false) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    Child c;
    c.pid = ::fork();
    if (c.pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The display and D-Bus libraries under SDL leak a little at exit; not ours to find.
        if (windowed) ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    c.out = fds[0];
    return c;
}

class QuitSaves : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pr_quit_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Opens the first picture, taps over the lower part of the board (the
    // selected number paints where it matches), then does `end`.
    std::string Script(const std::string& end) {
        std::ostringstream s;
        s << "wait 0.3\nclick canvasHome/List/Grid/Item_1\nwait 1.5\n";
        for (int y = 741; y <= 790; y += 22)
            for (int x = 35; x < 690; x += 22) s << "tap " << x << " " << y << "\n";
        s << "log painted\n" << end << "\n";
        std::string path = (dir / "run.script").string();
        std::ofstream(path) << s.str();
        return path;
    }
    std::vector<std::string> Args(const std::string& end, bool headless = true) {
        std::vector<std::string> a{PR_GAME_EXE, "--data-dir", (dir / "data").string(), "--script", Script(end)};
        if (headless) a.push_back("--headless");
        return a;
    }
    // The picture's progress as the next start would find it.
    void ExpectPaintingKept(const std::string& output) {
        engine::PrefStore store;
        ASSERT_TRUE(store.Open((dir / "data/prefs.sqlite").string()));
        EXPECT_EQ(store.GetString("item_status_Room_1_1"), "painting") << output;
        EXPECT_NE(store.GetString("game_progress_Room_1_1").find('1'), std::string::npos) << output;
        EXPECT_TRUE(fs::exists(dir / "data/Room_1_1.png"));
    }
    fs::path dir;
};

TEST_F(QuitSaves, TheQuitCommandKeepsThePaintedTiles) {
    Child c = Start(Args("quit"));
    ASSERT_EQ(c.Wait(), 0) << c.output;
    ExpectPaintingKept(c.output);
}

TEST_F(QuitSaves, TermIntAndHupEndTheGameLikeAQuitEvenWhenSentTwice) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove_all(dir / "data");
        Child c = Start(Args("wait 600"));
        ASSERT_TRUE(c.ReadUntil("script: painted", 120s)) << c.output;
        ::kill(c.pid, sig);
        std::this_thread::sleep_for(1ms);
        ::kill(c.pid, sig);  // lands during the pause and save
        ASSERT_EQ(c.Wait(), 0) << c.output;
        ExpectPaintingKept(c.output);
    }
}

TEST_F(QuitSaves, ClosingTheWindowKeepsThePaintedTiles) {
    const std::string xvfbRun = engine::Platform::FindProgram("xvfb-run");
    if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    // The shell tells where its display is, then runs the game in a window.
    std::string cmd = "echo \"display=$DISPLAY auth=$XAUTHORITY.\"; exec";
    for (const std::string& a : Args("wait 600", false)) cmd += " '" + a + "'";
    cmd += " --size 540x960";
    Child c = Start({xvfbRun, "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c", cmd}, true);
    ASSERT_TRUE(c.ReadUntil("script: painted", 180s)) << c.output;
    auto at = c.output.find("display=");
    auto authAt = c.output.find(" auth=", at);
    auto dot = c.output.find(".\n", authAt);
    ASSERT_NE(dot, std::string::npos) << c.output;
    const std::string display = c.output.substr(at + 8, authAt - at - 8);
    ::setenv("XAUTHORITY", c.output.substr(authAt + 6, dot - authAt - 6).c_str(), 1);
    ASSERT_TRUE(SendCloseToWindow(display, "Pixel Rooms")) << c.output;
    ASSERT_EQ(c.Wait(), 0) << c.output;
    ExpectPaintingKept(c.output);
}

}  // namespace
