/*
 * Checks images in memory, their PNG and JPEG forms, and loading and saving them as files.
 * Resizing and cropping run on tiny pictures whose results can be worked out by hand. The codec
 * tests describe a picture by a formula, let the helpers in testutil write it with libpng or
 * libjpeg, and compare what DecodeImage returns with the same formula: exactly for PNG, within a
 * tolerance for JPEG. The file tests work in a temporary directory made for each test and removed
 * after it, so no test depends on another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "codec_helpers.h"
#include "engine/assets/Image.h"
#include "engine/core/FileUtil.h"

using namespace engine;
using namespace testutil;
namespace fs = std::filesystem;

namespace {

constexpr Color32 kRed{255, 0, 0, 255};
// What a new image is filled with, and what GetPixel returns outside the image.
constexpr Color32 kClear{0, 0, 0, 0};

std::string Describe(Color32 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

TEST(ImageTest, PixelsAreAddressedFromTheTopLeft) {
    Image img(3, 2);
    // 3 x 2 pixels at 4 bytes each.
    ASSERT_EQ(img.SizeBytes(), 24u);
    EXPECT_EQ(img.GetPixel(2, 1), kClear);
    img.SetPixel(2, 1, kRed);
    EXPECT_EQ(img.GetPixel(2, 1), kRed);
    // Row 1, column 2: the last pixel of the buffer.
    EXPECT_EQ(img.Data()[20], 255);
    EXPECT_EQ(img.Data()[23], 255);

    // Without a bounds check, x = 3 in row 0 would land on the first pixel of row 1.
    img.SetPixel(3, 0, kRed);  // ignored
    img.SetPixel(-1, 0, kRed);
    img.SetPixel(0, 2, kRed);
    EXPECT_EQ(img.GetPixel(3, 0), kClear);
    EXPECT_EQ(img.GetPixel(0, -1), kClear);
    EXPECT_EQ(Image(2, 2, kRed).GetPixel(1, 1), kRed);
}

// The cases pin down two separate limits: 8192 pixels per side, and an area of 4096 x 4096 = 8192
// x 2048 = 16777216 pixels. 8192 x 2049 and 5000 x 5000 pass the first limit but not the second.
TEST(ImageTest, SizeLimits) {
    struct Case {
        int w, h;
        bool allowed;
    } cases[] = {
        {1, 1, true},      {8192, 2048, true}, {4096, 4096, true}, {0, 5, false},     {5, -1, false},
        {8193, 1, false},  {1, 8193, false},   {8192, 2049, false}, {5000, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(Image::SizeAllowed(c.w, c.h), c.allowed);
        if (!c.allowed) {
            // The constructor answers a refused size with an empty image instead of an exception,
            // so callers have to check Empty().
            EXPECT_TRUE(Image(c.w, c.h).Empty());
        }
    }
}

TEST(ImageTest, PointResizeRepeatsAndPicksPixelCentres) {
    Image src(2, 2);
    src.SetPixel(0, 0, {10, 0, 0, 255});
    src.SetPixel(1, 0, {20, 0, 0, 255});
    src.SetPixel(0, 1, {30, 0, 0, 255});
    src.SetPixel(1, 1, {40, 0, 0, 255});
    Image up = src.Resized(4, 4, ResizeFilter::Point);
    // A target pixel takes the source pixel under its centre. For x = 3 that is 3.5 * 2 / 4 =
    // 1.75, so column 1, the same as x / 2.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(up.GetPixel(x, y), src.GetPixel(x / 2, y / 2)) << x << "," << y;
    }
    // Going back, x = 1 samples at 1.5 * 4 / 2 = 3.0. Column 3 of the enlarged image is a copy of
    // source column 1, so the original returns exactly.
    Image down = up.Resized(2, 2, ResizeFilter::Point);
    EXPECT_EQ(down, src);
    // The columns sample at 0.33, 1.0 and 1.67. The middle one falls right on the border between
    // two source pixels and is not checked.
    Image wide = src.Resized(3, 1, ResizeFilter::Point);
    EXPECT_EQ(wide.GetPixel(0, 0).r, 30);  // source row 1: centre of the single row is y = 1.0
    EXPECT_EQ(wide.GetPixel(2, 0).r, 40);
}

TEST(ImageTest, BilinearResizeInterpolatesAndWeighsByAlpha) {
    Image ramp(2, 1);
    ramp.SetPixel(0, 0, {0, 0, 0, 255});
    ramp.SetPixel(1, 0, {255, 255, 255, 255});
    Image r = ramp.Resized(4, 1, ResizeFilter::Bilinear);
    // A target centre maps to (x + 0.5) * 2 / 4 - 0.5, which gives -0.25, 0.25, 0.75 and 1.25. The
    // outer two are clamped to the edge pixels; the inner two give 63.75 and 191.25, rounded to 64
    // and 191.
    const int expected[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(r.GetPixel(x, 0).r, expected[x]) << x;

    // Half way between opaque red and transparent black is half-transparent
    // red, not dark red.
    Image edge(2, 1);
    edge.SetPixel(0, 0, kRed);
    edge.SetPixel(1, 0, kClear);
    // The middle of three pixels maps to 1.5 * 2 / 3 - 0.5 = 0.5, an equal mix. Alpha becomes
    // 127.5, rounded to 128; the colour is weighted by alpha, so the clear pixel adds nothing to
    // it and red stays 255.
    Color32 mid = edge.Resized(3, 1, ResizeFilter::Bilinear).GetPixel(1, 0);
    EXPECT_EQ(mid, (Color32{255, 0, 0, 128})) << Describe(mid);

    // Weighting colours by alpha and dividing again could shift values where alpha is low. With
    // random alpha this shows that resizing to the same size returns every byte unchanged.
    Image random = RandomImage(13, 7, 1);
    EXPECT_EQ(random.Resized(13, 7, ResizeFilter::Bilinear), random);
    EXPECT_EQ(random.Resized(13, 7, ResizeFilter::Point), random);
}

TEST(ImageTest, ResizeToAnInvalidSizeChangesNothing) {
    Image img = RandomImage(4, 4, 2);
    Image copy = img;
    EXPECT_FALSE(img.Resize(0, 4, ResizeFilter::Bilinear));
    // 9000 is over the limit of 8192 per side.
    EXPECT_FALSE(img.Resize(9000, 4, ResizeFilter::Point));
    // A refused resize must leave both the size and the pixels as they were.
    EXPECT_EQ(img, copy);
    EXPECT_TRUE(img.Resize(8, 2, ResizeFilter::Point));
    EXPECT_EQ(img.Width(), 8);
    EXPECT_EQ(img.Height(), 2);
    // With no source pixels to sample, the result is empty even though the requested size is
    // valid.
    EXPECT_TRUE(Image().Resized(4, 4, ResizeFilter::Point).Empty());
}

// The second case asks for columns -2 to 2 and rows -1 to 1; inside the image that leaves columns
// 0 to 2 and rows 0 to 1, so 3 x 2 pixels from the corner. The third starts at (8, 4) in a 10 x 6
// image and keeps 2 x 2. Starting at x = 10, just past the last column, or asking for zero width
// gives an empty image.
TEST(ImageTest, CropIsClippedToTheImage) {
    Image img = RandomImage(10, 6, 3);
    struct Case {
        int x, y, w, h;
        int ex, ey, ew, eh;  // expected source rectangle; ew == 0: empty
    } cases[] = {
        {2, 1, 3, 4, 2, 1, 3, 4}, {-2, -1, 5, 3, 0, 0, 3, 2}, {8, 4, 10, 10, 8, 4, 2, 2},
        {0, 0, 10, 6, 0, 0, 10, 6}, {10, 0, 2, 2, 0, 0, 0, 0}, {3, 3, 0, 2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Image part = img.Cropped(c.x, c.y, c.w, c.h);
        if (c.ew == 0) {
            EXPECT_TRUE(part.Empty());
            continue;
        }
        ASSERT_EQ(part.Width(), c.ew);
        ASSERT_EQ(part.Height(), c.eh);
        for (int y = 0; y < c.eh; ++y) {
            for (int x = 0; x < c.ew; ++x) ASSERT_EQ(part.GetPixel(x, y), img.GetPixel(c.ex + x, c.ey + y));
        }
    }
}

TEST(PngTest, EncodeDecodeKeepsEveryPixel) {
    // A single pixel, odd sides, the widest row allowed, and a column one pixel wide.
    const std::pair<int, int> sizes[] = {{1, 1}, {31, 17}, {8192, 1}, {1, 300}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Image img = RandomImage(w, h, std::uint32_t(w * 1000 + h));
        PngResult png = EncodePng(img);
        ASSERT_TRUE(png.ok) << png.error;
        ImageResult back = DecodeImage(png.bytes);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_TRUE(back.error.empty());
        // PNG is lossless, and alpha is random here, so this also fails if colours are multiplied
        // by alpha on the way out or in.
        EXPECT_EQ(back.image, img);
    }
    // An image without pixels cannot be a PNG; the encoder must say so with a message.
    PngResult none = EncodePng(Image());
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error.empty());
}

// Every PNG colour type and depth ends up as the same straight RGBA.
TEST(PngTest, AllColourTypesDecodeToRgba) {
    // An odd width leaves the last byte of a 1-bit or 4-bit row partly used, so unpacking is
    // checked at the row's end as well.
    constexpr int W = 13, H = 7;
    // expect repeats the formula of the recipe's filler as the RGBA colour that should come out
    // for a pixel.
    struct Case {
        const char* name;
        PngRecipe recipe;
        std::function<Color32(int, int)> expect;
    };
    std::vector<Case> cases;
    {
        PngRecipe s{W, H, PNG_COLOR_TYPE_GRAY, 1};
        s.fillRow = [](int y, png_bytep row) {
            for (int x = 0; x < W; ++x) {
                // The leftmost pixel is the highest bit: x = 9 sets 0x40 in byte 1. Only ones are
                // written, so the row must arrive cleared.
                if ((x + y) % 2) row[x / 8] |= png_byte(0x80 >> (x % 8));
            }
        };
        cases.push_back({"grey 1-bit", s, [](int x, int y) {
                             // A 1-bit sample has to be stretched to the full range, so 1 becomes
                             // 255.
                             std::uint8_t v = (x + y) % 2 ? 255 : 0;
                             return Color32{v, v, v, 255};
                         }});
    }
    {
        PngRecipe s{W, H, PNG_COLOR_TYPE_GRAY, 8};
        // Makes grey 0 transparent. Only the pixel at (0, 0) has that value: the sums go up to 12
        // * 20 + 6 * 3 = 258, but none is exactly 256, which would wrap to 0.
        s.trnsGray = 0;
        s.fillRow = [](int y, png_bytep row) {
            for (int x = 0; x < W; ++x) row[x] = png_byte((x * 20 + y * 3) % 256);
        };
        cases.push_back({"grey 8-bit with transparent grey", s, [](int x, int y) {
                             std::uint8_t v = std::uint8_t((x * 20 + y * 3) % 256);
                             return Color32{v, v, v, std::uint8_t(v == 0 ? 0 : 255)};
                         }});
    }
    {
        PngRecipe s{W, H, PNG_COLOR_TYPE_GRAY_ALPHA, 8};
        s.fillRow = [](int y, png_bytep row) {
            for (int x = 0; x < W; ++x) {
                row[2 * x] = png_byte(x * 19);
                row[2 * x + 1] = png_byte(y * 36);
            }
        };
        cases.push_back({"grey and alpha", s, [](int x, int y) {
                             std::uint8_t v = std::uint8_t(x * 19);
                             return Color32{v, v, v, std::uint8_t(y * 36)};
                         }});
    }
    {
        PngRecipe s{W, H, PNG_COLOR_TYPE_PALETTE, 4};
        // 16 entries use every index 4 bits can hold, and i * 17 spreads their alpha from 0 to
        // 255.
        for (int i = 0; i < 16; ++i) {
            s.palette.push_back({png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 5)});
            s.paletteAlpha.push_back(png_byte(i * 17));
        }
        s.fillRow = [](int y, png_bytep row) {
            // Two pixels share a byte, the left one in the high half: x = 4 goes to the upper and
            // x = 5 to the lower four bits of byte 2.
            for (int x = 0; x < W; ++x) row[x / 2] |= png_byte(((x + 2 * y) % 16) << (x % 2 ? 0 : 4));
        };
        cases.push_back({"palette 4-bit with alpha", s, [](int x, int y) {
                             int i = (x + 2 * y) % 16;
                             return Color32{std::uint8_t(i * 16), std::uint8_t(255 - i * 16), std::uint8_t(i * 5),
                                            std::uint8_t(i * 17)};
                         }});
    }
    {
        PngRecipe s{W, H, PNG_COLOR_TYPE_RGB, 16};
        s.fillRow = [](int y, png_bytep row) {
            for (int x = 0; x < W; ++x) {
                const int v[3] = {x * 19, y * 36, (x * y) % 256};
                // Both bytes of a 16-bit sample get the same value v, which makes the sample v *
                // 257. Dropping the low byte and scaling with rounding then both give exactly v,
                // so the test does not depend on how the depth is reduced.
                for (int c = 0; c < 3; ++c) row[6 * x + 2 * c] = row[6 * x + 2 * c + 1] = png_byte(v[c]);
            }
        };
        cases.push_back({"rgb 16-bit", s, [](int x, int y) {
                             return Color32{std::uint8_t(x * 19), std::uint8_t(y * 36), std::uint8_t((x * y) % 256),
                                            255};
                         }});
    }
    {
        PngRecipe s{W, H, PNG_COLOR_TYPE_RGB, 8};
        s.fillRow = [](int y, png_bytep row) {
            for (int x = 0; x < W; ++x) {
                row[3 * x] = png_byte(x * 19);
                row[3 * x + 1] = png_byte(y * 36);
                row[3 * x + 2] = 7;
            }
        };
        cases.push_back({"rgb 8-bit", s, [](int x, int y) {
                             return Color32{std::uint8_t(x * 19), std::uint8_t(y * 36), 7, 255};
                         }});
    }
    {
        // The only interlaced case in this list; a decoder that mixed up the passes would put
        // pixels in the wrong place.
        PngRecipe s{W, H, PNG_COLOR_TYPE_RGBA, 8, true};
        s.fillRow = [](int y, png_bytep row) {
            for (int x = 0; x < W; ++x) {
                row[4 * x] = png_byte(x * 19);
                row[4 * x + 1] = png_byte(y * 36);
                row[4 * x + 2] = 200;
                // Alpha is 0 along the first row and column, and the colours there must still come
                // back as written, which shows that alpha is kept straight.
                row[4 * x + 3] = png_byte((x * y * 7) % 256);
            }
        };
        cases.push_back({"rgba interlaced", s, [](int x, int y) {
                             return Color32{std::uint8_t(x * 19), std::uint8_t(y * 36), 200,
                                            std::uint8_t((x * y * 7) % 256)};
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageResult r = DecodeImage(WritePng(c.recipe));
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.image.Width(), W);
        ASSERT_EQ(r.image.Height(), H);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                ASSERT_EQ(r.image.GetPixel(x, y), c.expect(x, y))
                    << x << "," << y << " got " << Describe(r.image.GetPixel(x, y));
            }
        }
    }
}

TEST(JpegTest, DecodesColourProgressiveAndGrey) {
    struct Case {
        const char* name;
        JpegRecipe recipe;
        // Largest difference allowed in any channel of any pixel; JPEG is lossy, so an exact match
        // cannot be expected.
        int tolerance;
    };
    // Neither 37 nor 23 is a multiple of 8, so the blocks at the right and bottom edges are only
    // partly used.
    JpegRecipe baseline = GradientJpeg(37, 23);
    JpegRecipe progressive = GradientJpeg(37, 23);
    progressive.progressive = true;
    progressive.quality = 95;
    JpegRecipe full = GradientJpeg(37, 23);
    // Without chroma subsampling and at the highest quality little is lost, so this case can hold
    // the decoder to a tolerance of 3.
    full.fullChroma = true;
    full.quality = 100;
    JpegRecipe grey = GradientJpeg(37, 23);
    grey.components = 1;
    // Replaces the gradient's filler, which writes three samples where a grey row has room for
    // one. The values reach at most 36 * 4 + 22 * 3 = 210, so the modulo never causes a hard edge.
    grey.pixel = [](int x, int y, std::uint8_t* p) { p[0] = std::uint8_t((x * 4 + y * 3) % 256); };
    const Case cases[] = {
        {"baseline 4:2:0", baseline, 12},
        {"progressive", progressive, 10},
        {"4:4:4 best quality", full, 3},
        {"grey", grey, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageResult r = DecodeImage(WriteJpeg(c.recipe));
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.image.Width(), 37);
        ASSERT_EQ(r.image.Height(), 23);
        // Collects the largest error over the whole picture, so a failure reports one figure
        // instead of one line per pixel.
        int worst = 0;
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 37; ++x) {
                std::uint8_t s[3];
                c.recipe.pixel(x, y, s);
                // A grey recipe sets only the first sample; the decoded pixel must repeat it in
                // all three channels.
                if (c.recipe.components == 1) s[1] = s[2] = s[0];
                Color32 p = r.image.GetPixel(x, y);
                // JPEG stores no alpha, so each pixel must come out opaque.
                ASSERT_EQ(p.a, 255);
                worst = std::max({worst, std::abs(p.r - s[0]), std::abs(p.g - s[1]), std::abs(p.b - s[2])});
            }
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

// Gives each test a directory of its own, so tests running at the same time cannot touch each
// other's files.
class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "images-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and it
        // returns a pointer into that string, which dir copies before tmpl goes away.
        dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

// Saves a larger picture and then a smaller one under the same name, so anything left from the
// first file would show up when loading or when counting the directory's entries.
TEST_F(ImageFileTest, SaveAndLoadReplaceTheFileWhole) {
    const std::string path = dir + "/pic.png";
    Image first = RandomImage(20, 10, 4);
    Image second = RandomImage(3, 5, 5);
    ASSERT_TRUE(SavePng(path, first).ok);
    SaveResult saved = SavePng(path, second);
    ASSERT_TRUE(saved.ok) << saved.error;
    ImageResult loaded = LoadImageFile(path);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.image, second);
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary left behind

    // The same load function must handle a JPEG; only its size is checked here, as the pixels are
    // covered by the JPEG test.
    ASSERT_TRUE(WriteFileAtomic(dir + "/photo.jpg", WriteJpeg(GradientJpeg(16, 8))));
    ImageResult jpeg = LoadImageFile(dir + "/photo.jpg");
    EXPECT_TRUE(jpeg.ok) << jpeg.error;
    EXPECT_EQ(jpeg.image.Width(), 16);
}

TEST_F(ImageFileTest, FileErrorsNameThePath) {
    // The parent directory does not exist, so the save must fail and its message must contain the
    // path.
    SaveResult s = SavePng(dir + "/missing/pic.png", RandomImage(2, 2, 6));
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error.find("missing"), std::string::npos) << s.error;
    EXPECT_FALSE(SavePng(dir + "/empty.png", Image()).ok);
    // A refused save must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(dir + "/empty.png"));

    ImageResult r = LoadImageFile(dir + "/nope.png");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(dir + "/nope.png"), std::string::npos) << r.error;

    // The name ends in .png but the content is text. The format is judged by the content, and the
    // decoder's reason comes after the file's path.
    ASSERT_TRUE(WriteFileAtomic(dir + "/notes.png", std::string_view("plain text")));
    r = LoadImageFile(dir + "/notes.png");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("notes.png: unknown image format"), std::string::npos) << r.error;
}

}  // namespace
