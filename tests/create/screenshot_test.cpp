// The editor on a portrait phone screen and on a landscape desktop window,
// written to <build>/create_editor/ to be looked at: every part inside the
// screen and apart from the others.
#include "CreateFixture.h"
#include "engine/assets/Image.h"

using namespace createtest;

namespace {

// Each case is a window size that carries one test through the whole flow: restart the app at that
// size, pick a photo, take two screenshots, then measure the layout. The saved image proves only
// its pixel size; whether the parts fit is judged from their screen rectangles.
struct ScreenCase {
    int w, h;
};

// Canvas rect (y up) of an object in screen pixels, top-left origin.
engine::Rect ScreenRectOf(engine::GameObject* g) { return g->GetComponent<engine::RectTransform>()->ScreenRect(); }

// Each edge may stick out by up to half a pixel, so fractional layout positions don't fail the
// test: on a 540 wide screen a right edge at 540.4 passes and one at 540.6 fails.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// Two rectangles are apart once one ends at or before the start of the other on either axis.
// Touching edges count as apart, and unlike Inside there is no tolerance.
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

}  // namespace

class EditorScreenshotTest : public CreateTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EditorScreenshotTest, FitsTheScreen) {
    const ScreenCase c = GetParam();
    RestartAt(c.w, c.h);
    const std::string out = std::string(PR_BINARY_DIR) + "/create_editor";
    std::filesystem::create_directories(out);
    const std::string tag = std::to_string(c.w) + "x" + std::to_string(c.h);
    const std::string path = photos + "/scenery.png";
    WritePngPhoto(path, 1200, 900, Scenery(1200, 900));
    PickPhoto(path);
    ASSERT_TRUE(Shown(kScreen));
    // The first shot shows the photo as picked, the second after two zoom steps. The rectangles
    // below are therefore measured in the zoomed state.
    Run("screenshot " + out + "/editor_" + tag + ".png\nclick " + kContent + "/zoomInButton\nclick " + kContent +
        "/zoomInButton\nframes 2\nscreenshot " + out + "/editor_zoomed_" + tag + ".png\nframes 1\n");
    engine::ImageResult shot = engine::LoadImageFile(out + "/editor_" + tag + ".png");
    ASSERT_TRUE(shot.ok) << shot.error;
    EXPECT_EQ(shot.image.Width(), c.w);
    EXPECT_EQ(shot.image.Height(), c.h);

    const engine::Rect screen{0, 0, float(c.w), float(c.h)};
    const char* parts[] = {"TopRow/backButton", "PhotoArea", "Preview", "zoomOutButton", "zoomInButton", "Slider",
                           "applyButton", "CoarseLabel", "FineLabel", "Size"};
    std::vector<engine::Rect> rects;
    for (const char* part : parts) {
        engine::GameObject* g = Find(kContent + "/" + part);
        // Stops the test here, because ScreenRectOf would dereference a null object.
        ASSERT_TRUE(g) << part;
        rects.push_back(ScreenRectOf(g));
        EXPECT_TRUE(Inside(rects.back(), screen)) << part << " leaves the " << tag << " screen";
    }
    // Starting j at i + 1 visits each pair once and never compares a part with itself: ten parts
    // give 45 pairs.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(Apart(rects[i], rects[j])) << parts[i] << " overlaps " << parts[j] << " at " << tag;
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorScreenshotTest,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1280, 720}, ScreenCase{720, 1280}),
                         [](const auto& param) {
                             return std::to_string(param.param.w) + "x" + std::to_string(param.param.h);
                         });
