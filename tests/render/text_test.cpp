// Text layout: wrapping, alignment, rich-text colours, raster size, atlas
// growth; and TextMesh placement by anchor.
#include <algorithm>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"

using namespace engine;
using rtest::RenderTest;

namespace {

// The limits start inside out, so the first quad replaces all four. Without quads, left stays
// greater than right.
struct Extent {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};
// Measures the glyph quads themselves, which need not fill the block that the layout reports as
// its size. y grows downwards, so the top is the smallest y.
Extent ExtentOf(const TextLayout& l) {
    Extent e;
    for (auto& q : l.quads) {
        e.left = std::min(e.left, q.dst.x);
        e.right = std::max(e.right, q.dst.x + q.dst.w);
        e.top = std::min(e.top, q.dst.y);
        e.bottom = std::max(e.bottom, q.dst.y + q.dst.h);
    }
    return e;
}
// Distinct line tops of the quads.
int Lines(const TextLayout& l, float lineSkip) {
    std::vector<int> rows;
    // Each quad's bottom edge is cut down to a line number. With a skip of 23, bottoms at 18 and
    // 22 both give 0 and one at 41 gives 1, so glyphs of different heights on one line count once.
    for (auto& q : l.quads) rows.push_back(static_cast<int>((q.dst.y + q.dst.h) / lineSkip));
    // Sorting comes first because std::unique drops only neighbouring duplicates.
    std::sort(rows.begin(), rows.end());
    return static_cast<int>(std::unique(rows.begin(), rows.end()) - rows.begin());
}

// Layout needs just a font, so these tests run without the render fixture, its cameras or a frame.
class TextTest : public ::testing::Test {
protected:
    std::shared_ptr<Font> font = rtest::TestFont();
    TextSettings Settings(std::string text, float size = 20) {
        TextSettings s;
        s.text = std::move(text);
        s.size = size;
        return s;
    }
};

}  // namespace

TEST_F(TextTest, WrapsAtSpacesWithinMaxWidth) {
    ASSERT_TRUE(font);
    TextSettings s = Settings("alpha beta gamma delta epsilon zeta");
    TextLayout one = font->Layout(s);
    EXPECT_EQ(one.lineCount, 1);
    // The words have 5 + 4 + 5 + 5 + 7 + 4 = 30 letters. Wrapping must keep that number, as
    // checked again below.
    EXPECT_EQ(one.quads.size(), 30u) << "one quad per visible glyph, none for spaces";

    s.maxWidth = 120;
    TextLayout wrapped = font->Layout(s);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_EQ(wrapped.quads.size(), 30u);
    EXPECT_LE(ExtentOf(wrapped).right, 120.5f);
    EXPECT_LE(wrapped.size.x, 120);
    // The reported count must agree with where the quads really are.
    EXPECT_EQ(Lines(wrapped, font->LineSkip(20)), wrapped.lineCount);
    // Each line but the last adds one skip, and the last adds its full height. Three lines are
    // thus two skips plus one line height.
    EXPECT_NEAR(wrapped.size.y, (wrapped.lineCount - 1) * font->LineSkip(20) + font->LineHeight(20), 0.01f);
    // Measuring alone must give the same size as a full layout, or a box sized from it would not
    // fit its text.
    EXPECT_EQ(font->PreferredSize(s), wrapped.size);

    // A word longer than the width breaks between letters; newlines always break.
    s.text = "supercalifragilistic";
    s.maxWidth = 60;
    TextLayout longWord = font->Layout(s);
    // There is no space to break at, so three or more lines prove that the word itself was split.
    EXPECT_GE(longWord.lineCount, 3);
    EXPECT_LE(ExtentOf(longWord).right, 60.5f);
    s.text = "a\nb\n\nc";
    s.maxWidth = 0;
    // The empty line between the two newlines counts: a, b, nothing, c. A width of 0 means no
    // wrapping.
    EXPECT_EQ(font->Layout(s).lineCount, 4);
    EXPECT_EQ(font->Layout(Settings("")).lineCount, 0);
    EXPECT_EQ(font->Layout(Settings("")).size, (Vec2{0, 0}));
}

TEST_F(TextTest, AlignsLinesInTheBox) {
    TextSettings s = Settings("Hello");
    s.boxWidth = 400;
    s.boxHeight = 200;
    const float width = font->Layout(s).size.x;
    struct Case {
        HAlign h;
        VAlign v;
        float left, top;  // expected box offset of the text block
    };
    const float textH = font->LineHeight(20);
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Middle, (400 - width) / 2, (200 - textH) / 2},
        {HAlign::Right, VAlign::Bottom, 400 - width, 200 - textH},
    };
    // Ink need not start exactly at the corner of the block, so the cases compare shifts against
    // this first layout and any such gap cancels out.
    const Extent base = ExtentOf(font->Layout(s));
    for (const Case& c : cases) {
        s.align = c.h;
        s.valign = c.v;
        Extent e = ExtentOf(font->Layout(s));
        EXPECT_NEAR(e.left - base.left, c.left, 1.0f) << int(c.h);
        EXPECT_NEAR(e.top - base.top, c.top, 1.0f) << int(c.v);
    }
    // Lines of different widths are aligned one by one.
    s.text = "WWWWWW\ni";
    s.align = HAlign::Right;
    s.valign = VAlign::Top;
    TextLayout l = font->Layout(s);
    // Six W and one i; the newline gives no quad. Index 5 is therefore the last letter of the
    // first line and back() the only one of the second.
    ASSERT_EQ(l.quads.size(), 7u);
    // The right edges of the ink may differ a little because each glyph has its own side spacing,
    // hence the 3 pixels of tolerance.
    EXPECT_NEAR(l.quads.back().dst.x + l.quads.back().dst.w, l.quads[5].dst.x + l.quads[5].dst.w, 3.0f);
}

TEST_F(TextTest, RichTextColoursAndLiteralTags) {
    TextSettings s = Settings("a<color=#FF0000>b</color>c<color=red>d<color=#00FF0080>e</color>f</color>g<color=bogus>h");
    // Half alpha becomes 128. An opaque tag colour keeps 128, and the tag with alpha 0x80 ends at
    // about 128 * 0.5 = 64.
    s.color = {0, 0, 1, 0.5f};
    TextLayout l = font->Layout(s);
    const Color32 base{0, 0, 255, 128};
    std::vector<Color32> colors;
    for (auto& q : l.quads) colors.push_back(q.color);
    // "<color=bogus>" is not a tag, so its letters are drawn too.
    ASSERT_EQ(colors.size(), 7u + std::string("<color=bogus>h").size());
    EXPECT_EQ(colors[0], base);
    EXPECT_EQ(colors[1], (Color32{255, 0, 0, 128})) << "tag alpha times text alpha";
    EXPECT_EQ(colors[2], base);
    EXPECT_EQ(colors[3], (Color32{255, 0, 0, 128}));
    EXPECT_EQ(colors[4], (Color32{0, 255, 0, 64})) << "nested, with its own alpha";
    EXPECT_EQ(colors[5], (Color32{255, 0, 0, 128})) << "back to the outer tag";
    EXPECT_EQ(colors[6], base);
    // The rejected tag must not leave a colour behind, so the h after it still has the base
    // colour.
    EXPECT_EQ(colors.back(), base);

    s.richText = false;
    EXPECT_GT(font->Layout(s).quads.size(), l.quads.size()) << "tags drawn as text";
    // Unbalanced closers are text; an unclosed tag colours to the end.
    s.richText = true;
    s.text = "</color>x<color=#00FF00>y";
    TextLayout u = font->Layout(s);
    // The stray closer is drawn as its 8 characters, then come x and y, while the valid opening
    // tag gives no quads: 10 in all.
    ASSERT_EQ(u.quads.size(), 10u);
    EXPECT_EQ(u.quads.back().color, (Color32{0, 255, 0, 128}));
}

TEST_F(TextTest, PixelScaleRastersCrispButKeepsUnits) {
    TextSettings s = Settings("Scale", 20);
    TextLayout x1 = font->Layout(s);
    s.pixelScale = 2.5f;
    TextLayout x25 = font->Layout(s);
    EXPECT_EQ(x1.pixelSize, 20);
    EXPECT_EQ(x25.pixelSize, 52) << "50 px falls on the coarser steps above 48";
    // Each raster size has an atlas of its own, so the 20 px and 52 px glyphs are kept apart.
    EXPECT_NE(x1.atlas, x25.atlas);
    // The size is reported in unscaled units, so a sharper raster must not change how much room
    // the text takes, beyond small rounding differences.
    EXPECT_NEAR(x25.size.x, x1.size.x, x1.size.x * 0.1f);
    EXPECT_NEAR(x25.size.y, x1.size.y, x1.size.y * 0.1f);
    for (auto& q : x25.quads) {
        EXPECT_GE(q.uv.x, 0);
        EXPECT_LE(q.uv.x + q.uv.w, 1);
        EXPECT_LE(q.uv.y + q.uv.h, 1);
    }
    // Glyph bitmaps land on whole raster pixels.
    float k = 20.0f / 20.0f;
    // At scale 1 one unit is one raster pixel, so every x has to be a whole number. A fraction
    // would smear the glyph over two columns.
    for (auto& q : x1.quads) EXPECT_FLOAT_EQ(q.dst.x / k, std::round(q.dst.x / k));
}

TEST_F(TextTest, AtlasGrowthMakesOldLayoutsStale) {
    // Sizes above 64 px start with an empty, small atlas.
    TextSettings s = Settings("0", 90);
    TextLayout first = font->Layout(s);
    // The layout must be current to begin with, otherwise the staleness check after the growth
    // would prove nothing.
    ASSERT_TRUE(font->IsCurrent(first));
    std::string many;
    for (char32_t c = 0x410; c < 0x450; ++c) {  // Cyrillic
        // Writes the code point as two UTF-8 bytes, which is enough below 0x800. For 0x410 the
        // upper bits give 0xC0 | 0x10 = 0xD0 and the lower six give 0x80 | 0x10 = 0x90.
        many += static_cast<char>(0xC0 | (c >> 6));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    for (char c = 'A'; c <= 'Z'; ++c) many += c;
    s.text = many;
    TextLayout big = font->Layout(s);
    // 0x410 up to but not including 0x450 is 64 letters, plus A to Z.
    EXPECT_EQ(big.quads.size(), 64u + 26u);
    // The old quads hold texture coordinates from before the growth, so such a layout has to be
    // made again before it is drawn.
    EXPECT_FALSE(font->IsCurrent(first));
    EXPECT_TRUE(font->IsCurrent(big));
    for (auto& q : big.quads) EXPECT_LE(q.uv.y + q.uv.h, 1.0f);
    // Every glyph has its own atlas cell.
    for (size_t i = 1; i < big.quads.size(); ++i) EXPECT_NE(big.quads[i].uv, big.quads[i - 1].uv);
}

TEST(FontLoad, BadFilesGiveNullAndALogLine) {
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    // Data from memory has no path, so the name passed along is what identifies it in the log.
    EXPECT_EQ(Font::FromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "junk"), nullptr);
    EXPECT_TRUE(log.Contains("junk"));
    EXPECT_EQ(Font::FromMemory({}, "empty"), nullptr);
}

TEST_F(RenderTest, TextMeshIsPlacedByItsAnchor) {
    Camera* cam = MakeCamera({0, 0, -10}, 5);  // 10 px per unit
    auto* tm = GameObject::Create("Label")->AddComponent<TextMesh>();
    tm->font = rtest::TestFont();
    tm->text = "88";
    tm->fontSize = 20;
    tm->characterSize = 0.1f;  // 2 units per em = 20 px
    tm->color = {1, 1, 1, 1};

    struct Case {
        TextAnchor anchor;
        // Subtracted from the anchor's screen position below. {1, 1} moves the block's top-left a
        // full width left and a full height up, {0.5f, 0.5f} half of each.
        Vec2 origin;  // fraction of the block from its top-left
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 0}},      {TextAnchor::MiddleCenter, {0.5f, 0.5f}},
        {TextAnchor::LowerRight, {1, 1}},     {TextAnchor::UpperRight, {1, 0}},
        {TextAnchor::LowerCenter, {0.5f, 1}},
    };
    for (const Case& c : cases) {
        tm->anchor = c.anchor;
        Image img = Frame();
        // Bounds of the lit pixels.
        int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (img.GetPixel(x, y).r > 128) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        Vec2 size = tm->Size() * 10;  // pixels
        Vec2 topLeft = cam->WorldToScreenPoint({0, 0}) - Vec2{c.origin.x * size.x, c.origin.y * size.y};
        EXPECT_NEAR(x0, topLeft.x, 3) << int(c.anchor);
        // x1 is the last lit column, so one is added to get the right edge.
        EXPECT_NEAR(x1 + 1, topLeft.x + size.x, 3) << int(c.anchor);
        // Ink of digits sits between the line's ascent and baseline.
        EXPECT_GE(y0, topLeft.y - 1) << int(c.anchor);
        // Vertically the ink only has to stay inside the block, because digits do not fill the
        // whole line height.
        EXPECT_LE(y1, topLeft.y + size.y) << int(c.anchor);
    }
    // The statistics are those of the last frame, in which only the anchor had changed.
    EXPECT_EQ(System().Stats().textLayouts, 0) << "anchor changes move quads without a new layout";

    // Zooming rasterizes at the new size; colour changes re-lay out.
    cam->orthographicSize = 2.5f;
    Frame();
    // Half the orthographic size doubles the scale to 20 pixels per unit, so an em grows from 20
    // to 40 pixels and needs a new raster size.
    EXPECT_EQ(System().Stats().textLayouts, 1);
    tm->color = {1, 0, 0, 1};
    Image img = Frame();
    // Each quad carries its own colour, so a new text colour means a new layout. The 1 belongs to
    // this frame alone and is not added to the one before.
    EXPECT_EQ(System().Stats().textLayouts, 1);
    EXPECT_EQ(System().Stats().drawCalls, 1);
}
