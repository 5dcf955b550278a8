// Checks the committed room content against the rules the game relies on:
// picture sets per level, paintable pictures, grey images, room scenes with
// every element and extra part, the map, and the pipeline that makes them.
#include "../../tools/content/src/Color.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The committed asset tree in the source directory. The tests read their expected content from
// here, and the regeneration test compares fresh pipeline output with it.
const fs::path kAssets = fs::path(PR_SOURCE_DIR) / "assets";

struct Px {
    uint8_t r, g, b, a;
    bool operator==(const Px&) const = default;
    // Orders by r, then g, then b, then a, which std::set<Px> needs in order to collect distinct
    // colours. All four channels must take part, or two colours that differ only in the one left
    // out would merge into one palette entry.
    bool operator<(const Px& o) const
    {
        return std::tie(r, g, b, a) < std::tie(o.r, o.g, o.b, o.a);
    }
};

struct Png {
    int w = 0, h = 0;
    std::vector<Px> px;
    // Pixels are stored row by row from the top, so (x, y) sits at y * w + x. There is no bounds
    // check: callers must test the coordinates first, as the neighbour search in Analyse does.
    const Px& at(int x, int y) const { return px[size_t(y * w + x)]; }
};

// Uses libpng's two-step simplified API: the first call reads the header, the second decodes into
// memory the caller has sized. It throws on failure, so a missing or broken file ends the test
// with its path in the message.
Png Load(const fs::path& path)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        throw std::runtime_error("cannot read " + path.string());
    // Must come after the header read, which fills in the file's own format. Setting RGBA here
    // makes libpng convert palette, grey and RGB files, so the tests see four channels in each
    // case.
    img.format = PNG_FORMAT_RGBA;
    Png out;
    out.w = int(img.width);
    out.h = int(img.height);
    // Px is four bytes in r, g, b, a order, so this vector doubles as the packed RGBA buffer that
    // the decode call fills. The row stride of 0 passed there means rows without padding.
    out.px.resize(size_t(out.w) * size_t(out.h));
    if (!png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr))
        throw std::runtime_error("cannot decode " + path.string());
    return out;
}

nlohmann::json LoadJson(const fs::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return nlohmann::json::parse(in);
}

struct Level {
    const char* key;
    const char* name;
    int pictures;
    // Extra parts of the room class: picture number -> highest k of el_<n>_<k>.
    std::map<int, int> parts;
};

// The order counts: picture sizes may not shrink along this list, and the map must place its stops
// in the same sequence. In the parts map, {13, 2} stands for el_13_2 alone, while {2, 5} stands
// for el_2_2 up to el_2_5.
const std::vector<Level> kLevels = {
    {"Room_1", "Living Room", 18, {{13, 2}, {15, 2}}},
    {"Room_2", "Travel Shop", 17, {{4, 2}, {6, 2}, {12, 2}, {14, 2}, {16, 2}}},
    {"Room_3", "Coffee House", 24,
     {{2, 5}, {7, 2}, {8, 2}, {11, 6}, {13, 4}, {17, 5}, {19, 6}, {20, 9}, {21, 2}, {23, 7}, {24, 3}}},
    {"Room_4", "Hotel Room", 19, {{8, 4}, {17, 2}, {18, 2}}},
    {"Room_5", "Beauty Salon", 16, {{1, 3}, {2, 6}, {5, 3}, {8, 3}, {10, 3}, {11, 2}, {12, 2}, {13, 4}}},
    {"Room_6", "Restaurant", 22,
     {{1, 2}, {4, 2}, {5, 3}, {6, 2}, {9, 8}, {10, 2}, {12, 4}, {13, 6}, {15, 5}, {16, 2}, {17, 5}, {18, 8},
      {19, 2}, {21, 2}}},
    {"Room_7", "Witch house", 14, {{3, 3}, {5, 8}}},
};

// Takes in the name of each directory entry, whatever its extension, so a stray file also breaks
// the comparison with the expected set. A missing directory gives an empty set, which makes the
// caller report a mismatch rather than throw.
std::set<std::string> PngNames(const fs::path& dir)
{
    std::set<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
    return names;
}

// ---- picture sets ----------------------------------------------------------

TEST(LevelPictures, EveryLevelHasPicturesOneToNInColourAndGrey)
{
    for (const Level& lv : kLevels) {
        std::set<std::string> expected;
        for (int n = 1; n <= lv.pictures; ++n)
            expected.insert(std::to_string(n) + ".png");
        fs::path dir = kAssets / "levels" / lv.key;
        // Comparing whole sets catches gaps and extras at once: Room_1 must hold exactly 1.png to
        // 18.png in both folders.
        EXPECT_EQ(PngNames(dir / "color"), expected) << lv.key;
        EXPECT_EQ(PngNames(dir / "gray"), expected) << lv.key;
    }
}

TEST(LevelPictures, SquareEqualSizesGrowingFromFirstToLastRoom)
{
    int previous = 0;
    for (const Level& lv : kLevels) {
        // -1 means no picture has been measured yet. The first picture sets the size for the room,
        // and the rest are held to it.
        int roomSize = -1;
        for (int n = 1; n <= lv.pictures; ++n) {
            fs::path dir = kAssets / "levels" / lv.key;
            Png color = Load(dir / "color" / (std::to_string(n) + ".png"));
            Png gray = Load(dir / "gray" / (std::to_string(n) + ".png"));
            SCOPED_TRACE(std::string(lv.key) + " picture " + std::to_string(n));
            EXPECT_EQ(color.w, color.h);
            EXPECT_EQ(gray.w, color.w);
            EXPECT_EQ(gray.h, color.h);
            if (roomSize < 0)
                roomSize = color.w;
            EXPECT_EQ(color.w, roomSize) << "pictures of one room share one size";
        }
        // Neighbouring rooms may share a size, but a later room may not be smaller. With the first
        // fixed at 32 and the last at 64, the rooms between must stay within that range.
        EXPECT_GE(roomSize, previous) << lv.key;
        previous = roomSize;
        // The key is a plain C string, so one side is wrapped in std::string to compare characters
        // rather than pointers.
        if (lv.key == std::string("Room_1")) {
            EXPECT_EQ(roomSize, 32);
        }
        if (lv.key == std::string("Room_7")) {
            EXPECT_EQ(roomSize, 64);
        }
    }
}

struct PictureStats {
    std::vector<Px> palette;
    int partialAlpha = 0, pureWhite = 0, strays = 0;
    // Starts far above any real colour distance, so the first pair replaces it. With fewer than
    // two colours it stays at 1e9 and the distance check passes; the minimum palette size is what
    // rejects such a picture.
    double closest = 1e9;
    std::string closestPair;
};

// Gathers the figures in three steps: one pass over the pixels for alpha, white and distinct
// colours, then a comparison of palette pairs, then a neighbour search for strays. It only
// measures; the limits are set in the test that calls it.
PictureStats Analyse(const Png& img)
{
    PictureStats s;
    std::set<Px> colors;
    for (const Px& p : img.px) {
        if (p.a != 0 && p.a != 255)
            ++s.partialAlpha;
        if (p == Px{255, 255, 255, 255})
            ++s.pureWhite;
        // Fully transparent pixels are left out, so whatever RGB they carry does not count as a
        // colour to paint.
        if (p.a != 0)
            colors.insert(p);
    }
    s.palette.assign(colors.begin(), colors.end());
    // Starting j at i + 1 visits each pair once and never compares a colour with itself, which
    // would give a distance of 0. The largest palette allowed, 24 colours, needs 24 * 23 / 2 = 276
    // comparisons.
    for (size_t i = 0; i < s.palette.size(); ++i)
        for (size_t j = i + 1; j < s.palette.size(); ++j) {
            const Px &a = s.palette[i], &b = s.palette[j];
            double d = content::DeltaE2000(content::RgbToLab(a.r, a.g, a.b), content::RgbToLab(b.r, b.g, b.b));
            if (d < s.closest) {
                s.closest = d;
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d,%d,%d) and (%d,%d,%d)", a.r, a.g, a.b, b.r, b.g, b.b);
                s.closestPair = buf;
            }
        }
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const Px& me = img.at(x, y);
            if (me.a == 0)
                continue;
            // A pixel is a stray when none of its up to eight neighbours, diagonals included, has
            // exactly its colour. Both loops stop at the first match.
            bool same = false;
            for (int dy = -1; dy <= 1 && !same; ++dy)
                for (int dx = -1; dx <= 1 && !same; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // The (dx || dy) part skips the pixel itself, which would match and hide each
                    // stray. The other conditions keep at() inside the image along the edges.
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < img.w && ny < img.h)
                        same = img.at(nx, ny) == me;
                }
            s.strays += !same;
        }
    return s;
}

TEST(LevelPictures, PaintableColoursBinaryAlphaNoWhiteFewStrays)
{
    for (const Level& lv : kLevels)
        for (int n = 1; n <= lv.pictures; ++n) {
            fs::path path = kAssets / "levels" / lv.key / "color" / (std::to_string(n) + ".png");
            SCOPED_TRACE(path.string());
            PictureStats s = Analyse(Load(path));
            EXPECT_GE(s.palette.size(), 8u);
            EXPECT_LE(s.palette.size(), 24u);
            EXPECT_EQ(s.partialAlpha, 0) << "alpha must be 0 or 255";
            EXPECT_EQ(s.pureWhite, 0) << "pure white is background in the game";
            EXPECT_GE(s.closest, content::kMinColorDistance) << "too close: " << s.closestPair;
            EXPECT_LE(s.strays, 3) << "single pixels with no neighbour of their colour";
        }
}

// Works the formula out here instead of calling content::GrayLevel, so a mistake in that function
// cannot confirm itself.
TEST(LevelPictures, GreyImageIsTheGreyFormulaOfTheColourImage)
{
    for (const Level& lv : kLevels)
        for (int n = 1; n <= lv.pictures; ++n) {
            fs::path dir = kAssets / "levels" / lv.key;
            std::string file = std::to_string(n) + ".png";
            Png color = Load(dir / "color" / file), gray = Load(dir / "gray" / file);
            // Has to be fatal, because the loop below uses one index for both pixel arrays.
            ASSERT_EQ(color.px.size(), gray.px.size());
            // Mismatches are counted so that a wrong picture gives one failure instead of one for
            // each pixel.
            int wrong = 0;
            for (size_t i = 0; i < color.px.size(); ++i) {
                const Px& c = color.px[i];
                // Where the colour image is transparent the grey image must be zero in all four
                // channels, not merely have alpha 0.
                Px want{0, 0, 0, 0};
                if (c.a != 0) {
                    double v = 255.0 * (0.299 * (c.r / 255.0) + 0.587 * (c.g / 255.0) + 0.114 * (c.b / 255.0));
                    auto g = uint8_t(std::nearbyint(v)); // ties to even
                    want = {g, g, g, 255};
                }
                wrong += !(gray.px[i] == want);
            }
            EXPECT_EQ(wrong, 0) << lv.key << " picture " << n;
        }
}

TEST(GreyFormula, RoundsToNearestWithTiesToEven)
{
    EXPECT_EQ(content::GrayLevel(0, 0, 0), 0);
    EXPECT_EQ(content::GrayLevel(255, 255, 255), 255);
    // The three weights add up to 1, so a grey input has to come back unchanged. Rounding absorbs
    // a floating-point result that lands slightly below 254, where cutting off the fraction would
    // give 253.
    EXPECT_EQ(content::GrayLevel(254, 254, 254), 254);
    EXPECT_EQ(content::GrayLevel(255, 0, 0), 76);  // 76.245
    EXPECT_EQ(content::GrayLevel(0, 255, 0), 150); // 149.685
    EXPECT_EQ(content::GrayLevel(0, 0, 255), 29);  // 29.07
}

// ---- room scenes -------------------------------------------------------------

struct RoomFile {
    // Points into kLevels and owns nothing. That table lives for the whole run, so the pointer
    // stays valid when RoomFile values are copied or the vector grows.
    const Level* level;
    nlohmann::json j;
};

// Reads the room files again on each call, in kLevels order. A missing or malformed file throws
// and ends the calling test.
std::vector<RoomFile> Rooms()
{
    std::vector<RoomFile> out;
    for (const Level& lv : kLevels)
        out.push_back({&lv, LoadJson(kAssets / "rooms" / lv.key / "room.json")});
    return out;
}

// World size of a sprite entry, from its image, scale and pixels per unit.
std::pair<double, double> WorldSize(const nlohmann::json& e, double ppu)
{
    Png img = Load(kAssets / e.at("sprite").get<std::string>());
    double s = e.at("scale").get<double>();
    // Pixels times scale, divided by pixels per unit: an image 900 pixels wide at scale 1 and 100
    // pixels per unit is 9 units wide.
    return {img.w * s / ppu, img.h * s / ppu};
}

TEST(RoomScenes, IdentifyTheirLevelAndCoverTheNineBySixteenRoom)
{
    for (const RoomFile& r : Rooms()) {
        SCOPED_TRACE(r.level->key);
        EXPECT_EQ(r.j.at("level"), r.level->key);
        // Adding 5 steps over "Room_" and leaves the number, so Room_3 must name the class
        // LevelRoom_3. Keys need that five-character prefix for this to work.
        EXPECT_EQ(r.j.at("roomClass"), std::string("LevelRoom_") + (r.level->key + 5));
        EXPECT_EQ(r.j.at("name"), r.level->name);
        EXPECT_GT(r.j.at("animTime").get<double>(), 0);
        ASSERT_EQ(r.j.at("colorBackground").size(), 4u);
        for (double c : r.j.at("colorBackground"))
            EXPECT_TRUE(c >= 0 && c <= 1);
        double ppu = r.j.at("pixelsPerUnit");
        const auto& bg = r.j.at("background");
        auto [w, h] = WorldSize(bg, ppu);
        // A 9 by 16 background centred on (4, 8) spans x from -0.5 to 8.5 and y from 0 to 16. The
        // bounds used for elements in the next test build on these edges.
        EXPECT_DOUBLE_EQ(w, 9.0);
        EXPECT_DOUBLE_EQ(h, 16.0);
        EXPECT_DOUBLE_EQ(bg.at("position")[0].get<double>(), 4.0);
        EXPECT_DOUBLE_EQ(bg.at("position")[1].get<double>(), 8.0);
    }
}

TEST(RoomScenes, ShowEveryPictureAsItsElementInsideTheRoom)
{
    for (const RoomFile& r : Rooms()) {
        SCOPED_TRACE(r.level->key);
        const auto& els = r.j.at("elements");
        // Fatal, so that the lookup by number below cannot run past the end of a short list.
        ASSERT_EQ(int(els.size()), r.level->pictures);
        double ppu = r.j.at("pixelsPerUnit");
        for (int n = 1; n <= r.level->pictures; ++n) {
            // Elements must be stored in picture order, with picture n at index n - 1.
            const auto& e = els[size_t(n - 1)];
            EXPECT_EQ(e.at("name"), std::to_string(n));
            EXPECT_EQ(e.at("picture"), n);
            // The room shows the finished picture itself.
            EXPECT_EQ(e.at("sprite"), std::string("levels/") + r.level->key + "/color/" + std::to_string(n) + ".png");
            auto [w, h] = WorldSize(e, ppu);
            double x = e.at("position")[0], y = e.at("position")[1];
            // Compares the sprite's edges, not its centre. The limits are the room's edges moved
            // out by one unit on each side, so art may overhang the border a little.
            EXPECT_TRUE(x - w / 2 > -1.5 && x + w / 2 < 9.5 && y - h / 2 > -1 && y + h / 2 < 17)
                << "element " << n << " lies outside the room";
            EXPECT_GT(w, 0.3) << "element " << n << " is too small to see";
        }
    }
}

// The expected names come from a std::map, which iterates in ascending picture number. Since
// vectors are compared, the order in the file matters as well as the names.
TEST(RoomScenes, CarryExactlyTheExtraPartsOfTheirRoomClass)
{
    for (const RoomFile& r : Rooms()) {
        SCOPED_TRACE(r.level->key);
        std::vector<std::string> expected, actual;
        for (auto [n, last] : r.level->parts)
            for (int k = 2; k <= last; ++k)
                expected.push_back("el_" + std::to_string(n) + "_" + std::to_string(k));
        for (const auto& p : r.j.at("parts")) {
            actual.push_back(p.at("name"));
            std::string name = p.at("name");
            // rfind with position 0 is a "starts with" test, tying the part's picture field to its
            // name. The trailing underscore keeps picture 1 from matching el_13_2.
            EXPECT_EQ(name.rfind("el_" + std::to_string(p.at("picture").get<int>()) + "_", 0), 0u) << name;
            EXPECT_TRUE(fs::exists(kAssets / p.at("sprite").get<std::string>())) << name;
        }
        EXPECT_EQ(actual, expected) << "parts in ascending n, then k";
    }
}

TEST(RoomScenes, SortingOrdersAreUniqueAndSpritesExist)
{
    for (const RoomFile& r : Rooms()) {
        SCOPED_TRACE(r.level->key);
        // Holds each sorting order once while count tallies the sprites, both starting with the
        // background. If two sprites share an order, the set ends up smaller than count.
        std::set<int> orders{r.j.at("background").at("order").get<int>()};
        size_t count = 1;
        for (const char* list : {"elements", "parts"})
            for (const auto& e : r.j.at(list)) {
                orders.insert(e.at("order").get<int>());
                ++count;
                EXPECT_GT(e.at("order").get<int>(), r.j.at("background").at("order").get<int>());
            }
        EXPECT_EQ(orders.size(), count);
        EXPECT_TRUE(fs::exists(kAssets / r.j.at("background").at("sprite").get<std::string>()));
    }
}

// ---- map ---------------------------------------------------------------------

TEST(LevelMap, OneStopPerLevelWithItsNameAndAnAnchorOnThePicture)
{
    nlohmann::json j = LoadJson(kAssets / "map" / "map.json");
    Png img = Load(kAssets / j.at("image").get<std::string>());
    EXPECT_EQ(j.at("size")[0], img.w);
    EXPECT_EQ(j.at("size")[1], img.h);
    EXPECT_GT(img.h, img.w) << "the map is a tall picture";
    const auto& levels = j.at("levels");
    ASSERT_EQ(levels.size(), kLevels.size());
    double lastY = -1;
    for (size_t i = 0; i < kLevels.size(); ++i) {
        SCOPED_TRACE(kLevels[i].key);
        EXPECT_EQ(levels[i].at("level"), kLevels[i].key);
        EXPECT_EQ(levels[i].at("name"), kLevels[i].name);
        double x = levels[i].at("anchor")[0], y = levels[i].at("anchor")[1];
        EXPECT_TRUE(x > 0 && x < img.w && y > 0 && y < img.h);
        // Strictly greater, so two stops may not share a height. Starting lastY at -1 lets the
        // first anchor pass.
        EXPECT_GT(y, lastY) << "levels climb the map from the bottom";
        lastY = y;
        // The normalized anchor repeats the pixel anchor as a fraction of the image size. The
        // tolerance allows for decimals rounded in the file: 0.3333 passes for one third.
        EXPECT_NEAR(levels[i].at("anchorNormalized")[0].get<double>(), x / img.w, 1e-3);
        EXPECT_NEAR(levels[i].at("anchorNormalized")[1].get<double>(), y / img.h, 1e-3);
    }
}

// ---- pipeline ----------------------------------------------------------------

const fs::path kPipeline = fs::path(PR_BINARY_DIR) / "tools" / "content" / "content_pipeline";

struct RunResult {
    // The raw value from pclose, or -1 if the command could not be started. Zero means the program
    // exited with code 0; other values are not plain exit codes.
    int status;
    std::string output;
};

// Runs the program through the shell and folds stderr into stdout, so error messages can be
// searched in the output. The program path is quoted here; callers must quote the paths inside
// args.
RunResult RunPipeline(const std::string& args)
{
    std::string cmd = "\"" + kPipeline.string() + "\" " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    // Reads to the end before pclose, so the child can finish writing. A line longer than the
    // buffer arrives in pieces and is joined again by the append.
    while (p && std::fgets(buf, sizeof buf, p))
        out += buf;
    int status = p ? pclose(p) : -1;
    return {status, out};
}

class Pipeline : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running when the tool has not been built. TearDown
    // still runs, with dir_ empty, and then has nothing to remove.
    void SetUp() override
    {
        if (!fs::exists(kPipeline))
            GTEST_SKIP() << "content_pipeline not built at " << kPipeline;
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("content_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // The error_code overload reports a failed removal through ec instead of throwing, so
        // cleanup cannot fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Each call overwrites the same manifest.txt, so only the latest text exists. The temporary
    // stream closes at the end of its statement, which puts the text on disk before the path is
    // handed to the pipeline.
    fs::path Write(const std::string& text)
    {
        fs::path m = dir_ / "manifest.txt";
        std::ofstream(m) << text;
        return m;
    }
    fs::path dir_;
};

const char* kGoodHeader = "emoji_font /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf\n"
                          "text_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf\n"
                          "room Room_1 LevelRoom_1 \"Living Room\"\n"
                          "  size 32\n"
                          "  draw fill -0.5 0 8.5 16 #c0a080 #a08060 stripes\n"
                          "  pic 1 U+1F6CB sofa x=4 y=4 w=3\n";

TEST_F(Pipeline, BadManifestEntryStopsWithAMessageNamingIt)
{
    struct Case {
        const char* what;
        std::string manifest;
        const char* mentions;
    };
    const Case cases[] = {
        {"glyph the font lacks", std::string(kGoodHeader) + "  pic 2 U+10FFFD nothing x=4 y=8 w=1\n",
         "Room_1 picture 2 (nothing, line 7)"},
        {"part of a glyph the font lacks", std::string(kGoodHeader) + "  part 1 2 U+10FFFD x=4 y=8 w=1\n",
         "Room_1 part el_1_2 (line 7)"},
        {"emoji font path that does not exist",
         "emoji_font /nonexistent/NoSuchFont.ttf\ntext_font /x.ttf\nroom Room_1 LevelRoom_1 \"A\"\n",
         "/nonexistent/NoSuchFont.ttf"},
        {"part of a picture the room lacks", std::string(kGoodHeader) + "  part 5 2 copy x=4 y=8 w=1\n",
         "Room_1 part el_5_2 (line 7) names no picture"},
        {"gap in the numbering", std::string(kGoodHeader) + "  pic 3 U+1F5BC frame x=4 y=8 w=1\n",
         "Room_1 picture 3 breaks the numbering"},
        {"unknown drawing", std::string(kGoodHeader) + "  draw spiral 1 2 3\n", "unknown shape 'spiral'"},
        {"missing placement", std::string(kGoodHeader) + "  pic 2 U+1F5BC frame x=4 w=1\n", ":7: missing y="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path m = Write(c.manifest);
        RunResult r = RunPipeline("--check --manifest \"" + m.string() + "\"");
        // The status alone would also be non-zero if the program failed for another reason, so the
        // message is checked as well.
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

TEST_F(Pipeline, CheckModeWritesNothing)
{
    fs::path m = Write(kGoodHeader);
    // An output directory is named even though nothing should be written, so that an unwanted
    // write would show up at a known place.
    RunResult r = RunPipeline("--check --manifest \"" + m.string() + "\" --out \"" + (dir_ / "out").string() + "\"");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Pipeline, RegeneratesTheCommittedAssetsByteForByte)
{
    fs::path out = dir_ / "assets";
    RunResult r = RunPipeline("--out \"" + out.string() + "\"");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* sub : {"levels", "rooms", "map"}) {
        std::set<std::string> made, committed;
        for (const auto& e : fs::recursive_directory_iterator(out / sub))
            if (e.is_regular_file())
                made.insert(fs::relative(e.path(), out).string());
        for (const auto& e : fs::recursive_directory_iterator(kAssets / sub))
            if (e.is_regular_file())
                committed.insert(fs::relative(e.path(), kAssets).string());
        EXPECT_EQ(made, committed) << sub;
        for (const std::string& f : made)
            if (committed.count(f)) {
                // Compared inside EXPECT_TRUE so that a difference prints the file name and not
                // the binary contents of both files.
                EXPECT_TRUE(Bytes(out / f) == Bytes(kAssets / f)) << f << " differs: rerun content_pipeline";
            }
    }
}

} // namespace
