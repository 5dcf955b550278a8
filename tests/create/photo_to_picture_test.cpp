// End to end: a scripted run opens the create tab, picks a photo, moves and
// zooms it in the editor, makes the picture, finds it open on the board and,
// back home, listed in the create tab, from where it opens again. The script
// and its screenshots are kept in <build>/photo_to_picture/. It runs in the
// test's app and, when the game binary is built, through the binary too.

#include <cstdio>

#include "support/GameBinary.h"
#include "CreateFixture.h"
#include "engine/assets/Image.h"
#include "support/FirstStart.h"

namespace fs = std::filesystem;
using namespace createtest;

class PhotoToPictureTest : public CreateTest {
protected:
    // The script, with the drag placed on the editor's photo at 720 x 1280.
    std::string MakeScript(const std::string& out, const std::string& photo) {
        fs::remove_all(out);
        fs::create_directories(out);
        Find(kScreen)->SetActive(true);
        Frames(1);
        const engine::Vec2 c =
            Find(kContent + "/PhotoArea")->GetComponent<engine::RectTransform>()->ScreenCenter() / app.CanvasScale();
        Find(kScreen)->SetActive(false);
        const std::string y = std::to_string(c.y);
        std::string s;
        s += "# A photo becomes a picture: create tab, pick, frame, apply, board, back.\n";
        // The game binary starts on the start scene: the game scene is up after a moment.
        s += std::string(kAfterFirstStart) + "click canvasHome/Footer/Tab_2\nframes 2\nscreenshot " + out + "/01_create_tab.png\n";
        s += "click " + kCreateCell + "\nframes 2\npick " + photo + "\nframes 2\n";
        s += "screenshot " + out + "/02_editor.png\n";
        s += "drag " + std::to_string(c.x) + " " + y + " " + std::to_string(c.x - 80) + " " + y + " 0.3\n";
        s += "click " + kContent + "/zoomInButton\nframes 2\n";
        s += "screenshot " + out + "/03_framed.png\n";
        s += "click " + kContent + "/applyButton\nframes 4\nscreenshot " + out + "/04_board.png\n";
        s += "click canvasMain/TopBar/buttonBack\nframes 4\nscreenshot " + out + "/05_listed.png\n";
        s += "quit\n";
        std::ofstream(out + "/photo_to_picture.script") << s;
        return s;
    }

    static void CheckStored(engine::PrefStore& prefs, const std::string& data) {
        EXPECT_EQ(prefs.GetInt("last_create_item"), 1);
        EXPECT_EQ(prefs.GetString("mycreate_items"), "Room_1c1");
        engine::ImageResult color = engine::LoadImageFile(data + "/colorImage_Room_1c1.png");
        engine::ImageResult gray = engine::LoadImageFile(data + "/grayImage_Room_1c1.png");
        ASSERT_TRUE(color.ok) << color.error;
        ASSERT_TRUE(gray.ok) << gray.error;
        // Zoom 1.2 gives a 167-pixel frame; the centred slider divides it by 5.5.
        EXPECT_EQ(color.image.Width(), 30);
        EXPECT_EQ(color.image.Height(), 30);
        EXPECT_EQ(gray.image.Width(), 30);
    }

    static void CheckScreenshots(const std::string& out) {
        for (const char* name : {"01_create_tab", "02_editor", "03_framed", "04_board", "05_listed"}) {
            engine::ImageResult img = engine::LoadImageFile(out + "/" + name + ".png");
            ASSERT_TRUE(img.ok) << name << ": " << img.error;
            EXPECT_EQ(img.image.Width(), 720) << name;
            EXPECT_EQ(img.image.Height(), 1280) << name;
        }
    }

    std::string Photo() {
        const std::string photo = photos + "/holiday.jpg";
        testutil::JpegRecipe r;
        r.width = 1600;
        r.height = 1200;
        const PixelFn scenery = Scenery(1600, 1200);
        r.pixel = [&](int px, int py, std::uint8_t* p) {
            const engine::Color32 c = scenery(px, 1199 - py);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        };
        const testutil::Bytes bytes = testutil::WriteJpeg(r);
        std::ofstream(photo, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return photo;
    }
};

TEST_F(PhotoToPictureTest, ScriptedRunMakesOpensAndListsThePicture) {
    const std::string out = std::string(PR_BINARY_DIR) + "/photo_to_picture/app";
    const std::string script = MakeScript(out, Photo());
    Run(script);
    EXPECT_TRUE(app.Quitting());
    CheckStored(Prefs(), dataDir);
    CheckScreenshots(out);

    // Home again on the create tab, the new picture listed after the "new picture" cell.
    EXPECT_TRUE(Shown(kList));
    EXPECT_FALSE(Shown(kScreen));
    engine::GameObject* cell = Find(kList + "/Grid/Item_Room_1c1");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Parent()->Child(0)->Name(), "CreateCell");
    auto* item = cell->GetComponent<LibraryItem>();
    ASSERT_TRUE(item && item->colorImage && item->grayImage);
    EXPECT_EQ(item->colorImage->texture->Width(), 30);

    // Tapped, it opens on the board again (keyed under the map's level, like any tab's picture).
    Stop();
    Start();
    Run("click canvasHome/Footer/Tab_2\nframes 2\nclick " + kList + "/Grid/Item_Room_1c1\nframes 3\n");
    EXPECT_TRUE(Shown("canvasMain"));
    EXPECT_EQ(GameState::libraryItemName, "Room_1_Room_1c1");
    ASSERT_TRUE(TheBoard());
    EXPECT_EQ(TheBoard()->size, 30);
}

TEST_F(PhotoToPictureTest, TheGameBinaryRunsTheSameScript) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    const std::string out = std::string(PR_BINARY_DIR) + "/photo_to_picture/binary";
    MakeScript(out, Photo());
    const std::string runData = dataDir + "/run";
    const GameRun run = RunGameBinary("--headless --data-dir " + runData + " --script " + out + "/photo_to_picture.script");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Image path: "), std::string::npos) << run.output;

    engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
    CheckStored(prefs, runData);
    CheckScreenshots(out);
}
