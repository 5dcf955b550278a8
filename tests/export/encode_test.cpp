// What each export writes, decoded: the PNG's pixels, the GIF's frames, the
// PDF's page; and the painting order's stored form.
#include <climits>
#include <cmath>
#include <numeric>

#include "ExportKit.h"
#include "board/BoardRules.h"
#include "export/PaintOrder.h"

namespace pe = picture_export;
using engine::Color32;

namespace {

// Six columns by five rows with 22 tiles in three colours. Both kinds of blank, '.' and ' ', lie
// at the edges and between tiles, so a skipped or shifted cell shows up. The time-lapse tests rely
// on the width of 6.
const std::vector<std::string> kSofa = {
    "rrg...",
    "rgg b ",
    "bbbrrr",
    " .gg.r",
    "rrrrrr",
};

// The grey picture is derived from the coloured one, so the same (x, y) reads the same tile in
// both. The order is left to the caller because it is what the time-lapse tests vary: full and
// reversed, two entries, empty, or out of range.
pe::Picture SofaPicture(std::vector<int> order) {
    pe::Picture p;
    p.key = "Room_1_sofa";
    p.color = kit::Picture(kSofa);
    p.gray = kit::GrayOf(p.color);
    p.order = std::move(order);
    return p;
}

// The colour expected for a tile not yet painted. It goes through board_rules::CoverGray instead
// of a fixed number, so the expectation follows that rule if it changes.
Color32 CoverOverWhite(Color32 gray) {
    const Color32 c = Color32::From(board_rules::CoverGray(gray.ToColor()));
    return {c.r, c.g, c.b, 255};  // the fixture's pixels are opaque
}

}  // namespace

TEST(PaintOrder, StoredOrdersAreReadTolerantly) {
    // One flag per tile; a null pointer in a case turns this filter off. With it, "4,1,0,2" loses
    // tile 1 and keeps 4, 0, 2 in stored order. Tile 3 is flagged as painted but stays out, since
    // Parse adds nothing the text lacks.
    const std::vector<int> painted = {1, 0, 1, 1, 1};
    struct Case {
        std::string stored;
        const std::vector<int>* painted;
        std::vector<int> expected;
    } cases[] = {
        {"", nullptr, {}},
        {"3,1,4", nullptr, {3, 1, 4}},
        {"3,x,1,,7,-2,1,4 ,2", nullptr, {3, 1, 2}},  // junk, out of range, repeats, a stray space
        {"0,1,2,3,4,5,6", nullptr, {0, 1, 2, 3, 4}},
        {"4,1,0,2", &painted, {4, 0, 2}},             // tile 1 is not painted
        {"99999999999999999999,2", nullptr, {2}},
    };
    // Five tiles make 0 to 4 the valid entries. A bad entry is dropped by itself and reading goes
    // on: the 20-digit number does not fit 64 bits, yet the 2 after it is kept.
    for (const Case& c : cases)
        EXPECT_EQ(paint_order::Parse(c.stored, 5, c.painted), c.expected) << "'" << c.stored << "'";

    // Counts down from 9999 to 0, so a round trip that sorted the entries would be caught.
    std::vector<int> big(10000);
    std::iota(big.rbegin(), big.rend(), 0);
    EXPECT_EQ(paint_order::Parse(paint_order::Format(big), big.size()), big);
    // Written at the widest an entry can be, then cut: the extremes and a reused string.
    std::string text = "left over from before";
    // The old content of text must be replaced and not appended to, also when the order is empty,
    // as the next call checks.
    paint_order::Format({INT_MIN, 0, INT_MAX, -7, 9, 10, 99, 100, 999, 1000, 9999, 10000, 65535, 99999, 100000}, text);
    EXPECT_EQ(text, "-2147483648,0,2147483647,-7,9,10,99,100,999,1000,9999,10000,65535,99999,100000");
    paint_order::Format({}, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(paint_order::Key("Room_2_5"), "paint_order_Room_2_5");
}

TEST(ScanTiles, TilesAndNumbersFollowTheBoardsScanOrder) {
    // Column by column from the left, each from the bottom; white and transparent are no tiles.
    const pe::Tiles t = pe::ScanTiles(kit::Picture({"rg", "b.", " r"}));
    ASSERT_EQ(t.cells.size(), 4u);
    const int expected[][3] = {{0, 1, 1}, {0, 0, 2}, {1, 2, 2}, {1, 0, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t.cells[i].x, expected[i][0]) << i;
        EXPECT_EQ(t.cells[i].y, expected[i][1]) << i;
        EXPECT_EQ(t.cells[i].number, expected[i][2]) << i;
    }
    EXPECT_EQ(t.colors, (std::vector<Color32>{kit::kBlue, kit::kRed, kit::kGreen}));
}

TEST(PngExport, PixelsAreThePictureScaledByWholeTiles) {
    const engine::Image picture = kit::Picture(kSofa);
    for (int scale : {16, 3, 1}) {
        const pe::Encoded png = pe::EncodePng(picture, scale);
        ASSERT_TRUE(png.ok()) << png.error;
        const engine::ImageResult decoded = engine::DecodeImage(png.bytes);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        const engine::Image& img = decoded.image;
        ASSERT_EQ(img.Width(), picture.Width() * scale);
        ASSERT_EQ(img.Height(), picture.Height() * scale);
        // Integer division maps a block of scale by scale pixels back to its tile: at scale 3, x 0
        // to 2 read column 0 and x 3 to 5 read column 1. Blank cells are compared too, so they
        // must survive the round trip.
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                ASSERT_EQ(img.GetPixel(x, y), picture.GetPixel(x / scale, y / scale)) << scale << ": " << x << "," << y;
    }
    // Very large pictures get fewer pixels a tile, never none.
    EXPECT_EQ(pe::PngTilePixels(100), 16);
    EXPECT_EQ(pe::PngTilePixels(600), 13);
    EXPECT_EQ(pe::PngTilePixels(9000), 1);
    EXPECT_FALSE(pe::EncodePng(engine::Image()).ok());
}

TEST(TimeLapseExport, FramesGrowInPaintingOrderAndEndOnTheFinishedPicture) {
    const pe::Tiles tiles = pe::ScanTiles(kit::Picture(kSofa));
    const int n = static_cast<int>(tiles.cells.size());
    // Painted from the last tile back, so the order differs from tile order.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.rbegin(), order.rend(), 0);
    const pe::Picture picture = SofaPicture(order);
    pe::TimeLapseTiming timing;
    // 22 tiles do not divide evenly by 4, which puts the rounding of the steps to the test.
    timing.growFrames = 4;
    const pe::Encoded encoded = pe::EncodeTimeLapse(picture, timing);
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    const kit::Gif gif = kit::DecodeGif(encoded.bytes);
    ASSERT_TRUE(gif.error.empty()) << gif.error;

    const int s = pe::TimeLapseTilePixels(6, timing);
    ASSERT_EQ(gif.width, 6 * s);
    ASSERT_EQ(gif.frames.size(), 5u);
    EXPECT_TRUE(gif.loops);
    for (size_t k = 0; k < gif.frames.size(); ++k) {
        // Rounded down from the running total, not added up step by step: 0, 5, 11, 16 and 22
        // tiles for k 0 to 4. The last frame thus holds the whole order whatever the remainder.
        const size_t done = order.size() * k / 4;  // tiles coloured after frame k
        std::vector<bool> coloured(static_cast<size_t>(n), false);
        for (size_t i = 0; i < done; ++i) coloured[static_cast<size_t>(order[i])] = true;
        for (int i = 0; i < n; ++i) {
            const pe::Cell& c = tiles.cells[static_cast<size_t>(i)];
            const Color32 want = coloured[static_cast<size_t>(i)] ? picture.color.GetPixel(c.x, c.y)
                                                                   : CoverOverWhite(picture.gray.GetPixel(c.x, c.y));
            // The centre and a corner pixel of the tile's square.
            EXPECT_EQ(gif.frames[k].GetPixel(c.x * s + s / 2, c.y * s + s / 2), want) << "frame " << k << " tile " << i;
            // The bottom left pixel must match the centre, so a tile fills its square with no
            // outline or gap.
            EXPECT_EQ(gif.frames[k].GetPixel(c.x * s, c.y * s + s - 1), want) << "frame " << k << " tile " << i;
        }
    }
    // The finished picture, background white.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const Color32 p = picture.color.GetPixel(x, y);
            // Unlike the loop above, this one visits the blank cells as well; transparent ones
            // must come out white.
            EXPECT_EQ(gif.frames.back().GetPixel(x * s + 1, y * s + 1), p.a == 0 ? kit::kWhite : p) << x << "," << y;
        }
    // Grey picture, equal growth steps, then the finished picture held.
    EXPECT_EQ(gif.delays.front(), timing.firstCentiseconds);
    // In hundredths of a second, the GIF unit. The last frame is a growth step too, so its delay
    // is one step plus the hold.
    EXPECT_EQ(gif.delays[1], 75);
    EXPECT_EQ(gif.delays.back(), 75 + timing.holdCentiseconds);
}

TEST(TimeLapseExport, LengthStaysAFewSecondsWhateverTheTileCount) {
    // 4, 100 and 10000 tiles: from fewer tiles than the 51 frames allowed below to far more, where
    // one frame has to colour many tiles.
    for (int side : {2, 10, 100}) {
        engine::Image img(side, side, kit::kRed);
        for (int x = 0; x < side; ++x) img.SetPixel(x, 0, kit::kBlue);
        pe::Picture p;
        p.color = img;
        p.order.resize(static_cast<size_t>(side) * side);
        std::iota(p.order.begin(), p.order.end(), 0);
        const pe::Encoded encoded = pe::EncodeTimeLapse(p);
        ASSERT_TRUE(encoded.ok()) << encoded.error;
        const kit::Gif gif = kit::DecodeGif(encoded.bytes);
        ASSERT_TRUE(gif.error.empty()) << gif.error;
        const int total = std::accumulate(gif.delays.begin(), gif.delays.end(), 0);
        // Between 4.5 and 5.2 seconds in all. The margin leaves room for delays rounded to whole
        // hundredths.
        EXPECT_GE(total, 450) << side;
        EXPECT_LE(total, 520) << side;
        EXPECT_LE(gif.frames.size(), 51u) << side;
        EXPECT_EQ(gif.width, side * pe::TimeLapseTilePixels(side)) << side;
        // At 100 tiles a side this allows at most 5 pixels a tile.
        EXPECT_LE(gif.width, 512) << side;
    }
}

TEST(TimeLapseExport, TilesMissingFromAShortOrderShowFromTheStart) {
    // Only the two last tiles were recorded (older save); the rest were painted before.
    const pe::Tiles tiles = pe::ScanTiles(kit::Picture(kSofa));
    const int n = static_cast<int>(tiles.cells.size());
    // Tiles 21 and 20, in that order. The first frame must show 0 to 19 coloured and these two
    // grey, and each recorded tile then adds one frame, which makes 3.
    const pe::Picture picture = SofaPicture({n - 1, n - 2});
    const kit::Gif gif = kit::DecodeGif(pe::EncodeTimeLapse(picture).bytes);
    ASSERT_EQ(gif.frames.size(), 3u);
    // Derived from the decoded width, as the default timing is used here and the picture is 6
    // tiles wide.
    const int s = gif.width / 6;
    for (int i = 0; i < n; ++i) {
        const pe::Cell& c = tiles.cells[static_cast<size_t>(i)];
        const Color32 first = gif.frames[0].GetPixel(c.x * s, c.y * s);
        if (i < n - 2)
            EXPECT_EQ(first, picture.color.GetPixel(c.x, c.y)) << i;
        else
            EXPECT_EQ(first, CoverOverWhite(picture.gray.GetPixel(c.x, c.y))) << i;
    }

    const pe::Encoded none = pe::EncodeTimeLapse(SofaPicture({}));
    EXPECT_FALSE(none.ok());
    EXPECT_TRUE(none.bytes.empty());
    EXPECT_FALSE(pe::EncodeTimeLapse(SofaPicture({n + 5, -1})).ok());  // nothing of it applies
}

TEST(TimeLapseExport, PicturesWithMoreThanAPaletteOfColoursStayClose) {
    engine::Image img(20, 20);
    // Red follows x and green follows y in steps of 12, so all 400 colours differ, while a GIF
    // colour table holds at most 256. Blue stays at or below 138, so no pixel is white and taken
    // for background.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) img.SetPixel(x, y, {uint8_t(x * 12), uint8_t(y * 12), uint8_t(100 + x + y), 255});
    pe::Picture p;
    p.color = img;
    // Three tiles are enough: the rest show from the start, and only the last frame is compared.
    p.order = {0, 1, 2};
    const kit::Gif gif = kit::DecodeGif(pe::EncodeTimeLapse(p).bytes);
    ASSERT_TRUE(gif.error.empty()) << gif.error;
    const int s = gif.width / 20;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Color32 want = img.GetPixel(x, y), got = gif.frames.back().GetPixel(x * s, y * s);
            EXPECT_LE(std::abs(want.r - got.r), 26);
            EXPECT_LE(std::abs(want.g - got.g), 22);
            EXPECT_LE(std::abs(want.b - got.b), 26);
        }
}

TEST(SheetExport, OnePageWithTheNumberedGridAndTheLegend) {
    const std::string dir = testing::TempDir() + "sheet_test";
    std::filesystem::create_directories(dir);
    // 4 columns, 3 rows, all tiles.
    const pe::Picture picture{"Room_1_grid", kit::Picture({"rrgg", "rbbg", "rrrr"}), {}, {}};
    struct Case {
        pe::Paper paper;
        const char* size;
    } cases[] = {{pe::Paper::A4, "595.276 x 841.89 pts (A4)"}, {pe::Paper::Letter, "612 x 792 pts (letter)"}};
    for (const Case& c : cases) {
        const pe::Encoded pdf = pe::EncodeSheet(picture, c.paper);
        ASSERT_TRUE(pdf.ok()) << pdf.error;
        const std::string path = dir + "/sheet.pdf";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before pdfinfo reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pdf.bytes.data()),
                                                    static_cast<std::streamsize>(pdf.bytes.size()));
        const std::string info = kit::Output("pdfinfo '" + path + "'");
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find(c.size), std::string::npos) << info;

        // The legend: number and hex of each colour, in numbering order.
        const std::string text = kit::Output("pdftotext -layout '" + path + "' -");
        const size_t red = text.find("#C81E28"), blue = text.find("#143CC8"), green = text.find("#1EA03C");
        EXPECT_NE(red, std::string::npos) << text;
        EXPECT_LT(red, blue) << text;
        EXPECT_LT(blue, green) << text;

        const engine::Image page = kit::RenderPdf(path, 100, dir + "/page");
        ASSERT_FALSE(page.Empty());
        // Swatches: solid squares of each colour.
        for (Color32 colour : {kit::kRed, kit::kGreen, kit::kBlue}) {
            // Matches the exact colour, so edge pixels blended with the paper do not count.
            int count = 0;
            for (int y = 0; y < page.Height(); ++y)
                for (int x = 0; x < page.Width(); ++x) count += page.GetPixel(x, y) == colour;
            EXPECT_GT(count, 60) << int(colour.r);
        }
        // The grid: long dark lines, 4 across for 3 rows and 5 down for 4 columns.
        auto dark = [&](int x, int y) {
            const Color32 p = page.GetPixel(x, y);
            return p.r + p.g + p.b < 3 * 230;
        };
        // Counts groups of neighbouring rows or columns that reach minLength, so a line two pixels
        // thick is one line: 0, 500, 510, 0, 505 with a minimum of 400 gives 2. The numbers are
        // totals of dark pixels, not unbroken stretches.
        auto countLines = [](const std::vector<int>& counts, int minLength) {
            int lines = 0;
            bool in = false;
            for (int run : counts) {
                const bool line = run >= minLength;
                lines += line && !in;
                in = line;
            }
            return lines;
        };
        std::vector<int> rows(static_cast<size_t>(page.Height())), cols(static_cast<size_t>(page.Width()));
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x)
                if (dark(x, y)) ++rows[static_cast<size_t>(y)], ++cols[static_cast<size_t>(x)];
        EXPECT_EQ(countLines(rows, page.Width() / 2), 4);
        EXPECT_EQ(countLines(cols, page.Height() / 4), 5);
    }
    // Blank cells are no tiles, so there is nothing to number and the sheet is refused.
    EXPECT_FALSE(pe::EncodeSheet({"empty", kit::Picture({"..", "  "}), {}, {}}, pe::Paper::A4).ok());
}

TEST(SheetExport, PaperFollowsTheLocale) {
    // The region decides, not the language: en_US and en_GB differ. An encoding or modifier after
    // it is ignored, the region must match whole (USX is not US), and a locale without one falls
    // back to A4.
    struct Case {
        const char* locale;
        pe::Paper paper;
    } cases[] = {{"en_US.UTF-8", pe::Paper::Letter}, {"fr_CA", pe::Paper::Letter}, {"es_MX.utf8@euro", pe::Paper::Letter},
                 {"en_GB.UTF-8", pe::Paper::A4},     {"de_DE", pe::Paper::A4},     {"C", pe::Paper::A4},
                 {"", pe::Paper::A4},                {"en_USX", pe::Paper::A4}};
    for (const Case& c : cases) EXPECT_EQ(pe::PaperForLocale(c.locale), c.paper) << c.locale;
}
