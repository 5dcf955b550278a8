// End to end: a scripted run paints a Room_1 picture to the end with 12 of
// the level's other pictures already finished, takes the plain next button,
// opens the map, then paints the picture again after "Paint again" and
// starts a replay from the completion view (both asked first; the picture
// stays finished throughout). The script is made from the picture
// (tile positions at full view on a 720 x 1280 screen) and kept with its
// screenshots in <build>/loop_e2e/. It runs in the test's app and, when the
// game binary is built, through the binary too.

#include <cstdio>
#include <sstream>

#include "support/GameBinary.h"
#include "LoopFixture.h"
#include "engine/assets/Image.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;

namespace {

struct Plan {
    std::string script;
    std::string out;
};

// Taps every tile, number by number: a finished number hands the selection on.
std::string TapEverything(Board* board, engine::Camera* cam, float canvasScale) {
    std::vector<Tile*> tiles(board->tiles.begin(), board->tiles.end());
    std::stable_sort(tiles.begin(), tiles.end(), [](Tile* a, Tile* b) { return a->number < b->number; });
    std::ostringstream s;
    for (Tile* t : tiles) {
        const engine::Vec2 p = cam->WorldToScreenPoint(t->Position()) / canvasScale;
        s << "tap " << p.x << " " << p.y << "\n";
    }
    return s.str();
}

Plan MakePlan(const std::string& taps, const std::string& out) {
    const std::string dialog = "canvasMain/completeDialog";
    std::ostringstream s;
    s << kAfterFirstStart << "click canvasHome/List/Grid/Item_1\nframes 3\n" << taps;
    // The view opens 0.3 s after the last tile.
    s << "wait 0.2\nscreenshot " << out << "/01_before_view.png\n";
    s << "wait 0.15\nscreenshot " << out << "/02_completion_view.png\n";
    s << "click " << dialog << "/Buttons/buttonWinLevel\nframes 2\nscreenshot " << out << "/03_home.png\n";
    s << "click canvasHome/mapButton\nframes 2\nscreenshot " << out << "/04_map.png\n";
    s << "click canvasMap/background/substrate/closeButton\nframes 2\n";
    // Restart from the view of the complete picture, paint it again, replay.
    // After Next the grid shows the next picture to paint: scroll back up to the first.
    for (int i = 0; i < 5; ++i) s << "drag 360 420 360 1120 0.2\nwait 0.5\n";
    s << "click canvasHome/List/Grid/Item_1\nframes 3\nscreenshot " << out << "/05_complete_again.png\n";
    const std::string yes = "canvasReplay/background/substrate/replayButton";
    s << "click " << dialog << "/Buttons/restartLevelButton\nwait 0.4\nscreenshot " << out << "/06_asked.png\n";
    s << "click " << yes << "\nwait 0.4\nscreenshot " << out << "/06_restarted.png\n";
    // Half a minute in, this completion's interstitial (a second's in tests) covers the view first.
    s << taps << "wait 1.8\nclick " << dialog << "/replayButton\nwait 0.4\nclick " << yes << "\nwait 0.4\n";
    s << "screenshot " << out << "/07_replayed.png\nquit\n";
    return {s.str(), out};
}

void SeedTwelveFinished(engine::PrefStore& prefs) {
    for (int i = 2; i <= 13; ++i) prefs.SetString("item_status_Room_1_" + std::to_string(i), "complete");
    // Past the tutorial and the daily bonus's first offering: their windows would cover the run.
    prefs.SetInt("TutorialEnd", 1);
    prefs.SetInt("CompleteFirst", 1);
    prefs.Save();
}

// Brightness of the bottom middle of a screenshot: the palette bar, dimmed by the view's overlay.
int BottomBrightness(const engine::Image& img) {
    const engine::Color32 c = img.GetPixel(360, 1235);
    return (c.r + c.g + c.b) / 3;
}

void CheckRun(const std::string& out, engine::PrefStore& prefs, const std::string& dataDir) {
    // Painting it again counted and paid nothing twice.
    EXPECT_EQ(prefs.GetInt("count_finish_image", 0), 1);
    EXPECT_EQ(prefs.GetInt("Gold", 0), 40 + 10);
    EXPECT_EQ(prefs.GetInt("Room_2", 0), 1);
    EXPECT_EQ(prefs.GetInt("Room_3", 0), 0);
    EXPECT_EQ(prefs.GetString("CurrentLevel"), "Room_1");
    // The replay's board starts from scratch; the picture stays finished.
    EXPECT_EQ(prefs.GetString("item_status_Room_1_1"), "complete");
    EXPECT_EQ(prefs.GetInt("replay_Room_1_1", 0), 1);
    EXPECT_FALSE(prefs.HasKey("replay_progress_Room_1_1"));

    std::ifstream events(dataDir + "/" + analytics::kFirstServiceFile);
    std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"image_finished_1\""), std::string::npos);
    EXPECT_EQ(all.find("\"image_finished_2\""), std::string::npos);
    EXPECT_NE(all.find("\"next_level_button_reward\""), std::string::npos);

    std::vector<engine::Image> shots;
    for (const char* name : {"01_before_view", "02_completion_view", "03_home", "04_map", "05_complete_again",
                             "06_restarted", "07_replayed"}) {
        engine::ImageResult img = engine::LoadImageFile(out + "/" + name + ".png");
        ASSERT_TRUE(img.ok) << name << ": " << img.error;
        ASSERT_EQ(img.image.Width(), 720) << name;
        ASSERT_EQ(img.image.Height(), 1280) << name;
        shots.push_back(std::move(img.image));
    }
    EXPECT_GT(BottomBrightness(shots[0]), 200);  // no overlay yet
    EXPECT_LT(BottomBrightness(shots[1]), 150);  // dimmed under the completion view
    EXPECT_LT(BottomBrightness(shots[4]), 150);  // the complete picture opens in the view
    EXPECT_GT(BottomBrightness(shots[5]), 200);
    EXPECT_GT(BottomBrightness(shots[6]), 200);
}

}  // namespace

class LoopEndToEnd : public LoopTest {
protected:
    // The plan from the real picture, then a fresh data folder for the run.
    Plan Prepare(const std::string& out) {
        fs::remove_all(out);
        fs::create_directories(out);
        OpenPicture(1);
        Plan plan = MakePlan(TapEverything(TheBoard(), BoardCam(), app.CanvasScale()), out);
        std::ofstream(out + "/loop_room1_1.script") << plan.script;
        Stop();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        return plan;
    }
};

TEST_F(LoopEndToEnd, ScriptedRunCompletesOpensTheNextLevelRestartsAndReplays) {
    Plan plan = Prepare(std::string(PR_BINARY_DIR) + "/loop_e2e/app");
    {
        engine::PrefStore seed;
        ASSERT_TRUE(seed.Open(dataDir + "/prefs.sqlite"));
        SeedTwelveFinished(seed);
    }
    Start();
    Run(plan.script);
    EXPECT_TRUE(app.Quitting());
    CheckRun(plan.out, Prefs(), dataDir);
}

TEST_F(LoopEndToEnd, TheGameBinaryRunsTheSameScript) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    Plan plan = Prepare(std::string(PR_BINARY_DIR) + "/loop_e2e/binary");
    const std::string runData = dataDir + "/run";
    fs::create_directories(runData);
    {
        engine::PrefStore seed;
        ASSERT_TRUE(seed.Open(runData + "/prefs.sqlite"));
        SeedTwelveFinished(seed);
    }
    const GameRun run = RunGameBinary("--headless --data-dir " + runData + " --script " +
                                      plan.out + "/loop_room1_1.script");
    ASSERT_EQ(run.status, 0) << run.output;

    engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
    CheckRun(plan.out, prefs, runData);
    Start();  // TearDown stops an app
}
