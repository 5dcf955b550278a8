// Device set-up: a window device (dummy video driver, so the software
// fallback on the window surface), headless sizes and bad input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

using namespace engine;

TEST(RenderDeviceTest, WindowDeviceDrawsAndReadsBack) {
    // Must come before the video subsystem starts, because SDL picks its driver then.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope makes the device go away before its window is destroyed below.
        LogCapture log;  // no accelerated driver here: a warning, then software
        auto d = RenderDevice::CreateForWindow(window, false);
        ASSERT_NE(d, nullptr) << log.Text();
        EXPECT_FALSE(d->IsHeadless());
        EXPECT_EQ(d->Width(), 64);
        EXPECT_EQ(d->Height(), 48);
        d->Clear({0, 1, 0, 1});
        d->FillRect({10, 10, 5, 5}, {1, 0, 0, 1});
        Image img = d->ReadPixels();
        EXPECT_EQ(img.GetPixel(0, 0), (Color32{0, 255, 0, 255}));
        // The rectangle covers pixels 10 to 14 both ways, so (12, 12) is red while (0, 0) keeps
        // the clear colour.
        EXPECT_EQ(img.GetPixel(12, 12), (Color32{255, 0, 0, 255}));
        d->Present();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(RenderDeviceTest, HeadlessClipAndBadInput) {
    LogCapture log;
    // A refused size gives a null pointer and a log line, so callers have to check the result.
    EXPECT_EQ(RenderDevice::CreateHeadless(0, 10), nullptr);
    EXPECT_TRUE(log.Contains("bad headless size"));
    EXPECT_EQ(RenderDevice::CreateForWindow(nullptr), nullptr);

    auto d = RenderDevice::CreateHeadless(20, 10);
    ASSERT_NE(d, nullptr);
    d->Clear({0, 0, 0, 1});
    // Only columns 5 to 9 let the white fill through: pixel 7 turns white, while 2 and 12 stay
    // black.
    Rect clip{5, 0, 5, 10};
    d->SetClip(&clip);
    d->FillRect({0, 0, 20, 10}, {1, 1, 1, 1});
    // A null clip opens the whole target again; otherwise the fill at column 15 would be cut away.
    d->SetClip(nullptr);
    // Translucent fills blend.
    d->FillRect({15, 0, 5, 10}, {1, 1, 1, 0.5f});
    Image img = d->ReadPixels();
    EXPECT_EQ(img.GetPixel(2, 5), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(img.GetPixel(7, 5), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(img.GetPixel(12, 5), (Color32{0, 0, 0, 255}));
    // Half white over black is about 0.5 * 255 = 127.5, and the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(img.GetPixel(17, 5).r, 128, 2);

    // Geometry SDL refuses is logged once, not every frame.
    float xy[6] = {0, 0, 10, 0, 0, 10};
    // Index 7 points past the three vertices (0 to 2), which makes SDL reject the call.
    int bad[3] = {0, 1, 7};
    // A capture of its own keeps the earlier messages out of the line count.
    LogCapture geometryLog;
    d->DrawGeometry(nullptr, xy, 8, nullptr, 4, nullptr, 0, 3, bad, 3);
    d->DrawGeometry(nullptr, xy, 8, nullptr, 4, nullptr, 0, 3, bad, 3);
    EXPECT_TRUE(geometryLog.Contains("geometry not drawn"));
    // Each message ends in one newline, so a single newline after two refused calls means the
    // second stayed silent.
    EXPECT_EQ(std::count(geometryLog.Text().begin(), geometryLog.Text().end(), '\n'), 1) << geometryLog.Text();
}
