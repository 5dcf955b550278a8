// The photo editor's pixel rules on small crafted pictures: the threaded
// scaler against a plain one-thread reference, Apply's colour merging, the
// grey level and the reduced photo size.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogue/CreateManager.h"
#include "catalogue/TextureScale.h"
#include "engine/assets/Texture.h"

using engine::Color32;

namespace {

std::shared_ptr<engine::Texture> RandomTexture(int w, int h, unsigned seed) {
    auto tex = engine::Texture::Create(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(x, y, {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())});
    return tex;
}

// Nearest pixel, written out on the texture's own bottom-up coordinates.
engine::Image PointReference(const engine::Texture& src, int nw, int nh) {
    auto out = engine::Texture::Create(nw, nh);
    const float rx = float(src.Width()) / float(nw), ry = float(src.Height()) / float(nh);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) out->SetPixel(x, y, src.GetPixel(int(rx * float(x)), int(ry * float(y))));
    return out->Pixels();
}

std::vector<Color32> Row(std::initializer_list<Color32> c) { return c; }

constexpr Color32 kClear{0, 0, 0, 0};
constexpr Color32 kWhite{255, 255, 255, 255};
Color32 Rgb(int r, int g, int b) { return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255}; }

}  // namespace

struct ScaleCase {
    int w, h, nw, nh, workers;
};

class ThreadedScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ThreadedScaleTest, EqualsOneThreadReference) {
    const ScaleCase c = GetParam();
    auto src = RandomTexture(c.w, c.h, unsigned(c.w * 31 + c.h));
    const engine::Image expected = PointReference(*src, c.nw, c.nh);
    const engine::Image got = TextureScale::Scaled(src->Pixels(), c.nw, c.nh, false, c.workers);
    ASSERT_EQ(got.Width(), c.nw);
    ASSERT_EQ(got.Height(), c.nh);
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(TextureScale::LastWorkerCount(), std::max(1, std::min(c.workers, c.nh)));

    // Bilinear rows do not depend on which thread ran them either.
    engine::Image oneThread(c.nw, c.nh);
    TextureScale::ScaleRows(src->Pixels(), oneThread, 0, c.nh, true);
    EXPECT_TRUE(TextureScale::Scaled(src->Pixels(), c.nw, c.nh, true, c.workers) == oneThread);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThreadedScaleTest,
                         ::testing::Values(ScaleCase{300, 400, 200, 267, 1},   // the calling thread alone
                                           ScaleCase{300, 400, 200, 267, 7},   // uneven last slice
                                           ScaleCase{400, 300, 267, 200, 16},  //
                                           ScaleCase{37, 53, 111, 149, 5},     // enlarging
                                           ScaleCase{200, 200, 36, 36, 3},     //
                                           ScaleCase{64, 64, 9, 2, 8},         // fewer rows than threads
                                           ScaleCase{64, 64, 9, 1, 8}));       // a single row: no threads

TEST(TextureScale, ResizesTheTextureInPlace) {
    auto tex = RandomTexture(30, 40, 7);
    const engine::Image expected = PointReference(*tex, 20, 27);
    const auto version = tex->Version();
    ASSERT_TRUE(TextureScale::ThreadedScale(*tex, 20, 27, false));
    EXPECT_EQ(tex->Width(), 20);
    EXPECT_EQ(tex->Height(), 27);
    EXPECT_TRUE(tex->Pixels() == expected);
    EXPECT_NE(tex->Version(), version);  // uploaded again before the next draw

    // A size the image limits refuse leaves it as it was.
    EXPECT_FALSE(TextureScale::ThreadedScale(*tex, 0, 10, false));
    EXPECT_FALSE(TextureScale::ThreadedScale(*tex, engine::kMaxImageSide + 1, 10, false));
    EXPECT_EQ(tex->Width(), 20);
}

TEST(TextureScale, FullPhotoOnEveryCore) {
    auto tex = RandomTexture(300, 4000, 11);
    const engine::Image expected = PointReference(*tex, 15, 200);
    ASSERT_TRUE(TextureScale::Point(*tex, 15, 200));
    EXPECT_TRUE(tex->Pixels() == expected);
}

// ---------------------------------------------------------------- merging

struct MergeCase {
    const char* name;
    int width;
    std::vector<Color32> in, out;
};

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, Merges) {
    MergeCase c = GetParam();
    std::vector<Color32> p = c.in;
    CreateManager::MergeColors(p, c.width);
    ASSERT_EQ(p.size(), c.out.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i], c.out[i]) << c.name << ": pixel " << i << " is (" << int(p[i].r) << "," << int(p[i].g) << ","
                                  << int(p[i].b) << "," << int(p[i].a) << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MergeTest,
    ::testing::Values(
        MergeCase{"sum of 60 merges", 2, Row({Rgb(100, 100, 100), Rgb(120, 120, 120)}),
                  Row({Rgb(100, 100, 100), Rgb(100, 100, 100)})},
        MergeCase{"sum of 61 stays", 2, Row({Rgb(100, 100, 100), Rgb(120, 120, 121)}),
                  Row({Rgb(100, 100, 100), Rgb(120, 120, 121)})},
        // Replaced pixels feed the next ones: 20, 40, 60 from the first merge, 80 does not.
        MergeCase{"propagates along the row", 5,
                  Row({Rgb(100, 0, 0), Rgb(120, 0, 0), Rgb(140, 0, 0), Rgb(160, 0, 0), Rgb(180, 0, 0)}),
                  Row({Rgb(100, 0, 0), Rgb(100, 0, 0), Rgb(100, 0, 0), Rgb(100, 0, 0), Rgb(180, 0, 0)})},
        // Bottom row first: pixel 2 sits over pixel 0 (50 away) and follows pixel 1 (240 away);
        // pixel 3 sits over pixel 1 (10 away).
        MergeCase{"the closer pixel below wins", 2,
                  Row({Rgb(0, 0, 200), Rgb(90, 90, 90), Rgb(50, 0, 200), Rgb(100, 90, 90)}),
                  Row({Rgb(0, 0, 200), Rgb(90, 90, 90), Rgb(0, 0, 200), Rgb(90, 90, 90)})},
        // Pixel 3 is 50 from both pixel 2 before it and pixel 1 below it: the pixel before wins.
        MergeCase{"a tie goes to the pixel before", 2,
                  Row({Rgb(0, 0, 250), Rgb(100, 100, 100), Rgb(150, 150, 100), Rgb(125, 125, 100)}),
                  Row({Rgb(0, 0, 250), Rgb(100, 100, 100), Rgb(150, 150, 100), Rgb(150, 150, 100)})},
        // Either would merge into its neighbour (15 and 30 away) if it could change.
        MergeCase{"white and transparent never change", 4,
                  Row({Rgb(250, 250, 250), kWhite, Rgb(10, 10, 10), kClear}),
                  Row({Rgb(250, 250, 250), kWhite, Rgb(10, 10, 10), kClear})},
        // 30 from transparent black: the pixel takes its alpha too.
        MergeCase{"dark next to transparent becomes transparent", 2, Row({kClear, Rgb(10, 10, 10)}),
                  Row({kClear, kClear})},
        // Pixel 3 is far from both neighbours; scanning back from pixel 1 finds
        // pixel 1 (unlike) then pixel 0 (within 60).
        MergeCase{"backward scan finds an earlier similar colour", 4,
                  Row({Rgb(200, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 200), Rgb(230, 20, 0)}),
                  Row({Rgb(200, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 200), Rgb(200, 0, 0)})},
        // Pixels 0 and 1 are 61 apart and both similar to pixel 4: the nearer one, 1, is taken.
        MergeCase{"backward scan takes the nearest match", 5,
                  Row({Rgb(180, 0, 0), Rgb(241, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 200), Rgb(210, 0, 0)}),
                  Row({Rgb(180, 0, 0), Rgb(241, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 200), Rgb(241, 0, 0)})},
        // Alpha is not compared: a half transparent pixel takes the opaque one.
        MergeCase{"alpha is not compared", 2, Row({Rgb(50, 50, 50), Color32{60, 60, 60, 128}}),
                  Row({Rgb(50, 50, 50), Rgb(50, 50, 50)})},
        // The first pixel of a row follows the last pixel of the row below.
        MergeCase{"rows wrap into each other", 2,
                  Row({Rgb(0, 0, 250), Rgb(100, 100, 100), Rgb(110, 100, 100), Rgb(250, 0, 0)}),
                  Row({Rgb(0, 0, 250), Rgb(100, 100, 100), Rgb(100, 100, 100), Rgb(250, 0, 0)})}),
    [](const auto& param) {
        std::string n = param.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(CreateRules, SimilarColoursIgnoreAlpha) {
    EXPECT_TRUE(CreateManager::IsColorSimilar(Rgb(10, 20, 30), Color32{30, 40, 50, 0}));  // 60
    EXPECT_FALSE(CreateManager::IsColorSimilar(Rgb(10, 20, 30), Rgb(31, 40, 50)));        // 61
}

TEST(CreateRules, GreyLevel) {
    struct Case {
        Color32 in, out;
    } cases[] = {
        {kClear, kClear},
        {Rgb(0, 0, 0), Rgb(0, 0, 0)},
        {kWhite, kWhite},
        {Rgb(255, 0, 0), Rgb(76, 76, 76)},     // 76.245
        {Rgb(0, 255, 0), Rgb(150, 150, 150)},  // 149.685
        {Rgb(0, 0, 255), Rgb(29, 29, 29)},     // 29.07
        {Color32{200, 100, 50, 0}, Rgb(124, 124, 124)},  // only transparent black stays clear
    };
    for (const auto& c : cases) {
        const Color32 g = CreateManager::GrayOf(c.in);
        EXPECT_EQ(g, c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << "," << int(c.in.a)
                            << " -> " << int(g.r) << "," << int(g.a);
    }
}

TEST(CreateRules, ReducedSizeKeepsA200PixelShortSide) {
    using S = CreateManager::Size;
    struct Case {
        int w, h;
        S out;
    } cases[] = {
        {3000, 4000, {200, 267}},  // 266.67
        {4000, 3000, {267, 200}},
        {640, 640, {200, 200}},
        {100, 50, {400, 200}},    // small photos grow
        {400, 401, {200, 200}},   // 200.5: halves go to the even side
        {400, 403, {200, 202}},   // 201.5
    };
    for (const auto& c : cases) EXPECT_EQ(CreateManager::ReducedSize(c.w, c.h), c.out) << c.w << "x" << c.h;
}
