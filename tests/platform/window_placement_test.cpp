// Where the window opens: fitted to the screen the first time, then where the
// player left it, brought back onto a screen when that one is gone or smaller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/platform/WindowPlacement.h"

using engine::ChooseWindowPlacement;
using engine::ScreenArea;
using engine::WindowPlacement;

namespace {

// Right and bottom edges may touch the border: x 1420 with width 500 ends exactly at 1920 and
// counts as inside.
bool Inside(const WindowPlacement& p, const ScreenArea& a) {
    return p.x >= a.x && p.y >= a.y && p.x + p.w <= a.x + a.w && p.y + p.h <= a.y + a.h;
}

}  // namespace

// The expected sizes are nine tenths of the height at 9:16, rounded down: 1080 gives 972, and 972
// * 9 / 16 = 546.75 gives 546. On the 480 high screen that would be 243 x 432, so the 270 x 480
// minimum applies.
TEST(WindowPlacement, FirstStartIsPortraitCentredAndFitsTheUsableScreen) {
    struct Case {
        ScreenArea usable;
        int w, h;
    } cases[] = {
        {{0, 0, 1920, 1080}, 546, 972},
        {{0, 27, 1920, 1053}, 532, 947},  // a top panel
        {{0, 0, 1280, 720}, 364, 648},
        {{0, 0, 3840, 2160}, 1093, 1944},
        {{0, 0, 1080, 1920}, 972, 1728},  // a portrait screen: the width limits
        {{0, 0, 800, 480}, 270, 480},     // never below the smallest useful size that fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h));
        // An empty second argument stands for a first start with nothing remembered.
        WindowPlacement p = ChooseWindowPlacement({c.usable}, std::nullopt);
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        EXPECT_LT(p.w, p.h);
        EXPECT_TRUE(Inside(p, c.usable));
        // Halving odd sizes in integers can shift the middle by one pixel, hence the tolerance.
        EXPECT_NEAR(p.x + p.w / 2, c.usable.x + c.usable.w / 2, 1);
        EXPECT_NEAR(p.y + p.h / 2, c.usable.y + c.usable.h / 2, 1);
        EXPECT_FALSE(p.maximized);
    }
}

// Worked positions: with the second screen gone, x becomes 1920 - 500 = 1420; the window hanging
// off gets x 0 and y 1080 - 800 = 280. Shrinking 1200 to 720 is a factor of 0.6, so width 600
// becomes 360.
TEST(WindowPlacement, ARememberedWindowComesBackOnAScreen) {
    const ScreenArea left{0, 0, 1920, 1080}, right{1920, 0, 1280, 1024};
    struct Case {
        const char* what;
        std::vector<ScreenArea> screens;
        WindowPlacement saved, expected;
    } cases[] = {
        {"kept as it was", {left}, {100, 50, 600, 900, false}, {100, 50, 600, 900, false}},
        {"maximised stays maximised", {left}, {100, 50, 600, 900, true}, {100, 50, 600, 900, true}},
        {"on the second screen", {left, right}, {2000, 10, 500, 900, false}, {2000, 10, 500, 900, false}},
        {"second screen gone: onto the first", {left}, {2000, 10, 500, 900, false}, {1420, 10, 500, 900, false}},
        {"hanging off the edge: pulled in", {left}, {-300, 900, 500, 800, false}, {0, 280, 500, 800, false}},
        {"taller than the screen now: shrunk in proportion", {{0, 0, 1280, 720}}, {0, 0, 600, 1200, false},
         {0, 0, 360, 720, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement p = ChooseWindowPlacement(c.screens, c.saved);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.w, c.expected.w);
        EXPECT_EQ(p.h, c.expected.h);
        EXPECT_EQ(p.maximized, c.expected.maximized);
    }
}

// The square 16384 window shrinks in proportion to 1080 x 1080. Scaling 16384 x 16 to a width of
// 1920 would leave a height of 1, so the 480 minimum is applied afterwards; 16 x 16384 likewise
// ends at the minimum width of 270.
TEST(WindowPlacement, HostileRememberedValuesGiveAUsableWindowOnTheScreen) {
    const ScreenArea screen{0, 0, 1920, 1080};
    struct Case {
        const char* line;
        int w, h;
    } cases[] = {
        {"2147483647 2147483647 16384 16384 1", 1080, 1080},  // no signed overflow on the way
        {"-2147483648 -2147483648 16384 16384 0", 1080, 1080},
        {"0 0 16384 16 1", 1920, 480},  // not a 1920 x 1 sliver
        {"0 0 16 16384 0", 270, 1080},
        {"100 100 16 16 0", 270, 480},
    };
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("pr_window_hostile_" + std::to_string(::getpid()) + ".txt")).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Opening truncates the previous case, and the temporary stream closes here, so the line
        // is on disk before it is read.
        std::ofstream(path) << c.line << "\n";
        const auto saved = engine::ReadWindowPlacement(path);
        // The reader accepts these extreme values; bringing them onto the screen is left to
        // ChooseWindowPlacement.
        ASSERT_TRUE(saved);
        const WindowPlacement p = ChooseWindowPlacement({screen}, saved);
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        EXPECT_TRUE(Inside(p, screen));
    }
    std::filesystem::remove(path);
}

TEST(WindowPlacement, TheFileRoundTripsAndBadFilesAreIgnored) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("pr_window_" + std::to_string(::getpid()) + ".txt")).string();
    // A negative x must survive, since a window may start left of the main screen's origin.
    ASSERT_TRUE(engine::WriteWindowPlacement(path, {-20, 40, 500, 820, true}));
    auto back = engine::ReadWindowPlacement(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, -20);
    EXPECT_EQ(back->y, 40);
    EXPECT_EQ(back->w, 500);
    EXPECT_EQ(back->h, 820);
    EXPECT_TRUE(back->maximized);

    // In order: an empty file, too few numbers, no numbers, a zero size, and a width of 99999,
    // beyond what is accepted, while 16384 above still passes.
    for (const char* bad : {"", "10 20 300", "a b c d e", "0 0 0 0 0", "0 0 99999 500 0"}) {
        SCOPED_TRACE(bad);
        std::ofstream(path) << bad;
        EXPECT_FALSE(engine::ReadWindowPlacement(path));
    }
    std::filesystem::remove(path);
    // A missing file gives no placement, just like an unreadable one, so a caller needs one check
    // for both.
    EXPECT_FALSE(engine::ReadWindowPlacement(path));
}
