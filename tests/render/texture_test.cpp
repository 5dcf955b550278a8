// Textures: y-up pixel access, lazy GPU copies re-uploaded on Apply, filter
// modes, lifetime against the device, loading errors; sprites.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/assets/Image.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rtest::RenderTest;

TEST(TextureTest, PixelsAreAddressedFromTheBottomRow) {
    auto t = Texture::Create(3, 2);
    EXPECT_EQ(t->GetPixel(0, 0), (Color32{0, 0, 0, 0}));
    t->SetPixel(2, 0, {1, 2, 3, 4});
    EXPECT_EQ(t->Pixels().GetPixel(2, 1), (Color32{1, 2, 3, 4})) << "y = 0 is the image's last row";
    EXPECT_EQ(t->GetPixel(2, 0), (Color32{1, 2, 3, 4}));
    t->SetPixel(5, 5, {9, 9, 9, 9});  // ignored
    EXPECT_EQ(t->GetPixel(5, 5), (Color32{0, 0, 0, 0}));
    uint32_t v = t->Version();
    t->Apply();
    EXPECT_GT(t->Version(), v);

    auto s = Sprite::Create(t, {1, 0, 2, 1}, {0, 0}, 50, "part");
    EXPECT_EQ(s->WorldSize(), (Vec2{0.04f, 0.02f}));
    // Bottom row of the texture = second image row = v from 0.5 to 1.
    EXPECT_EQ(s->UV(), (Rect{1.0f / 3, 0.5f, 2.0f / 3, 0.5f}));
    EXPECT_EQ(Sprite::Create(t)->rect, (Rect{0, 0, 3, 2}));
}

TEST(TextureTest, LoadErrorsAreLoggedAndGiveNull) {
    LogCapture log;
    EXPECT_EQ(Texture::Load("/nonexistent/picture.png"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/picture.png"));
}

// Art loaded deferred: its size is known at once, its pixels come at the
// first read (a draw), and files that fail do so at the load or, for a
// body that breaks after a whole header, at the first read with a log line.
TEST_F(RenderTest, DeferredLoadsDecodeAtTheFirstDrawAndFailLikeLoad) {
    const std::string dir = ::testing::TempDir() + "/deferred_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const Image img(3, 2, {0, 0, 255, 255});
    ASSERT_TRUE(SavePng(dir + "/art.png", img).ok);
    auto png = EncodePng(img);
    ASSERT_TRUE(png.ok);
    {
        std::ofstream cut(dir + "/cut.png", std::ios::binary);  // header whole, pixels cut short
        cut.write(reinterpret_cast<const char*>(png.bytes.data()), 40);
    }
    std::ofstream(dir + "/junk.png") << "not a picture";

    auto t = Texture::LoadDeferred(dir + "/art.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "art");
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Height(), 2);
    EXPECT_FALSE(t->Decoded());
    t->filter = FilterMode::Point;
    MakeCamera({0, 0, -10}, 5);
    auto* sr = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(t, {0, 0, 3, 2}, {0.5f, 0.5f}, 1);
    const Image frame = Frame();
    EXPECT_TRUE(t->Decoded());
    EXPECT_EQ(t->Pixels(), img);
    EXPECT_EQ(At(frame, {100, 50}), (Color32{0, 0, 255, 255}));

    struct Case {
        const char* file;
        bool loads;  // a texture comes back (of the header's size, transparent)
    } cases[] = {{"missing.png", false}, {"junk.png", false}, {"cut.png", true}};
    for (const Case& c : cases) {
        LogCapture log;
        auto bad = Texture::LoadDeferred(dir + "/" + c.file);
        EXPECT_EQ(bad != nullptr, c.loads) << c.file;
        if (bad) {
            EXPECT_EQ(bad->GetPixel(0, 0), (Color32{})) << c.file;
            EXPECT_EQ(bad->Width(), 3) << c.file;
        }
        EXPECT_TRUE(log.Contains(c.file)) << c.file;
    }
    std::filesystem::remove_all(dir);
}

// A frame's art is decoded side by side; what the helpers decode must be
// each file's own pixels, and a body that fails is logged on the drawing
// thread (the log's sinks are the game's) and left transparent.
TEST(TextureTest, DecodeAllGivesEachItsPixelsAndLogsFailuresHere) {
    const std::string dir = ::testing::TempDir() + "/decode_all_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<Image> images;
    for (int i = 0; i < 6; ++i) {
        Image img(5 + i, 3 + i);
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) img.SetPixel(x, y, {uint8_t(40 * i), uint8_t(x * 20), uint8_t(y * 30), 255});
        const std::string path = dir + "/" + std::to_string(i) + ".png";
        ASSERT_TRUE(SavePng(path, img).ok);
        images.push_back(img);
        textures.push_back(Texture::LoadDeferred(path));
        ASSERT_NE(textures.back(), nullptr);
    }
    auto png = EncodePng(images[0]);
    ASSERT_TRUE(png.ok);
    {
        std::ofstream cut(dir + "/cut.png", std::ios::binary);  // header whole, pixels cut short
        cut.write(reinterpret_cast<const char*>(png.bytes.data()), 40);
    }
    auto cut = Texture::LoadDeferred(dir + "/cut.png");
    ASSERT_NE(cut, nullptr);

    std::vector<std::thread::id> loggedFrom;
    const int sink = Log::AddSink([&](LogLevel, std::string_view text) {
        if (text.find("cut.png") != std::string_view::npos) loggedFrom.push_back(std::this_thread::get_id());
    });
    std::vector<const Texture*> all{cut.get()};
    for (auto& t : textures) all.push_back(t.get());
    all.push_back(textures[2].get());  // named twice
    Texture::DecodeAll(all);
    Log::RemoveSink(sink);

    for (size_t i = 0; i < textures.size(); ++i) {
        EXPECT_TRUE(textures[i]->Decoded()) << i;
        EXPECT_EQ(textures[i]->Pixels(), images[i]) << i;
    }
    EXPECT_TRUE(cut->Decoded());
    EXPECT_EQ(cut->GetPixel(0, 0), (Color32{}));
    ASSERT_EQ(loggedFrom.size(), 1u);
    EXPECT_EQ(loggedFrom[0], std::this_thread::get_id());
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, GpuCopyFollowsApplyAndFilter) {
    MakeCamera({0, 0, -10}, 5);
    auto tex = rtest::Solid(4, 4, {255, 0, 0, 255});
    tex->filter = FilterMode::Point;
    auto* sr = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 1);

    device->ResetCounters();
    EXPECT_EQ(At(Frame(), {100, 50}), (Color32{255, 0, 0, 255}));
    Frame();
    EXPECT_EQ(device->GetCounters().uploads, 1u) << "uploaded once, on first use";

    // CPU writes show only after Apply.
    tex->Pixels().Fill({0, 255, 0, 255});
    EXPECT_EQ(At(Frame(), {100, 50}), (Color32{255, 0, 0, 255}));
    tex->Apply();
    EXPECT_EQ(At(Frame(), {100, 50}), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(device->GetCounters().uploads, 2u);

    SDL_ScaleMode mode;
    SDL_GetTextureScaleMode(device->GpuTexture(tex.get()), &mode);
    EXPECT_EQ(mode, SDL_ScaleModeNearest);
    tex->filter = FilterMode::Bilinear;
    SDL_GetTextureScaleMode(device->GpuTexture(tex.get()), &mode);
    EXPECT_EQ(mode, SDL_ScaleModeLinear);
    EXPECT_EQ(device->GetCounters().uploads, 2u) << "a filter change is not an upload";

    // A new size makes a new copy.
    tex->SetImage(Image(8, 2, {0, 0, 255, 255}));
    sr->sprite->rect = {0, 0, 8, 2};
    Image img = Frame();
    EXPECT_EQ(At(img, {100, 50}), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(img, {100, 45}), (Color32{0, 0, 255, 255})) << "camera background above the 2-unit-high sprite";
}

TEST_F(RenderTest, TexturesAndDevicesMayDieInEitherOrder) {
    MakeCamera({0, 0, -10}, 5);
    auto* sr = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(rtest::Solid(2, 2, {255, 255, 255, 255}));
    auto other = RenderDevice::CreateHeadless(20, 20);
    Frame();
    System().Render(*other);
    // The texture dies first: both devices free their copies.
    sr->sprite.reset();
    Frame();
    // A device dies first: the texture forgets it, and a new device works.
    auto tex = rtest::Solid(2, 2, {0, 255, 0, 255});
    sr->sprite = Sprite::Create(tex, {0, 0, 2, 2}, {0.5f, 0.5f}, 1);
    System().Render(*other);
    const TextureCacheOwner* gone = other.get();
    ASSERT_NE(tex->FindGpuCopy(gone), nullptr);
    other.reset();
    EXPECT_EQ(tex->FindGpuCopy(gone), nullptr);
    EXPECT_EQ(At(Frame(), {100, 50}), (Color32{0, 255, 0, 255}));
    // Resizing a headless device rebuilds its renderer and its copies.
    device->Resize(40, 30);
    EXPECT_EQ(At(Frame(), {20, 15}), (Color32{0, 255, 0, 255}));
}
