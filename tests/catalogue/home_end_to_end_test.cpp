// End to end, as scripted runs in the test's app and through the game
// binary: the Room_1 grid with its thumbnails and marks, a gold-priced
// picture paid for, a server picture from the local server that is still
// there offline, and the three tabs at 540 x 960 and 1280 x 720. Scripts and
// screenshots are kept in <build>/catalogue_e2e/.

#include <cmath>
#include <cstdio>
#include <fstream>

#include "support/GameBinary.h"
#include "CatalogueFixture.h"
#include "engine/ui/RectTransform.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;
using catalogue_test::MakePicture;

namespace {

const std::string kOut = std::string(PR_BINARY_DIR) + "/catalogue_e2e";

bool Visible(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

engine::Image LoadShot(const std::string& path) {
    engine::ImageResult r = engine::LoadImageFile(path);
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    return r.image;
}

// Mean absolute channel difference of two images of one size (255: unlike).
double MeanDifference(const engine::Image& a, const engine::Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.SizeBytes(); ++i) sum += std::abs(int(a.Data()[i]) - int(b.Data()[i]));
    return sum / static_cast<double>(a.SizeBytes());
}

// Runs the game binary on a data folder; its output when it fails.
int RunBinary(const std::string& dataDir, const std::string& script, const std::string& extra, std::string* out) {
    GameRun run = RunGameBinary("--headless --data-dir " + dataDir + " --script " + script + " " + extra);
    out->append(run.output);
    return run.status;
}

std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = kOut + "/" + name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

class HomeEndToEndTest : public CatalogueTest {
protected:
    // Room_1 as a player left it: 2 finished, 3 in progress, 120 gold.
    void PreparePlayer() {
        Prefs().SetString("item_status_Room_1_2", "complete");
        Prefs().SetString("item_status_Room_1_3", "painting");
        Prefs().SetString("mywork_items", "Room_1_2|Room_1_3");
        Prefs().SetInt("Gold", 120);
        Prefs().Save();
        const int side = Flow()->currentLevelSpriteData->ColorImages[2]->texture->Width();
        ASSERT_TRUE(catalogue_test::SaveInDataFolder("Room_1_3.png", MakePicture(side, 7).color));
    }
    // Pays for picture 7 (scrolled into view first), then shows the three tabs.
    static std::string PriceScript(const std::string& dir) {
        return std::string(kAfterFirstStart) + "screenshot " + dir + "/01_level.png\n"
               "drag 360 1050 360 490 0.5\ndrag 360 1050 360 690 0.5\nwait 0.5\n"
               "screenshot " + dir + "/02_scrolled.png\n"
               "click canvasHome/List/Grid/Item_7\nframes 3\nscreenshot " + dir + "/03_paid_open.png\n"
               "key escape\nframes 3\n"
               "click canvasHome/Footer/Tab_1\nframes 2\nscreenshot " + dir + "/04_mywork.png\n"
               "click canvasHome/Footer/Tab_2\nframes 2\nscreenshot " + dir + "/05_create.png\nquit\n";
    }
    void CheckPaid(engine::PrefStore& prefs) {
        EXPECT_EQ(prefs.GetInt("Gold", 40), 20);
        EXPECT_EQ(prefs.GetInt("IsBuyRoom_17"), 1);
        EXPECT_EQ(prefs.GetString("statusIteamkey"), "7");
    }
    void Fresh(const std::string& dir) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // A data folder of its own for a binary run, next to the test's one.
    std::string RunFolder(const std::string& suffix, bool copyPlayer) {
        const std::string path = dataDir + "_" + suffix;
        fs::remove_all(path);
        if (copyPlayer) fs::copy(dataDir, path, fs::copy_options::recursive);
        runFolders.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const auto& path : runFolders) fs::remove_all(path);
        CatalogueTest::TearDown();
    }
    std::vector<std::string> runFolders;
};

TEST_F(HomeEndToEndTest, Room1GridWithItsMarksAndAPricePaidWithGold) {
    const std::string dir = kOut + "/price_app";
    Fresh(dir);
    PreparePlayer();
    Stop();
    Start();
    // What the first screenshot must show, read from the laid-out grid.
    Frames(2);
    auto* two = Find("canvasHome/List/Grid/Item_2")->GetComponent<LibraryItem>();
    auto* three = Find("canvasHome/List/Grid/Item_3")->GetComponent<LibraryItem>();
    auto* five = Find("canvasHome/List/Grid/Item_5")->GetComponent<LibraryItem>();
    EXPECT_TRUE(Visible(two->completeImage));
    EXPECT_EQ(two->image->sprite, two->colorImage);
    EXPECT_NE(three->image->sprite, three->grayImage);
    EXPECT_TRUE(Visible(five->adLocked));
    const engine::Vec2 badge = two->completeImage->GetComponent<engine::RectTransform>()->ScreenCenter();

    Run(PriceScript(dir));
    CheckPaid(Prefs());
    EXPECT_TRUE(Visible(Find("canvasHome/Create/createListItems/Grid/CreateCell")));

    // The finished badge is drawn where the grid put it: the green tick.
    engine::Image level = LoadShot(dir + "/01_level.png");
    const engine::Color32 tick = level.GetPixel(static_cast<int>(badge.x), static_cast<int>(badge.y) + 20);
    EXPECT_GT(tick.g, tick.r + 40) << int(tick.r) << "," << int(tick.g) << "," << int(tick.b);
    // Scrolling moved the grid; the paid picture opened the board.
    EXPECT_GT(MeanDifference(level, LoadShot(dir + "/02_scrolled.png")), 5);
    EXPECT_GT(MeanDifference(LoadShot(dir + "/02_scrolled.png"), LoadShot(dir + "/03_paid_open.png")), 5);
}

TEST_F(HomeEndToEndTest, TheGameBinaryPaysForAPictureTheSameWay) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    const std::string appDir = kOut + "/price_app_ref", dir = kOut + "/price_binary";
    Fresh(appDir);
    Fresh(dir);
    PreparePlayer();
    Stop();
    const std::string runData = RunFolder("run", true);
    // The same script in the test's app, for the screenshots to compare with.
    Start();
    Run(PriceScript(appDir));
    Stop();

    std::string output;
    ASSERT_EQ(RunBinary(runData, WriteScript("price.script", PriceScript(dir)), "", &output), 0) << output;
    engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
    CheckPaid(prefs);
    // The scroll physics run on real time, so the scrolled view may differ by a few pixels.
    for (const char* shot : {"01_level", "03_paid_open", "04_mywork", "05_create"}) {
        const double d = MeanDifference(LoadShot(appDir + "/" + shot + ".png"), LoadShot(dir + "/" + shot + ".png"));
        EXPECT_LT(d, 2.0) << shot;
    }
    Start();  // TearDown stops an app
}

TEST_F(HomeEndToEndTest, AServerPictureAppearsAndStaysOffline) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    const std::string dir = kOut + "/server_binary";
    Fresh(dir);
    ServePicture("kite", 11);
    server->SetDocument(PictureServer::Document({server->Entry("kite")}));
    Stop();
    const std::string runData = RunFolder("run", false);
    ::setenv("PIXELROOMS_JSON_URL", server->Url("/list").c_str(), 1);
    ::setenv("PIXELROOMS_JSON_BIN_SECRET_KEY", kKey, 1);

    std::string output;
    const std::string online = WriteScript(
        "server_online.script", std::string(kAfterFirstStart) + "wait 2.5\nscreenshot " + dir + "/01_online.png\n"
                                "click canvasHome/List/Grid/Item_Room_1_kite\nframes 3\nscreenshot " + dir +
                                    "/02_opened.png\nquit\n");
    const int status = RunBinary(runData, online, "", &output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_FALSE(output.find(kKey) != std::string::npos) << "the key reached the log";
    EXPECT_EQ(server->LastKey(), kKey);
    for (const char* file : {"colorImage_Room_1_kite.png", "grayImage_Room_1_kite.png"})
        EXPECT_TRUE(fs::exists(runData + "/" + file)) << file;

    // Offline: the same cell, from the cached list and files.
    server.reset();
    output.clear();
    const std::string offline = WriteScript(
        "server_offline.script", "frames 3\nclick canvasHome/Footer/Tab_0\nframes 5\nscreenshot " + dir + "/03_offline.png\n"
                                 "click canvasHome/List/Grid/Item_Room_1_kite\nframes 3\nscreenshot " + dir +
                                     "/04_opened_offline.png\nquit\n");
    EXPECT_EQ(RunBinary(runData, offline, "", &output), 0) << output;
    ::unsetenv("PIXELROOMS_JSON_URL");
    ::unsetenv("PIXELROOMS_JSON_BIN_SECRET_KEY");

    engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
    EXPECT_EQ(prefs.GetString("statusIteamkey"), "Room_1_kite");
    EXPECT_NE(prefs.GetString("library_items").find("\"kite\""), std::string::npos);
    // The opened picture is the same with and without the network.
    EXPECT_LT(MeanDifference(LoadShot(dir + "/02_opened.png"), LoadShot(dir + "/04_opened_offline.png")), 1.0);
    EXPECT_LT(MeanDifference(LoadShot(dir + "/01_online.png"), LoadShot(dir + "/03_offline.png")), 2.0);
    Start();
}

TEST_F(HomeEndToEndTest, TheThreeTabsAtPhoneAndLandscapeSizes) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    PreparePlayer();
    auto made = MakePicture(24, 2);
    ASSERT_TRUE(catalogue_test::SaveInDataFolder("colorImage_Room_1c1.png", made.color));
    ASSERT_TRUE(catalogue_test::SaveInDataFolder("grayImage_Room_1c1.png", made.gray));
    Prefs().SetString("mycreate_items", "Room_1c1");
    Prefs().SetString("item_status_Room_1_7", "complete");
    Prefs().SetInt("IsBuyRoom_17", 1);
    Prefs().Save();
    Stop();
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const std::string dir = kOut + "/tabs_" + size;
        Fresh(dir);
        const std::string runData = RunFolder(size, true);
        std::string script = "frames 3\n";
        for (int tab : {0, 1, 2})
            script += "click canvasHome/Footer/Tab_" + std::to_string(tab) + "\nframes 3\nscreenshot " + dir +
                      "/tab_" + std::to_string(tab) + ".png\n";
        script += "quit\n";
        std::string output;
        ASSERT_EQ(RunBinary(runData, WriteScript("tabs_" + size + ".script", script), "--size " + size, &output), 0)
            << output;
        for (int tab : {0, 1, 2}) {
            engine::Image shot = LoadShot(dir + "/tab_" + std::to_string(tab) + ".png");
            EXPECT_EQ(shot.Width(), w);
            EXPECT_EQ(shot.Height(), h);
        }
    }
    Start();
}
