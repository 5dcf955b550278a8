// Frame fingerprints: equal for frames that draw the same, different as soon
// as anything drawn changes, and nothing reaches the pixels meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color32;

namespace {

class FingerprintTest : public rtest::RenderTest {
protected:
    uint64_t Fingerprint() {
        device->BeginFingerprint();
        System().Render(*device);
        return device->EndFingerprint();
    }
};

}  // namespace

TEST_F(FingerprintTest, SameFrameSameValueAndAnyChangeShows) {
    MakeCamera({0, 0, -10}, 1);
    auto tex = rtest::Solid(4, 4, {200, 10, 10, 255});
    auto* spriteObject = engine::GameObject::Create("Sprite");
    auto* sprite = spriteObject->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::Create(tex);
    auto* meshObject = engine::GameObject::Create("Mesh");
    auto* mr = meshObject->AddComponent<engine::MeshRenderer>();
    mr->mesh = engine::Mesh::Create();
    mr->mesh->vertices = {{-1, -1, 0}, {-1, 0, 0}, {0, 0, 0}};
    mr->mesh->colors = {{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}};
    mr->mesh->triangles = {0, 1, 2};
    mr->mesh->MarkDirty();

    const uint64_t first = Fingerprint();
    EXPECT_EQ(Fingerprint(), first);

    // Each change alone changes the value; putting it back restores it.
    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"texel", [&] { tex->SetPixel(1, 1, {0, 0, 0, 255}), tex->Apply(); }, [&] { tex->SetPixel(1, 1, {200, 10, 10, 255}); }},
        {"vertex colour", [&] { mr->mesh->colors[1] = {0, 0, 255, 255}, mr->mesh->MarkColorsDirty(); },
         [&] { mr->mesh->colors[1] = {0, 255, 0, 255}, mr->mesh->MarkColorsDirty(); }},
        {"position", [&] { spriteObject->transform().SetLocalPosition({0.01f, 0, 0}); },
         [&] { spriteObject->transform().SetLocalPosition({0, 0, 0}); }},
        {"hidden", [&] { meshObject->SetActive(false); }, [&] { meshObject->SetActive(true); }},
    };
    for (const Change& c : changes) {
        const uint64_t before = Fingerprint();
        c.apply();
        EXPECT_NE(Fingerprint(), before) << c.what;
        c.undo();
        // A texture's version only goes up: its old value does not come back.
        if (std::string(c.what) != "texel") {
            EXPECT_EQ(Fingerprint(), before) << c.what;
        }
    }
}

TEST_F(FingerprintTest, AFingerprintRunDrawsNothing) {
    MakeCamera({0, 0, -10}, 1, {1, 0, 0, 1});
    const engine::Image drawn = Frame();
    ASSERT_EQ(drawn.GetPixel(5, 5), Color32({255, 0, 0, 255}));
    System().Render(*device);  // the same frame again, then a fingerprint of another
    Fingerprint();
    MakeCamera({0, 0, -10}, 1, {0, 1, 0, 1});
    device->BeginFingerprint();
    System().Render(*device);
    device->EndFingerprint();
    EXPECT_EQ(device->ReadPixels().GetPixel(5, 5), Color32({255, 0, 0, 255}));
}
