// Draw order (sorting layer, order, first-enable order), culling, layer
// masks and batching.
#include "RenderFixture.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rtest::RenderTest;

namespace {
// Ten texels per unit and a centred pivot: a 20 x 20 texture becomes a 2 x 2 unit sprite around
// the given position, or 20 x 20 pixels with a camera of size 5.
SpriteRenderer* MakeSprite(const char* name, Vec3 at, std::shared_ptr<Texture> tex, int order, int layer = 0) {
    auto* go = GameObject::Create(name);
    go->transform().SetLocalPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0, 0, float(tex->Width()), float(tex->Height())}, {0.5f, 0.5f}, 10);
    sr->sortingOrder = order;
    sr->sortingLayer = layer;
    return sr;
}
const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255}, kBlue{0, 0, 255, 255};
}  // namespace

TEST_F(RenderTest, OverlappingSpritesDrawByLayerThenOrderThenFirstEnable) {
    MakeCamera({0, 0, -10}, 5);
    auto red = MakeSprite("red", {0, 0, 5}, rtest::Solid(20, 20, kRed), 2);
    // Green is nearer to the camera at z = -10 than red is, so sorting by distance would put it on
    // top and fail the first check.
    MakeSprite("green", {0, 0, -5}, rtest::Solid(20, 20, kGreen), 1);
    const Vec2 centre{100, 50};

    EXPECT_EQ(At(Frame(), centre), kRed) << "higher order on top, whatever z";
    red->sortingOrder = -1;
    EXPECT_EQ(At(Frame(), centre), kGreen) << "order changes are picked up";
    // Red still has order -1 against green's 1, so only the layer can bring it to the top.
    red->sortingLayer = 1;
    EXPECT_EQ(At(Frame(), centre), kRed) << "sorting layer before order";

    // Same layer and order: the one enabled later is on top, and toggling
    // the earlier one does not move it up.
    red->sortingLayer = 0;
    red->sortingOrder = 1;
    EXPECT_EQ(At(Frame(), centre), kGreen) << "green enabled after red";
    // Switching off and on again must keep the place given by the first enable. A new place on
    // each enable would lift red over green.
    red->SetEnabled(false);
    red->SetEnabled(true);
    EXPECT_EQ(At(Frame(), centre), kGreen);
    // Four texels make a sprite of four pixels, columns 98 to 101, which still covers the centre
    // pixel.
    auto white = MakeSprite("white", {0, 0, 0}, rtest::Solid(4, 4, kWhite), 1);
    EXPECT_EQ(At(Frame(), centre), kWhite);
    white->gameObject()->SetActive(false);
    EXPECT_EQ(At(Frame(), centre), kGreen);
}

TEST_F(RenderTest, RenderersOutsideTheViewOrMaskAreNotDrawn) {
    Camera* cam = MakeCamera({0, 0, -10}, 5);  // sees x in [-10, 10], y in [-5, 5]
    auto tex = rtest::Solid(10, 10, kRed);
    MakeSprite("in", {0, 0, 0}, tex, 0);
    // Its left edge is at 10.4 - 0.5 = 9.9, one pixel inside the view, so culling by centre alone
    // would wrongly drop it.
    MakeSprite("edge", {10.4f, 0, 0}, tex, 0);  // half a unit wide: still overlaps the view
    auto far = MakeSprite("far", {30, 0, 0}, tex, 0);
    // Its lower edge is at 5.6 - 0.5 = 5.1, just above the view's top at 5.
    auto above = MakeSprite("above", {0, 5.6f, 0}, tex, 0);
    auto masked = MakeSprite("masked", {2, 0, 0}, tex, 0);
    masked->gameObject()->layer = 5;
    cam->cullingMask = ~(1u << 5);

    Image img = Frame();
    const RenderStats& s = System().Stats();
    EXPECT_EQ(s.renderersDrawn, 2);
    // Only "far" and "above" count as culled. The masked sprite is in neither number, so the two
    // add up to four of the five sprites.
    EXPECT_EQ(s.renderersCulled, 2);
    EXPECT_EQ(At(img, cam->WorldToScreenPoint({2, 0})), kBlue) << "masked layer";
    // -1 marks a renderer that has not been drawn in any frame yet.
    EXPECT_EQ(far->LastDrawnFrame(), -1);
    EXPECT_EQ(s.drawCalls, 1) << "sprites of one texture share a call";

    // Moving into view brings it back.
    far->transform().SetLocalPosition({-9, 0, 0});
    above->gameObject()->SetActive(false);
    Frame();
    // "in", "edge" and "far" are drawn. The deactivated sprite is no longer counted as culled
    // either, hence the 0 below.
    EXPECT_EQ(System().Stats().renderersDrawn, 3);
    EXPECT_EQ(System().Stats().renderersCulled, 0);
    cam->cullingMask = 0xFFFFFFFFu;
    Frame();
    // With every mask bit set, the sprite on layer 5 joins the other three.
    EXPECT_EQ(System().Stats().renderersDrawn, 4);
}

TEST_F(RenderTest, DifferentTexturesBreakTheBatchInDrawOrder) {
    MakeCamera({0, 0, -10}, 5);
    auto a = rtest::Solid(2, 2, kRed), b = rtest::Solid(2, 2, kGreen);
    MakeSprite("a1", {-2, 0, 0}, a, 0);
    MakeSprite("b1", {0, 0, 0}, b, 1);
    MakeSprite("a2", {2, 0, 0}, a, 2);
    MakeSprite("a3", {4, 0, 0}, a, 3);
    Frame();
    // The calls are a1, then b1, then a2 with a3. Collecting all sprites of one texture would need
    // only two calls but would break the sorting order.
    EXPECT_EQ(System().Stats().drawCalls, 3);
}
