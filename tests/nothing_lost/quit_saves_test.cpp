// The end of the game saves the open picture, however it ends: the quit
// command, a signal (a second one arriving during the save included) and the
// window's close button; a kill finds it saved already. Each run paints with taps across the first picture
// of the first room, then ends; the painted tiles must be in the store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

#include "ChildRun.h"
#include "CloseWindow.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class QuitSaves : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pr_quit_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        SeedPastTutorial();
    }
    void TearDown() override { fs::remove_all(dir); }

    // A player past the tutorial: its window would cover the board.
    void SeedPastTutorial() {
        fs::create_directories(dir / "data");
        engine::PrefStore seed;
        if (seed.Open((dir / "data/prefs.sqlite").string())) {
            seed.SetInt("TutorialEnd", 1);
            seed.Save();
        }
    }

    // Opens the first picture, taps over the lower part of the board (the
    // selected number paints where it matches), then does `end`.
    std::string Script(const std::string& end) {
        std::ostringstream s;
        s << firstStart + "click canvasHome/List/Grid/Item_1\nwait 1.5\n";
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
    std::string Progress() {
        engine::PrefStore store;
        store.Open((dir / "data/prefs.sqlite").string());
        return store.GetString("game_progress_Room_1_1");
    }
    fs::path dir;
    std::string firstStart = kAfterFirstStart;
};

TEST_F(QuitSaves, TheQuitCommandKeepsThePaintedTiles) {
    Child c = Start(Args("quit"));
    ASSERT_EQ(c.Wait(), 0) << c.output;
    ExpectPaintingKept(c.output);
    const std::string painted = Progress();

    // The next start opens the picture with those tiles and, leaving by
    // quit again, keeps them as they were.
    const std::string script = (dir / "reopen.script").string();
    std::ofstream(script) << std::string(kAfterFirstStart) + "click canvasHome/List/Grid/Item_1\nwait 1.5\nquit\n";
    Child again = Start({PR_GAME_EXE, "--headless", "--data-dir", (dir / "data").string(), "--script", script});
    ASSERT_EQ(again.Wait(), 0) << again.output;
    EXPECT_EQ(Progress(), painted);
}

// A kill cannot be answered: the painting is saved shortly after it is done.
TEST_F(QuitSaves, AKilledGameLosesAtMostTheLastMomentsOfPainting) {
    Child c = Start(Args("wait 3\nlog waited\nwait 600"));
    ASSERT_TRUE(c.ReadUntil("script: waited", 120s)) << c.output;
    ::kill(c.pid, SIGKILL);
    c.Wait();
    ExpectPaintingKept(c.output);
}

TEST_F(QuitSaves, TermIntAndHupEndTheGameLikeAQuitEvenWhenTheyKeepComing) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove_all(dir / "data");
        SeedPastTutorial();
        Child c = Start(Args("wait 600"));
        ASSERT_TRUE(c.ReadUntil("script: painted", 120s)) << c.output;
        // One signal, then more every few milliseconds until the game has
        // closed its output: some land during the pause and the save.
        std::atomic<bool> exited{false};
        std::thread more([&] {
            ::kill(c.pid, sig);
            while (!exited) {
                std::this_thread::sleep_for(2ms);
                if (!exited) ::kill(c.pid, sig);
            }
        });
        c.Drain();
        exited = true;
        more.join();
        ASSERT_EQ(c.Wait(), 0) << c.output;
        ExpectPaintingKept(c.output);
    }
}

TEST_F(QuitSaves, ClosingTheWindowKeepsThePaintedTiles) {
    const std::string xvfbRun = engine::Platform::FindProgram("xvfb-run");
    if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    // A window on a busy machine runs slow frames, and the map flight's fade
    // takes a frame a step however short the step: allow its longest time.
    firstStart = "wait 8\nclick canvasHome/Footer/Tab_0\nframes 2\n";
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
