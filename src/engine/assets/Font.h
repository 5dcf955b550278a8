// Font: a TrueType font (SDL_ttf) with one glyph atlas texture per pixel
// size, and text layout: wrapping, horizontal and vertical alignment, line
// spacing and a rich-text colour subset:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=name> ... </color>  (nestable)
// Names: white black red green blue yellow cyan magenta grey gray orange
// purple lime brown. A tag colour replaces the text colour's rgb and keeps
// alpha multiplied by the text colour's alpha (so fades still work). Tags
// that are not understood are shown as plain text.
//
// Layout output is in "text units": size is the em size in those units, and
// pixelScale says how many screen pixels one unit covers, so glyphs are
// rasterized at round(size * pixelScale) pixels and stay crisp (UI passes
// its canvas scale, world text passes its pixels per world unit).
// Glyph quads are y down from the top-left of the layout box.
//
// Atlases grow as new glyphs are needed; growing changes the UVs of earlier
// layouts, so a cached layout must be redone when IsCurrent() says false.
// No bidi or shaping beyond kerning; no bold/italic tags.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

namespace engine {

// Where a text block sits relative to its anchor point or rect; shared by
// world text and UI text.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextSettings {
    std::string text;
    float size = 32;           // em size in text units
    Color color = Color::White();
    float maxWidth = 0;        // wrap width in units; 0 = no wrap
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool richText = true;
    float lineSpacing = 1;     // multiple of the font's line height
    float pixelScale = 1;      // screen pixels per unit (raster size)
    // Box the text is aligned in. 0 = maxWidth when wrapping, else the
    // widest line; 0 height = the text's own height.
    float boxWidth = 0;
    float boxHeight = 0;
};

struct GlyphQuad {
    Rect dst;       // text units, y down from the top-left of the layout box
    Rect uv;        // 0..1 in the atlas, v down
    Color32 color;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    Vec2 size;                 // preferred width / height in units
    Texture* atlas = nullptr;  // all quads use this atlas; owned by the Font
    int lineCount = 0;
    int pixelSize = 0;         // raster size used
    uint32_t atlasEpoch = 0;   // see Font::IsCurrent
};

class Font {
public:
    // Logs an error and returns nullptr when the file cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TextLayout Layout(const TextSettings& settings);
    // Width/height of the laid out text without building quads.
    Vec2 PreferredSize(const TextSettings& settings);
    // False when the atlas of that layout has been rebuilt since.
    bool IsCurrent(const TextLayout& layout) const;

    // Line height (ascent + descent) and line skip for an em size, in units.
    float LineHeight(float size) const;
    float LineSkip(float size) const;

    const std::string& Name() const { return name_; }
    // The atlas for a raster size (created on demand); for tests and tools.
    Texture* Atlas(int pixelSize);
    // Raster size used for an em size of size * pixelScale pixels.
    static int RasterSize(float pixels);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string name);
    std::unique_ptr<Impl> impl_;
    std::string name_;
};

}  // namespace engine
