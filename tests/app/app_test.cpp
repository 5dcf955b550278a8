/*
 * Runs the whole application headless against a small scene and drives it with text scripts, then
 * checks clicks, exit status, pixels and saved preferences. Each fixture test gets an empty
 * temporary folder and a zeroed click counter from SetUp, and Options points the app at both that
 * folder and the test scene. A test calls Init first, then LoadScript, then Run, whose return
 * value is the status. The frame statistics test at the end needs neither an app nor the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Image.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// The button's listener captures nothing, so it counts in this global, which the tests read after
// the run.
int g_clicks = 0;

// A camera with a red background and one green button 200 x 100 at the
// canvas centre (360, 640 from the top-left of a 720 x 1280 screen).
void BuildTestScene(World&) {
    auto* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = Color(1, 0, 0, 1);
    auto* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    auto* buttonObj = GameObject::Create("Button", canvasObj);
    auto* rt = buttonObj->AddComponent<RectTransform>();
    // Centred at 360, 640, the button covers x from 260 to 460 and y from 590 to 690.
    rt->sizeDelta = {200, 100};
    auto* img = buttonObj->AddComponent<UIImage>();
    img->color = Color(0, 1, 0, 1);
    auto* button = buttonObj->AddComponent<Button>();
    button->onClick.Add([] { ++g_clicks; });
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_clicks = 0;
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("pr_app_test_" + std::to_string(::getpid()));
        // Removes what an earlier process with the same id may have left if it ended before
        // TearDown.
        std::filesystem::remove_all(dir);
        // Options names the same number as firstScene, so the two must change together.
        World::RegisterScene(50, "AppTest", BuildTestScene);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    AppOptions Options() {
        AppOptions o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.firstScene = 50;
        return o;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(AppTest, ScriptTapsAndClicksReachTheButtonAndScreenshotShowsTheScene) {
    App app;
    std::string error;
    ASSERT_TRUE(app.Init(Options(), &error)) << error;
    // Nothing in the test makes the shots folder, so reading the picture back also shows that the
    // screenshot step made it.
    std::string shot = (dir / "shots/scene.png").string();
    ASSERT_TRUE(app.LoadScript("frames 2\ntap 360 640\ntap 50 50\nclick Canvas/Button\nscreenshot " + shot + "\nquit\n",
                               &error))
        << error;
    EXPECT_EQ(app.Run(), 0);
    // One click comes from the tap at the centre and one from the click command, which finds the
    // button by its path.
    EXPECT_EQ(g_clicks, 2);  // the tap beside the button hits nothing
    ImageResult img = LoadImageFile(shot);
    ASSERT_TRUE(img.ok) << img.error;
    EXPECT_EQ(img.image.Width(), 720);
    EXPECT_EQ(img.image.Height(), 1280);
    // This corner lies far outside the button, so it must show the camera's plain red.
    EXPECT_EQ(img.image.GetPixel(10, 10), (Color32{255, 0, 0, 255}));
    Color32 mid = img.image.GetPixel(360, 640);  // the button's tint may dim it a little
    EXPECT_TRUE(mid.r == 0 && mid.g > 200 && mid.b == 0) << int(mid.r) << "," << int(mid.g) << "," << int(mid.b);
    app.Shutdown();
}

TEST_F(AppTest, ClickOnAMissingObjectStopsWithStatusTwo) {
    App app;
    std::string error;
    ASSERT_TRUE(app.Init(Options(), &error)) << error;
    // The script itself is well formed, so loading succeeds; the missing object only shows when
    // the command runs, and the run ends with 2 before quit can end it with 0.
    ASSERT_TRUE(app.LoadScript("click Canvas/Nope\nquit\n", &error));
    EXPECT_EQ(app.Run(), 2);
}

TEST_F(AppTest, UnknownKeyIsRefusedBeforeTheRun) {
    App app;
    std::string error;
    ASSERT_TRUE(app.Init(Options(), &error)) << error;
    EXPECT_FALSE(app.LoadScript("wait 0\nkey flux\n", &error));
    // The valid first line makes the expected number 2, which shows that lines are counted from 1.
    EXPECT_EQ(error, "line 2: unknown key 'flux'");
}

TEST_F(AppTest, PreferencesSurviveARestartThroughTheDataFolder) {
    {
        // The inner block destroys the first app before the second starts, so the value can only
        // come back through the folder that both share.
        App app;
        std::string error;
        ASSERT_TRUE(app.Init(Options(), &error)) << error;
        app.Prefs().SetInt("Gold", 77);
        app.Prefs().Save();
        app.Shutdown();
    }
    App app;
    std::string error;
    ASSERT_TRUE(app.Init(Options(), &error)) << error;
    EXPECT_EQ(app.Prefs().GetInt("Gold"), 77);
}

TEST(FrameStatsTest, MedianPercentileAndMaximumOfAllFrames) {
    struct Case {
        std::vector<double> frames;
        double median, p95, max;
    };
    // No frames must give zeros. The last row is out of order on purpose: its middle entry is
    // 0.003, but its median is 0.002.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{0.004}, 0.004, 0.004, 0.004},
        {{0.001, 0.003, 0.002}, 0.002, 0.003, 0.003},
    };
    for (const Case& c : cases) {
        engine::FrameStats s;
        for (double f : c.frames) s.Add(f);
        EXPECT_NEAR(s.Median(), c.median, 1e-9);
        EXPECT_NEAR(s.P95(), c.p95, 1e-9);
        EXPECT_NEAR(s.Max(), c.max, 1e-9);
    }
    // 100 frames of 1..100 ms: the 95th is 95 ms, a single slow frame stays out of the median.
    engine::FrameStats s;
    // Frames are added from slowest to fastest, so the results can't depend on arrival order.
    for (int i = 100; i >= 1; --i) s.Add(i / 1000.0);
    EXPECT_NEAR(s.P95(), 0.095, 1e-6);
    // The median is the 50th of the sorted frames, 50 ms; the mean of the 50th and 51st, 50.5 ms,
    // would miss this tolerance.
    EXPECT_NEAR(s.Median(), 0.050, 1e-6);
    EXPECT_NEAR(s.Max(), 0.100, 1e-6);
    EXPECT_GT(engine::FrameStats::ProcessCpuSeconds(), 0);
}
