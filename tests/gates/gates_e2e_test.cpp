// End to end: the game binary plays a script at 720 x 1280 and at
// 1280 x 720 with 8 of Room_1's 18 pictures finished (not 7): the level bar,
// the gold-priced picture 7 unlocked by an advert, a locked level's dialog
// whose button opens it as the first unfinished one, a few taps moving the
// picture bar, the cheat panel
// opened by the fifth tap and every one of its buttons, and the test bomb
// finishing the last picture of the room, which brings the level-complete
// window with its smoke. Scripts and screenshots stay in <build>/gates_e2e/.
#include <fstream>
#include <sstream>

#include "GatesFixture.h"
#include "engine/assets/Image.h"
#include "support/GameBinary.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;

namespace {

const std::string kDialog = "canvasBuyMapLevel/background/substrate";
const std::string kCheat = "canvasCheat/cheatPanel/substrate";

std::string Point(engine::Vec2 p) {
    std::ostringstream s;
    s << p.x << " " << p.y;
    return s.str();
}

void SeedEightFinished(const std::string& dir) {
    engine::PrefStore seed;
    ASSERT_TRUE(seed.Open(dir + "/prefs.sqlite"));
    for (int i : {1, 2, 3, 4, 5, 6, 8, 9}) seed.SetString("item_status_Room_1_" + std::to_string(i), "complete");
    seed.SetInt("TutorialEnd", 1);  // its window would cover the board
    seed.Save();
}

}  // namespace

class GatesEndToEnd : public GatesTest {
protected:
    // Opens picture n through its cell (it may be below the fold).
    void OpenByCell(int n) {
        auto* item = Get<LibraryItem>("canvasHome/List/Grid/Item_" + std::to_string(n));
        ASSERT_TRUE(item);
        item->OnClick();
        Frames(3);
    }

    // Tile positions come from the real pictures on a screen of this size.
    std::string MakeScript(int w, int h, const std::string& out) {
        StartSized(w, h);
        Prefs().SetInt("IsBuyRoom_17", 1);
        Flow()->ClickStartButton();
        Frames(2);
        OpenByCell(7);
        // Tiles nearest the middle of the board's view are on screen at every size.
        const engine::Vec2 middle{static_cast<float>(w) / app.CanvasScale() / 2, 1280 / 2.0f};
        auto byDistance = [&](std::vector<Tile*> tiles) {
            std::sort(tiles.begin(), tiles.end(), [&](Tile* a, Tile* b) {
                return (CanvasPointOf(a) - middle).Length() < (CanvasPointOf(b) - middle).Length();
            });
            return tiles;
        };
        std::vector<Tile*> selected;
        for (Tile* t : TheBoard()->tiles)
            if (t->number == GameState::selectedNumber) selected.push_back(t);
        selected = byDistance(selected);
        std::ostringstream taps;
        for (size_t i = 0; i < 5 && i < selected.size(); ++i) taps << "tap " << Point(CanvasPointOf(selected[i])) << "\n";
        Flow()->OnMainBackClick(true);
        Frames(2);
        OpenByCell(1);
        const std::string bombAt = Point(CanvasPointOf(
            byDistance(std::vector<Tile*>(TheBoard()->tiles.begin(), TheBoard()->tiles.end())).front()));
        Stop();

        const float x = static_cast<float>(w) / (static_cast<float>(h) / 1280.0f) / 2;
        std::ostringstream s;
        auto shot = [&](const char* name) { s << "screenshot " << out << "/" << name << ".png\n"; };
        s << kAfterFirstStart << "wait 2.5\n";  // the map flight, then the first room's intro
        shot("01_level_bar");
        // Picture 7 costs 100 gold; the player has 40. It is below the fold when upright.
        // Wide, the room takes the left of the home screen and the grid has fewer columns: a shorter drag.
        s << "drag " << x << " 1050 " << x << (w > h ? " 650" : " 150") << " 0.8\nwait 1\n";
        s << "click canvasHome/List/Grid/Item_7\nwait 0.4\n";
        shot("02_unlock_gold");
        s << "click canvasUnlockGold/background/substrate/unlockButton\nwait 2\n";
        shot("03_unlocked_picture_7");
        s << "click canvasMain/TopBar/buttonBack\nwait 0.5\n";
        for (int i = 0; i < 3; ++i) s << "drag " << x << " 450 " << x << " 1100 0.5\nwait 0.8\n";
        s << "click canvasHome/mapButton\nframes 2\nclick canvasMap/background/substrate/Viewport/scrollView/Map/Level_2/lockButton\n"
          << "wait 0.4\n";
        shot("04_locked_dialog");
        s << "click " << kDialog << "/finishPictureButton\nwait 0.5\n";
        shot("05_unfinished_picture_7");
        s << taps.str() << "wait 0.3\n";
        shot("06_picture_bar_moved");
        s << "click canvasMain/TopBar/buttonBack\nwait 0.5\n";
        s << "click canvasHome/settingsButton\nwait 0.4\n";
        for (int i = 0; i < 4; ++i) s << "click canvasSettings/background/substrate/openCheatButton\n";
        shot("07_four_taps");
        s << "click canvasSettings/background/substrate/openCheatButton\nframes 2\n";
        shot("08_cheat_panel");
        for (const char* b : {"getBoostersButton", "bigBacketButton", "paintedMapButton", "openAllLevelsButton"})
            s << "click " << kCheat << "/" << b << "\nwait 0.2\n";
        shot("09_cheat_used");
        s << "click " << kCheat << "/closeCheatPanelButton\nclick canvasSettings/background/substrate/closeButton\n"
          << "wait 0.5\n";
        shot("10_room_painted");
        // Picture 1 is the only one left: the armed test bomb paints it whole.
        s << "click canvasHome/List/Grid/Item_1\nwait 0.5\nclick canvasMain/Boosters/bombButton\nframes 2\n"
          << "tap " << bombAt << "\nwait 3\n";
        shot("11_test_bomb_done");
        s << "click canvasMain/completeDialog/Buttons/buttonWinLevel\nwait 2.45\n";
        shot("12_level_complete_smoke");
        s << "wait 1.3\n";
        shot("13_level_complete_button");
        s << "quit\n";
        return s.str();
    }

    void RunAt(int w, int h) {
        if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const std::string out = std::string(PR_BINARY_DIR) + "/gates_e2e/" + size;
        fs::remove_all(out);
        fs::create_directories(out);
        std::ofstream(out + "/gates.script") << MakeScript(w, h, out);

        const std::string runData = out + "/data";
        fs::create_directories(runData);
        SeedEightFinished(runData);
        const GameRun run = RunGameBinary("--headless --size " + size + " --data-dir " + runData + " --script " +
                                          out + "/gates.script");
        ASSERT_EQ(run.status, 0) << run.output;

        engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
        EXPECT_TRUE(prefs.HasKey("game_progress_Room_1_7"));  // the dialog's button led to picture 7
        EXPECT_EQ(prefs.GetInt("IsBuyRoom_17", 0), 1);        // unlocked by the advert, not bought
        EXPECT_GE(prefs.GetInt("Gold", 0), 40 + 10000);
        EXPECT_GE(prefs.GetInt("Bomb", 0), 1000);
        EXPECT_GE(prefs.GetInt("Buckets", 0), 1000);
        EXPECT_EQ(prefs.GetInt("OpenAllLevels", 0), 1);
        for (int i = 1; i <= 18; ++i) EXPECT_EQ(prefs.GetString("item_status_Room_1_" + std::to_string(i)), "complete");
        EXPECT_EQ(prefs.GetString("CurrentLevel"), "Room_2");  // the room was completed

        std::ifstream events(runData + "/" + analytics::kFirstServiceFile);
        const std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
        EXPECT_NE(all.find("\"image_nocoins_reward_unlock\""), std::string::npos);
        EXPECT_NE(all.find("\"picture_1_end\""), std::string::npos);

        for (const char* name : {"01_level_bar", "02_unlock_gold", "04_locked_dialog", "06_picture_bar_moved",
                                 "08_cheat_panel", "12_level_complete_smoke", "13_level_complete_button"}) {
            engine::ImageResult img = engine::LoadImageFile(out + "/" + name + ".png");
            ASSERT_TRUE(img.ok) << name << ": " << img.error;
            EXPECT_EQ(img.image.Width(), w) << name;
            EXPECT_EQ(img.image.Height(), h) << name;
        }
        Start();  // TearDown stops an app
    }
};

TEST_F(GatesEndToEnd, PortraitRun) { RunAt(720, 1280); }
TEST_F(GatesEndToEnd, LandscapeRun) { RunAt(1280, 720); }
