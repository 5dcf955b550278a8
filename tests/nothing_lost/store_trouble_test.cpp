// A full disk or another process's lock while the game runs: the store is
// not taken for a corrupt one, nothing stored is lost, and once space is
// back (or the lock gone) the next run finds every key as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine/storage/PrefStore.h"
#include "ChildRun.h"
#include "engine/assets/Image.h"
#include "support/FirstStart.h"
#include "support/LockHolder.h"

namespace fs = std::filesystem;

namespace {

using Keys = std::map<std::string, std::string>;

// Reads the table with SQLite directly, so the comparison does not rest on the PrefStore being
// tested. The cast turns numbers into text, so a stored 1 compares as "1". Opening read-only means
// a missing file is not created; it gives an empty map.
Keys Dump(const std::string& path) {
    Keys keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr);
        // The statement stays null when it cannot be prepared, for instance without a prefs table;
        // the loop is then skipped, and finalizing null does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            // A NULL value comes back as a null pointer, which a std::string cannot be built from.
            keys[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v ? v : "";
        }
        sqlite3_finalize(st);
    }
    // SQLite can hand out a handle even when opening fails, so the close is outside the if. It
    // comes after the finalize because sqlite3_close refuses while a statement is open.
    sqlite3_close(db);
    return keys;
}

using test_support::LockHolder;

class StoreTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pr_trouble_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(data());
        {
            // Past the tutorial: its window would cover the board.
            engine::PrefStore seed;
            if (seed.Open((data() / "prefs.sqlite").string())) {
                seed.SetInt("TutorialEnd", 1);
                seed.Save();
            }
        }
    }
    void TearDown() override {
        // The mount has to go first, since a folder that is a mount point cannot be removed.
        // Detaching works even if something still has a file open in it.
        if (mounted) ::umount2(data().c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
    fs::path data() const { return dir / "data"; }

    // Blocks until the game has closed its output and exited. The status is -1 if a signal ended
    // it, so comparing with 0 catches crashes too.
    int Run(const std::string& script, std::string& output) {
        std::string path = (dir / "run.script").string();
        std::ofstream(path) << script;
        Child c = Start({PR_GAME_EXE, "--headless", "--data-dir", data().string(), "--script", path});
        int status = c.Wait();
        output = c.output;
        return status;
    }
    static std::string PaintAndQuit() {
        std::ostringstream s;
        s << std::string(kAfterFirstStart) + "click canvasHome/List/Grid/Item_1\nwait 1.5\n";
        // Gives 3 rows (y 741, 763, 785) of 30 taps (x 35 to 673), 90 in all.
        for (int y = 741; y <= 790; y += 22)
            for (int x = 35; x < 690; x += 22) s << "tap " << x << " " << y << "\n";
        s << "quit\n";
        return s.str();
    }

    // Paints and saves, plays on under the trouble, lifts it, starts again.
    void ExpectNothingLost(const std::function<void()>& on, const std::function<void()>& off) {
        std::string out;
        ASSERT_EQ(Run(PaintAndQuit(), out), 0) << out;
        const Keys before = Dump((data() / "prefs.sqlite").string());
        ASSERT_EQ(before.count("game_progress_Room_1_1"), 1u) << out;

        on();
        ASSERT_EQ(Run(PaintAndQuit(), out), 0) << out;
        EXPECT_TRUE(out.find("cannot save preferences") != std::string::npos ||
                    out.find("cannot read preference store") != std::string::npos)
            << out;
        off();
        ASSERT_EQ(Run("wait 0.5\nquit\n", out), 0) << out;

        const Keys after = Dump((data() / "prefs.sqlite").string());
        for (const auto& [key, value] : before) EXPECT_EQ(after.count(key) ? after.at(key) : "<missing>", value) << key;
        for (const auto& e : fs::directory_iterator(data()))
            EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
        EXPECT_TRUE(engine::LoadImageFile((data() / "Room_1_1.png").string()).ok);
    }
    static int Painted(const std::string& progress) {
        return static_cast<int>(std::count(progress.begin(), progress.end(), '1'));
    }

    // The store cannot be read when the game starts and the picture opens
    // on an empty board; the trouble ends while it is open and more is
    // painted. Every tile saved before must survive, with the new ones.
    void ExpectStartTroubleLosesNothing(const std::function<void()>& on, const std::function<void()>& off) {
        std::string out;
        ASSERT_EQ(Run(PaintAndQuit(), out), 0) << out;
        const std::string before = Dump((data() / "prefs.sqlite").string())["game_progress_Room_1_1"];
        ASSERT_GE(Painted(before), 20) << out;

        on();
        std::ostringstream s;
        s << kAfterFirstStart << "click canvasHome/List/Grid/Item_1\nframes 3\nlog opened\nwait 0.3\n";
        // Rows above those painted before, ahead of the tutorial (the store
        // cannot say it was seen) a second after the picture opens.
        for (int y = 697; y <= 719; y += 22)
            for (int x = 35; x < 690; x += 22) s << "tap " << x << " " << y << "\n";
        s << "wait 3\nquit\n";
        const std::string path = (dir / "late.script").string();
        std::ofstream(path) << s.str();
        Child c = Start({PR_GAME_EXE, "--headless", "--data-dir", data().string(), "--script", path});
        const bool opened = c.ReadUntil("script: opened", 120s);
        off();
        ASSERT_TRUE(opened) << c.output;
        ASSERT_EQ(c.Wait(), 0) << c.output;
        ASSERT_NE(c.output.find("cannot read preference store"), std::string::npos) << c.output;

        const std::string after = Dump((data() / "prefs.sqlite").string())["game_progress_Room_1_1"];
        ASSERT_EQ(after.size(), before.size()) << c.output;
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] == '1') EXPECT_EQ(after[i], '1') << "tile " << i << " saved before was lost";
        EXPECT_GT(Painted(after), Painted(before)) << "what was painted after the trouble was not saved\n" << c.output;
        EXPECT_EQ(Dump((data() / "prefs.sqlite").string())["item_status_Room_1_1"], "painting");
    }
    fs::path dir;
    bool mounted = false;
};

TEST_F(StoreTrouble, AFullDiskLosesNothingStored) {
    if (::mount("tmpfs", data().c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
    // Set only once the mount has succeeded, so TearDown never unmounts after a skip.
    mounted = true;
    {
        engine::PrefStore seed;  // the mount hides the seeded store: past the tutorial again
        if (seed.Open((data() / "prefs.sqlite").string())) {
            seed.SetInt("TutorialEnd", 1);
            seed.Save();
        }
    }
    const fs::path filler = data() / "filler";
    ExpectNothingLost(
        [&] {
            std::ofstream f(filler, std::ios::binary);
            const std::string block(4096, 'x');
            // Up to 1024 blocks of 4096 bytes are 4 MiB, four times the size of the mount, so the
            // loop ends on a failed write. Flushing each block makes the failure show in the
            // stream at once.
            for (int i = 0; i < 1024 && f; ++i) f.write(block.data(), block.size()), f.flush();
        },
        [&] { fs::remove(filler); });
}

TEST_F(StoreTrouble, AStoreLockedAtTheStartAndFreedLaterKeepsEverySavedTile) {
    std::unique_ptr<LockHolder> lock;
    ExpectStartTroubleLosesNothing(
        [&] {
            lock = std::make_unique<LockHolder>((data() / "prefs.sqlite").string());
            ASSERT_TRUE(lock->Locked());
        },
        [&] { lock.reset(); });
}

TEST_F(StoreTrouble, AFullDiskAtTheStartFreedLaterKeepsEverySavedTile) {
    if (::mount("tmpfs", data().c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
    mounted = true;
    {
        engine::PrefStore seed;
        if (seed.Open((data() / "prefs.sqlite").string())) {
            seed.SetInt("TutorialEnd", 1);
            seed.Save();
        }
    }
    const fs::path filler = data() / "filler";
    ExpectStartTroubleLosesNothing(
        [&] {
            // Reading the store needs room for its index file, and there is none.
            fs::remove(data() / "prefs.sqlite-shm");
            std::ofstream f(filler, std::ios::binary);
            const std::string block(4096, 'x');
            for (int i = 0; i < 1024 && f; ++i) f.write(block.data(), block.size()), f.flush();
        },
        [&] { fs::remove(filler); });
}

// What the daily bonus and the completion gold are worth must not change
// when the store, locked at the start, is read late: nothing granted twice,
// no streak reset, and a bonus that was due is still offered.
class LateStore : public StoreTrouble {
protected:
    void Seed(const std::map<std::string, std::string>& texts, const std::map<std::string, int>& ints) {
        engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open((data() / "prefs.sqlite").string()));
        for (const auto& [k, v] : texts) prefs.SetString(k, v);
        for (const auto& [k, v] : ints) prefs.SetInt(k, v);
        ASSERT_TRUE(prefs.Save());
    }
    // Runs the script with the store locked until the script logs `freeAt`.
    std::string RunLocked(const std::string& script, const std::string& freeAt) {
        const std::string path = (dir / "late.script").string();
        std::ofstream(path) << script;
        const std::string settings = (dir / "quick.settings").string();
        std::ofstream(settings) << "ads_interstitial_duration = 1\nads_interstitial_close_after = 0\n"
                                   "ads_reward_duration = 1\nads_reward_close_after = 0\n";
        LockHolder lock((data() / "prefs.sqlite").string());
        EXPECT_TRUE(lock.Locked());
        Child c = Start({PR_GAME_EXE, "--headless", "--size", "720x1280", "--data-dir", data().string(), "--settings",
                         settings, "--script", path});
        const bool reached = c.ReadUntil("script: " + freeAt, 180s);
        lock.Release();
        EXPECT_TRUE(reached) << c.output;
        EXPECT_EQ(c.Wait(), 0) << c.output;
        EXPECT_NE(c.output.find("cannot read preference store"), std::string::npos) << c.output;
        return c.output;
    }
    int Claims(const std::string& name) {
        std::ifstream in(data() / "analytics_events.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("\"" + name + "\"") != std::string::npos;
        return n;
    }
};

TEST_F(LateStore, TheDailyBonusWaitsForTheStoreAndGoesOnFromItsStoredDay) {
    // A picture finished under the lock (the test bomb paints it whole), left
    // with Next: the first offering's moment. Then, with the settings open,
    // the lock goes and a toggle saves (and so reads the store); the offering
    // waits for the panel to close, and a tap lands where Claim would be.
    std::ostringstream s;
    s << kAfterFirstStart << "click canvasHome/settingsButton\nwait 0.6\n";
    for (int i = 0; i < 5; ++i) s << "click canvasSettings/background/substrate/openCheatButton\n";
    s << "frames 2\nclick canvasCheat/cheatPanel/substrate/bigBacketButton\nwait 0.2\n"
         "click canvasCheat/cheatPanel/substrate/closeCheatPanelButton\n"
         "click canvasSettings/background/substrate/closeButton\nwait 0.5\n"
         "click canvasHome/List/Grid/Item_1\nwait 1.5\nclick canvasTutorial/substrate/Panel/closeButton\nwait 0.5\n"
         "click canvasMain/Boosters/bombButton\nframes 2\ntap 250 700\nwait 4\n"
         "click canvasMain/completeDialog/Buttons/buttonWinLevel\nwait 4.5\n"
         "click canvasHome/settingsButton\nwait 0.6\nlog offered\nwait 1.5\n"
         "click canvasSettings/background/substrate/SoundToggle\nclick canvasSettings/background/substrate/SoundToggle\n"
         "click canvasSettings/background/substrate/closeButton\nwait 1\n"
         "tap 360 1118\nwait 1\nquit\n";
    const std::string longAgo = "-8584659172854775808";  // 2025-01-01
    struct Case {
        const char* name;
        bool due;
    };
    for (const Case& c : {Case{"claimed an hour ago", false}, Case{"due since long ago", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // An hour ago as the game writes it: UTC ticks since year 1, the top bit set.
        const std::string hourAgo = std::to_string(
            static_cast<long long>(0x8000000000000000ULL |
                                   (static_cast<unsigned long long>((std::time(nullptr) - 3600) * 10000000LL +
                                                                    621355968000000000LL))));
        const std::string claimed = c.due ? longAgo : hourAgo;
        Seed({{"TimeDaily", claimed}}, {{"CompleteFirst", 1}, {"NumberDay", 3}, {"firstStart", 1}});
        const std::string out = RunLocked(s.str(), "offered");
        const Keys after = Dump((data() / "prefs.sqlite").string());
        if (c.due) {
            // Offered once the store was read, for the day it holds.
            EXPECT_EQ(after.at("NumberDay"), "4") << out;
            EXPECT_NE(after.at("TimeDaily"), claimed);
            EXPECT_EQ(Claims("daily_bonus_4_claim"), 1) << out;
        } else {
            EXPECT_EQ(after.at("NumberDay"), "3") << out;
            EXPECT_EQ(after.at("TimeDaily"), claimed);
        }
        EXPECT_EQ(Claims("daily_bonus_1_claim"), 0) << "day 1 granted from the empty read\n" << out;
    }
}

// A picture stored as finished, opened while the store could not say so:
// painting it again until the store is read must not pay it a second time.
TEST_F(LateStore, APictureFinishedBeforeIsNotPaidAgainWhenItsStatusComesLate) {
    Seed({{"item_status_Room_1_1", "complete"}, {"mywork_items", "Room_1_1"}},
         {{"Gold", 500}, {"count_finish_image", 1}, {"firstStart", 1}});
    std::ostringstream s;
    s << kAfterFirstStart << "click canvasHome/List/Grid/Item_1\nframes 3\nlog opened\nwait 1.3\n"
      << "click canvasTutorial/substrate/Panel/closeButton\nwait 0.3\n";
    for (int x = 35; x < 690; x += 22) s << "tap " << x << " 741\n";
    // The 2-second save reads the store: the picture is whole again. A tap
    // where the view's Next +10 sits, then home.
    s << "wait 3\ntap 360 790\nwait 1\nquit\n";
    const std::string out = RunLocked(s.str(), "opened");
    EXPECT_NE(out.find("read late from the store"), std::string::npos) << out;
    const Keys after = Dump((data() / "prefs.sqlite").string());
    EXPECT_EQ(after.at("item_status_Room_1_1"), "complete");
    EXPECT_EQ(after.at("Gold"), "500") << out;
    EXPECT_EQ(after.at("count_finish_image"), "1") << out;
    EXPECT_EQ(Claims("image_finished_2"), 0) << out;
}

// Gold and boosters gained or spent while the store could not be read are
// changes to what it holds: once it is read, the stored balance and stocks
// take them on: nothing earned is lost, nothing spent comes back.
TEST_F(LateStore, GoldAndBoostersChangedBeforeTheStoreIsReadAddToWhatItHolds) {
    const std::string settings = "click canvasHome/settingsButton\nwait 0.6\n";
    std::string testBomb = settings;  // the next bomb paints a whole picture and spends nothing
    for (int i = 0; i < 5; ++i) testBomb += "click canvasSettings/background/substrate/openCheatButton\n";
    testBomb += "frames 2\nclick canvasCheat/cheatPanel/substrate/bigBacketButton\nwait 0.2\n"
                "click canvasCheat/cheatPanel/substrate/closeCheatPanelButton\n"
                "click canvasSettings/background/substrate/closeButton\nwait 0.5\n";
    const std::string tutorial = "click canvasTutorial/substrate/Panel/closeButton\nwait 0.5\n";
    auto open = [&](int item) { return "click canvasHome/List/Grid/Item_" + std::to_string(item) + "\nwait 1.5\n"; };
    // Finishes a picture and leaves with the given button of the completion view.
    auto finish = [&](int item, const std::string& button) {
        return testBomb + open(item) + (item == 1 ? tutorial : "") +
               "click canvasMain/Boosters/bombButton\nframes 2\ntap 250 700\nwait 4\n"
               "click canvasMain/completeDialog/Buttons/" + button + "\nwait 4.5\n";
    };
    // 40 gold counted from nothing, +20 three times: enough for six buckets at 90.
    std::string buy;
    for (int item = 1; item <= 3; ++item) buy += finish(item, "buttonWinRewardLevel");
    buy += open(4) + "click canvasMain/Boosters/bucketButton\nwait 0.5\n"
           "click canvasRewardWindow/RewardWindow/substrate/Panel/Row_2/goldButton\nframes 2\n";
    const std::string spend = open(1) + tutorial + "click canvasMain/Boosters/bombButton\nframes 2\ntap 250 700\nwait 1.5\n";
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        std::string play;  // under the lock
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"gold earned", {{"Gold", 500}}, finish(1, "buttonWinLevel"), {{"Gold", "510"}}},
        {"a booster bought with gold", {{"Gold", 500}, {"Buckets", 2}}, buy, {{"Gold", "470"}, {"Buckets", "8"}}},
        {"a booster spent", {{"Bomb", 3}, {"Buckets", 4}}, spend, {{"Bomb", "2"}, {"Buckets", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::map<std::string, int> ints = c.stored;
        ints["firstStart"] = 1;
        ints["CompleteFirst"] = 1;  // past the daily bonus's first offering
        Seed({}, ints);
        // No buckets to start with, so a tap on the bucket opens the booster window.
        std::ofstream(data() / "remote_config.json") << R"({"values": {"booster_pain_start": 0}})";
        const std::string out = RunLocked(std::string(kAfterFirstStart) + c.play + "log free\nwait 1\nquit\n", "free");
        const Keys after = Dump((data() / "prefs.sqlite").string());
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(after.count(key) ? after.at(key) : "<missing>", value) << key << "\n" << out;
    }
}

// A store of a newer version of the game: left as it was, byte for byte;
// the game plays from memory and says nothing will be saved.
TEST_F(StoreTrouble, ANewerVersionsStoreIsLeftAsItWas) {
    std::string out;
    ASSERT_EQ(Run(PaintAndQuit(), out), 0) << out;
    const fs::path store = data() / "prefs.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(store);
    ASSERT_FALSE(fs::exists(data() / "prefs.sqlite-wal"));

    ASSERT_EQ(Run(PaintAndQuit(), out), 0) << out;
    EXPECT_NE(out.find("newer version"), std::string::npos) << out;
    EXPECT_EQ(bytes(store), before);
    EXPECT_TRUE(!fs::exists(data() / "prefs.sqlite-wal") || fs::file_size(data() / "prefs.sqlite-wal") == 0);
    for (const auto& e : fs::directory_iterator(data()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

TEST_F(StoreTrouble, AnotherProcessHoldingTheLockLosesNothingStored) {
    // Declared outside the lambdas so that the lock outlives the first one and is held through the
    // whole troubled run, until the second one resets it.
    std::unique_ptr<LockHolder> lock;
    ExpectNothingLost(
        [&] {
            lock = std::make_unique<LockHolder>((data() / "prefs.sqlite").string());
            ASSERT_TRUE(lock->Locked());
        },
        [&] { lock.reset(); });
}

}  // namespace
