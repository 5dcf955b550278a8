// End to end: a scripted run on a Room_1 picture taps the bucket on a number
// the palette has not selected, fires the last bomb, finds the bomb stock
// empty, buys the 90-gold pack in the booster window and fires a bomb of it.
// The script is made from the picture itself (tile positions at full view)
// and kept with its screenshots in <build>/booster_run/. It runs in the
// test's app, checked step by step, and through the game binary when built.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <signal.h>

#include "nothing_lost/ChildRun.h"
#include "support/GameBinary.h"
#include "EconomyFixture.h"
#include "engine/assets/Image.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;

namespace {

struct PlannedTile {
    int index, number;
    engine::Vec2 world;
    engine::Vec2 at;  // canvas point at full view
};

struct Plan {
    std::vector<PlannedTile> tiles;
    int bucketNumber = 3;
    PlannedTile bucketTap{}, firstBomb{}, secondBomb{};
    // Script parts, run one after another.
    std::string open, bucket, bomb, emptyStock, buy, boughtBomb, leave;
};

std::string Tap(const PlannedTile& t) {
    return "tap " + std::to_string(t.at.x) + " " + std::to_string(t.at.y) + "\n";
}

float Distance(const PlannedTile& a, const PlannedTile& b) {
    return std::hypot(a.world.x - b.world.x, a.world.y - b.world.y);
}

}  // namespace

class BoosterRunTest : public EconomyTest {
protected:
    // The plan from the real picture, then a fresh data folder with 100 gold and one bomb.
    Plan Prepare(const std::string& out, const std::string& runData) {
        fs::remove_all(out);
        fs::create_directories(out);
        OpenPicture(1);
        Plan plan;
        Board* board = TheBoard();
        EXPECT_TRUE(board && !board->tiles.empty());
        for (Tile* t : board->tiles) {
            const engine::Vec3 p = t->Position();
            plan.tiles.push_back({t->index, t->number, {p.x, p.y}, CanvasPointOf(t)});
        }
        // The bucket on a number other than the palette's; the bombs at the
        // picture's left and right edges, so the picture stays unfinished.
        for (const auto& t : plan.tiles)
            if (t.number == plan.bucketNumber) {
                plan.bucketTap = t;
                break;
            }
        plan.firstBomb = plan.secondBomb = plan.tiles.front();
        for (const auto& t : plan.tiles) {
            if (t.number == plan.bucketNumber) continue;
            if (t.world.x < plan.firstBomb.world.x) plan.firstBomb = t;
            if (t.world.x > plan.secondBomb.world.x) plan.secondBomb = t;
        }
        const std::string shot = "screenshot " + out + "/";
        plan.open = std::string(kAfterFirstStart) + "click canvasHome/List/Grid/Item_1\nframes 3\n" + shot + "01_open.png\n";
        plan.bucket = std::string("click ") + kBucketButton + "\n" + Tap(plan.bucketTap) + "frames 1\n" + shot +
                      "02_bucket_running.png\n";
        const auto bucketTiles = std::count_if(plan.tiles.begin(), plan.tiles.end(),
                                               [&](const PlannedTile& t) { return t.number == plan.bucketNumber; });
        const std::string bucketWait = "wait " + std::to_string(static_cast<double>(bucketTiles) / 60 + 0.5) + "\n";
        plan.bomb = bucketWait + std::string("click ") + kBombButton + "\n" + Tap(plan.firstBomb) + "wait 1\n" +
                    shot + "03_bomb.png\n";
        plan.emptyStock = std::string("click ") + kBombButton + "\nwait 0.4\n" + shot + "04_window.png\n";
        plan.buy = "click " + std::string(kWindow) + "/substrate/Panel/Row_2/goldButton\nwait 0.4\n" + shot +
                   "05_bought.png\n";
        plan.boughtBomb = Tap(plan.secondBomb) + "wait 1\n" + shot + "06_second_bomb.png\n";
        plan.leave = "key escape\nframes 3\nquit\n";
        std::ofstream(out + "/booster_run.script") << plan.open << plan.bucket << plan.bomb << plan.emptyStock
                                                   << plan.buy << plan.boughtBomb << plan.leave;
        Stop();
        fs::remove_all(dataDir);
        fs::create_directories(runData);
        engine::PrefStore prefs;
        EXPECT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
        prefs.SetInt("Gold", 100);
        prefs.SetInt("Bomb", 1);
        prefs.SetInt("TutorialEnd", 1);  // its window would cover the board
        EXPECT_TRUE(prefs.Save());
        return plan;
    }

    // What the whole run leaves in the store.
    static void CheckStored(const Plan& plan, engine::PrefStore& prefs) {
        EXPECT_EQ(prefs.GetInt("Gold", -1), 10);
        EXPECT_EQ(prefs.GetInt("Buckets", -1), 4);
        EXPECT_EQ(prefs.GetInt("Bomb", -1), 5);
        const std::string progress = prefs.GetString("game_progress_Room_1_1");
        ASSERT_EQ(progress.size(), plan.tiles.size());
        int unpainted = 0;
        for (const auto& t : plan.tiles) {
            const bool painted = progress[static_cast<size_t>(t.index)] == '1';
            const float d = std::min(Distance(t, plan.firstBomb), Distance(t, plan.secondBomb));
            if (t.number == plan.bucketNumber || d <= 0.65f) {
                EXPECT_TRUE(painted) << "tile " << t.index;
            }
            if (t.number != plan.bucketNumber && d > 1.0001f) {
                EXPECT_FALSE(painted) << "tile " << t.index;
            }
            unpainted += !painted;
        }
        EXPECT_GT(unpainted, 20);  // the picture is not finished
    }
};

TEST_F(BoosterRunTest, ScriptedRunOfTheBucketTheBombsAndTheBoosterWindow) {
    const std::string out = std::string(PR_BINARY_DIR) + "/booster_run/app";
    Plan plan = Prepare(out, dataDir);
    Start();
    ASSERT_EQ(Gold()->GetGold(), 100);
    auto paintedOf = [&](int number) {
        int n = 0, all = 0;
        for (const Tile* t : TheBoard()->tiles)
            if (t->number == number) {
                ++all;
                n += t->isPainted;
            }
        return std::make_pair(n, all);
    };

    Run(plan.open);
    ASSERT_EQ(GameState::selectedNumber, 1);
    // The bucket fills its number across frames and spends one bucket.
    Run(plan.bucket, false);
    auto [painted, all] = paintedOf(plan.bucketNumber);
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, all);
    EXPECT_EQ(Bucket()->counterBucket, 4);
    EXPECT_EQ(paintedOf(1).first, 0);

    // The last bomb clears a disc and leaves the stock empty.
    Run(plan.bomb);
    EXPECT_EQ(paintedOf(plan.bucketNumber).first, all);
    EXPECT_EQ(Bomb()->counterBomb, 0);
    EXPECT_FALSE(Bomb()->isSelectedBomb);
    EXPECT_EQ(TextOf(kBombButton), "+");

    // An empty stock opens the booster window; the 90-gold pack gives six and selects the bomb.
    Run(plan.emptyStock);
    EXPECT_TRUE(Window()->IsOpen());
    EXPECT_TRUE(Shown(kGoldView));
    EXPECT_EQ(TextOf(kGoldView), "100");
    Run(plan.buy);
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_EQ(Gold()->GetGold(), 10);
    EXPECT_EQ(Bomb()->counterBomb, 6);
    EXPECT_TRUE(Bomb()->isSelectedBomb);
    EXPECT_EQ(TextOf(kBombButton), "6");
    EXPECT_FALSE(Shown(kGoldView));

    Run(plan.boughtBomb);
    EXPECT_EQ(Bomb()->counterBomb, 5);
    Run(plan.leave);
    EXPECT_TRUE(Shown("canvasHome"));
    CheckStored(plan, Prefs());

    for (const char* name : {"01_open", "02_bucket_running", "03_bomb", "04_window", "05_bought", "06_second_bomb"}) {
        engine::ImageResult img = engine::LoadImageFile(out + "/" + name + ".png");
        ASSERT_TRUE(img.ok) << name << ": " << img.error;
        EXPECT_EQ(img.image.Width(), 720) << name;
    }
}

TEST_F(BoosterRunTest, TheGameBinaryRunsTheSameScript) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    const std::string out = std::string(PR_BINARY_DIR) + "/booster_run/binary";
    const std::string runData = dataDir + "/run";
    Plan plan = Prepare(out, runData);
    const GameRun run = RunGameBinary("--headless --data-dir " + runData + " --script " + out + "/booster_run.script");
    ASSERT_EQ(run.status, 0) << run.output;

    engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
    CheckStored(plan, prefs);
    Start();  // TearDown stops an app
}

// A kill -9 at any moment after a bucket tap: the stock spent and the tiles
// painted are saved together, so a next start finds both or neither.
TEST_F(BoosterRunTest, AKillRightAfterABucketLeavesStockAndTilesTogether) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    const std::string out = std::string(PR_BINARY_DIR) + "/booster_run/kill";
    const std::string runData = dataDir + "/kill";
    Plan plan = Prepare(out, runData);
    for (int delayMs : {0, 60, 250}) {
        SCOPED_TRACE(delayMs);
        fs::remove_all(runData);
        fs::create_directories(runData);
        {
            engine::PrefStore seed;
            ASSERT_TRUE(seed.Open(runData + "/prefs.sqlite"));
            seed.SetInt("TutorialEnd", 1);
            ASSERT_TRUE(seed.Save());
        }
        const std::string script = out + "/kill.script";
        std::ofstream(script) << plan.open << "click " << kBucketButton << "\n"
                              << Tap(plan.bucketTap) << "log bucket\nwait 600\n";
        Child c = ::Start({PR_GAME_EXE, "--headless", "--data-dir", runData, "--script", script});
        ASSERT_TRUE(c.ReadUntil("script: bucket", 120s)) << c.output;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(c.pid, SIGKILL);
        c.Wait();

        engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
        const std::string progress = prefs.GetString("game_progress_Room_1_1");
        int painted = 0, all = 0;
        for (const auto& t : plan.tiles)
            if (t.number == plan.bucketNumber) {
                ++all;
                painted += static_cast<size_t>(t.index) < progress.size() && progress[static_cast<size_t>(t.index)] == '1';
            }
        const int stock = prefs.GetInt("Buckets", -1);
        EXPECT_TRUE((stock == 4 && painted == all) || (stock == 5 && painted == 0))
            << "stock " << stock << ", " << painted << " of " << all << " tiles of the bucket's number saved";
    }
    Start();  // Prepare stops the app it plans with
}
