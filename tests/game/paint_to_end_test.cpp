// End to end: a scripted run opens a Room_1 picture, paints by taps and by a
// drag, changes number, zooms in until numbers show, leaves, opens it again
// with its progress restored and paints it to the end. The script is made
// from the picture itself (tile positions at full view on a 720 x 1280
// screen) and kept with its screenshots in <build>/paint_to_end/. It runs in
// the test's app and, when the game binary is built, through the binary too.

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "support/GameBinary.h"
#include "GameSceneFixture.h"
#include "engine/assets/Image.h"
#include "engine/storage/DataFolder.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;

namespace {

struct PlannedTile {
    int index, number, x, y;
    engine::Vec2 at;  // canvas point at full view
};

struct Plan {
    std::vector<PlannedTile> tiles;
    std::vector<engine::Color> colors;
    std::vector<engine::Color> grays;  // cover colour per tile index
    int size = 0;
    std::vector<int> firstVisit;  // tile indices painted before leaving
    std::string script;
};

std::string Point(engine::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The longest run of horizontally adjacent tiles of one number in one row.
std::vector<const PlannedTile*> LongestRun(const std::vector<PlannedTile>& tiles, int number, int size) {
    std::map<std::pair<int, int>, const PlannedTile*> at;
    for (const auto& t : tiles) at[{t.x, t.y}] = &t;
    std::vector<const PlannedTile*> best, run;
    for (int y = 0; y < size; ++y) {
        run.clear();
        for (int x = 0; x <= size; ++x) {
            auto it = at.find({x, y});
            if (it != at.end() && it->second->number == number) {
                run.push_back(it->second);
            } else {
                if (run.size() > best.size()) best = run;
                run.clear();
            }
        }
    }
    return best;
}

Plan MakePlan(Board* board, engine::Camera* cam, float canvasScale, const std::string& out) {
    Plan plan;
    plan.size = board->size;
    plan.colors = board->colors;
    for (Tile* t : board->tiles) {
        plan.tiles.push_back({t->index, t->number, t->x, t->y, cam->WorldToScreenPoint(t->Position()) / canvasScale});
        plan.grays.push_back(t->gray);
    }
    std::ostringstream s;
    s << kAfterFirstStart << "screenshot " << out << "/01_home.png\n";
    s << "click canvasHome/List/Grid/Item_1\nframes 3\nscreenshot " << out << "/02_open.png\n";

    // Number 1: a drag along its longest row run, three taps elsewhere.
    auto run = LongestRun(plan.tiles, 1, plan.size);
    std::vector<bool> inRun(plan.tiles.size(), false);
    for (auto* t : run) inRun[static_cast<size_t>(t->index)] = true;
    int taps = 0;
    for (const auto& t : plan.tiles) {
        if (t.number != 1 || inRun[static_cast<size_t>(t.index)] || taps == 3) continue;
        s << "tap " << Point(t.at) << "\n";
        plan.firstVisit.push_back(t.index);
        ++taps;
    }
    s << "drag " << Point(run.front()->at) << " " << Point(run.back()->at) << " 0.6\n";
    for (auto* t : run) plan.firstVisit.push_back(t->index);
    // Number 2 from the palette, two taps.
    s << "click canvasMain/BottomButtons/Scroll/Content/Page_2/Number_2\n";
    taps = 0;
    for (const auto& t : plan.tiles) {
        if (t.number != 2 || taps == 2) continue;
        s << "tap " << Point(t.at) << "\n";
        plan.firstVisit.push_back(t.index);
        ++taps;
    }
    s << "frames 2\nscreenshot " << out << "/03_painted.png\n";
    // Zoom in at the board's middle until numbers show, then all the way.
    const engine::Vec2 middle = cam->WorldToScreenPoint({0, -1, 0}) / canvasScale;
    s << "move " << Point(middle) << "\nwheel 4\nframes 2\nscreenshot " << out << "/04_numbers.png\n";
    s << "wheel 30\nframes 2\nscreenshot " << out << "/05_closest.png\n";
    s << "key escape\nframes 3\nscreenshot " << out << "/06_home_saved.png\n";
    s << "click canvasHome/List/Grid/Item_1\nframes 3\nscreenshot " << out << "/07_reopened.png\n";

    // The rest, number by number: a finished number hands the selection on.
    std::vector<bool> done(plan.tiles.size(), false);
    for (int i : plan.firstVisit) done[static_cast<size_t>(i)] = true;
    for (int n = 1; n <= static_cast<int>(plan.colors.size()); ++n)
        for (const auto& t : plan.tiles)
            if (t.number == n && !done[static_cast<size_t>(t.index)]) s << "tap " << Point(t.at) << "\n";
    s << "wait 1\nscreenshot " << out << "/08_complete.png\n";
    s << "key escape\nframes 3\nscreenshot " << out << "/09_home_complete.png\nquit\n";
    plan.script = s.str();
    return plan;
}

// What the run must leave in its data folder.
void CheckStoredResult(const Plan& plan, engine::PrefStore& prefs, const std::string& dataDir) {
    EXPECT_EQ(prefs.GetString("item_status_Room_1_1"), "complete");
    EXPECT_EQ(prefs.GetString("mywork_items"), "Room_1_1");
    EXPECT_EQ(prefs.GetInt("count_finish_image", 0), 1);
    // Progress and snapshot are those of the last save before the picture
    // was finished: the first visit's tiles at least (painting is saved
    // shortly after it is done, so the second visit adds some).
    const std::string expected = prefs.GetString("game_progress_Room_1_1");
    ASSERT_EQ(expected.size(), plan.tiles.size());
    for (int i : plan.firstVisit) EXPECT_EQ(expected[static_cast<size_t>(i)], '1') << "tile " << i;
    EXPECT_NE(expected.find('0'), std::string::npos) << "saved before the last tile";

    engine::ImageResult snap = engine::LoadImageFile(dataDir + "/Room_1_1.png");
    ASSERT_TRUE(snap.ok) << snap.error;
    ASSERT_EQ(snap.image.Width(), plan.size);
    ASSERT_EQ(snap.image.Height(), plan.size);
    std::vector<bool> isTile(static_cast<size_t>(plan.size * plan.size), false);
    int wrong = 0;
    for (const auto& t : plan.tiles) {
        isTile[static_cast<size_t>(t.x + t.y * plan.size)] = true;
        const engine::Color want = expected[static_cast<size_t>(t.index)] == '1'
                                       ? plan.colors[static_cast<size_t>(t.number - 1)]
                                       : plan.grays[static_cast<size_t>(t.index)];
        const engine::Color32 w = engine::Color32::From(want);
        const engine::Color32 got = snap.image.GetPixel(t.x, plan.size - 1 - t.y);  // PNG rows from the top
        if (std::abs(w.r - got.r) > 1 || std::abs(w.g - got.g) > 1 || std::abs(w.b - got.b) > 1 ||
            std::abs(w.a - got.a) > 1)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    int background = 0;
    for (int y = 0; y < plan.size; ++y) {
        for (int x = 0; x < plan.size; ++x) {
            if (isTile[static_cast<size_t>(x + y * plan.size)]) continue;
            if (snap.image.GetPixel(x, plan.size - 1 - y) != engine::Color32{0, 0, 0, 0}) ++background;
        }
    }
    EXPECT_EQ(background, 0);
}

void CheckScreenshots(const std::string& out) {
    for (const char* name : {"01_home", "02_open", "03_painted", "04_numbers", "05_closest", "06_home_saved",
                             "07_reopened", "08_complete", "09_home_complete"}) {
        engine::ImageResult img = engine::LoadImageFile(out + "/" + name + ".png");
        ASSERT_TRUE(img.ok) << name << ": " << img.error;
        EXPECT_EQ(img.image.Width(), 720) << name;
        EXPECT_EQ(img.image.Height(), 1280) << name;
    }
}

}  // namespace

class PaintToEndTest : public GameSceneTest {
protected:
    // The plan from the real picture, then a fresh data folder for the run.
    Plan Prepare(const std::string& out) {
        fs::remove_all(out);
        fs::create_directories(out);
        OpenPicture(1);
        Board* board = TheBoard();
        EXPECT_TRUE(board && !board->tiles.empty());
        Plan plan = MakePlan(board, BoardCam(), app.CanvasScale(), out);
        std::ofstream(out + "/paint_room1_1.script") << plan.script;
        Stop();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        SeedSeenTutorial();
        return plan;
    }
};

TEST_F(PaintToEndTest, ScriptedRunPaintsAPictureAcrossTwoVisits) {
    const std::string out = std::string(PR_BINARY_DIR) + "/paint_to_end/app";
    Plan plan = Prepare(out);
    Start();
    Run(plan.script);
    EXPECT_TRUE(app.Quitting());
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("mainScreenObjects"));
    CheckStoredResult(plan, Prefs(), dataDir);
    CheckScreenshots(out);
}

TEST_F(PaintToEndTest, TheGameBinaryRunsTheSameScript) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    const std::string out = std::string(PR_BINARY_DIR) + "/paint_to_end/binary";
    Plan plan = Prepare(out);
    const std::string runData = dataDir + "/run";
    fs::create_directories(runData);
    {
        engine::PrefStore seed;  // past the tutorial, whose window would cover the board
        ASSERT_TRUE(seed.Open(runData + "/prefs.sqlite"));
        seed.SetInt("TutorialEnd", 1);
        ASSERT_TRUE(seed.Save());
    }
    const GameRun run = RunGameBinary("--headless --data-dir " + runData + " --script " + out + "/paint_room1_1.script");
    ASSERT_EQ(run.status, 0) << run.output;

    engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
    CheckStoredResult(plan, prefs, runData);
    CheckScreenshots(out);
    Start();  // TearDown stops an app
}
