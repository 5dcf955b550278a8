// The real binary, driven by scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Image.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, removed afterwards. Scripts, game data and screenshots all
// go below it, so one test's saved state can't reach another.
class E2E : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running side by side, and the test name
        // separates tests within one process.
        dir = fs::temp_directory_path() / ("pr_e2e_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run can leave its folder behind and process ids come round again, so old
        // contents go first. A folder that doesn't exist is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes to the same run.script on every call, so a second call in a test replaces the first
    // text. The temporary stream closes at the end of its statement, so the text is in the file
    // before the game opens it.
    std::string Script(const std::string& text) {
        std::string path = (dir / "run.script").string();
        std::ofstream(path) << text;
        return path;
    }
    std::string Common() { return "--headless --data-dir " + (dir / "data").string(); }
    fs::path dir;
};

}  // namespace

TEST_F(E2E, WaitScreenshotQuitWritesAFullSizePicture) {
    // SetUp makes dir but not out/, so the picture can load only if the game creates the missing
    // folder for it.
    std::string shot = (dir / "out/home.png").string();
    GameRun r = RunGameBinary(Common() + " --script " + Script("wait 0.5\nscreenshot " + shot + "\nquit\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    engine::ImageResult img = engine::LoadImageFile(shot);
    ASSERT_TRUE(img.ok) << img.error;
    EXPECT_EQ(img.image.Width(), 720);
    EXPECT_EQ(img.image.Height(), 1280);

    std::string small = (dir / "out/small.png").string();
    // Reuses the data folder and the script file of the first run, which has already ended.
    r = RunGameBinary(Common() + " --size 540x960 --script " + Script("screenshot " + small + "\nquit\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    img = engine::LoadImageFile(small);
    ASSERT_TRUE(img.ok);
    EXPECT_EQ(img.image.Width(), 540);
}

TEST_F(E2E, BadInputStopsWithStatusTwoAndSaysWhy) {
    const std::string huge = (dir / "huge.script").string();
    std::ofstream(huge) << "wait 1\n";
    // Growing the file pads it with zero bytes to 5 << 20 = 5,242,880, past 4 MB (4,194,304),
    // without writing them out. Its first line is a valid command, so the expected refusal is
    // about size.
    fs::resize_file(huge, 5 << 20);
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--script " + Script("wait 1\nfly 2\n"), "line 2: unknown command 'fly'"},
        {"--script " + (dir / "missing.script").string(), "cannot read the script"},
        {"--script /dev/zero", "'/dev/zero' is a device, not a file"},
        {"--script " + huge, "it is larger than 4 MB"},
        {"--size 12", "--size wants WxH"},
        {"--fixed-dt -1", "--fixed-dt wants seconds"},
        {"--bogus", "Unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        GameRun r = RunGameBinary(Common() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(E2E, WithoutADisplayTheWindowedRunPointsToHeadless) {
    // Common() would add --headless, so the data folder is passed by hand. The redirect gives the
    // game an input that ends at once.
    GameRun r = RunGameBinary("--data-dir " + (dir / "data").string() + " </dev/null");
    // Only meaningful where no display is set, as on CI.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    // Status 1 sets a failed start apart from the 2 that bad input gives.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(E2E, StatsPrintFrameTimesAndCpuAtExitAndF3DrawsTheGraph) {
    // Both pictures come from one run, before and after the key press, so they share a size and
    // can be compared pixel by pixel.
    const std::string plain = (dir / "plain.png").string(), graph = (dir / "graph.png").string();
    GameRun r = RunGameBinary(Common() + " --stats --script " +
                              Script("wait 0.5\nscreenshot " + plain + "\nkey f3\nwait 0.5\nscreenshot " + graph +
                                     "\nquit\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("frame time median "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" ms, p95 "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" ms, max "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("process CPU "), std::string::npos) << r.output;
    // The overlay shows in the top-right corner.
    engine::ImageResult a = engine::LoadImageFile(plain), b = engine::LoadImageFile(graph);
    ASSERT_TRUE(a.ok && b.ok);
    // At the default 720x1280 this scans x 360 to 719 and y 0 to 319, which is 115,200 pixels.
    // Asking for more than 1000 changed ones keeps a small difference elsewhere in the corner from
    // passing as the graph.
    int changedCorner = 0;
    for (int y = 0; y < a.image.Height() / 4; ++y)
        for (int x = a.image.Width() / 2; x < a.image.Width(); ++x)
            if (!(a.image.GetPixel(x, y) == b.image.GetPixel(x, y))) ++changedCorner;
    EXPECT_GT(changedCorner, 1000);
}
