// Share on a desktop: the finished picture saved as a PNG into the pictures
// folder, its path on the clipboard and the file shown in the file manager
// (FileManager1 over D-Bus, else the folder opened); in the game scene with
// the programs caught, and in a real window under Xvfb with stand-in
// programs on PATH.
#include <cstdlib>
#include <sstream>

#include "../loop/LoopFixture.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "export/ExportFiles.h"
#include "framework/Toast.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

const char kShare[] = "canvasMain/completeDialog/shareButton";

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShareScene : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        pictures = dataDir + "/pictures";
        engine::Settings::Set(export_files::kFolderSetting, pictures);
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (bus) savedBus = bus;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    }
    void TearDown() override {
        engine::Platform::SetSpawner(nullptr);
        if (savedBus.empty())
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
        LoopTest::TearDown();
    }
    std::string Folder() const { return pictures + "/Pixel Rooms"; }
    std::string ToastText() {
        return Toast::instance && Toast::instance->messageTransform ? Toast::instance->messageTransform->text : "";
    }
    // Every program started, by its arguments; those named in `refuse` do not start.
    void CatchSpawns(std::vector<std::string> refuse = {}) {
        spawned.clear();
        engine::Platform::SetSpawner([this, refuse](const std::vector<std::string>& argv, bool) {
            spawned.push_back(argv);
            engine::SpawnResult r;
            r.ok = std::find(refuse.begin(), refuse.end(), argv[0]) == refuse.end();
            if (!r.ok) r.error = argv[0] + ": not here";
            return r;
        });
    }
    std::vector<std::vector<std::string>> spawned;
    std::string pictures, savedBus;
};

}  // namespace

TEST_F(ShareScene, ShareSavesThePngAndShowsItInTheFileManagerAndTheToastSaysWhere) {
    OpenPicture(1);
    const engine::Image picture = GameState::colorImage->texture->Pixels();
    PaintAll();
    Wait(0.6f);
    CatchSpawns();
    Click(kShare);
    const std::string file = Folder() + "/Room_1_1.png";
    const engine::ImageResult png = engine::LoadImageFile(file);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.image, picture.Resized(picture.Width() * 16, picture.Height() * 16, engine::ResizeFilter::Point));

    ASSERT_EQ(spawned.size(), 1u);
    const std::vector<std::string>& call = spawned[0];
    ASSERT_EQ(call.size(), 13u);
    EXPECT_EQ(call[0], "gdbus");
    EXPECT_EQ(call[10], "org.freedesktop.FileManager1.ShowItems");
    // The folder's space escaped: nothing in the address can end the quotes.
    EXPECT_EQ(call[11], "['file://" + pictures + "/Pixel%20Rooms/Room_1_1.png']");

    const std::string told = ToastText();
    EXPECT_NE(told.find("Ready to share: Room_1_1.png"), std::string::npos) << told;
    EXPECT_NE(told.find("Pixel Rooms"), std::string::npos) << told;
    EXPECT_EQ(told.find("copied"), std::string::npos) << told;  // no clipboard without a window
    EXPECT_EQ(told.find("plugin"), std::string::npos) << told;

    // A second share is a second file, as Keep writes them.
    Click(kShare);
    EXPECT_TRUE(fs::exists(Folder() + "/Room_1_1 (2).png"));
}

TEST_F(ShareScene, WithoutTheBusOrItsProgramsTheFolderOpensAndAFailedSaveStartsNothing) {
    MarkComplete(LevelKey::Room_1, 1);
    OpenPicture(1);
    Wait(0.3f);
    ASSERT_TRUE(Shown(kShare));
    const std::vector<std::string> openFolder = {"xdg-open", Folder()};
    const struct {
        const char* name;
        bool bus;
        std::vector<std::string> refuse;
        std::vector<std::string> started;
    } cases[] = {
        {"no gdbus", true, {"gdbus"}, {"gdbus", "dbus-send"}},
        {"neither bus program", true, {"gdbus", "dbus-send"}, {"gdbus", "dbus-send", "xdg-open"}},
        {"no session bus", false, {}, {"xdg-open"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bus) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        CatchSpawns(c.refuse);
        Click(kShare);
        std::vector<std::string> names;
        for (const auto& argv : spawned) names.push_back(argv[0]);
        EXPECT_EQ(names, c.started);
        if (names.back() == "xdg-open") EXPECT_EQ(spawned.back(), openFolder);
    }

    std::ofstream(dataDir + "/file") << "x";
    engine::Settings::Set(export_files::kFolderSetting, dataDir + "/file");
    Toast::instance->queue.clear();
    Wait(6);  // the toast on screen goes
    CatchSpawns();
    Click(kShare);
    EXPECT_TRUE(spawned.empty());
    EXPECT_NE(ToastText().find("not writable"), std::string::npos) << ToastText();
}

// The game in a window: the clipboard holds the file's path while the game
// runs, and the file manager's stand-in is called; one that fails sends the
// game on to opening the folder, one that works does not.
TEST(ShareWindow, TheClipboardHoldsThePathAndTheFileManagerIsCalled) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built";
    if (!OnPath("xvfb-run") || !OnPath("xclip")) GTEST_SKIP() << "xvfb-run or xclip missing";
    const fs::path dir = fs::temp_directory_path() / ("pr_share_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path bin = dir / "bin", data = dir / "data", pictures = dir / "pictures";
    fs::create_directories(bin);
    fs::create_directories(data);
    {
        engine::PrefStore seed;
        ASSERT_TRUE(seed.Open((data / "prefs.sqlite").string()));
        for (const char* key : {"firstStart", "TutorialEnd", "CompleteFirst"}) seed.SetInt(key, 1);
        seed.SetString("item_status_Room_1_1", "complete");
        ASSERT_TRUE(seed.Save());
    }
    // gdbus fails the first time (no file manager answered) and works after.
    std::ofstream(bin / "gdbus") << "#!/bin/sh\nn=$(cat \"" << (dir / "count").string()
                                 << "\" 2>/dev/null || echo 0)\necho $((n + 1)) > \"" << (dir / "count").string()
                                 << "\"\nprintf '%s\\n' \"$@\" >> \"" << (dir / "gdbus.args").string()
                                 << "\"\n[ \"$n\" -ge 1 ]\n";
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << (dir / "xdg-open.args").string()
                                    << "\"\n";
    fs::permissions(bin / "gdbus", fs::perms::owner_all);
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string shot = (dir / "share.png").string();
    std::ofstream(dir / "run.script") << "wait 0.5\nclick canvasHome/Footer/Tab_0\nframes 2\n"
                                         "click canvasHome/List/Grid/Item_1\nwait 0.5\nclick " << kShare
                                      << "\nwait 0.3\nscreenshot " << shot << "\nwait 4\nclick " << kShare
                                      << "\nwait 2\nquit\n";
    // The clipboard is read while the game still owns it.
    const std::string clip = (dir / "clip.txt").string();
    const std::string inner = std::string(PR_GAME_EXE) + " --size 540x960 --data-dir " + data.string() + " --script " +
                              (dir / "run.script").string() + " & pid=\\$!; while [ ! -s " +
                              (dir / "xdg-open.args").string() + " ]; do sleep 0.1; done; xclip -o -selection " +
                              "clipboard > " + clip + "; wait \\$pid";
    const GameRun run = RunShell("PATH=" + bin.string() + ":$PATH DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent " +
                                 "PIXELROOMS_PICTURES_DIR=" + pictures.string() +
                                 " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 90 xvfb-run -a -s "
                                 "'-screen 0 1280x1024x24' sh -c \"" + inner + "\"");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string file = (pictures / "Pixel Rooms" / "Room_1_1.png").string();
    EXPECT_TRUE(fs::exists(file)) << run.output;
    EXPECT_EQ(ReadText(clip), file);
    const std::string uri = "['file://" + pictures.string() + "/Pixel%20Rooms/Room_1_1.png']";
    const std::string calls = ReadText((dir / "gdbus.args").string());
    EXPECT_NE(calls.find("org.freedesktop.FileManager1.ShowItems\n" + uri + "\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("Room_1_1%20%282%29.png"), std::string::npos) << calls;  // the second share
    // Only the failed first call fell back to the folder.
    EXPECT_EQ(ReadText((dir / "xdg-open.args").string()), (pictures / "Pixel Rooms").string() + "\n");
    EXPECT_TRUE(fs::exists(shot));
    fs::remove_all(dir);
}
