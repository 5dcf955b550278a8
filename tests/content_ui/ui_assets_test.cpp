// The interface images the game loads by name: present, decodable, the right
// size, transparent where they sit on other art, and stretchable without seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include "Readers.h"

using namespace content_ui;

namespace {

const char* const kIcons[] = {
    "icon_bomb", "icon_bucket", "icon_help", "icon_gold", "icon_lock", "icon_advert", "icon_finished", "icon_price",
    "icon_gift", "booster_bomb", "booster_bomb_selected", "booster_bucket", "booster_bucket_selected", "booster_help",
    "button_booster", "button_booster_selected", "tab_level_on", "tab_level_off", "tab_mywork_on", "tab_mywork_off",
    "tab_create_on", "tab_create_off", "toggle_sound_on", "toggle_sound_off", "toggle_music_on", "toggle_music_off",
    "toggle_effects_on", "toggle_effects_off", "toggle_vibration_on", "toggle_vibration_off", "button_back",
    "button_next", "button_close", "button_map", "button_settings", "reward_gold", "reward_big_gold", "reward_bomb",
    "reward_bucket", "reward_help"};

const char* const kTutorials[] = {"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4"};

// Must stay in step with nineslice.json: the table test demands exactly these names, and the
// README test counts them among the files on disk.
const char* const kNineSlices[] = {"panel_window",  "panel_header",  "panel_inner",  "frame_highlight", "panel_footer",
                                   "panel_toast",   "panel_price",   "badge_count",  "progress_back",   "progress_fill",
                                   "button_green",  "button_blue",   "button_orange", "button_pink",    "button_purple",
                                   "button_grey"};

// Two states of one control must not look the same.
const std::pair<const char*, const char*> kStatePairs[] = {
    {"toggle_sound_on", "toggle_sound_off"},     {"toggle_music_on", "toggle_music_off"},
    {"toggle_effects_on", "toggle_effects_off"}, {"toggle_vibration_on", "toggle_vibration_off"},
    {"tab_level_on", "tab_level_off"},           {"tab_mywork_on", "tab_mywork_off"},
    {"tab_create_on", "tab_create_off"},         {"booster_bomb", "booster_bomb_selected"},
    {"booster_bucket", "booster_bucket_selected"}, {"button_booster", "button_booster_selected"}};

// A failed read is recorded but does not stop the caller, which gets an image of size 0 by 0 if
// the file could not be opened. Callers therefore check the size before they touch pixels.
Image load(const std::string& name) {
    Image img;
    std::string err;
    EXPECT_TRUE(readPng(assetPath("ui/" + name + ".png"), img, err)) << name << ": " << err;
    return img;
}

// Share of pixels that are essentially opaque.
double opaqueShare(const Image& img) {
    size_t n = 0;
    // Starts at byte 3 and moves by 4, so only alpha values are read. Counting from 250 accepts
    // pixels that fall slightly short of fully opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] >= 250 ? 1 : 0;
    return double(n) / double(size_t(img.w) * size_t(img.h));
}

// Checks a 3 by 3 block in each of the four corners, so the image must be at least 3 pixels on
// each side. A failed ASSERT leaves only this helper; the calling test carries on.
void expectTransparentCorners(const Image& img, const std::string& name) {
    const int k = 3;
    for (int cy : {0, img.h - k})
        for (int cx : {0, img.w - k})
            for (int y = cy; y < cy + k; ++y)
                for (int x = cx; x < cx + k; ++x)
                    ASSERT_EQ(img.at(x, y)[3], 0) << name << " corner pixel " << x << "," << y << " is not transparent";
}

// Parsing with exceptions turned off gives a discarded value on bad input, including the empty
// text of a missing file. The caller detects this with is_object().
nlohmann::json nineSliceTable() {
    std::string text = readText(assetPath("ui/nineslice.json"));
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace

TEST(UiIcons, EveryIconIsSquareTransparentAroundAndHasSolidArt) {
    for (const char* name : kIcons) {
        SCOPED_TRACE(name);
        Image img = load(name);
        ASSERT_EQ(img.w, 128);
        ASSERT_EQ(img.h, 128);
        expectTransparentCorners(img, name);
        double share = opaqueShare(img);
        // Counted over the 128 by 128 square of 16384 pixels, the solid art must cover more than
        // 2457 and fewer than 14746 of them.
        EXPECT_GT(share, 0.15) << "the art is too faint or too small";
        EXPECT_LT(share, 0.9) << "the art fills the whole square";
        // Packs RGB into one number for counting. Only fully opaque pixels are used, so soft edges
        // cannot make flat art look rich in colours.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            if (img.rgba[i + 3] == 255)
                colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
        EXPECT_GT(colours.size(), 20u) << "flat or blank art";
    }
}

TEST(UiIcons, StatesOfOneControlDiffer) {
    for (const auto& [a, b] : kStatePairs) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        Image on = load(a), off = load(b);
        // Fatal, because the loop indexes both images by the length of the first.
        ASSERT_EQ(on.rgba.size(), off.rgba.size());
        double diff = 0;
        for (size_t i = 0; i < on.rgba.size(); ++i) diff += std::abs(int(on.rgba[i]) - int(off.rgba[i]));
        // The mean difference per byte, alpha included. For 128 by 128 images that is 65536 bytes,
        // so the differences must add up to more than 262144.
        EXPECT_GT(diff / double(on.rgba.size()), 4.0) << "the two states are nearly identical";
    }
}

TEST(UiTutorial, FourPagesOfTheSameSizeWithRoundedTransparentCorners) {
    for (const char* name : kTutorials) {
        SCOPED_TRACE(name);
        Image img = load(name);
        ASSERT_EQ(img.w, 256);
        ASSERT_EQ(img.h, 192);
        expectTransparentCorners(img, name);
        EXPECT_GT(opaqueShare(img), 0.8);
    }
}

TEST(UiShapes, TintableDotIsWhiteAndRound) {
    Image img = load("dot");
    ASSERT_EQ(img.w, 32);
    ASSERT_EQ(img.h, 32);
    expectTransparentCorners(img, "dot");
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        if (img.rgba[i + 3] > 0) {
            // The AND of three bytes is 255 only when each of them is 255, so one comparison
            // covers all channels. Fully transparent pixels are exempt because their colour does
            // not show.
            ASSERT_EQ(img.rgba[i] & img.rgba[i + 1] & img.rgba[i + 2], 255) << "not pure white";
        }
    }
    EXPECT_EQ(img.at(16, 16)[3], 255);
}

TEST(UiNineSlice, TableMatchesImagesAndMiddleBandsRepeat) {
    nlohmann::json table = nineSliceTable();
    ASSERT_TRUE(table.is_object()) << "nineslice.json does not parse";
    // The equal count here, together with the lookup of each name below, means the table can hold
    // no additional entries.
    EXPECT_EQ(table.size(), std::size(kNineSlices));
    for (const char* name : kNineSlices) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(table.contains(name));
        const auto& e = table[name];
        ASSERT_EQ(e.value("file", ""), std::string(name) + ".png");
        Image img = load(name);
        // The -1 default makes a missing key fail the comparison, since an image cannot have a
        // negative size. The border values below use it the same way.
        ASSERT_EQ(img.w, e.value("width", -1));
        ASSERT_EQ(img.h, e.value("height", -1));
        int l = e.value("left", -1), t = e.value("top", -1), r = e.value("right", -1), b = e.value("bottom", -1);
        ASSERT_GT(l, 0);
        ASSERT_GT(t, 0);
        ASSERT_GT(r, 0);
        ASSERT_GT(b, 0);
        // Leaves at least one column between the borders. Columns l to w - r - 1 form the middle,
        // so a 48-pixel image with borders of 20 has columns 20 to 27 there.
        ASSERT_LT(l + r, img.w) << "no stretchable columns";
        ASSERT_LT(t + b, img.h) << "no stretchable rows";
        // The footer bar runs off the bottom of the screen; everything else floats.
        if (std::string(name) != "panel_footer") expectTransparentCorners(img, name);
        // Stretching repeats the middle column and row: every column between
        // the borders must equal the first, every middle row the first.
        for (int y = 0; y < img.h; ++y)
            for (int x = l + 1; x < img.w - r; ++x)
                ASSERT_EQ(0, std::memcmp(img.at(x, y), img.at(l, y), 4)) << "column " << x << " row " << y;
        // Row t is the reference, so checking starts one below it. Each row is compared across its
        // full width, because the left and right borders are stretched vertically too.
        for (int y = t + 1; y < img.h - b; ++y)
            for (int x = 0; x < img.w; ++x)
                ASSERT_EQ(0, std::memcmp(img.at(x, y), img.at(x, t), 4)) << "row " << y << " column " << x;
    }
}

TEST(UiReadme, NamesEveryImageAndOnlyImagesThatExist) {
    std::string readme = readText(assetPath("ui/README.md"));
    ASSERT_FALSE(readme.empty());
    std::set<std::string> onDisk;
    // If the folder cannot be opened the set stays empty, and the count below fails.
    if (DIR* d = opendir(assetPath("ui").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // The length test comes first so that the subtraction cannot wrap around on names
            // shorter than the extension.
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) onDisk.insert(n);
        }
        closedir(d);
    }
    // The lists give 40 + 4 + 16 images, plus the dot, making 61. An image added to the folder
    // must also be added to one of the lists.
    EXPECT_EQ(onDisk.size(), std::size(kIcons) + std::size(kTutorials) + std::size(kNineSlices) + 1);  // + dot
    for (const std::string& n : onDisk) EXPECT_NE(readme.find(n.substr(0, n.size() - 4)), std::string::npos) << n;
    // Names the README promises must be files.
    for (size_t i = readme.find('`'); i != std::string::npos; i = readme.find('`', i + 1)) {
        // i is at an opening backtick and j at its closing one; continuing from j makes the next
        // search start after the pair. A backtick without a partner ends the scan.
        size_t j = readme.find('`', i + 1);
        if (j == std::string::npos) break;
        std::string tok = readme.substr(i + 1, j - i - 1);
        // Only quoted names that end in .png and hold no slash are treated as files of this
        // folder; other quoted text is ignored.
        if (tok.size() > 4 && tok.compare(tok.size() - 4, 4, ".png") == 0 && tok.find('/') == std::string::npos) {
            EXPECT_TRUE(fileExists(assetPath("ui/" + tok))) << tok;
        }
        i = j;
    }
}

TEST(UiFonts, ShippedFontsLoadAndCoverTheGameText) {
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    for (const char* file : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(file);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(lib, assetPath(file).c_str(), 0, &face), 0);
        EXPECT_TRUE(FT_IS_SCALABLE(face));
        // Index 0 is the font's missing-glyph entry. The range 32 to 126 covers the 95 printable
        // ASCII characters.
        for (unsigned char c = 32; c < 127; ++c) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << "missing '" << c << "'";
        // Each face is released before the library that created it is shut down.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    std::string licence = readText(assetPath("fonts/LICENSE-DejaVu.txt"));
    EXPECT_NE(licence.find("Bitstream Vera"), std::string::npos);
}
