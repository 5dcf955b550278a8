// Mesh drawing: one geometry call, cached screen positions, colour-only
// updates, tint, texture and bad meshes.
#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using rtest::RenderTest;

namespace {
// n x 1 strip of unit quads starting at x0, each in its own colour.
std::shared_ptr<Mesh> Strip(int n, float x0, Color32 c) {
    auto m = Mesh::Create("strip");
    for (int i = 0; i < n; ++i) {
        int b = static_cast<int>(m->vertices.size());
        float x = x0 + i;
        m->vertices.insert(m->vertices.end(), {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}});
        m->colors.insert(m->colors.end(), {c, c, c, c});
        m->triangles.insert(m->triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    m->MarkDirty();
    return m;
}
const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
}  // namespace

class MeshTest : public RenderTest {
protected:
    MeshTest() {
        cam = MakeCamera({0, 0, -10}, 5);
        auto* go = GameObject::Create("Mesh");
        mr = go->AddComponent<MeshRenderer>();
        mr->mesh = Strip(4, -2, kRed);  // x in [-2, 2], y in [0, 1]
    }
    // Screen pixel inside quad i of the strip.
    Vec2 QuadPixel(int i) const { return cam->WorldToScreenPoint(mr->transform().TransformPoint({-1.5f + i, 0.5f})); }
    Camera* cam;
    MeshRenderer* mr;
};

TEST_F(MeshTest, ColourChangesReuseScreenPositions) {
    Image img = Frame();
    const RenderStats& s = System().Stats();
    EXPECT_EQ(s.meshTransforms, 1);
    EXPECT_EQ(s.meshVerticesTransformed, 16);
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(At(img, QuadPixel(2)), kRed);

    // One quad's four colours, as painting a tile does.
    for (int k = 8; k < 12; ++k) mr->mesh->colors[k] = kGreen;
    mr->mesh->MarkColorsDirty();
    img = Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 0);
    EXPECT_EQ(At(img, QuadPixel(2)), kGreen);
    EXPECT_EQ(At(img, QuadPixel(1)), kRed);

    // The tint is applied on top, still without moving anything.
    mr->color = {1, 1, 1, 0.5f};
    img = Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 0);
    Color32 half = At(img, QuadPixel(1));
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 127, 2) << "blended over the blue background";
    mr->color = Color::White();

    // An idle frame recomputes nothing; transform, camera and vertex changes do.
    Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 0);
    mr->transform().SetLocalPosition({0, -3, 0});
    img = Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 1);
    EXPECT_EQ(At(img, QuadPixel(2)), kGreen);
    cam->orthographicSize = 4;
    Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 1);
    cam->transform().SetLocalPosition({1, 0, -10});
    Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 1);
    mr->mesh->vertices[0].x -= 0.5f;
    mr->mesh->MarkDirty();
    Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 1);
    Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 0);
}

TEST_F(MeshTest, TwoCamerasKeepTheirOwnPositions) {
    Camera* second = MakeCamera({0, 0, -10}, 10);
    second->viewport = {0.5f, 0, 0.5f, 1};
    second->depth = 1;
    second->clearFlags = ClearFlags::Nothing;
    Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 2);
    Frame();
    EXPECT_EQ(System().Stats().meshTransforms, 0);
}

TEST_F(MeshTest, TexturedMeshUsesUvWithVUp) {
    // Texture: top half green, bottom half red (y up). Big enough that the
    // software rasterizer's texel rounding does not blur the halves.
    auto tex = Texture::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, y >= 4 ? kGreen : kRed);
    tex->Apply();
    tex->filter = FilterMode::Point;
    auto m = Mesh::Create();
    m->vertices = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->triangles = {0, 1, 2, 0, 2, 3};  // no colours: white
    m->MarkDirty();
    mr->mesh = m;
    mr->texture = tex;
    Image img = Frame();
    EXPECT_EQ(At(img, cam->WorldToScreenPoint({0, 1.5f})), kGreen);
    EXPECT_EQ(At(img, cam->WorldToScreenPoint({0, -1.5f})), kRed);
}

TEST_F(MeshTest, BadMeshIsLoggedOnceAndNotDrawn) {
    struct Case {
        const char* what;
        void (*spoil)(Mesh&);
        const char* log;
    };
    const Case cases[] = {
        {"index out of range", [](Mesh& m) { m.triangles[5] = 99; }, "out of range"},
        {"negative index", [](Mesh& m) { m.triangles[0] = -1; }, "out of range"},
        {"colour count", [](Mesh& m) { m.colors.pop_back(); }, "colours for"},
        {"partial triangle", [](Mesh& m) { m.triangles.pop_back(); }, "multiple of 3"},
        {"uv count", [](Mesh& m) { m.uv.resize(3); }, "uvs for"},
    };
    for (const Case& c : cases) {
        mr->mesh = Strip(4, -2, kRed);
        c.spoil(*mr->mesh);
        mr->mesh->MarkDirty();
        LogCapture log;
        Image img = Frame();
        Frame();
        EXPECT_TRUE(log.Contains(c.log)) << c.what << ": " << log.Text();
        EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), 1) << c.what << ": " << log.Text();
        EXPECT_EQ(At(img, QuadPixel(1)), kBlue) << c.what;
    }
    // Fixed again, it draws.
    mr->mesh = Strip(4, -2, kRed);
    EXPECT_EQ(At(Frame(), QuadPixel(1)), kRed);
}
