// A whole headless frame: camera, sprite, vertex-coloured mesh and text.
#include <cstdlib>

#include "RenderFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;
using rtest::RenderTest;

namespace {

// Axis-aligned quad (x0, y0)-(x1, y1) appended to a mesh in one colour.
void AddQuad(Mesh& m, float x0, float y0, float x1, float y1, Color32 c) {
    // The index of the first new corner is read before anything is appended. The second quad of a
    // mesh therefore starts at 4 and gets the triangles 4, 5, 6 and 4, 6, 7. Read after the
    // insert, it would point past the quad's own corners.
    int b = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    m.colors.insert(m.colors.end(), {c, c, c, c});
    m.triangles.insert(m.triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    m.MarkDirty();
}

}  // namespace

TEST_F(RenderTest, SceneWithSpriteMeshAndTextLandsOnTheRightPixels) {
    // 200 x 100 screen, size 5: 10 px per unit, world (0,0) at pixel (100, 50).
    Camera* cam = MakeCamera({0, 0, -10}, 5, {0, 0, 1, 1});

    // Sprite, mesh and text sit in separate parts of the screen, so each pixel checked below can
    // have its colour from one of them only, or from the blue background.
    auto* spriteGo = GameObject::Create("Sprite");
    spriteGo->transform().SetLocalPosition({-5, 0, 0});
    auto* sr = spriteGo->AddComponent<SpriteRenderer>();
    auto tex = rtest::Solid(10, 10, {255, 0, 0, 255});
    // Ten texels per unit matches the ten screen pixels per unit, so texels map one to one.
    // Centred on x = -5, the sprite spans -5.5 to -4.5, which is pixel columns 45 to 54.
    sr->sprite = Sprite::Create(tex, {0, 0, 10, 10}, {0.5f, 0.5f}, 10);  // 1 x 1 unit

    auto* meshGo = GameObject::Create("Mesh");
    // The offset moves the local quads to world x 0 to 2 and 2 to 4. On screen the green one takes
    // columns 100 to 119 and the yellow one 120 to 139, both in rows 30 to 69.
    meshGo->transform().SetLocalPosition({2, 0, 0});
    auto* mr = meshGo->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Create("quads");
    AddQuad(*mr->mesh, -2, -2, 0, 2, {0, 255, 0, 255});
    AddQuad(*mr->mesh, 0, -2, 2, 2, {255, 255, 0, 255});

    auto* textGo = GameObject::Create("Text");
    textGo->transform().SetLocalPosition({-9, 4.5f, 0});
    auto* tm = textGo->AddComponent<TextMesh>();
    tm->font = rtest::TestFont();
    // A missing font ends the test here, before the size and pixel checks that depend on it.
    ASSERT_TRUE(tm->font);
    tm->text = "HIH";
    tm->fontSize = 30;
    tm->characterSize = 0.1f;  // 3 world units = 30 px per em
    tm->color = Color::White();

    Image img = Frame();
    // A picture of the frame is written only when the environment variable names a path, so a
    // normal run leaves no file behind.
    if (const char* out = std::getenv("PR_RENDER_SHOT")) SavePng(out, img);

    EXPECT_EQ(At(img, {100, 5}), (Color32{0, 0, 255, 255})) << "background";
    EXPECT_EQ(At(img, cam->WorldToScreenPoint({-5, 0})), (Color32{255, 0, 0, 255})) << "sprite centre";
    // The first column and row of the sprite: 100 - 55 = 45 and 50 - 5 = 45. Together with the
    // miss at column 44 this pins the left edge to the pixel.
    EXPECT_EQ(At(img, {45, 45}), (Color32{255, 0, 0, 255})) << "sprite corner pixel";
    EXPECT_EQ(At(img, {44, 50}), (Color32{0, 0, 255, 255})) << "just left of the sprite";
    EXPECT_EQ(At(img, {110, 50}), (Color32{0, 255, 0, 255})) << "green half of the mesh";
    EXPECT_EQ(At(img, {130, 50}), (Color32{255, 255, 0, 255})) << "yellow half of the mesh";
    EXPECT_EQ(At(img, {141, 50}), (Color32{0, 0, 255, 255})) << "right of the mesh";
    // The mesh's top edge at y = 2 falls on row 50 - 20 = 30, so row 29 is the last one still
    // showing background.
    EXPECT_EQ(At(img, {130, 29}), (Color32{0, 0, 255, 255})) << "above the mesh";

    // Text: upper-left anchored at pixel (10, 5). Glyphs drawn pixel for
    // pixel leave solid white stems; nothing white outside the block.
    Vec2 size = tm->Size();
    // Size() is in world units, so ten pixels per unit turns it into a screen box.
    Rect box{10, 5, size.x * 10, size.y * 10};
    int white = 0, outside = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Color32 c = img.GetPixel(x, y);
            // Blue, red, green and yellow each have a channel at 0, so only text pixels can pass
            // this test.
            if (c.r > 128 && c.g > 128 && c.b > 128) {
                if (box.Contains({float(x), float(y)})) {
                    // Only fully white pixels count as stem. Blended edge pixels inside the box
                    // are left out, while a bright pixel outside it counts as a stray even when it
                    // is not pure white.
                    white += c == Color32{255, 255, 255, 255};
                } else {
                    ++outside;
                }
            }
        }
    EXPECT_GT(white, 150) << "crisp glyph stems";
    EXPECT_EQ(outside, 0);
    EXPECT_NEAR(size.y * 10, 35, 5) << "line height about 1.16 em";
    // The left stem of the first H: a full-height solid column near x = 13.
    int column = 0;
    // The search stops at the first column with at least 20 white pixels. It starts at 10, so a
    // column of 0 can only mean that none was found.
    for (int x = 10; x < 20 && !column; ++x) {
        int run = 0;
        for (int y = 5; y < 40; ++y) run += img.GetPixel(x, y) == Color32{255, 255, 255, 255};
        if (run >= 20) column = x;
    }
    EXPECT_GT(column, 0) << "H stem";

    EXPECT_EQ(System().Stats().renderersDrawn, 3);
    EXPECT_EQ(System().Stats().cameras, 1);
}

TEST_F(RenderTest, CamerasDrawByDepthIntoTheirViewportsThenOverlays) {
    // There are no renderers in this scene, so each camera shows up purely as its clear colour
    // inside its viewport.
    Camera* back = MakeCamera({0, 0, 0}, 5, {1, 0, 0, 1});
    Camera* front = MakeCamera({100, 0, 0}, 5, {0, 1, 0, 1});
    front->depth = 1;
    // Viewports count y from the bottom, while pixels count from the top. This one covers columns
    // 100 to 199 and rows 50 to 99, which is why (150, 75) is inside and (150, 25) is not.
    front->viewport = {0.5f, 0, 0.5f, 0.5f};  // bottom-right quarter
    back->depth = 0;
    bool overlayRan = false;
    // The callback holds a reference to a local flag, so the overlay must not run once the test
    // body has ended. It is removed further down.
    int id = System().AddOverlay(0, [&](RenderDevice& d) {
        overlayRan = true;
        d.FillRect({0, 0, 10, 10}, {1, 1, 1, 1});
    });
    // Added second but with the lower order, so it draws first. The white square then covers its
    // top-left 10 x 10 pixels and leaves (15, 15) black.
    int later = System().AddOverlay(-5, [&](RenderDevice& d) { d.FillRect({0, 0, 20, 20}, {0, 0, 0, 1}); });

    Image img = Frame();
    EXPECT_EQ(At(img, {50, 50}), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(img, {150, 25}), (Color32{255, 0, 0, 255})) << "top-right is still the back camera";
    EXPECT_EQ(At(img, {150, 75}), (Color32{0, 255, 0, 255})) << "front camera's viewport";
    EXPECT_EQ(At(img, {5, 5}), (Color32{255, 255, 255, 255})) << "overlay order 0 after order -5";
    EXPECT_EQ(At(img, {15, 15}), (Color32{0, 0, 0, 255}));
    EXPECT_TRUE(overlayRan);
    EXPECT_EQ(System().Stats().cameras, 2);

    // Depth decides, not creation order.
    back->depth = 2;
    // Without the overlays, pixel (5, 5) shows the camera's own clear colour again.
    System().RemoveOverlay(id);
    System().RemoveOverlay(later);
    img = Frame();
    // The back camera now draws last over the whole screen, so its clear covers the quarter the
    // other camera filled.
    EXPECT_EQ(At(img, {150, 75}), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(img, {5, 5}), (Color32{255, 0, 0, 255}));
}
