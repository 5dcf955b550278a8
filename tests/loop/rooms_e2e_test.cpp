// End to end through the game binary: a first start with the map's flight to
// Room_1 and its intro, a finished picture revealed in its room, the last
// picture of Room_1 with the level-complete window, the flight to Room_2 and
// its intro, the map with open and locked levels, and a restart that shows
// the stored room. Screenshots are kept in <build>/rooms_e2e/<size>/.
#include <fstream>
#include <sstream>

#include "LoopFixture.h"
#include "engine/assets/Image.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

// Taps every tile of the open picture, number by number.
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

void Seed(const std::string& dir) {
    engine::PrefStore seed;
    ASSERT_TRUE(seed.Open(dir + "/prefs.sqlite"));
    for (int i = 3; i <= 18; ++i) seed.SetString("item_status_Room_1_" + std::to_string(i), "complete");
    // Two pieces of the next room painted earlier: its intro ends with them.
    for (int i : {4, 6}) seed.SetString("item_status_Room_2_" + std::to_string(i), "complete");
    // Past the tutorial and the daily bonus's first offering: their windows would cover the run.
    seed.SetInt("TutorialEnd", 1);
    seed.SetInt("CompleteFirst", 1);
    seed.Save();
}

std::string Shot(const std::string& out, const std::string& name) { return "screenshot " + out + "/" + name + ".png\n"; }

// Picture 1 painted with `taps`, its next button, and the reveal at 0.5 s, at
// 1.2 s (the close-up held, nothing over the room) and after it.
std::string RevealPictureOne(const std::string& out, const std::string& taps) {
    std::ostringstream s;
    s << "click canvasHome/Footer/Tab_0\nframes 2\nclick canvasHome/List/Grid/Item_1\nframes 3\n" << taps;
    s << "wait 0.6\nclick canvasMain/completeDialog/Buttons/buttonWinLevel\nwait 0.5\n" << Shot(out, "08_reveal_0.5s");
    s << "wait 0.7\n" << Shot(out, "09_reveal_1.2s") << "wait 1.5\n" << Shot(out, "10_revealed");
    return s.str();
}

// The first start: the map is up, flies for 2 s from 2 s, fades; the intro's
// steps start 0.3 s after, then every 0.5 / 0.4 s, the restore 0.4 s after the last.
std::string FirstStart(const std::string& out) {
    std::ostringstream s;
    s << "frames 2\n" << Shot(out, "00_map_at_start") << "wait 3\n" << Shot(out, "01_map_flying");
    s << "wait 1.4\n" << Shot(out, "02_room_finished") << "wait 0.5\n" << Shot(out, "03_intro_step1");
    s << "wait 0.5\n" << Shot(out, "04_intro_step2") << "wait 0.4\n" << Shot(out, "05_intro_step3");
    s << "wait 0.4\n" << Shot(out, "06_intro_step4") << "wait 0.6\n" << Shot(out, "07_restored");
    return s.str();
}

void ExpectShots(const std::string& out, std::initializer_list<const char*> names, engine::Vec2 size) {
    for (const char* name : names) {
        engine::ImageResult img = engine::LoadImageFile(out + "/" + name + ".png");
        ASSERT_TRUE(img.ok) << name << ": " << img.error;
        EXPECT_EQ(img.image.Width(), static_cast<int>(size.x)) << name;
        EXPECT_EQ(img.image.Height(), static_cast<int>(size.y)) << name;
    }
}

}  // namespace

class RoomsEndToEnd : public LoopTest {};

TEST_F(RoomsEndToEnd, TheRoomsFillUpAndTheMapFliesOnThroughTheGameBinary) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    // Tile positions of pictures 1 and 2 at full view on 720 x 1280.
    std::string taps[2];
    for (int n = 1; n <= 2; ++n) {
        OpenPicture(n);
        taps[n - 1] = TapEverything(TheBoard(), BoardCam(), app.CanvasScale());
        Run("key escape\n");
    }
    const std::string out = std::string(PR_BINARY_DIR) + "/rooms_e2e/720x1280";
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string runData = dataDir + "/run";
    fs::create_directories(runData);
    Seed(runData);

    std::ostringstream s;
    s << FirstStart(out);
    // Picture 1: back on the home screen the camera closes in, its element fades in and sparkles.
    s << RevealPictureOne(out, taps[0]);
    // Picture 2, the last of Room_1: the level-complete window, then the flight to Room_2.
    s << "click canvasHome/List/Grid/Item_2\nframes 3\n" << taps[1];
    s << "wait 0.6\nclick canvasMain/completeDialog/Buttons/buttonWinLevel\nwait 2.2\n" << Shot(out, "11_level_complete");
    s << "wait 2\nclick canvasCompleteLevel/background/Panel/nextLevelButton\nwait 3\n" << Shot(out, "12_flight_to_room2");
    s << "wait 1.7\n" << Shot(out, "13_room2_intro") << "wait 3\n" << Shot(out, "14_room2_after_intro");
    s << "click canvasHome/mapButton\nframes 3\n" << Shot(out, "15_map_open_and_locked") << "quit\n";
    {
        std::ofstream script(out + "/journey.script");
        script << s.str();
    }
    GameRun run = RunGameBinary("--headless --data-dir " + runData + " --script " + out + "/journey.script");
    ASSERT_EQ(run.status, 0) << run.output;

    engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
    EXPECT_EQ(prefs.GetString("CurrentLevel"), "Room_2");
    EXPECT_EQ(prefs.GetInt("Room_1"), 2);
    EXPECT_EQ(prefs.GetInt("Room_3"), 0);
    EXPECT_EQ(prefs.GetString("item_status_Room_1_2"), "complete");
    ExpectShots(out,
                {"00_map_at_start", "03_intro_step1", "07_restored", "08_reveal_0.5s", "09_reveal_1.2s", "10_revealed",
                 "11_level_complete", "12_flight_to_room2", "13_room2_intro", "15_map_open_and_locked"},
                {720, 1280});

    // A restart shows the stored room at once: no flight.
    const std::string restart = out + "/restart.script";
    {
        std::ofstream script(restart);
        script << "frames 3\n" << Shot(out, "16_restart") << "quit\n";
    }
    run = RunGameBinary("--headless --data-dir " + runData + " --script " + restart);
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectShots(out, {"16_restart"}, {720, 1280});
}

TEST_F(RoomsEndToEnd, AWideScreenShowsTheRoomBesideTheGrid) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    // Tile positions of picture 1 at full view on 1280 x 720.
    Stop();
    Start(1280, 720);
    OpenPicture(1);
    const std::string taps = TapEverything(TheBoard(), BoardCam(), app.CanvasScale());
    Run("key escape\n");
    const std::string out = std::string(PR_BINARY_DIR) + "/rooms_e2e/1280x720";
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string runData = dataDir + "/wide";
    fs::create_directories(runData);
    Seed(runData);
    {
        std::ofstream script(out + "/wide.script");
        script << FirstStart(out) << RevealPictureOne(out, taps) << "click canvasHome/Footer/Tab_0\nframes 2\n"
               << Shot(out, "11_level_tab") << "click canvasHome/mapButton\nframes 3\n" << Shot(out, "12_map")
               << "quit\n";
    }
    const GameRun run =
        RunGameBinary("--headless --size 1280x720 --data-dir " + runData + " --script " + out + "/wide.script");
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectShots(out,
                {"00_map_at_start", "03_intro_step1", "07_restored", "08_reveal_0.5s", "09_reveal_1.2s", "10_revealed",
                 "11_level_tab", "12_map"},
                {1280, 720});
}
