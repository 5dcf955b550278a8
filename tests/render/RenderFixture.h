// Shared set-up of the render tests: a current world, a headless device and
// helpers to build objects and read pixels.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace rtest {

inline const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font is loaded on the first call and then shared by every test in the process, so a change
// made to it would show in later tests.
inline std::shared_ptr<engine::Font> TestFont() {
    static std::shared_ptr<engine::Font> f = engine::Font::Load(kFontPath);
    return f;
}

inline std::shared_ptr<engine::Texture> Solid(int w, int h, engine::Color32 c) {
    auto t = engine::Texture::Create(w, h);
    t->Pixels().Fill(c);
    t->Apply();
    return t;
}

// GoogleTest builds a new fixture for each test, so no test sees the objects or the screen size of
// another.
class RenderTest : public ::testing::Test {
protected:
    // Runs before the test body, so the world is already current when objects are created without
    // naming one.
    RenderTest() { world.MakeCurrent(); }

    engine::RenderSystem& System() { return world.System<engine::RenderSystem>(); }

    // Camera at (x, y) seeing orthographicSize half-height.
    engine::Camera* MakeCamera(engine::Vec3 at, float size, engine::Color bg = {0, 0, 1, 1}) {
        auto* go = engine::GameObject::Create("Camera");
        go->transform().SetLocalPosition(at);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = size;
        cam->backgroundColor = bg;
        return cam;
    }

    engine::Image Frame() {
        System().Render(*device);
        return device->ReadPixels();
    }

    // The cast cuts fractions, so 12.7 reads pixel 12.
    static engine::Color32 At(const engine::Image& img, engine::Vec2 screen) {
        return img.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    engine::World world;
    // Declared after the world and therefore destroyed before it. At 200x100 a full-screen camera
    // of size 5 sees 20 by 10 units.
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::CreateHeadless(200, 100);
};

}  // namespace rtest

// Readable failures for colours.
namespace engine {
// GoogleTest finds this through the namespace of the argument, so it must stay in engine. The int
// casts print numbers where byte channels would come out as characters.
inline void PrintTo(const Color32& c, std::ostream* os) {
    *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine
