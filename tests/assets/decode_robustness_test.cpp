// Bad input for the decoders: truncation, garbage, headers that ask for
// huge images, and a bounded mutation fuzz. Run under ASan/UBSan as well;
// LeakSanitizer then also checks the error paths free what they took.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "codec_helpers.h"
#include "engine/assets/Image.h"

using namespace engine;
using namespace testutil;

// Records the largest single C++ allocation, to show a refused header never
// got as far as allocating its pixels.
namespace {
// Constant-initialised, so it is ready for allocations made by static constructors that run before
// main, and atomic because operator new can be called from any thread.
std::atomic<std::size_t> g_largestAlloc{0};
}

// g++ cannot tell these malloc/free pairs apart from new/delete once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Keeps a running maximum without a lock. When the exchange fails, seen is reloaded with the
    // current value, so the loop ends once this request is stored or a value at least as large is
    // already there.
    std::size_t seen = g_largestAlloc.load(std::memory_order_relaxed);
    while (n > seen && !g_largestAlloc.compare_exchange_weak(seen, n)) {
    }
    // malloc(0) may return null, but operator new must return a real pointer even for size 0, so
    // at least one byte is requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms are replaced together with operator new, so that memory taken from malloc goes back
// through free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Copies the first n bytes; n must not exceed the size of b.
Bytes Span(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(n)); }

// The filler leaves the cleared row alone, so the picture is all black and compresses to very
// little. At 5000 x 5000 a row is just 625 bytes here, while the decoded RGBA would need 100 MB.
Bytes Grey1Png(int w, int h) {
    PngRecipe s{w, h, PNG_COLOR_TYPE_GRAY, 1};
    s.fillRow = [](int, png_bytep) {};
    return WritePng(s);
}

// Interlaced, with a short palette of 4 entries and a tRNS chunk, so that it takes the decoder
// through palette expansion, transparency and Adam7 in one small file.
Bytes PalettePng() {
    PngRecipe s{9, 9, PNG_COLOR_TYPE_PALETTE, 8, true};
    for (int i = 0; i < 4; ++i) {
        s.palette.push_back({png_byte(i * 60), png_byte(i), png_byte(255 - i)});
        s.paletteAlpha.push_back(png_byte(i * 80));
    }
    s.fillRow = [](int y, png_bytep row) {
        for (int x = 0; x < 9; ++x) row[x] = png_byte((x + y) % 4);
    };
    return WritePng(s);
}

Bytes Rgb16Png() {
    PngRecipe s{7, 5, PNG_COLOR_TYPE_RGB, 16};
    s.fillRow = [](int y, png_bytep row) {
        // 42 bytes are one row: 7 pixels x 3 channels x 2 bytes.
        for (int i = 0; i < 42; ++i) row[i] = png_byte(i * 7 + y);
    };
    return WritePng(s);
}

Bytes SmallJpeg(bool progressive) {
    JpegRecipe s = GradientJpeg(24, 16);
    s.progressive = progressive;
    return WriteJpeg(s);
}

// Sets the frame size in a JPEG's start-of-frame segment.
Bytes WithJpegSize(Bytes jpeg, std::uint16_t w, std::uint16_t h) {
    // Starts behind the two-byte start-of-image marker. The bound on i keeps the writes up to i +
    // 8 inside the buffer.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        // 0xC0 marks a baseline frame and 0xC2 a progressive one. After the 2 marker bytes come 2
        // of length and 1 of precision, so the height sits at offset 5 and the width at 7, both
        // high byte first.
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = std::uint8_t(h >> 8);
            jpeg[i + 6] = std::uint8_t(h);
            jpeg[i + 7] = std::uint8_t(w >> 8);
            jpeg[i + 8] = std::uint8_t(w);
            return jpeg;
        }
    }
    // Fails the calling test, since the unchanged file would not have the size that was asked for.
    ADD_FAILURE() << "no start of frame";
    return jpeg;
}

// Cuts each file at every possible length. Losing just the last byte must be refused too, so the
// decoder has to see the end of the file and may not settle for having all the pixels.
TEST(DecodeRobustnessTest, EveryTruncationIsRefused) {
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"png rgba", EncodePng(RandomImage(24, 16, 7)).bytes},
        {"png palette interlaced", PalettePng()},
        {"jpeg baseline", SmallJpeg(false)},
        {"jpeg progressive", SmallJpeg(true)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // The whole file must decode first; otherwise the refusals below could have some other
        // cause than the cut.
        ASSERT_TRUE(DecodeImage(f.bytes).ok);
        for (std::size_t n = 0; n < f.bytes.size(); ++n) {
            ImageResult r = DecodeImage(Span(f.bytes, n));
            ASSERT_FALSE(r.ok) << "accepted " << n << " of " << f.bytes.size() << " bytes";
            ASSERT_FALSE(r.error.empty()) << n;
            // A failed decode must not hand out a partly filled image.
            ASSERT_TRUE(r.image.Empty()) << n;
        }
    }
}

// The expected message shows how far each input gets: without a full signature the format is
// unknown, while a matching signature followed by nonsense is reported by the PNG or JPEG decoder.
TEST(DecodeRobustnessTest, GarbageIsRefusedWithItsReason) {
    std::mt19937 rng(11);
    Bytes noise(1000);
    for (auto& b : noise) b = std::uint8_t(rng());
    Bytes pngSig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes pngNoise = pngSig;
    pngNoise.insert(pngNoise.end(), noise.begin(), noise.end());
    Bytes jpegNoise = {0xFF, 0xD8, 0xFF};
    jpegNoise.insert(jpegNoise.end(), noise.begin(), noise.end());
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};

    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"nothing", {}, "no image data"},
        {"one byte", {0x89}, "unknown image format"},
        {"gif", gif, "unknown image format"},
        {"noise", noise, "unknown image format"},
        {"png signature alone", pngSig, "invalid PNG"},
        {"png signature and noise", pngNoise, "invalid PNG"},
        {"png of zero width", PngHeaderOnly(0, 10), "invalid PNG"},
        {"png header without pixels", PngHeaderOnly(10, 10), "invalid PNG"},
        {"jpeg start alone", {0xFF, 0xD8, 0xFF}, "invalid JPEG"},
        {"jpeg start and noise", jpegNoise, "invalid JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageResult r = DecodeImage(c.bytes);
        EXPECT_FALSE(r.ok);
        // Looks for the text anywhere in the message, so the decoder is free to add details around
        // it.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

// The JPEG cases change the header alone and keep the scan data of the 24 x 16 picture, so the
// refusal has to come from the declared size.
TEST(DecodeRobustnessTest, OverLargeImagesAreRefusedBeforeAllocating) {
    const Bytes jpeg = SmallJpeg(false);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"png 8193 wide", Grey1Png(8193, 1)},
        {"png 8193 high", Grey1Png(1, 8193)},
        {"png 5000 x 5000 (100 MB decoded)", Grey1Png(5000, 5000)},
        {"png header 100000 x 100000", PngHeaderOnly(100000, 100000)},
        {"jpeg 5000 x 5000", WithJpegSize(jpeg, 5000, 5000)},
        {"jpeg 9000 x 16", WithJpegSize(jpeg, 9000, 16)},
        {"progressive jpeg 16 x 65000", WithJpegSize(SmallJpeg(true), 16, 65000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset after the case's bytes have been built, so that building them does not count.
        g_largestAlloc = 0;
        ImageResult r = DecodeImage(c.bytes);
        // Read before the checks below, whose message strings allocate as well.
        std::size_t largest = g_largestAlloc;
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("image too large"), std::string::npos) << r.error;
        // 1 MiB leaves room for small bookkeeping but not for the pixels of the big cases. An 8193
        // x 1 image would take only about 32 KB, so for the thin strips the error text is the
        // check that matters.
        EXPECT_LT(largest, std::size_t{1} << 20);
    }
    // The limits themselves are allowed.
    ImageResult edge = DecodeImage(Grey1Png(8192, 4));
    EXPECT_TRUE(edge.ok) << edge.error;
}

// Rewrites each chunk's CRC so mutations reach past libpng's checksum test.
void FixPngCrcs(Bytes& b) {
    // The first chunk follows the 8-byte signature.
    std::size_t pos = 8;
    // 12 bytes is the smallest chunk: length, type and CRC with no data.
    while (pos + 12 <= b.size()) {
        std::uint32_t len = std::uint32_t(b[pos]) << 24 | std::uint32_t(b[pos + 1]) << 16 |
                            std::uint32_t(b[pos + 2]) << 8 | b[pos + 3];
        // A mutated length can point past the end; everything from that chunk on is then left as
        // it is. Subtracting from the size, rather than adding to pos, keeps a huge length from
        // wrapping.
        if (len > b.size() - pos - 12) return;
        // Covers the 4 type bytes and the data; the result is stored right behind them, high byte
        // first.
        std::uint32_t crc = std::uint32_t(crc32(0, &b[pos + 4], uInt(len + 4)));
        for (int i = 0; i < 4; ++i) b[pos + 8 + len + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        pos += 12 + len;
    }
}

// Applies random damage to valid files and accepts two outcomes only: a complete image within the
// size limits, or an error with no image.
TEST(DecodeRobustnessTest, MutatedFilesNeverBreakTheDecoder) {
    const std::vector<Bytes> seeds = {
        EncodePng(RandomImage(16, 12, 8)).bytes,
        PalettePng(),
        Rgb16Png(),
        Grey1Png(40, 3),
        SmallJpeg(false),
        SmallJpeg(true),
        WriteJpeg([] {
            JpegRecipe s = GradientJpeg(20, 20);
            s.components = 1;
            s.pixel = [](int x, int y, std::uint8_t* p) { p[0] = std::uint8_t(x * y); };
            return s;
        }()),
    };
    // The fixed seed makes each run identical, so the iteration number in a failure message is
    // enough to find the same input again.
    std::mt19937 rng(0xC0FFEE);
    // Returns an index from 0 to n - 1. The lower bound of 1 avoids a modulo by zero and gives 0
    // for n = 0.
    auto pick = [&](std::size_t n) { return std::size_t(rng() % std::max<std::size_t>(n, 1)); };
    int accepted = 0;
    for (int iter = 0; iter < 4000; ++iter) {
        Bytes b = seeds[pick(seeds.size())];
        // Taken before the mutations, which may alter the first byte or empty the buffer.
        const bool png = b[0] == 0x89;
        // One to four mutations. The loop stops early when a cut leaves no bytes, because the
        // other cases index into b.
        for (int m = 0, count = 1 + int(pick(4)); m < count && !b.empty(); ++m) {
            switch (pick(6)) {
                case 0: b[pick(b.size())] ^= std::uint8_t(1u << pick(8)); break;
                case 1: b[pick(b.size())] = std::uint8_t(rng()); break;
                case 2: {
                    static const std::uint8_t interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
                    b[pick(b.size())] = interesting[pick(5)];
                    break;
                }
                // pick stays below the size, so this always shortens the file, possibly to
                // nothing.
                case 3: b.resize(pick(b.size())); break;
                case 4: {
                    // Repeats a run of up to 64 bytes, clipped at the end of the file, at another
                    // place.
                    std::size_t at = pick(b.size()), len = std::min(pick(64) + 1, b.size() - at);
                    // Copied out first, because a vector cannot insert a range of its own
                    // elements.
                    Bytes block(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + len));
                    b.insert(b.begin() + std::ptrdiff_t(pick(b.size())), block.begin(), block.end());
                    break;
                }
                default: {
                    std::size_t at = pick(b.size()), len = std::min(pick(32) + 1, b.size() - at);
                    // Overwrites up to 32 bytes with one repeated random value.
                    std::fill_n(b.begin() + std::ptrdiff_t(at), len, std::uint8_t(rng()));
                    break;
                }
            }
        }
        // Only odd iterations get valid checksums, so the handling of wrong CRCs is exercised as
        // well.
        if (png && iter % 2) FixPngCrcs(b);
        ImageResult r = DecodeImage(b);
        if (r.ok) {
            ++accepted;
            ASSERT_TRUE(r.error.empty());
            ASSERT_TRUE(Image::SizeAllowed(r.image.Width(), r.image.Height())) << iter;
            ASSERT_EQ(r.image.SizeBytes(), std::size_t(r.image.Width()) * std::size_t(r.image.Height()) * 4) << iter;
        } else {
            ASSERT_FALSE(r.error.empty()) << iter;
            ASSERT_TRUE(r.image.Empty()) << iter;
        }
    }
    // Some mutations (inside pixel data) must still decode, or the fuzz
    // only ever exercised the first checks.
    EXPECT_GT(accepted, 100);
}

}  // namespace
