// The painting order kept by the board, and keeping a finished picture from
// the completion view and from the my-work tab in the real game scene; a
// scripted run of the game binary does the same.
#include <sstream>

#include "../loop/LoopFixture.h"
#include "ExportKit.h"
#include "engine/core/Settings.h"
#include "engine/ui/Text.h"
#include "export/ExportFiles.h"
#include "export/KeepWindow.h"
#include "export/PaintOrder.h"
#include "framework/Toast.h"
#include "support/GameBinary.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;

namespace {

const char kDialog[] = "canvasMain/completeDialog";
const char kWindow[] = "canvasKeep/background/substrate";

// Each test exports into a folder under its own data directory, so the saved files can be listed
// and compared exactly. The helpers act through the scene as a player would, clicking buttons by
// their path and reading the toast for the outcome.
class KeepScene : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        pictures = dataDir + "/pictures";
        // The setting names only the parent folder; the files land in its "Pixel Rooms" subfolder,
        // which Folder() spells out.
        engine::Settings::Set(export_files::kFolderSetting, pictures);
    }
    void TearDown() override {
        // Clears the failing writer that the bad-cases test installs. It is state shared by the
        // whole process and would otherwise reach the tests that run later.
        export_files::SetWriteFunction(nullptr);
        LoopTest::TearDown();
    }
    std::string Folder() const { return pictures + "/Pixel Rooms"; }
    // Gives an empty string while there is no toast, so a check for some wording fails with a
    // message instead of crashing on a null pointer.
    std::string ToastText() {
        return Toast::instance && Toast::instance->messageTransform ? Toast::instance->messageTransform->text : "";
    }
    // Taps the keep window's button and returns what the toast says.
    std::string Keep(const std::string& button) {
        Click(std::string(kWindow) + "/" + button);
        return ToastText();
    }
    // Messages wait in a queue and the one on screen stays until its time is up. Emptying the
    // queue and then waiting keeps the next ToastText() from returning an older message.
    void ClearToasts() {
        if (!Toast::instance) return;
        Toast::instance->queue.clear();
        Wait(5);
    }
    // Sorted, because a directory is walked in no fixed order. A folder that does not exist counts
    // as empty, so "nothing was written" holds whether or not the export got as far as creating
    // it.
    std::vector<std::string> Files() {
        std::vector<std::string> out;
        if (!fs::exists(Folder())) return out;
        for (const auto& e : fs::directory_iterator(Folder())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string pictures;
};

}  // namespace

TEST_F(KeepScene, PaintingOrderIsSavedWithProgressGoesOnAfterReopeningAndEndsComplete) {
    OpenPicture(2);
    Board* board = TheBoard();
    ASSERT_GT(board->tiles.size(), 10u);
    // The indexes go neither up nor down in order, so a stored "9,2,5" can only come from the
    // sequence of painting and not from a walk over the tiles.
    for (int i : {9, 2, 5}) {
        // The selected number is set to the tile's own before each Paint(), as the tiles picked
        // here need not share one number.
        GameState::selectedNumber = board->tiles[static_cast<size_t>(i)]->number;
        board->tiles[static_cast<size_t>(i)]->Paint();
    }
    // Leaving through the back button is what saves here; the test makes no SaveProgress() call of
    // its own before reading the stored order.
    Flow()->OnMainBackClick(true);
    Frames(2);
    EXPECT_EQ(Prefs().GetString("paint_order_Room_1_2"), "9,2,5");

    OpenPicture(2);
    EXPECT_EQ(TheBoard()->paintOrder, (std::vector<int>{9, 2, 5}));
    PaintAll();
    EXPECT_EQ(Status(LevelKey::Room_1, 2), "complete");
    const size_t tiles = TheBoard()->tiles.size();
    const std::vector<int> order = paint_order::Parse(Prefs().GetString("paint_order_Room_1_2"), tiles);
    ASSERT_EQ(order.size(), tiles);  // every tile, each once
    // The rest of the tiles were painted after reopening, so the three from the first visit must
    // still lead the list.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{9, 2, 5}));

    // Painting it again keeps the finished order (the time-lapse) until the replay is done.
    Wait(0.6f);
    Click(std::string(kDialog) + "/replayButton");
    Click("canvasReplay/background/substrate/replayButton");
    Wait(0.5f);
    // The replay's board starts with an empty order in memory, while the finished one stays in the
    // preferences.
    EXPECT_TRUE(TheBoard()->paintOrder.empty());
    for (int i : {4, 1}) {
        GameState::selectedNumber = TheBoard()->tiles[static_cast<size_t>(i)]->number;
        TheBoard()->tiles[static_cast<size_t>(i)]->Paint();
    }
    TheBoard()->SaveProgress();
    // The unfinished replay is stored under its own "replay_" key. Writing it to the usual key
    // would replace the complete order with just two tiles.
    EXPECT_EQ(Prefs().GetString("replay_paint_order_Room_1_2"), "4,1");
    EXPECT_EQ(paint_order::Parse(Prefs().GetString("paint_order_Room_1_2"), tiles), order);
    PaintAll();
    // Finishing the replay moves its order to the usual key: the first tile is now 4 where it was
    // 9, and the temporary key is gone.
    EXPECT_EQ(paint_order::Parse(Prefs().GetString("paint_order_Room_1_2"), tiles).front(), 4);
    EXPECT_FALSE(Prefs().HasKey("replay_paint_order_Room_1_2"));
}

TEST_F(KeepScene, AStoredOrderIsReadTolerantlyAndKeptGoing) {
    // Tiles 0, 1 and 3 painted; the stored order is damaged and misses tile 1.
    Prefs().SetString("item_status_Room_1_2", "painting");
    // One digit for each tile from index 0, with 1 for painted; tile 2 is the gap that gets
    // painted below.
    Prefs().SetString("game_progress_Room_1_2", "1101");
    // Read from the left: 3 is kept, "x" is no number, 0 is kept, the second 0 is a repeat, 999999
    // lies beyond the board and 2 is not painted yet. That leaves 3,0.
    Prefs().SetString("paint_order_Room_1_2", "3,x,0,0,999999,2");
    Prefs().Save();
    OpenPicture(2);
    Board* board = TheBoard();
    EXPECT_EQ(board->paintOrder, (std::vector<int>{3, 0}));
    GameState::selectedNumber = board->tiles[2]->number;
    board->tiles[2]->Paint();
    board->SaveProgress();
    // Tile 2 is appended once it is really painted. Tile 1 stays absent, since nothing tells when
    // it was painted.
    EXPECT_EQ(Prefs().GetString("paint_order_Room_1_2"), "3,0,2");
}

TEST_F(KeepScene, CompletionViewAndMyWorkCellWriteTheThreeFiles) {
    OpenPicture(1);
    // Copied before any painting, so the expected colours come from the source picture and not
    // from what the board made of it.
    const engine::Image picture = GameState::colorImage->texture->Pixels();
    PaintAll();
    Wait(0.6f);
    ASSERT_TRUE(Shown(std::string(kDialog) + "/keepButton"));
    Click(std::string(kDialog) + "/keepButton");
    Wait(0.4f);
    ASSERT_TRUE(KeepWindow::instance && KeepWindow::instance->IsOpen());
    EXPECT_EQ(KeepWindow::instance->CurrentTarget().key, "Room_1_1");

    const std::string told = Keep("pngButton");
    EXPECT_NE(told.find("Picture saved"), std::string::npos) << told;
    EXPECT_NE(told.find("Pixel Rooms"), std::string::npos) << told;
    Keep("sheetButton");
    Keep("timeLapseButton");
    // The space in "Room_1_1 sheet.pdf" sorts before the dot in "Room_1_1.png", which is why the
    // PNG comes last.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Room_1_1 sheet.pdf", "Room_1_1 time-lapse.gif", "Room_1_1.png"}));

    const engine::ImageResult png = engine::LoadImageFile(Folder() + "/Room_1_1.png");
    ASSERT_TRUE(png.ok) << png.error;
    // Every source pixel becomes a 16 by 16 block. Point filtering blends no colours, so the
    // images can be compared for exact equality.
    EXPECT_EQ(png.image, picture.Resized(picture.Width() * 16, picture.Height() * 16, engine::ResizeFilter::Point));

    const kit::Gif gif = kit::DecodeGif(kit::ReadAll(Folder() + "/Room_1_1 time-lapse.gif"));
    ASSERT_TRUE(gif.error.empty()) << gif.error;
    ASSERT_EQ(gif.frames.size(), 51u);
    // GIF pixels per picture pixel. The loop samples the top left corner of each block: with a
    // scale of 4, picture pixel (3, 2) is read at (12, 8).
    const int s = gif.width / picture.Width();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const engine::Color32 p = picture.GetPixel(x, y);
            // Only fully opaque pixels are compared; the others have no colour of their own that
            // the last frame must show.
            if (p.a == 255) {
                ASSERT_EQ(gif.frames.back().GetPixel(x * s, y * s), p) << x << "," << y;
            }
        }
    EXPECT_NE(kit::Output("pdfinfo '" + Folder() + "/Room_1_1 sheet.pdf'").find("Pages:           1"),
              std::string::npos);

    // Home, then the my-work tab: the finished cell has its keep button.
    Click(std::string(kWindow) + "/closeButton");
    Wait(0.4f);
    Click(std::string(kDialog) + "/Buttons/buttonWinLevel");
    WaitForReveal();
    Click("canvasHome/Footer/Tab_1");
    Frames(3);
    const std::string cell = "canvasHome/MyWork/List/Grid/Item_1";
    ASSERT_TRUE(Shown(cell + "/keepButton"));
    Click(cell + "/keepButton");
    Wait(0.4f);
    ASSERT_TRUE(KeepWindow::instance->IsOpen());
    EXPECT_EQ(KeepWindow::instance->CurrentTarget().key, "Room_1_1");
    Keep("pngButton");
    Keep("timeLapseButton");
    // The first files are still in the folder, so the second save takes a numbered name, with the
    // number before the extension, and overwrites nothing.
    EXPECT_TRUE(fs::exists(Folder() + "/Room_1_1 (2).png"));
    EXPECT_TRUE(fs::exists(Folder() + "/Room_1_1 time-lapse (2).gif"));
    // Opening the picture itself is not what the tap did.
    EXPECT_FALSE(Shown("canvasMain"));
}

TEST_F(KeepScene, BadCasesSayWhatWentWrongAndWriteNothing) {
    // Finished long ago, before painting orders were kept.
    MarkComplete(LevelKey::Room_1, 1, 3);
    OpenPicture(3);
    Wait(0.2f);
    Click(std::string(kDialog) + "/keepButton");
    Wait(0.4f);
    EXPECT_NE(Keep("timeLapseButton").find("No time-lapse"), std::string::npos);
    EXPECT_TRUE(Files().empty());

    // A plain file stands where the folder should be, so no subfolder can be created under it.
    // Unlike removed permissions, this also fails for a root user.
    std::ofstream(dataDir + "/file") << "x";
    engine::Settings::Set(export_files::kFolderSetting, dataDir + "/file");
    ClearToasts();
    EXPECT_NE(Keep("pngButton").find("not writable"), std::string::npos) << ToastText();

    engine::Settings::Set(export_files::kFolderSetting, pictures);
    // Fails the way the system's write() does, with -1 and the reason in errno, from which the
    // "disk is full" message has to be drawn.
    export_files::SetWriteFunction([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    ClearToasts();
    EXPECT_NE(Keep("sheetButton").find("disk is full"), std::string::npos) << ToastText();
    // No partly written file may remain in the folder after the failed write either.
    EXPECT_TRUE(Files().empty());
}

// Every tile's screen point, number by number, as taps.
static std::string TapEverything(Board* board, engine::Camera* cam, float canvasScale) {
    std::vector<Tile*> tiles(board->tiles.begin(), board->tiles.end());
    // The script has no step that picks a number, so the taps go through the numbers in ascending
    // order. The stable sort keeps the board's order among tiles of equal number.
    std::stable_sort(tiles.begin(), tiles.end(), [](Tile* a, Tile* b) { return a->number < b->number; });
    std::ostringstream s;
    for (Tile* t : tiles) {
        // Dividing by the canvas scale turns screen pixels into the units of the script's tap: at
        // a scale of 2, the point (300, 500) is written as "tap 150 250".
        const engine::Vec2 p = cam->WorldToScreenPoint(t->Position()) / canvasScale;
        s << "tap " << p.x << " " << p.y << "\n";
    }
    return s.str();
}

TEST_F(KeepScene, AScriptedRunOfTheGameWritesTheFilesFromBothPlaces) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built";
    const std::string out = std::string(PR_BINARY_DIR) + "/keep_e2e";
    // Files left by an earlier run would satisfy the checks below and shift the numbers in the new
    // names.
    fs::remove_all(out);
    fs::create_directories(out);
    OpenPicture(1);
    // The points are worked out in the test's own app and replayed in the game binary, so both
    // must lay out this board alike. They have to be taken before Stop() ends the app.
    const std::string taps = TapEverything(TheBoard(), BoardCam(), app.CanvasScale());
    Stop();

    const std::string w = kWindow, shots = out + "/";
    std::ostringstream s;
    s << std::string(kAfterFirstStart) + "click canvasHome/List/Grid/Item_1\nframes 3\n" << taps << "wait 0.6\n";
    s << "click " << kDialog << "/keepButton\nwait 0.4\nscreenshot " << shots << "1_keep_window.png\n";
    s << "click " << w << "/pngButton\nclick " << w << "/sheetButton\nclick " << w << "/timeLapseButton\n";
    s << "wait 0.3\nscreenshot " << shots << "2_saved.png\n";
    s << "click " << w << "/closeButton\nwait 0.4\nclick " << kDialog << "/Buttons/buttonWinLevel\n";
    s << "wait 1.6\n";  // the room's reveal of the piece, then home again
    s << "click canvasHome/Footer/Tab_1\nwait 5\nscreenshot " << shots << "3_my_work.png\n";
    s << "click canvasHome/MyWork/List/Grid/Item_1/keepButton\nwait 0.4\n";
    s << "click " << w << "/pngButton\nclick " << w << "/sheetButton\nclick " << w << "/timeLapseButton\n";
    s << "wait 0.3\nscreenshot " << shots << "4_saved_again.png\nquit\n";
    std::ofstream(out + "/keep.script") << s.str();

    const std::string runData = out + "/data", runPictures = out + "/pictures";
    fs::create_directories(runData);
    {
        // The block closes the store before the game opens the same database file.
        engine::PrefStore seed;  // past the tutorial, whose window would cover the board
        ASSERT_TRUE(seed.Open(runData + "/prefs.sqlite"));
        seed.SetInt("TutorialEnd", 1);
        seed.SetInt("CompleteFirst", 1);  // and the daily bonus's first offering, which would cover my work
        ASSERT_TRUE(seed.Save());
    }
    ::setenv("PIXELROOMS_PICTURES_DIR", runPictures.c_str(), 1);
    const GameRun run = RunGameBinary("--headless --data-dir " + runData + " --script " + out + "/keep.script");
    ::unsetenv("PIXELROOMS_PICTURES_DIR");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"Room_1_1.png", "Room_1_1 sheet.pdf", "Room_1_1 time-lapse.gif", "Room_1_1 (2).png",
                             "Room_1_1 sheet (2).pdf", "Room_1_1 time-lapse (2).gif"})
        EXPECT_TRUE(fs::exists(runPictures + "/Pixel Rooms/" + name)) << name << "\n" << run.output;
    Start();  // TearDown stops an app
}
