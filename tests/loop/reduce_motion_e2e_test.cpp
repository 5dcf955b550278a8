// The whole journey with reduce motion on and off, in the real binary: the
// first start's map, a picture finished with the test bomb, its reveal, the
// room's completion and the map to the next room. Reduce motion changes how
// it looks, never what is stored.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

const std::string kCheat = "canvasCheat/cheatPanel/substrate";
const std::string kPanel = "canvasSettings/background/substrate";

// Both runs get the same steps and waits; only the screenshot folder differs. A difference in what
// is stored therefore can't come from the script.
std::string Journey(const std::string& shots) {
    std::string s = "wait 4.6\nclick canvasHome/Footer/Tab_0\nframes 2\nclick canvasHome/settingsButton\nwait 0.4\n";
    for (int i = 0; i < 5; ++i) s += "click " + kPanel + "/openCheatButton\n";
    s += "frames 2\n";
    // The closing button must come last, since the other three sit on the panel it closes.
    for (const char* b : {"getBoostersButton", "bigBacketButton", "paintedMapButton", "closeCheatPanelButton"})
        s += "click " + kCheat + "/" + b + "\n";
    s += "click " + kPanel + "/closeButton\nwait 0.5\n";
    // The tutorial window opens over the picture and has to be closed before the booster is used.
    s += "click canvasHome/List/Grid/Item_1\nwait 1.5\nclick canvasTutorial/substrate/Panel/closeButton\nwait 0.5\n";
    s += "click canvasMain/Boosters/bombButton\nframes 2\ntap 360 640\nwait 3\n";
    s += "click canvasMain/completeDialog/Buttons/buttonWinLevel\nwait 3.8\n";
    s += "click canvasCompleteLevel/background/Panel/nextLevelButton\nwait 1\n";
    s += "screenshot " + shots + "/after_next.png\nwait 5\nquit\n";
    return s;
}

// Returns an empty map when the file can't be opened or queried. Values are cast to text so that
// numbers and strings fit one map and compare directly.
std::map<std::string, std::string> Stored(const std::string& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, so it is closed here too;
        // closing a null one does nothing.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* v = sqlite3_column_text(st, 1);
            // A NULL value becomes an empty string, because a std::string can't be built from a
            // null pointer.
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v ? reinterpret_cast<const char*>(v) : "";
        }
    // The statement goes before the connection, which can't close while one is open. Finalizing
    // null, after a failed prepare, does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST(ReduceMotionRun, TheJourneyStoresTheSameWithReduceMotionOnAndOff) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built";
    const std::string root = std::string(PR_BINARY_DIR) + "/reduce_motion_e2e";
    // Old results are removed so that both runs begin with an empty data folder.
    fs::remove_all(root);
    std::map<std::string, std::string> stored[2];
    for (int reduced = 0; reduced < 2; ++reduced) {
        SCOPED_TRACE(reduced);
        const std::string dir = root + "/" + std::to_string(reduced);
        fs::create_directories(dir + "/data");
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the binary reads it.
        std::ofstream(dir + "/journey.script") << Journey(dir);
        const GameRun run = RunShell("PIXELROOMS_REDUCE_MOTION=" + std::to_string(reduced) + " " + PR_GAME_EXE +
                                     " --headless --data-dir " + dir + "/data --script " + dir + "/journey.script");
        ASSERT_EQ(run.status, 0) << run.output;
        stored[reduced] = Stored(dir + "/data/prefs.sqlite");
        // Shows that the journey got through to the next room. Two runs stuck at the same step
        // would also store equal data.
        EXPECT_EQ(stored[reduced]["CurrentLevel"], "Room_2");
    }
    // Rules out a comparison of two empty or nearly empty maps, which is what a failed read would
    // give.
    EXPECT_GT(stored[0].size(), 50u);
    EXPECT_EQ(stored[0], stored[1]);
}
