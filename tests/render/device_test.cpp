// Device set-up: a window device (dummy video driver, so the software
// fallback on the window surface), headless sizes and bad input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

using namespace engine;

TEST(RenderDeviceTest, WindowDeviceDrawsAndReadsBack) {
    // SDL reads the driver name during initialisation, so this has to come first.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        LogCapture log;  // no accelerated driver here: a warning, then software
        auto d = RenderDevice::CreateForWindow(window, false);
        ASSERT_NE(d, nullptr) << log.Text();
        EXPECT_FALSE(d->IsHeadless());
        EXPECT_EQ(d->Width(), 64);
        EXPECT_EQ(d->Height(), 48);
        // Colours go in as floats from 0 to 1 and come back as bytes, so 1 is read as 255.
        d->Clear({0, 1, 0, 1});
        d->FillRect({10, 10, 5, 5}, {1, 0, 0, 1});
        Image img = d->ReadPixels();
        EXPECT_EQ(img.GetPixel(0, 0), (Color32{0, 255, 0, 255}));
        // The rectangle covers pixels 10 to 14 both ways, so (12, 12) lies inside it and (0, 0)
        // shows the clear colour.
        EXPECT_EQ(img.GetPixel(12, 12), (Color32{255, 0, 0, 255}));
        d->Present();
    }
    // The block above has ended, so the device is released before the window it draws to.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(RenderDeviceTest, HeadlessClipAndBadInput) {
    LogCapture log;
    // A zero size yields a null device and a log line, which callers have to check for.
    EXPECT_EQ(RenderDevice::CreateHeadless(0, 10), nullptr);
    EXPECT_TRUE(log.Contains("bad headless size"));
    EXPECT_EQ(RenderDevice::CreateForWindow(nullptr), nullptr);

    auto d = RenderDevice::CreateHeadless(20, 10);
    ASSERT_NE(d, nullptr);
    d->Clear({0, 0, 0, 1});
    // The clip spans x 5 to 9. The full-width fill below therefore whitens pixel 7 and leaves 2
    // and 12 black.
    Rect clip{5, 0, 5, 10};
    d->SetClip(&clip);
    d->FillRect({0, 0, 20, 10}, {1, 1, 1, 1});
    // Without lifting the clip, the next fill at x 15 would be cut away.
    d->SetClip(nullptr);
    // Translucent fills blend.
    d->FillRect({15, 0, 5, 10}, {1, 1, 1, 0.5f});
    Image img = d->ReadPixels();
    EXPECT_EQ(img.GetPixel(2, 5), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(img.GetPixel(7, 5), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(img.GetPixel(12, 5), (Color32{0, 0, 0, 255}));
    // White at half opacity over black is about 127.5; the tolerance allows for rounding either
    // way.
    EXPECT_NEAR(img.GetPixel(17, 5).r, 128, 2);

    // Geometry SDL refuses is logged once, not every frame.
    float xy[6] = {0, 0, 10, 0, 0, 10};
    // Index 7 points past the three vertices, which makes SDL reject the call.
    int bad[3] = {0, 1, 7};
    // A second capture, so that messages from the steps above are not counted.
    LogCapture geometryLog;
    d->DrawGeometry(nullptr, xy, 8, nullptr, 4, nullptr, 0, 3, bad, 3);
    d->DrawGeometry(nullptr, xy, 8, nullptr, 4, nullptr, 0, 3, bad, 3);
    EXPECT_TRUE(geometryLog.Contains("geometry not drawn"));
    // Each message ends in a newline, so one newline after two failing calls means the second
    // stayed silent.
    EXPECT_EQ(std::count(geometryLog.Text().begin(), geometryLog.Text().end(), '\n'), 1) << geometryLog.Text();
}

// An opaque texture drawn untinted goes to SDL unblended: the pixels must be
// the ones blending gives. The same texture with one texel at alpha 254 is
// blended; away from that texel both must match, at every scale and filter.
TEST(RenderDeviceTest, OpaqueTexturesDrawTheSamePixelsAsBlendedOnes) {
    Image art(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            art.SetPixel(x, y, {uint8_t(x * 31), uint8_t(y * 43), uint8_t((x * y * 17) % 256), 255});
    Image almost = art;
    Color32 corner = almost.GetPixel(7, 5);
    corner.a = 254;
    almost.SetPixel(7, 5, corner);

    // Every call builds its own device and texture, so nothing cached by one drawing can affect
    // the other.
    auto draw = [](const Image& img, FilterMode filter, Rect dst, float turn) {
        auto d = RenderDevice::CreateHeadless(64, 48);
        // Sixteen bars of differing colour lie behind the quad, so a background showing through
        // would alter the pixels.
        for (int x = 0; x < 64; x += 4) d->FillRect({float(x), 0, 4, 48}, {x / 64.0f, 0.5f, 1 - x / 64.0f, 1});
        auto tex = Texture::FromImage(img);
        tex->filter = filter;
        if (turn == 0) {
            d->DrawTexturedQuad(tex.get(), dst, {0, 0, 1, 1}, {255, 255, 255, 255});
        } else {  // a quad turned about its centre
            const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2, c = std::cos(turn), s = std::sin(turn);
            float xy[8];
            const float corners[8] = {-dst.w / 2, -dst.h / 2, dst.w / 2, -dst.h / 2, dst.w / 2, dst.h / 2, -dst.w / 2, dst.h / 2};
            for (int i = 0; i < 4; ++i) {
                // The usual rotation about the centre: x' = c * x - s * y and y' = s * x + c * y,
                // with corners measured from the middle.
                xy[2 * i] = cx + c * corners[2 * i] - s * corners[2 * i + 1];
                xy[2 * i + 1] = cy + s * corners[2 * i] + c * corners[2 * i + 1];
            }
            const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
            // Two triangles sharing the diagonal from corner 0 to corner 2 make up the quad.
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            d->DrawGeometry(tex.get(), xy, 8, nullptr, 0, uv, 8, 4, idx, 6);
        }
        return d->ReadPixels();
    };
    // The cases cover uneven enlargement, an exact 8 times scale over the full target, shrinking
    // to 5 x 4, and a turn of 0.4 radians.
    struct Case {
        Rect dst;
        float turn;
    } cases[] = {{{3, 2, 37, 23}, 0}, {{0, 0, 64, 48}, 0}, {{5, 7, 5, 4}, 0}, {{10, 6, 30, 24}, 0.4f}};
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        for (const Case& c : cases) {
            const Image a = draw(art, filter, c.dst, c.turn), b = draw(almost, filter, c.dst, c.turn);
            int compared = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Left of the quad's middle: far from the translucent texel.
                    if (c.turn == 0 && x >= c.dst.x + c.dst.w / 2) continue;
                    // A turned quad leans across its middle, so the limit moves further left: for
                    // x 10 and width 30 it is 17.5, against a centre of 25.
                    if (c.turn != 0 && x >= c.dst.x + c.dst.w / 4) continue;
                    ++compared;
                    ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y))
                        << "pixel " << x << "," << y << " of " << c.dst.x << "," << c.dst.y << " " << c.dst.w << "x"
                        << c.dst.h << " filter " << int(filter);
                }
            // Guards against a limit that skips every pixel, which would let the comparison pass
            // without testing anything.
            EXPECT_GT(compared, 0);
        }
    }
}
