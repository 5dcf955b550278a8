// The create tab's editor in the real game scene: a picked photo is reduced
// and framed, the slider, drag and zoom change the crop, and Apply writes the
// picture, lists it and opens it on the board. Bad files and failed writes
// leave everything as it was.
#include <sys/stat.h>

#include <cstdlib>

#include "CreateFixture.h"
#include "catalogue/PictureLoader.h"
#include "engine/assets/Image.h"
#include "engine/core/Log.h"

using namespace createtest;
using engine::Color32;
using engine::Vec2;

namespace {

// Rows count upwards from the bottom, which is also how the photo's offset inside the frame is
// measured, so row 0 of a crop is its lowest row.
Color32 PixelOf(const engine::Texture& t, int x, int yFromBottom) { return t.GetPixel(x, yFromBottom); }

}  // namespace

// One picked photo and what the editor should hold after reducing it. The short side becomes 200
// and the long side follows: 3000 x 4000 gives 4000 * 200 / 3000 = 266.67, so 267. The position is
// the photo's corner relative to the frame's, minus half of what sticks out with the fraction
// dropped: (267 - 200) / 2 = 33.5 gives -33.
struct PhotoCase {
    const char* file;
    int w, h;
    int reducedW, reducedH;
    Vec2 position;
};

class PickedPhotoTest : public CreateTest, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(PickedPhotoTest, IsReducedAndFramed) {
    const PhotoCase c = GetParam();
    const std::string path = photos + "/" + c.file;
    // The extension chooses the encoder here, so both decoders are covered by the one parameter
    // list.
    if (std::string(c.file).ends_with(".jpg"))
        WriteJpegPhoto(path, c.w, c.h);
    else
        WritePngPhoto(path, c.w, c.h, Blocks);

    engine::LogCapture log;
    PickPhoto(path);
    EXPECT_TRUE(log.Contains("Permission result: Granted"));
    EXPECT_TRUE(log.Contains("Image path: " + path));
    ASSERT_TRUE(Shown(kScreen));
    EXPECT_FALSE(Shown(kList));

    // Later lines go through m without checking again, so the test has to stop here if the editor
    // or its texture is absent.
    CreateManager* m = Editor();
    ASSERT_TRUE(m && m->imageTexture);
    EXPECT_EQ(m->imageTexture->Width(), c.reducedW);
    EXPECT_EQ(m->imageTexture->Height(), c.reducedH);
    EXPECT_EQ(m->originalWidth, c.reducedW);
    // One colour per reduced pixel, for example 200 * 267 = 53400 for the portrait. The full-size
    // photo's dimensions are no longer held here.
    EXPECT_EQ(m->imageColors.size(), std::size_t(c.reducedW * c.reducedH));
    EXPECT_EQ(PhotoPosition().x, c.position.x);
    EXPECT_EQ(PhotoPosition().y, c.position.y);
    EXPECT_TRUE(m->applyButton->IsInteractable());
    EXPECT_EQ(m->scale, 1.0f);
    // Shown at one unit a pixel inside the 200-unit frame.
    EXPECT_EQ(m->image->gameObject()->GetComponent<engine::RectTransform>()->Size().x, float(c.reducedW));

    // The slider starts centred (5.5 of 1..10): 200 / 5.5 -> 36 pixels a side.
    ASSERT_TRUE(m->frameTexture && m->colorTexture && m->grayTexture);
    // At zoom 1 the crop is the whole 200-unit frame. The colour and grey textures are made from
    // this one, not from the photo directly.
    EXPECT_EQ(m->frameTexture->Width(), 200);
    EXPECT_EQ(m->colorTexture->Width(), 36);
    EXPECT_EQ(m->colorTexture->Height(), 36);
    EXPECT_EQ(m->preview->sprite, m->graySprite);
    EXPECT_EQ(m->sizeText->text, "36 x 36");
}

// The cases cover overflow upwards, overflow sideways, an exact fit and enlarging. The last one
// doubles 150 x 100 to 300 x 200, which leaves 100 too many in width and so an offset of -50.
INSTANTIATE_TEST_SUITE_P(Photos, PickedPhotoTest,
                         ::testing::Values(PhotoCase{"portrait.jpg", 3000, 4000, 200, 267, {0, -33}},
                                           PhotoCase{"landscape.jpg", 4000, 3000, 267, 200, {-33, 0}},
                                           PhotoCase{"square.png", 640, 640, 200, 200, {0, 0}},
                                           PhotoCase{"small.png", 150, 100, 300, 200, {-50, 0}}),
                         [](const auto& param) {
                             // A test name may not contain a dot, so the extension is cut off. The
                             // part before it must therefore be unique among the cases.
                             std::string n = param.param.file;
                             return n.substr(0, n.find('.'));
                         });

TEST_F(CreateTest, TheNativeDialogGetsTheTitleAndTypeFilter) {
    // A stand-in zenity on PATH that records its arguments and chooses a photo.
    const std::string bin = dataDir + "/bin", photo = photos + "/dialog.png", args = dataDir + "/zenity_args";
    // The folder has to exist first, because opening an output stream does not create missing
    // directories.
    std::filesystem::create_directories(bin);
    WritePngPhoto(photo, 300, 200, Blocks);
    // The script writes each argument on a line of its own, then prints the photo's path as its
    // choice. The stream is a temporary, closed at the end of the statement, so the script is
    // complete on disk before anything runs it.
    std::ofstream(bin + "/zenity") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " << args << "\necho " << photo
                                   << "\n";
    // A file made by a stream has no execute permission, and without it the PATH search would pass
    // the script over.
    chmod((bin + "/zenity").c_str(), 0755);
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's folder goes in front, so its zenity is found before an installed one, while the
    // other programs stay reachable.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    engine::GalleryPicker::SetDialogsEnabled(true);

    Run("click canvasHome/Footer/Tab_2\nframes 1\nclick " + kCreateCell + "\nframes 2\n");
    // The dialog answers from outside the frame loop, so the frame on which the editor opens is
    // not fixed. The wait ends as soon as the screen shows, or after 300 rounds of one frame and 2
    // ms each.
    for (int i = 0; i < 300 && !Shown(kScreen); ++i) {
        Frames(1);
        usleep(2000);
    }
    // PATH and the dialog switch belong to the whole process. They are put back before the first
    // ASSERT, which could leave the test early and pass the changed state on to later tests.
    setenv("PATH", oldPath.c_str(), 1);
    engine::GalleryPicker::SetDialogsEnabled(false);

    std::ifstream in(args);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("--title=Select a PNG image"), std::string::npos) << all;
    EXPECT_NE(all.find("--file-filter=Images (image/png) | *.png *.PNG"), std::string::npos) << all;
    ASSERT_TRUE(Shown(kScreen));
    // The photo's short side is already 200, so its width of 300 comes through unreduced and
    // identifies it as the dialog's choice.
    EXPECT_EQ(Editor()->originalWidth, 300);
}

// A desktop with no file dialog installed: the player is told to drop a
// photo on the window, and a dropped one opens the editor. Headless runs
// (dialogs off) say nothing.
TEST_F(CreateTest, WithoutAFileDialogThePlayerIsToldToDropAPhoto) {
    const std::string drop = "Drop a PNG or JPEG image on the window";
    // This folder stays empty. Used as the entire PATH, it leaves no dialog program to be found.
    const std::string bin = dataDir + "/empty_bin", photo = photos + "/dropped.png";
    std::filesystem::create_directories(bin);
    WritePngPhoto(photo, 300, 200, Blocks);
    {
        engine::LogCapture log;
        Run("click canvasHome/Footer/Tab_2\nframes 1\nclick " + kCreateCell + "\nframes 2\n");
        EXPECT_FALSE(Toasted(log, drop));
        // Ends the request made by the first click, so that the second click on the same cell
        // starts a new one with dialogs switched on.
        engine::GalleryPicker::Cancel();
        Frames(2);
    }
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH is replaced here, not extended, since an installed dialog further along it would defeat
    // the test.
    setenv("PATH", bin.c_str(), 1);
    engine::GalleryPicker::SetDialogsEnabled(true);
    engine::LogCapture log;
    Run("click " + kCreateCell + "\nframes 2\n");
    setenv("PATH", oldPath.c_str(), 1);
    engine::GalleryPicker::SetDialogsEnabled(false);
    EXPECT_TRUE(Toasted(log, drop));
    // Failing to find a dialog must not end the request: the dropped file is delivered as the
    // answer to it.
    ASSERT_TRUE(engine::GalleryPicker::Pending());
    engine::GalleryPicker::Dropped(photo);
    Frames(3);
    ASSERT_TRUE(Shown(kScreen));
    EXPECT_EQ(Editor()->originalWidth, 300);
}

TEST_F(CreateTest, SliderChoosesTheResolution) {
    const std::string path = photos + "/p.png";
    WritePngPhoto(path, 200, 200, Blocks);
    PickPhoto(path);
    CreateManager* m = Editor();
    ASSERT_TRUE(m && m->HasPhoto());
    struct Case {
        // The side is 200 / (11 - value), rounded: 10 gives 200 / 1 = 200, 9 gives 200 / 2 = 100,
        // 5.5 gives 200 / 5.5 = 36.4, so 36, and 1 gives 200 / 10 = 20.
        float value;
        int side;
    } cases[] = {{10, 200}, {9, 100}, {5.5f, 36}, {1, 20}};
    for (const Case& c : cases) {
        // The textures are read straight after this call with no frame in between, so the slider's
        // change must rebuild them at once.
        m->slider->SetValue(c.value);
        // The sizes are asserted, not just expected, because the loops below read pixels up to
        // c.side.
        ASSERT_EQ(m->colorTexture->Width(), c.side) << c.value;
        ASSERT_EQ(m->colorTexture->Height(), c.side) << c.value;
        ASSERT_EQ(m->grayTexture->Width(), c.side);
        EXPECT_EQ(m->colorTextureColors.size(), std::size_t(c.side * c.side));
        // Point filtering keeps the enlarged preview in hard-edged squares; a smoothing filter
        // would blend neighbouring grey levels.
        EXPECT_EQ(m->grayTexture->filter, engine::FilterMode::Point);
        // Nearest pixels of the frame, and their grey levels in the preview.
        for (int y = 0; y < c.side; y += 7)
            for (int x = 0; x < c.side; x += 7) {
                // Sampling each seventh pixel both ways keeps the largest case short: 29 x 29
                // samples in place of 200 x 200.
                const Color32 colour = PixelOf(*m->colorTexture, x, y);
                // The source coordinate is truncated, not rounded. At side 36 the ratio is 5.556,
                // so pixel 7 comes from 38.9, that is frame pixel 38.
                ASSERT_EQ(colour, PixelOf(*m->frameTexture, int(float(200) / c.side * x), int(float(200) / c.side * y)))
                    << c.value << " at " << x << "," << y;
                ASSERT_EQ(PixelOf(*m->grayTexture, x, y), CreateManager::GrayOf(colour));
            }
    }
}

TEST_F(CreateTest, DragAndZoomMoveTheCrop) {
    const std::string path = photos + "/where.png";
    // The short side is already 200, so nothing is resampled and photo coordinates can be compared
    // directly. Where paints by position, which lets a crop's pixel tell where in the photo it
    // came from.
    WritePngPhoto(path, 200, 300, Where);
    PickPhoto(path);
    CreateManager* m = Editor();
    ASSERT_TRUE(m && m->HasPhoto());
    m->slider->SetValue(10);  // full resolution: the colour image is the crop
    // Centred: rows 50..249 of 300.
    EXPECT_EQ(PhotoPosition().y, -50);
    EXPECT_EQ(PixelOf(*m->frameTexture, 0, 0), Where(0, 50));
    EXPECT_EQ(PixelOf(*m->frameTexture, 199, 199), Where(199, 249));

    // Dragging down shows the upper part of the photo, no further than its top.
    const Vec2 c = Find(kContent + "/PhotoArea")->GetComponent<engine::RectTransform>()->ScreenCenter() /
                   app.CanvasScale();
    // Drags straight up or down through the middle of the photo area, with both offsets relative
    // to its centre. A larger y is lower on the screen, so toDy above fromDy drags down.
    auto drag = [&](float fromDy, float toDy) {
        Run("drag " + std::to_string(c.x) + " " + std::to_string(c.y + fromDy) + " " + std::to_string(c.x) + " " +
            std::to_string(c.y + toDy) + " 0.3\nframes 2\n");
    };
    drag(0, 40);
    const float y1 = PhotoPosition().y;
    // Only the direction is checked here. The next check takes the position actually reached, so
    // it holds whatever distance the gesture covers.
    EXPECT_LT(y1, -50);
    // The offset may be fractional after a drag. The crop's bottom row is the negated offset,
    // rounded with halves going to the even number.
    EXPECT_EQ(PixelOf(*m->frameTexture, 0, 0), Where(0, CreateManager::RoundHalfEven(-y1)));
    // Far more travel than the photo has to spare. The lowest allowed offset is 200 - 300 = -100,
    // where the photo's top row, 299, meets the frame's top row, 199.
    drag(-100, 700);
    EXPECT_EQ(PhotoPosition().y, -100);
    EXPECT_EQ(PhotoPosition().x, 0);  // a photo as wide as the frame does not move sideways
    EXPECT_EQ(PixelOf(*m->frameTexture, 199, 199), Where(199, 299));
    // The opposite limit: at offset 0 the photo's bottom edge lies on the frame's, and the rest of
    // the move is dropped.
    m->MovePhoto({0, 1000});
    EXPECT_EQ(PhotoPosition().y, 0);
    // Returns to the centred position that the zoom figures below start from.
    m->MovePhoto({0, -50});

    // Zoom in keeps the photo point under frame point (150, 150): (150, 200) at
    // zoom 1 is there again at zoom 1.2 with the corner at (-30, -90).
    Run("click " + kContent + "/zoomInButton\nframes 2\n");
    // From here on scales are compared with a float tolerance, as steps of 0.2 have no exact
    // binary form.
    EXPECT_FLOAT_EQ(m->scale, 1.2f);
    EXPECT_NEAR(PhotoPosition().x, -30, 1e-3);
    EXPECT_NEAR(PhotoPosition().y, -90, 1e-3);
    // The crop is measured in photo pixels, so zooming in makes it smaller: 200 / 1.2 = 166.7,
    // rounded to 167.
    EXPECT_EQ(m->frameTexture->Width(), 167);  // 200 / 1.2
    // The offset is divided by the zoom to get back to photo pixels: 30 / 1.2 = 25 and 90 / 1.2 =
    // 75.
    EXPECT_EQ(PixelOf(*m->frameTexture, 0, 0), Where(25, 75));

    // The button has already made one step, so nine of these calls reach 3.0 and the other three
    // must change nothing.
    for (int i = 0; i < 12; ++i) m->Zoom(true);
    Frames(2);
    EXPECT_FLOAT_EQ(m->scale, 3.0f);  // ten steps up, and no further
    EXPECT_EQ(m->frameTexture->Width(), 67);
    // Ten of these calls lead from 3.0 back to 1.0; the last two meet the lower limit.
    for (int i = 0; i < 12; ++i) m->Zoom(false);
    Frames(2);
    EXPECT_FLOAT_EQ(m->scale, 1.0f);
    // Back at zoom 1 the frame still lies on the photo and crops again.
    EXPECT_EQ(m->frameTexture->Width(), 200);
    // The way back may have shifted the photo to keep the frame covered, so the expected pixel is
    // worked out from the position found, not from -50.
    const Vec2 p = PhotoPosition();
    EXPECT_EQ(PixelOf(*m->frameTexture, 0, 0),
              Where(CreateManager::RoundHalfEven(-p.x), CreateManager::RoundHalfEven(-p.y)));
}

TEST_F(CreateTest, ApplyWritesListsAndOpensThePicture) {
    // Two pictures made before, on other rooms.
    Prefs().SetInt("last_create_item", 2);
    // The list is separated by bars, and each name is a room, the letter c and a number. The
    // number is shared by all rooms: after 2 the next is 3, although Room_1 has no picture yet.
    Prefs().SetString("mycreate_items", "Room_2c1|Room_3c2");
    Prefs().Save();
    const std::string path = photos + "/blocks.jpg";
    WritePngPhoto(path, 400, 300, Blocks);  // a PNG named .jpg: told apart by its signature
    PickPhoto(path);
    CreateManager* m = Editor();
    ASSERT_TRUE(m && m->HasPhoto());
    // MergeColors changes its argument in place. Working on a copy leaves the editor's own colours
    // unmerged for Apply to process.
    std::vector<Color32> expected = m->colorTextureColors;
    CreateManager::MergeColors(expected, m->colorTexture->Width());
    // Taken before Apply, to be compared with the stored grey picture afterwards.
    const engine::Image gray = m->grayTexture->Pixels();

    Run("click " + kContent + "/applyButton\nframes 3\n");
    EXPECT_EQ(Prefs().GetInt("last_create_item"), 3);
    EXPECT_EQ(Prefs().GetString("mycreate_items"), "Room_2c1|Room_3c2|Room_1c3");
    engine::ImageResult color = engine::LoadImageFile(engine::DataFolder::FilePath("colorImage_Room_1c3.png"));
    engine::ImageResult grey = engine::LoadImageFile(engine::DataFolder::FilePath("grayImage_Room_1c3.png"));
    ASSERT_TRUE(color.ok) << color.error;
    ASSERT_TRUE(grey.ok) << grey.error;
    // BottomRows brings the loaded image into the bottom-up order of the colour array. PNG is
    // lossless, so the pixels must match exactly.
    EXPECT_EQ(CreateManager::BottomRows(color.image), expected);
    EXPECT_TRUE(grey.image == gray);  // made before the merging

    // The board opens the new picture at once, under the key every later opening uses.
    EXPECT_EQ(GameState::libraryItemName, "Room_1_Room_1c3");
    EXPECT_TRUE(Shown("canvasMain"));
    EXPECT_FALSE(Shown("canvasHome"));
    ASSERT_TRUE(TheBoard());
    // The slider was left at its start, so the board has the 36 tiles a side of that setting.
    EXPECT_EQ(TheBoard()->size, 36);
    EXPECT_FALSE(TheBoard()->tiles.empty());
}

// A file the editor must refuse, with the function that creates it at the given path. That
// function may also create nothing, as for the missing file.
struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> write;
};

class BadPhotoTest : public CreateTest, public ::testing::WithParamInterface<BadFile> {};

// Each kind of bad file must end the same way: a log line with the path, a message to the player,
// the list still showing and the stored pictures untouched.
TEST_P(BadPhotoTest, IsRefusedAndNothingChanges) {
    // A picture made before must survive.
    Prefs().SetInt("last_create_item", 1);
    Prefs().SetString("mycreate_items", "Room_1c1");
    Prefs().Save();
    const std::string path = photos + "/" + GetParam().name;
    GetParam().write(path);

    engine::LogCapture log;
    PickPhoto(path);
    EXPECT_TRUE(log.Contains("Couldn't load texture from " + path)) << log.Text();
    EXPECT_TRUE(Toasted(log, "Couldn't load texture"));
    EXPECT_FALSE(Shown(kScreen));
    EXPECT_TRUE(Shown(kList));
    // Checked apart from the hidden screen, since a half-loaded photo could remain in the editor
    // without being seen.
    EXPECT_FALSE(Editor()->HasPhoto());
    EXPECT_EQ(Prefs().GetInt("last_create_item"), 1);
    EXPECT_EQ(Prefs().GetString("mycreate_items"), "Room_1c1");
    EXPECT_TRUE(PictureFiles().empty());

    // The next good photo works as ever.
    const std::string good = photos + "/good.png";
    // A refused file must not leave the picker or the editor stuck, so a second pick follows in
    // the same session.
    WritePngPhoto(good, 200, 200, Blocks);
    PickPhoto(good);
    EXPECT_TRUE(Shown(kScreen));
    EXPECT_TRUE(Editor()->HasPhoto());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPhotoTest,
    ::testing::Values(
        BadFile{"missing.png", [](const std::string&) {}},
        BadFile{"text.png", [](const std::string& p) { std::ofstream(p) << "not a picture\n"; }},
        BadFile{"truncated.png",
                [](const std::string& p) {
                    WritePngPhoto(p, 300, 300, Blocks);
                    // The signature and the header fit in the first 33 bytes of a PNG, so the file
                    // still looks like a picture at its start and fails only once the pixel data
                    // runs out.
                    std::filesystem::resize_file(p, 200);
                }},
        BadFile{"huge.png",  // over the decoder's side limit, refused from its header
                [](const std::string& p) {
                    // Only the header is written, so the test needs no memory or disk space for
                    // 20000 x 20000 pixels.
                    const testutil::Bytes b = testutil::PngHeaderOnly(20000, 20000);
                    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
                }},
        BadFile{"strip.png",  // decodes, but 200 rows tall it would be 16 000 wide
                [](const std::string& p) { WritePngPhoto(p, 8000, 100, Blocks); }}),
    [](const auto& param) {
        std::string n = param.param.name;
        return n.substr(0, n.find('.'));
    });

TEST_F(CreateTest, CancelledPickDoesNothing) {
    engine::LogCapture log;
    Run("click canvasHome/Footer/Tab_2\nframes 1\nclick " + kCreateCell + "\nframes 2\n");
    // The answer below is meant for this request, so the test stops if the click did not start
    // one.
    ASSERT_TRUE(engine::GalleryPicker::Pending());
    engine::GalleryPicker::Answer("");
    Frames(2);
    EXPECT_TRUE(log.Contains("Image path: "));
    // Cancelling is not an error and must not be reported as a file that failed to load.
    EXPECT_FALSE(log.Contains("Couldn't load texture"));
    EXPECT_FALSE(Shown(kScreen));
    EXPECT_TRUE(Shown(kList));
}

TEST_F(CreateTest, ApplyThatCannotWriteKeepsThePhotoAndTheList) {
    const std::string path = photos + "/p.png";
    WritePngPhoto(path, 200, 200, Blocks);
    PickPhoto(path);
    ASSERT_TRUE(Editor()->HasPhoto());
    // A folder where the grey image should go: the write fails.
    const std::string blocker = engine::DataFolder::FilePath("grayImage_Room_1c1.png");
    // The inner folder makes the blocker non-empty, so a plain remove cannot clear it out of the
    // way and neither can a file be put in its place.
    std::filesystem::create_directories(blocker + "/x");

    engine::LogCapture log;
    Run("click " + kContent + "/applyButton\nframes 3\n");
    EXPECT_TRUE(log.Contains("Couldn't save picture Room_1c1")) << log.Text();
    EXPECT_TRUE(Toasted(log, "Couldn't save picture"));
    // Neither the counter nor the list may move before both images are stored; otherwise the list
    // would name a picture that cannot be loaded.
    EXPECT_FALSE(Prefs().HasKey("last_create_item"));
    EXPECT_FALSE(Prefs().HasKey("mycreate_items"));
    // A colour image without its grey partner is no usable picture, so none may remain after the
    // failure.
    EXPECT_FALSE(engine::DataFolder::Exists(engine::DataFolder::FilePath("colorImage_Room_1c1.png")));
    EXPECT_TRUE(Shown(kScreen));
    EXPECT_FALSE(Shown("canvasMain"));
    EXPECT_TRUE(Editor()->HasPhoto());
    EXPECT_TRUE(Editor()->applyButton->IsInteractable());

    // Once the way is clear the same photo makes the picture.
    std::filesystem::remove_all(blocker);
    Run("click " + kContent + "/applyButton\nframes 3\n");
    // The failed attempt used up no number: the retry is still Room_1c1, not Room_1c2.
    EXPECT_EQ(Prefs().GetString("mycreate_items"), "Room_1c1");
    EXPECT_TRUE(Shown("canvasMain"));
}

TEST_F(CreateTest, APhotoWithNoColourToPaintIsRefusedBeforeAnythingIsStored) {
    // Fills that leave nothing to paint. The transparent one has varying red values under zero
    // alpha, which shows that colour in a fully transparent pixel does not count.
    struct Case {
        const char* name;
        PixelFn fill;
    } cases[] = {
        {"white", [](int, int) { return engine::Color32{255, 255, 255, 255}; }},
        {"transparent", [](int x, int) { return engine::Color32{std::uint8_t(x), 10, 20, 0}; }},
        {"white_and_transparent",
         [](int x, int) { return x % 2 ? engine::Color32{255, 255, 255, 255} : engine::Color32{0, 0, 0, 0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = photos + "/" + c.name + ".png";
        WritePngPhoto(path, 200, 200, c.fill);
        PickPhoto(path);
        // The pick itself succeeds. These are valid photos, and the refusal comes only with Apply.
        ASSERT_TRUE(Editor()->HasPhoto());
        // Started anew for each case, after the pick, so a message from the case before cannot
        // satisfy the check.
        engine::LogCapture log;
        Run("click " + kContent + "/applyButton\nframes 3\n");
        EXPECT_TRUE(Toasted(log, "This photo has no colours to paint")) << log.Text();
        EXPECT_FALSE(Prefs().HasKey("last_create_item"));
        EXPECT_FALSE(Prefs().HasKey("mycreate_items"));
        EXPECT_TRUE(PictureFiles().empty());
        EXPECT_TRUE(Shown(kScreen));
        EXPECT_FALSE(Shown("canvasMain"));
        // Leaves the editor, so that the next case picks its photo from the list again.
        Run("key escape\nframes 3\n");
    }
}

TEST_F(CreateTest, BackThenReopenResetsTheEditor) {
    const std::string path = photos + "/p.png";
    WritePngPhoto(path, 300, 200, Blocks);
    PickPhoto(path);
    CreateManager* m = Editor();
    // Zoom and slider are both moved off their defaults, or the reset checks below would pass
    // without a reset.
    m->Zoom(true);
    m->slider->SetValue(2);
    Run("click " + kContent + "/TopRow/backButton\nframes 1\n");
    EXPECT_FALSE(Shown(kScreen));
    EXPECT_TRUE(Shown(kList));

    // Shown again (as the next pick does), the editor starts from nothing.
    Find(kScreen)->SetActive(true);
    // No frame runs between showing the screen and these checks, so the old photo must be gone by
    // the time SetActive returns.
    EXPECT_FALSE(m->HasPhoto());
    EXPECT_FALSE(m->applyButton->IsInteractable());
    EXPECT_EQ(m->scale, 1.0f);
    EXPECT_FLOAT_EQ(m->slider->Value(), 5.5f);
    EXPECT_FALSE(m->image->Enabled());
    EXPECT_FALSE(m->preview->Enabled());
    // Nothing to apply, zoom or crop without a photo.
    m->Zoom(true);
    EXPECT_EQ(m->scale, 1.0f);
    // Called directly because the disabled button would not pass a click on; Apply has to check
    // for a photo itself.
    m->Apply();
    Frames(2);
    EXPECT_FALSE(Prefs().HasKey("mycreate_items"));
    EXPECT_FALSE(Shown("canvasMain"));
}

namespace {

// Paints n unpainted tiles of the open picture, as taps would.
void PaintTiles(Board* board, int n) {
    for (Tile* t : board->tiles) {
        // Ends after n tiles. If fewer are unpainted the loop simply runs out, so callers confirm
        // the number with PaintedTiles.
        if (n == 0) break;
        if (t->isPainted) continue;
        // The selection is set to the tile's own number before painting, as if the player had
        // chosen the right colour. It is global and stays at the last tile's number afterwards.
        GameState::selectedNumber = t->number;
        t->Paint();
        --n;
    }
}

int PaintedTiles(Board* board) {
    int n = 0;
    for (Tile* t : board->tiles) n += t->isPainted ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(CreateTest, APhotoPictureKeepsItsPaintingFromApplyToEveryReopening) {
    const std::string path = photos + "/blocks.png";
    WritePngPhoto(path, 300, 300, Blocks);
    PickPhoto(path);
    Run("click " + kContent + "/applyButton\nframes 3\n");
    ASSERT_TRUE(TheBoard() && !TheBoard()->tiles.empty());
    PaintTiles(TheBoard(), 30);
    // Leaving the board is what the stored status, progress image and work list below are checked
    // after.
    Run("key escape\n");
    const std::string key = "Room_1_Room_1c1";
    EXPECT_EQ(Prefs().GetString("item_status_" + key), "painting");
    EXPECT_TRUE(engine::DataFolder::Exists(engine::DataFolder::FilePath(key + ".png")));
    EXPECT_EQ(Prefs().GetString("mywork_items"), key);

    // From the create tab and from my work, also with another room current
    // (where my work names the cell by its whole key).
    for (const char* myWorkCell : {"Item_Room_1c1", "Item_Room_1_Room_1c1"}) {
        SCOPED_TRACE(myWorkCell);
        // Compared as a string, since comparing two char pointers would test addresses and not
        // text.
        if (std::string(myWorkCell) == "Item_Room_1_Room_1c1") {
            Prefs().SetString("CurrentLevel", "Room_2");
            Prefs().SetInt("Room_2", 1);
            Prefs().Save();
            // The app is restarted so that it comes up with Room_2 as its current room.
            Stop();
            Start();
        }
        for (const std::string& open :
             {"click canvasHome/Footer/Tab_2\nclick " + kList + "/Grid/Item_Room_1c1\nframes 2\n",
              "click canvasHome/Footer/Tab_1\nclick canvasHome/MyWork/List/Grid/" + std::string(myWorkCell) +
                  "\nframes 2\n"}) {
            Run(open);
            // The key keeps the room the picture was made in. Building it from the current room
            // would give Room_2_Room_1c1 and an unpainted second copy.
            EXPECT_EQ(GameState::libraryItemName, key);
            ASSERT_TRUE(TheBoard());
            // Nothing is painted between openings, so each one must bring back exactly the 30
            // tiles, through both tabs and across the restart.
            EXPECT_EQ(PaintedTiles(TheBoard()), 30);
            Run("key escape\n");
        }
    }
}

TEST_F(CreateTest, AStoreWithTheOldKeysKeepsItsPaintingAfterTheCarryOver) {
    // The old way: opened right after Apply under its bare name, 30 tiles
    // painted; then opened from the create tab on Room_2, 5 tiles there.
    const std::string path = photos + "/blocks.png";
    WritePngPhoto(path, 300, 300, Blocks);
    PickPhoto(path);
    Run("click " + kContent + "/applyButton\nframes 3\n");
    Run("key escape\n");
    // Opens the stored picture on the board under a chosen key, paints some tiles and leaves so
    // that they are saved. It sets the game state by hand because the tabs would use the new key.
    // An ASSERT inside a lambda leaves only the lambda, not the test.
    auto paintUnder = [&](const std::string& oldKey, int tiles) {
        auto color = PictureLoader::LoadLocal("colorImage_Room_1c1.png");
        auto gray = PictureLoader::LoadLocal("grayImage_Room_1c1.png");
        ASSERT_TRUE(color && gray);
        GameState::colorImage = engine::Sprite::Create(color);
        GameState::grayImage = engine::Sprite::Create(gray);
        GameState::libraryItemName = oldKey;
        Flow()->GotoMainScreen();
        Run("frames 2\n");
        ASSERT_TRUE(TheBoard());
        PaintTiles(TheBoard(), tiles);
        Run("key escape\n");
    };
    paintUnder("Room_1c1", 30);
    paintUnder("Room_2_Room_1c1", 5);
    // Apply has already opened the picture under the new key. Whatever that stored is removed, so
    // anything found there later was brought over from the old keys.
    for (const char* k : {"item_status_Room_1_Room_1c1", "game_progress_Room_1_Room_1c1", "paint_order_Room_1_Room_1c1"})
        Prefs().DeleteKey(k);
    engine::DataFolder::Remove(engine::DataFolder::FilePath("Room_1_Room_1c1.png"));
    Prefs().SetString("mywork_items", "Room_1c1|Room_2_Room_1c1");
    // This marker records that the carry-over has been done. Without deleting it the next start
    // would skip the work under test.
    Prefs().DeleteKey("photo_keys_carried");
    Prefs().Save();
    const std::string oldProgress = Prefs().GetString("game_progress_Room_1c1");
    // An empty value would make the comparison after the restart pass with nothing carried over.
    ASSERT_FALSE(oldProgress.empty());

    Stop();
    Start();  // the carry-over
    const std::string key = "Room_1_Room_1c1";
    EXPECT_EQ(Prefs().GetString("item_status_" + key), "painting");
    // Two old copies compete for one new key, and the one with 30 tiles must win over the one with
    // 5.
    EXPECT_EQ(Prefs().GetString("game_progress_" + key), oldProgress);
    EXPECT_FALSE(Prefs().GetString("paint_order_" + key).empty());
    // Both old entries stand for the same picture, so they must become a single entry and not a
    // duplicate.
    EXPECT_EQ(Prefs().GetString("mywork_items"), key);
    for (const std::string old : {"Room_1c1", "Room_2_Room_1c1"}) {
        EXPECT_FALSE(Prefs().HasKey("item_status_" + old)) << old;
        EXPECT_FALSE(Prefs().HasKey("game_progress_" + old)) << old;
        EXPECT_FALSE(engine::DataFolder::Exists(engine::DataFolder::FilePath(old + ".png"))) << old;
    }
    EXPECT_TRUE(engine::DataFolder::Exists(engine::DataFolder::FilePath(key + ".png")));
    Run("click canvasHome/Footer/Tab_2\nclick " + kList + "/Grid/Item_Room_1c1\nframes 2\n");
    ASSERT_TRUE(TheBoard());
    EXPECT_EQ(PaintedTiles(TheBoard()), 30);
    Run("key escape\n");

    // Once: a later start moves nothing again.
    Prefs().SetString("item_status_Room_1c1", "complete");
    Prefs().Save();
    Stop();
    Start();
    EXPECT_EQ(Prefs().GetString("item_status_Room_1c1"), "complete");
    EXPECT_EQ(Prefs().GetString("item_status_" + key), "painting");
}
