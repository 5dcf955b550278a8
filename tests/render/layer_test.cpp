// A camera kept in a layer while it stands still: the screen must show
// exactly what drawing it straight shows, frame after frame, through every
// kind of change, and the layer must really be used once it is still.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderFixture.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color32;

namespace {

class LayerTest : public rtest::RenderTest, public ::testing::WithParamInterface<engine::Rect> {
protected:
    void Build(engine::Rect viewport) {
        // An uncached camera below, so a copy that spilled out of the
        // cached camera's viewport would show.
        auto* below = MakeCamera({0, 0, -10}, 5, {0, 1, 0, 1});
        below->cullingMask = 1u << 1;
        auto* stripe = engine::GameObject::Create("Stripe");
        stripe->layer = 1;
        stripe->AddComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprite::Create(rtest::Solid(4, 4, {250, 250, 0, 255}), {0, 0, 4, 4}, {0.5f, 0.5f}, 0.4f);

        cam = MakeCamera({0, 0, -10}, 5, {0.1f, 0.1f, 0.3f, 1});
        cam->depth = 1;
        cam->viewport = viewport;
        cam->cullingMask = 1u << 2;
        cam->cacheWhenStill = true;
        backTex = rtest::Solid(8, 8, {120, 60, 30, 255});
        back = Add("Back", backTex, 1);
        element = Add("Element", rtest::Solid(3, 3, {20, 200, 240, 255}), 2);
        element->transform().SetLocalPosition({1.3f, -0.7f, 0});
        element->GetComponent<engine::SpriteRenderer>()->color.a = 0.6f;  // blended over the back
    }

    engine::GameObject* Add(const char* name, std::shared_ptr<engine::Texture> tex, int order) {
        auto* o = engine::GameObject::Create(name);
        o->layer = 2;
        auto* sr = o->AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Sprite::Create(tex, {0, 0, float(tex->Width()), float(tex->Height())}, {0.5f, 0.5f}, 1.3f);
        sr->sortingOrder = order;
        return o;
    }

    // The same world drawn straight on a second device.
    engine::Image Straight() {
        const bool frames = System().cacheStillFrames;
        cam->cacheWhenStill = false;
        System().cacheStillFrames = false;
        System().Render(*reference);
        cam->cacheWhenStill = true;
        System().cacheStillFrames = frames;
        return reference->ReadPixels();
    }

    // Frames in a row must each match the straight drawing.
    void ExpectFramesMatch(int frames, const std::string& when) {
        for (int i = 0; i < frames; ++i) {
            const engine::Image shown = Frame();
            const int calls = System().Stats().drawCalls;
            ASSERT_TRUE(shown == Straight()) << when << ", frame " << i;
            if (i >= 2) {
                // A whole still frame is one copy; a still camera one copy over the stripe.
                EXPECT_EQ(calls, System().cacheStillFrames ? 1 : 2) << when << ": still frames come from a layer";
            }
        }
    }

    engine::Camera* cam = nullptr;
    std::shared_ptr<engine::Texture> backTex;
    engine::GameObject* back = nullptr;
    engine::GameObject* element = nullptr;
    std::unique_ptr<engine::RenderDevice> reference = engine::RenderDevice::CreateHeadless(200, 100);
};

}  // namespace

TEST_P(LayerTest, EveryChangeShowsAtOnceAndStillFramesComeFromTheLayer) {
    {
        Build(GetParam());
        ExpectFramesMatch(4, "first frames");

        auto* sr = element->GetComponent<engine::SpriteRenderer>();
        struct Change {
            const char* what;
            std::function<void()> apply;
        };
        const Change changes[] = {
            {"element fades", [&] { sr->color.a = 0.3f; }},
            {"element revealed", [&] { element->SetActive(false); }},
            {"element back", [&] { element->SetActive(true); }},
            {"texel of the back", [&] { backTex->SetPixel(2, 5, {0, 0, 0, 255}), backTex->Apply(); }},
            {"camera pans", [&] { cam->transform().SetLocalPosition({0.7f, 0.2f, -10}); }},
            {"camera zooms", [&] { cam->orthographicSize = 3.5f; }},
            {"clear colour", [&] { cam->backgroundColor = {0.5f, 0, 0.5f, 1}; }},
        };
        for (const Change& c : changes) {
            c.apply();
            ExpectFramesMatch(4, c.what);
        }
        // A change every frame (a fade) is never shown late.
        for (int i = 0; i < 5; ++i) {
            sr->color.a = 0.2f + 0.1f * i;
            ExpectFramesMatch(1, "fading, step " + std::to_string(i));
        }
    }
}

// The whole frame kept in a layer, a translucent overlay (the interface) over
// the cameras: a change below it or in it shows at once, pixel for pixel.
TEST_P(LayerTest, StillFramesWithTheirOverlayComeFromOneLayer) {
    Build(GetParam());
    System().cacheStillFrames = true;
    engine::Color panel{0.9f, 0.9f, 1, 0.5f};
    engine::Rect panelRect{20, 10, 60, 40};
    System().AddOverlay(5, [&](engine::RenderDevice& d) { d.FillRect(panelRect, panel); });
    ExpectFramesMatch(4, "first frames");
    auto* sr = element->GetComponent<engine::SpriteRenderer>();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"panel fades", [&] { panel.a = 0.3f; }},
        {"panel moves", [&] { panelRect.x = 90; }},
        {"element under the panel fades", [&] { sr->color.a = 0.9f; }},
        {"texel of the back", [&] { backTex->SetPixel(1, 1, {0, 0, 0, 255}), backTex->Apply(); }},
        {"cached camera off", [&] { cam->gameObject()->SetActive(false); }},
        {"cached camera on", [&] { cam->gameObject()->SetActive(true); }},
    };
    for (const Change& c : changes) {
        c.apply();
        ExpectFramesMatch(4, c.what);
    }
    for (int i = 0; i < 4; ++i) {
        panel.a = 0.2f + 0.15f * i;
        ExpectFramesMatch(1, "panel fading, step " + std::to_string(i));
    }
}

// The whole screen (the tall home screen) and a column of it (the wide one).
INSTANTIATE_TEST_SUITE_P(Viewports, LayerTest,
                         ::testing::Values(engine::Rect{0, 0, 1, 1}, engine::Rect{0.25f, 0.1f, 0.5f, 0.8f}));
