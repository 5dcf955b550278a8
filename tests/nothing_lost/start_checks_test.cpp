// What the game is started with: the data folder from the command line, the
// data_dir setting or PIXELROOMS_DATA_DIR; bad folders, settings and frame
// times stop the start with a reason and status 2; pipes where a picture or
// a photo should be are refused without hanging.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/PrefStore.h"
#include "support/GameBinary.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;

namespace {

// Each test works in its own folder, named after the process id and the test, so tests running
// side by side do not share files. Scripts, settings, pipes and data folders all go there, and
// TearDown removes them together.
class StartChecks : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pr_start_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so leftovers of an earlier run that ended without TearDown
        // are cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a game can be started on it.
        std::ofstream(path) << text;
        return path;
    }
    // Gives the whole option, not just the path, and writes the script anew on each call. A game
    // that starts properly therefore ends by itself, and a start that should have been refused
    // shows up as a wrong status instead of a long wait.
    std::string Quit() { return "--script " + Write("quit.script", "wait 0.2\nquit\n"); }
    // A hung game is killed by timeout, and then fails the status check.
    GameRun RunWith(const std::string& env, const std::string& args) {
        // The line goes through a shell and its parts are not quoted, so a path with a space in it
        // would split into two arguments. When the time is over, timeout itself returns 124, which
        // is neither the 0 nor the 2 that the tests expect.
        return RunShell("env " + env + " timeout 120 " + std::string(PR_GAME_EXE) + " --headless " + args + " </dev/null");
    }
    fs::path dir;
};

TEST_F(StartChecks, BadFoldersSettingsAndFrameTimesStopTheStartWithStatusTwo) {
    const std::string file = Write("plain.txt", "x");
    const std::string emptyDataDir = Write("empty.settings", "data_dir =\n");
    const std::string fifo = (dir / "pipe.settings").string();
    // Opening a pipe for reading blocks until somebody opens it for writing, and nobody does here.
    // The game has to look at the file type before it opens the settings.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir / "folder.settings");
    struct Case {
        std::string env, args, says;
    } cases[] = {
        {"", "--data-dir ''", "--data-dir wants a folder"},
        {"", "--data-dir /", "is the root folder"},
        {"", "--data-dir " + file, "Data folder"},
        {"PIXELROOMS_DATA_DIR=", "", "the data_dir setting is empty"},
        {"", "--settings " + emptyDataDir, "the data_dir setting is empty"},
        {"", "--settings " + (dir / "folder.settings").string(), "is not a regular file"},
        {"", "--settings " + fifo, "is not a regular file"},
        {"", "--settings " + (dir / "missing.settings").string(), "cannot open"},
        {"", "--fixed-dt 1e-9", "--fixed-dt wants seconds between 0.001 and 1"},
        {"", "--fixed-dt 2", "--fixed-dt wants seconds between 0.001 and 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " " + c.env);
        // HOME points into the test folder, so a start that wrongly goes ahead does not touch the
        // real home. The case's own variable follows it; "PIXELROOMS_DATA_DIR=" sets the variable
        // to empty, which is a different case from leaving it unset.
        GameRun r = RunWith("HOME=" + dir.string() + " " + c.env, c.args + " " + Quit());
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // The "/" case must be refused before a store is created there.
    EXPECT_FALSE(fs::exists("/prefs.sqlite"));
}

// Three runs add one source of the folder at a time or replace one: settings file, then
// environment over the file, then option over environment. Each run has a folder of its own, so
// the prefs.sqlite found in it shows which source was used.
TEST_F(StartChecks, TheDataDirSettingAndItsEnvironmentVariableAreHonoured) {
    const fs::path fromSetting = dir / "from_setting", fromEnv = dir / "from_env";
    const std::string settings = Write("game.settings", "data_dir = " + fromSetting.string() + "\n");
    GameRun r = RunWith("HOME=" + dir.string(), "--settings " + settings + " " + Quit());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(fromSetting / "prefs.sqlite"));

    // The environment wins over the file; --data-dir over both.
    r = RunWith("HOME=" + dir.string() + " PIXELROOMS_DATA_DIR=" + fromEnv.string(), "--settings " + settings + " " + Quit());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(fromEnv / "prefs.sqlite"));
    r = RunWith("HOME=" + dir.string() + " PIXELROOMS_DATA_DIR=" + fromEnv.string(),
                "--data-dir " + (dir / "given").string() + " " + Quit());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "given/prefs.sqlite"));
    EXPECT_FALSE(fs::exists(dir / ".local/share/pixelrooms"));
}

TEST_F(StartChecks, PipesInThePlaceOfAPictureOrAPhotoAreRefusedWithoutHanging) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // The snapshot the home grid reads at every start for a picture in
    // progress, and a photo to pick.
    {
        // The inner block ends this store's life before the game opens the same database.
        engine::PrefStore store;
        ASSERT_TRUE(store.Open((data / "prefs.sqlite").string()));
        store.SetString("item_status_Room_1_1", "painting");
        ASSERT_TRUE(store.Save());
    }
    // The pipe has the name of the picture's snapshot, so the "painting" status stored above leads
    // the game to it.
    ASSERT_EQ(::mkfifo((data / "Room_1_1.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((data / "analytics_events.jsonl").c_str(), 0600), 0);  // written at every start
    const std::string photo = (dir / "photo.png").string();
    ASSERT_EQ(::mkfifo(photo.c_str(), 0600), 0);
    // The photo is picked only after the create cell has been clicked, and the frames after each
    // step give the game time to handle it before the script goes on.
    const std::string script = Write("pick.script",
                                     std::string(kAfterFirstStart) + "click canvasHome/Footer/Tab_2\nframes 2\n"
                                     "click canvasHome/Create/createListItems/Grid/CreateCell\nframes 2\n"
                                     "pick " + photo + "\nframes 3\nquit\n");
    GameRun r = RunWith("HOME=" + dir.string(), "--data-dir " + data.string() + " --script " + script);
    // Unlike the bad start options, these pipes must not end the game: it reports them, plays the
    // script to its end and leaves with 0. A blocked open would end in timeout's 124.
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Picture Room_1_1.png unreadable"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Couldn't load texture from " + photo), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("is not a regular file"), std::string::npos) << r.output;
}

}  // namespace
