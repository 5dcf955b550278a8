// The game in a real window under a virtual X server: it opens fitted to the
// screen, follows a resize, and opens at the player's size the next time
// (shrunk onto a smaller screen). Skipped without xvfb-run and xdotool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/assets/Image.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

// "window WxH" as the game reports it when the window opens.
std::string OpenedSize(const std::string& output) {
    std::smatch m;
    static const std::regex re("window ([0-9]+x[0-9]+)");
    return std::regex_search(output, m, re) ? m[1].str() : std::string("none");
}

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool missing";
        dir = fs::temp_directory_path() / ("pr_window_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game on a screen of that size for a few seconds; with
    // resizeTo, the window is resized as a player would once it shows.
    GameRun Game(const std::string& screen, const std::string& data, const std::string& shot = "",
             const std::string& resizeTo = "") {
        const std::string script = (dir / "run.script").string();
        std::ofstream(script) << "wait 2.5\n" << (shot.empty() ? "" : "screenshot " + shot + "\n") << "quit\n";
        std::string inner = std::string(PR_GAME_EXE) + " --data-dir " + data + " --script " + script;
        if (!resizeTo.empty())
            inner += " & pid=\\$!; wid=\\$(xdotool search --sync --name 'Pixel Rooms' | head -1); sleep 0.3; "
                     "xdotool windowsize \\$wid " + resizeTo + "; xprop -id \\$wid WM_CLASS; wait \\$pid";
        // The display libraries keep a few allocations to the end of the process.
        return RunShell("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 " +
                     screen + "x24' sh -c \"" + inner + "\"");
    }
    std::string Remembered(const std::string& data) {
        std::ifstream f(data + "/window.txt");
        std::string line;
        std::getline(f, line);
        return line;
    }
    fs::path dir;
};

}  // namespace

TEST_F(WindowRun, OpensFittedFollowsAResizeAndComesBackAtThatSize) {
    const std::string data = (dir / "data").string();
    const std::string shot = (dir / "resized.png").string();

    GameRun first = Game("1920x1080", data, shot, "500 800");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(OpenedSize(first.output), "546x972");  // nine tenths of the height, portrait
    // The name the desktop matches to the menu entry (and its icon).
    EXPECT_NE(first.output.find("WM_CLASS(STRING) = \"org.pixelrooms.PixelRooms\""), std::string::npos)
        << first.output;
    // The frame follows the new size.
    engine::ImageResult img = engine::LoadImageFile(shot);
    ASSERT_TRUE(img.ok) << img.error;
    EXPECT_EQ(img.image.Width(), 500);
    EXPECT_EQ(img.image.Height(), 800);
    EXPECT_TRUE(Remembered(data).ends_with(" 500 800 0")) << Remembered(data);

    GameRun second = Game("1920x1080", data);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(OpenedSize(second.output), "500x800");

    // On a smaller screen the remembered window shrinks to fit, in proportion.
    GameRun small = Game("1280x720", data);
    ASSERT_EQ(small.status, 0) << small.output;
    EXPECT_EQ(OpenedSize(small.output), "450x720");
}

TEST_F(WindowRun, ASmallScreenGetsASmallerWindowFullscreenIsNotRememberedNorAGivenSize) {
    const std::string data = (dir / "data").string();
    const std::string shot = (dir / "small.png").string();
    GameRun r = Game("1280x720", data, shot);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(OpenedSize(r.output), "364x648");
    engine::ImageResult img = engine::LoadImageFile(shot);
    ASSERT_TRUE(img.ok) << img.error;
    EXPECT_EQ(img.image.Height(), 648);
    EXPECT_TRUE(Remembered(data).ends_with(" 364 648 0")) << Remembered(data);

    // F11 fills the screen; a game closed in full screen keeps its normal size.
    const std::string full = (dir / "full.png").string();
    const std::string script = (dir / "quit.script").string();
    std::ofstream(script) << "wait 1\nkey f11\nwait 1\nscreenshot " << full << "\nquit\n";
    const std::string xvfb = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 "
                             "1280x720x24' " + std::string(PR_GAME_EXE) + " --data-dir " + data + " --script " + script;
    GameRun fullscreen = RunShell(xvfb);
    ASSERT_EQ(fullscreen.status, 0) << fullscreen.output;
    engine::ImageResult fullImg = engine::LoadImageFile(full);
    ASSERT_TRUE(fullImg.ok) << fullImg.error;
    EXPECT_EQ(fullImg.image.Width(), 1280);
    EXPECT_EQ(fullImg.image.Height(), 720);
    EXPECT_TRUE(Remembered(data).ends_with(" 364 648 0")) << Remembered(data);

    fs::remove(data + "/window.txt");
    std::ofstream(script) << "wait 0.5\nquit\n";
    GameRun given = RunShell("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 "
                      "1280x720x24' " + std::string(PR_GAME_EXE) + " --size 400x600 --data-dir " + data +
                      " --script " + script);
    ASSERT_EQ(given.status, 0) << given.output;
    EXPECT_EQ(OpenedSize(given.output), "400x600");
    EXPECT_FALSE(fs::exists(data + "/window.txt"));
}
