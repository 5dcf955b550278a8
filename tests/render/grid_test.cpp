// GridRenderer: every pixel shows the cell its centre falls in, whatever the
// scale, offset or viewport; rings only inside ringed cells.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "RenderFixture.h"
#include "engine/render/GridRenderer.h"

using engine::Color32;
using engine::GridRenderer;

namespace {

Color32 CellColor(int x, int y) {
    return {static_cast<uint8_t>(40 + x * 20), static_cast<uint8_t>(30 + y * 25), static_cast<uint8_t>((x + y) % 2 ? 200 : 90),
            255};
}

class GridRendererTest : public rtest::RenderTest {
protected:
    GridRenderer* MakeGrid(int cols, int rows) {
        auto* go = engine::GameObject::Create("Grid");
        auto* grid = go->AddComponent<GridRenderer>();
        grid->cells = engine::Texture::Create(cols, rows);
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < rows; ++y) grid->cells->SetPixel(x, y, CellColor(x, y));
        grid->cells->Apply();
        grid->cellSize = 1;
        return grid;
    }
};

}  // namespace

TEST(GridRendererLayOut, EdgesCoverTheRangeOnceAndTheCopyStaysInside) {
    struct Case {
        double p0, step;
        int n, lo, hi;
    };
    const Case cases[] = {
        {0, 10, 8, 0, 80},        // exactly fits
        {-13.7, 9.3, 20, 0, 100}, // cut on both sides
        {3.25, 0.7, 300, 0, 100}, // cells smaller than a pixel
        {-500, 300, 4, 0, 100},   // one cell wider than the range
        {20.5, 7.2, 10, 10, 60},  // range inside a larger screen (a viewport)
    };
    for (const Case& c : cases) {
        GridRenderer::Axis a;
        GridRenderer::LayOut(a, c.p0, c.step, c.n, c.lo, c.hi);
        ASSERT_LT(a.first, a.last) << c.p0;
        for (int k = a.first; k < a.last; ++k) EXPECT_LE(a.Edge(k), a.Edge(k + 1)) << c.p0 << " edge " << k;
        // Cells cut off only where the grid goes on past the range.
        if (a.first > 0) {
            EXPECT_LE(a.Edge(a.first), c.lo) << c.p0;
        }
        if (a.last < c.n) {
            EXPECT_GE(a.Edge(a.last), c.hi) << c.p0;
        }
        if (a.full1 > a.full0) {
            EXPECT_GE(a.Edge(a.full0), c.lo) << c.p0;
            EXPECT_LE(a.Edge(a.full1), c.hi) << c.p0;
        }
        // Outside the copy every edge sits at the first pixel centre past it.
        for (int k = a.first; k <= a.last; ++k)
            if (k <= a.full0 || k >= a.full1) {
                EXPECT_EQ(a.Edge(k), static_cast<int>(std::ceil(c.p0 + k * c.step - 0.5))) << c.p0 << " edge " << k;
            }
    }
}

TEST_F(GridRendererTest, EveryPixelShowsItsCellAtAnyScaleAndOffset) {
    struct Case {
        float size, camX, camY;
    };
    // Half-heights and centres that put cell edges on and between pixels,
    // the grid cut by the screen or wholly inside it.
    const Case cases[] = {{2.5f, 3, 2}, {3.3f, 2.71f, 1.93f}, {1.17f, 0.4f, 3.6f}, {6, 3, 3}, {0.9f, 5.95f, 0.05f}};
    GridRenderer* grid = MakeGrid(6, 5);
    auto* cam = MakeCamera({0, 0, -10}, 1, {0, 0, 0, 1});
    for (const Case& c : cases) {
        cam->orthographicSize = c.size;
        cam->transform().SetLocalPosition({c.camX, c.camY, -10});
        const engine::Image img = Frame();
        const engine::Affine toWorld = cam->WorldToScreenMatrix().Inverse();
        int wrong = 0;
        for (int py = 0; py < img.Height(); ++py)
            for (int px = 0; px < img.Width(); ++px) {
                const engine::Vec3 w = toWorld.Apply({px + 0.5f, py + 0.5f, 0});
                const int cx = static_cast<int>(std::floor(w.x)), cy = static_cast<int>(std::floor(w.y));
                // Pixel centres within a rounding step of an edge may go either way.
                const float fx = w.x - std::floor(w.x), fy = w.y - std::floor(w.y);
                const float slack = 1.01f / cam->PixelsPerUnit();
                if (fx < slack || fx > 1 - slack || fy < slack || fy > 1 - slack) continue;
                const Color32 want = cx >= 0 && cy >= 0 && cx < 6 && cy < 5 ? CellColor(cx, cy) : Color32{0, 0, 0, 255};
                if (!(img.GetPixel(px, py) == want)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "size " << c.size << " at " << c.camX << "," << c.camY;
    }
    (void)grid;
}

TEST_F(GridRendererTest, RingsDrawInsideRingedCellsOnlyAndTheViewportClipsExactly) {
    GridRenderer* grid = MakeGrid(4, 2);
    grid->ringColor = {255, 255, 255, 255};
    grid->ringWidth = 0.1f;
    grid->SetRinged(1, 0, true);
    grid->SetRinged(2, 0, true);
    // 200 x 100 screen, 4 x 2 cells of 40 pixels in a viewport of the right 180 pixels.
    auto* cam = MakeCamera({2, 1, -10}, 1.25f, {0, 0, 0, 1});
    cam->viewport = {0.1f, 0, 0.9f, 1};
    const engine::Image img = Frame();
    const engine::Rect px = cam->PixelRect();
    const engine::Affine toScreen = cam->WorldToScreenMatrix();
    auto screen = [&](float wx, float wy) {
        const engine::Vec3 p = toScreen.Apply({wx, wy, 0});
        return img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Color32 white{255, 255, 255, 255};
    // Ring just inside the edges of cell (1, 0), between the two ringed cells too.
    EXPECT_EQ(screen(1.03f, 0.5f), white);
    EXPECT_EQ(screen(1.97f, 0.5f), white);
    EXPECT_EQ(screen(2.03f, 0.5f), white);
    EXPECT_EQ(screen(1.5f, 0.03f), white);
    EXPECT_EQ(screen(1.5f, 0.97f), white);
    // Middles keep their colour; neighbours of a ringed cell have no ring.
    EXPECT_EQ(screen(1.5f, 0.5f), CellColor(1, 0));
    EXPECT_EQ(screen(0.97f, 0.5f), CellColor(0, 0));
    EXPECT_EQ(screen(1.5f, 1.03f), CellColor(1, 1));
    EXPECT_EQ(screen(3.03f, 0.5f), CellColor(3, 0));
    // Left of the viewport nothing of the grid is drawn.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < static_cast<int>(px.x); ++x) ASSERT_EQ(img.GetPixel(x, y), Color32({0, 0, 0, 0})) << x << "," << y;
}

// The rings are kept from frame to frame: a ring taken off or put on, a pan
// and a zoom must each show in the next frame as a fresh grid draws them.
TEST_F(GridRendererTest, KeptRingsFollowEveryChange) {
    GridRenderer* grid = MakeGrid(4, 2);
    grid->ringColor = {255, 255, 255, 255};
    grid->ringWidth = 0.1f;
    for (int x = 0; x < 4; ++x) grid->SetRinged(x, 0, true);
    auto* cam = MakeCamera({2, 1, -10}, 1.25f, {0, 0, 0, 1});
    // The same grid drawn once, in a world of its own.
    auto fresh = [&] {
        engine::World other;
        other.MakeCurrent();
        auto* go = engine::GameObject::Create("Grid");
        auto* g = go->AddComponent<GridRenderer>();
        g->cells = grid->cells;
        g->cellSize = grid->cellSize;
        g->ringColor = grid->ringColor;
        g->ringWidth = grid->ringWidth;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y) g->SetRinged(x, y, grid->Ringed(x, y));
        auto* c = MakeCamera(cam->transform().LocalPosition(), cam->orthographicSize, cam->backgroundColor);
        (void)c;
        auto device2 = engine::RenderDevice::CreateHeadless(200, 100);
        other.System<engine::RenderSystem>().Render(*device2);
        engine::Image img = device2->ReadPixels();
        world.MakeCurrent();
        return img;
    };
    ASSERT_TRUE(Frame() == fresh());
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"ring off", [&] { grid->SetRinged(1, 0, false); }},
        {"ring on", [&] { grid->SetRinged(2, 1, true); }},
        {"pan", [&] { cam->transform().SetLocalPosition({2.3f, 0.8f, -10}); }},
        {"zoom", [&] { cam->orthographicSize = 0.9f; }},
        {"rings cleared", [&] { grid->ClearRings(); }},
    };
    for (const Change& c : changes) {
        c.apply();
        ASSERT_TRUE(Frame() == fresh()) << c.what;
        ASSERT_TRUE(Frame() == fresh()) << c.what << ", still";
    }
}
