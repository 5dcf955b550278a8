// Headless drawing of a small UI: a nine-slice panel, a button with a label,
// a grid, a filled progress bar, a masked strip and a faded group. Writes
// /tmp/ui_screenshot.png and checks pixels where each part must show.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "UiFixture.h"
#include "engine/assets/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

using namespace uitest;

namespace {

const Color32 kBg{40, 40, 50, 255};
const Color32 kRing{20, 40, 120, 255};
const Color32 kInside{240, 240, 240, 255};

// 32 x 32: a 4-pixel dark ring around a light middle; nine-slice border 8.
std::shared_ptr<Sprite> PanelSprite() {
    auto tex = Texture::Create(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool ring = x < 4 || y < 4 || x >= 28 || y >= 28;
            tex->SetPixel(x, y, ring ? kRing : kInside);
        }
    tex->filter = FilterMode::Point;
    auto sprite = Sprite::Create(tex);
    sprite->border = {8, 8, 8, 8};
    return sprite;
}

bool Near(Color32 a, Color32 b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

::testing::AssertionResult PixelIs(const Image& img, int x, int y, Color32 want, int tol = 6) {
    Color32 got = img.GetPixel(x, y);
    if (Near(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b) << " not " << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b);
}

// Bounds of the pixels of colour c inside a screen rect.
Rect Extent(const Image& img, Rect area, Color32 c, int tol) {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x)
            if (Near(img.GetPixel(x, y), c, tol)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

class RenderTest : public UiTest {
protected:
    UIImage* Img(RectTransform* rt, Color c, std::shared_ptr<Sprite> s = nullptr) {
        auto* i = rt->gameObject()->AddComponent<UIImage>();
        i->color = c;
        i->sprite = std::move(s);
        return i;
    }
    Text* Label(RectTransform* parent, const char* s, Color c, float size) {
        auto* rt = Rect_("Text", parent, {0, 0}, {}, {0, 0}, {1, 1});
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->font = font;
        t->text = s;
        t->color = c;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }
    std::shared_ptr<Font> font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
};

TEST_F(RenderTest, HeadlessScreenshotShowsEveryPartWhereItBelongs) {
    ASSERT_TRUE(font);
    auto device = RenderDevice::CreateHeadless(720, 1280);
    ASSERT_TRUE(device);

    auto* bg = Rect_("Background", root, {0, 0}, {}, {0, 0}, {1, 1});
    Img(bg, kBg.ToColor());

    // Panel: top-left 160..560 x 140..440.
    auto* panel = Rect_("Panel", root, {400, 300}, {0, 350});
    Img(panel, Color::White(), PanelSprite())->type = ImageType::Sliced;
    auto* title = Rect_("Title", panel, {0, 80}, {0, -20}, {0, 1}, {1, 1}, {0.5f, 1});
    Label(title, "Pixel Rooms", Color::Black(), 40);

    // Button: top-left 240..480 x 340..420, label centred.
    auto* buttonRt = Rect_("Button", panel, {240, 80}, {0, -90});
    Img(buttonRt, {0.2f, 0.7f, 0.3f, 1});
    buttonRt->gameObject()->AddComponent<Button>();
    Label(buttonRt, "Play", Color::White(), 36);

    // Grid of six cells, three a row: top-left at 200 + 110 * col, 500 + 110 * row.
    auto* gridRt = Rect_("Grid", root, {340, 220}, {0, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    gridRt->SetAnchoredPosition({0, -500});
    auto* grid = gridRt->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = TextAnchor::UpperCenter;
    const Color cellColors[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    for (const Color& c : cellColors) Img(RectTransform::Create("Cell", gridRt->gameObject()), c);

    // Progress bar: 300 x 20 track at top-left 210..510 x 800..820, 40 % filled.
    auto* track = Rect_("Track", root, {300, 20}, {0, -170});
    Img(track, {0.1f, 0.1f, 0.1f, 1});
    auto* fill = Rect_("Fill", track, {0, 0}, {}, {0, 0}, {1, 1});
    auto* fillImage = Img(fill, {1, 0.6f, 0, 1});
    fillImage->type = ImageType::Filled;
    fillImage->fillAmount = 0.4f;

    // Masked strip: a 200 x 60 view (top-left 260..460 x 880..940) with a red bar twice as wide.
    auto* strip = Rect_("Strip", root, {200, 60}, {0, -270});
    Img(strip, {0.3f, 0.3f, 0.3f, 1});
    strip->gameObject()->AddComponent<Mask>();
    Img(Rect_("Bar", strip, {400, 30}), {1, 0, 0, 1});

    // Faded group: white at half alpha over the background, top-left 310..410 x 1000..1100.
    auto* faded = Rect_("Faded", root, {100, 100}, {0, -410});
    Img(faded, Color::White());
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Inactive objects and disabled graphics draw nothing.
    auto* hidden = Rect_("Hidden", root, {100, 100}, {-250, -410});
    Img(hidden, {1, 0, 0, 1});
    hidden->gameObject()->SetActive(false);
    auto* off = Rect_("Off", root, {100, 100}, {250, -410});
    Img(off, {1, 0, 0, 1})->SetEnabled(false);

    device->Clear(Color::Black());
    world.System<RenderSystem>().Render(*device);
    Image shot = device->ReadPixels();
    ASSERT_TRUE(SavePng("/tmp/ui_screenshot.png", shot).ok);

    EXPECT_TRUE(PixelIs(shot, 20, 20, kBg));
    // Nine-slice: the 4-pixel ring keeps its size on a 400 x 300 panel.
    EXPECT_TRUE(PixelIs(shot, 161, 300, kRing));
    EXPECT_TRUE(PixelIs(shot, 163, 300, kRing));
    EXPECT_TRUE(PixelIs(shot, 166, 300, kInside));
    EXPECT_TRUE(PixelIs(shot, 360, 437, kRing));
    EXPECT_TRUE(PixelIs(shot, 360, 434, kInside));
    EXPECT_TRUE(PixelIs(shot, 161, 141, kRing));
    // Button and its centred label.
    EXPECT_TRUE(PixelIs(shot, 245, 345, {51, 179, 77, 255}));
    Rect play = Extent(shot, {240, 340, 240, 80}, {255, 255, 255, 255}, 40);
    EXPECT_GT(play.w, 40);
    EXPECT_NEAR(play.x + play.w / 2, 360, 4);
    EXPECT_NEAR(play.y + play.h / 2, 380, 6);
    // Title centred in its bar at the top of the panel.
    Rect titleInk = Extent(shot, {168, 160, 384, 80}, {0, 0, 0, 255}, 60);
    EXPECT_GT(titleInk.w, 150);
    EXPECT_NEAR(titleInk.x + titleInk.w / 2, 360, 4);
    // Grid cells in order.
    for (int i = 0; i < 6; ++i) {
        int x = 200 + 110 * (i % 3) + 50, y = 500 + 110 * (i / 3) + 50;
        EXPECT_TRUE(PixelIs(shot, x, y, Color32::From(cellColors[i]))) << "cell " << i;
    }
    EXPECT_TRUE(PixelIs(shot, 305, 555, kBg));  // the spacing between cells
    // Progress fill up to 40 %.
    EXPECT_TRUE(PixelIs(shot, 215, 810, {255, 153, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, 325, 810, {255, 153, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, 340, 810, {26, 26, 26, 255}));
    // Mask: red inside the strip only.
    EXPECT_TRUE(PixelIs(shot, 270, 910, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, 240, 910, kBg));
    EXPECT_TRUE(PixelIs(shot, 480, 910, kBg));
    // Half-faded white over the background.
    EXPECT_TRUE(PixelIs(shot, 360, 1050, {148, 148, 153, 255}, 8));
    EXPECT_TRUE(PixelIs(shot, 110, 1050, kBg));
    EXPECT_TRUE(PixelIs(shot, 610, 1050, kBg));
}

TEST_F(RenderTest, LayoutFollowsTheDeviceSizeOnEveryRender) {
    auto device = RenderDevice::CreateHeadless(540, 960);
    ASSERT_TRUE(device);
    ui->ClearScreenSize();  // take the size from the render
    auto* corner = Rect_("Corner", root, {100, 100}, {0, 0}, {1, 0}, {1, 0}, {1, 0});
    Img(corner, {0, 1, 0, 1});
    device->Clear(Color::Black());
    world.System<RenderSystem>().Render(*device);
    Image shot = device->ReadPixels();
    // 100 canvas units = 75 pixels at this size, flush with the bottom-right.
    EXPECT_TRUE(PixelIs(shot, 539, 959, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, 466, 886, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, 463, 883, {0, 0, 0, 255}));
    EXPECT_NEAR(corner->ScreenRect().x, 465, 1e-3);
}

TEST_F(RenderTest, PreserveAspectAndTightSlicesKeepTheSpriteShape) {
    auto device = RenderDevice::CreateHeadless(720, 1280);
    ASSERT_TRUE(device);
    // A 2:1 sprite in a 200 x 200 rect: drawn 200 x 100, centred by the pivot.
    auto wide = Texture::Create(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) wide->SetPixel(x, y, {255, 0, 0, 255});
    auto* fit = Rect_("Fit", root, {200, 200}, {-150, 0});  // top-left 110..310 x 540..740
    auto* fitImage = Img(fit, Color::White(), Sprite::Create(wide));
    fitImage->preserveAspect = true;
    // A panel smaller than its borders (16 of 8 + 8): the ring shrinks with it.
    auto* tight = Rect_("Tight", root, {8, 8}, {150, 0});  // top-left 506..514 x 636..644
    Img(tight, Color::White(), PanelSprite())->type = ImageType::Sliced;
    device->Clear(Color::Black());
    world.System<RenderSystem>().Render(*device);
    Image shot = device->ReadPixels();
    EXPECT_TRUE(PixelIs(shot, 210, 595, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, 210, 585, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, 210, 695, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(shot, 115, 640, {255, 0, 0, 255}));
    // Half of each 8-pixel border: 2 ring pixels, then the middle.
    EXPECT_TRUE(PixelIs(shot, 506, 640, kRing));
    EXPECT_TRUE(PixelIs(shot, 507, 640, kRing));
    EXPECT_TRUE(PixelIs(shot, 509, 640, kInside));
    EXPECT_TRUE(PixelIs(shot, 513, 640, kRing));
}

}  // namespace

TEST_F(RenderTest, GraphicsWhollyOutsideAMaskAreNotDrawn) {
    auto device = RenderDevice::CreateHeadless(720, 1280);
    ASSERT_TRUE(device);
    auto* view = Rect_("View", root, {200, 100});
    view->gameObject()->AddComponent<Mask>();
    for (int i = 0; i < 40; ++i) Img(Rect_("Page", view, {100, 100}, {-50.0f + 100.0f * i, 0}), {0, 0, 1, 1});
    device->ResetCounters();
    world.System<RenderSystem>().Render(*device);
    Image shot = device->ReadPixels();
    EXPECT_TRUE(PixelIs(shot, 300, 640, {0, 0, 255, 255}));  // the two pages in view still show
    EXPECT_TRUE(PixelIs(shot, 420, 640, {0, 0, 255, 255}));
    // Two pages (and at most a third touching the edge) reach the device, not forty.
    EXPECT_LE(device->GetCounters().vertices, 3u * 6u);
}

// A closed window waits below the screen: its art is neither decoded nor
// drawn, while a picture reaching onto the screen by a row still shows.
TEST_F(RenderTest, QuadsWhollyOffTheScreenAreNotDrawnNorTheirArtDecoded) {
    auto device = RenderDevice::CreateHeadless(720, 1280);
    ASSERT_TRUE(device);
    const std::string dir = ::testing::TempDir() + "/offscreen_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(SavePng(dir + "/red.png", Image(4, 4, {255, 0, 0, 255})).ok);
    ASSERT_TRUE(SavePng(dir + "/green.png", Image(4, 4, {0, 255, 0, 255})).ok);
    auto hidden = Texture::LoadDeferred(dir + "/red.png");
    auto edge = Texture::LoadDeferred(dir + "/green.png");
    ASSERT_TRUE(hidden && edge);
    // Centre y -640 - 60: top edge 10 units below the screen; centre 40 units
    // above the right edge: 10 of its 100 columns on the screen.
    Img(Rect_("Below", root, {100, 100}, {0, -700}), Color::White(), Sprite::Create(hidden));
    Img(Rect_("Right", root, {100, 100}, {400, 0}), Color::White(), Sprite::Create(edge));
    world.System<RenderSystem>().Render(*device);
    const Image shot = device->ReadPixels();
    EXPECT_FALSE(hidden->Decoded());
    EXPECT_TRUE(edge->Decoded());
    EXPECT_TRUE(PixelIs(shot, 715, 640, {0, 255, 0, 255}));
    EXPECT_EQ(device->GetCounters().uploads, 1u);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, WhatIsDrawnAfterACanvasShowsOverItAndUnderTheCanvasesAfterIt) {
    auto device = RenderDevice::CreateHeadless(720, 1280);
    ASSERT_TRUE(device);
    ui->ClearScreenSize();
    // A later canvas: a window over the left half of the screen.
    auto* upperRt = RectTransform::Create("Upper", nullptr);
    upperRt->gameObject()->AddComponent<Canvas>()->sortingOrder = canvas->sortingOrder + 1;
    Img(Rect_("Window", upperRt, {360, 1280}, {-180, 0}), {0, 0, 1, 1});
    Img(Rect_("Screen", root, {0, 0}, {}, {0, 0}, {1, 1}), {0, 1, 0, 1});
    // Sparks over the whole screen, drawn with the first canvas.
    canvas->drawnAfter = [](RenderDevice& d) { d.FillRect({0, 0, 720, 1280}, {1, 0, 0, 1}); };
    device->Clear(Color::Black());
    world.System<RenderSystem>().Render(*device);
    Image shot = device->ReadPixels();
    EXPECT_TRUE(PixelIs(shot, 540, 640, {255, 0, 0, 255}));  // over its own canvas
    EXPECT_TRUE(PixelIs(shot, 180, 640, {0, 0, 255, 255}));  // under the window
}
