/*
 * Loads fonts through FreeType, turns colour emoji into premultiplied float images and draws plain
 * text onto 8-bit images. Both font classes hold one face each, opened from a single shared
 * library handle and closed in the destructor. FreeType keeps the loaded glyph in a slot inside
 * the face, so even the const methods overwrite state: use a glyph before loading the next, and do
 * not share one font object between threads without a lock. Emoji problems throw, while text
 * drawing skips characters it cannot load.
 */
#include "Emoji.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <stdexcept>

namespace content {

namespace {

FT_Library Library()
{
    // A static local is set up once, on first use. If the lambda throws, nothing is stored and the
    // next call tries again.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l))
            throw std::runtime_error("FreeType failed to start");
        return l;
    }();
    return lib;
}

std::string Hex(uint32_t cp)
{
    // Sixteen bytes are enough: the prefix, at most eight hex digits and the end mark. Short
    // values are padded, so 0xA9 prints as U+00A9.
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

} // namespace

struct EmojiFont::Impl {
    FT_Face face = nullptr;
    std::string path;
};

EmojiFont::EmojiFont(const std::string& path) : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    if (FT_New_Face(Library(), path.c_str(), 0, &impl_->face))
        throw std::runtime_error("cannot open emoji font " + path);
    // FreeType calls return nonzero on failure. The first strike is chosen here once, and it fixes
    // the pixel size of what Render returns.
    if (impl_->face->num_fixed_sizes < 1 || FT_Select_Size(impl_->face, 0))
        throw std::runtime_error("emoji font has no bitmap strike: " + path);
}

EmojiFont::~EmojiFont()
{
    if (impl_->face)
        FT_Done_Face(impl_->face);
}

bool EmojiFont::HasGlyph(uint32_t codepoint) const
{
    // FreeType gives index 0 to a character the font does not map.
    return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

ImageF EmojiFont::Render(uint32_t codepoint) const
{
    FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
    if (index == 0)
        throw std::runtime_error("no glyph for " + Hex(codepoint) + " in " + impl_->path);
    if (FT_Load_Glyph(impl_->face, index, FT_LOAD_COLOR))
        throw std::runtime_error("cannot load glyph " + Hex(codepoint));
    // This refers to the face's own slot, which the next load overwrites, so the pixels are copied
    // out below.
    const FT_Bitmap& bm = impl_->face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA)
        throw std::runtime_error("glyph " + Hex(codepoint) + " is not a colour bitmap");
    ImageF out(int(bm.width), int(bm.rows));
    for (int y = 0; y < out.h; ++y) {
        // pitch is the step in bytes from one row to the next and may differ from 4 * width.
        const unsigned char* row = bm.buffer + y * bm.pitch;
        for (int x = 0; x < out.w; ++x) {
            const unsigned char* p = row + 4 * x; // premultiplied BGRA
            // Blue comes first in memory, so the channels are swapped. Bytes 0, 64, 128, 128
            // become r 0.5, g 0.25, b 0, a 0.5.
            out.at(x, y) = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
        }
    }
    return out;
}

struct TextFont::Impl {
    FT_Face face = nullptr;
};

TextFont::TextFont(const std::string& path, int pixelHeight) : impl_(std::make_unique<Impl>())
{
    if (FT_New_Face(Library(), path.c_str(), 0, &impl_->face))
        throw std::runtime_error("cannot open text font " + path);
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelHeight));
}

TextFont::~TextFont()
{
    if (impl_->face)
        FT_Done_Face(impl_->face);
}

int TextFont::Ascent() const
{
    // FreeType sizes are in 1/64 pixel, so a shift by 6 gives whole pixels: 1216 becomes 19.
    return int(impl_->face->size->metrics.ascender >> 6);
}

int TextFont::Measure(const std::string& ascii) const
{
    long pen = 0;
    for (unsigned char ch : ascii) {
        // A character that fails to load adds no width. Draw skips it the same way, so measured
        // and drawn text stay in step.
        if (FT_Load_Char(impl_->face, ch, FT_LOAD_DEFAULT))
            continue;
        pen += impl_->face->glyph->advance.x;
    }
    return int(pen >> 6);
}

void TextFont::Draw(Image8& dst, const std::string& ascii, int x, int baseline, Rgba8 color) const
{
    long pen = long(x) << 6;
    for (unsigned char ch : ascii) {
        if (FT_Load_Char(impl_->face, ch, FT_LOAD_RENDER))
            continue;
        FT_GlyphSlot g = impl_->face->glyph;
        int gx = int(pen >> 6) + g->bitmap_left;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction: baseline 40 and top 12 start at row 28.
        int gy = baseline - g->bitmap_top;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned c = 0; c < g->bitmap.width; ++c) {
                // Each byte is the glyph's coverage of a pixel, used as opacity to smooth the
                // edges. BlendPixel drops pixels outside the image, so text may run over the
                // border.
                unsigned char cov = g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + c];
                if (cov)
                    BlendPixel(dst, gx + int(c), gy + int(r), color, cov / 255.0);
            }
        pen += g->advance.x;
    }
}

} // namespace content
