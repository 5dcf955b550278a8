// Colour emoji glyphs from a CBDT bitmap font (Noto Color Emoji) through
// FreeType, and plain text from an outline font for the map labels.
#pragma once

#include "Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace content {

class EmojiFont {
public:
    explicit EmojiFont(const std::string& path);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    bool HasGlyph(uint32_t codepoint) const;
    // The glyph at the font's bitmap strike, premultiplied. Throws when the
    // font has no glyph for the code point.
    ImageF Render(uint32_t codepoint) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class TextFont {
public:
    TextFont(const std::string& path, int pixelHeight);
    ~TextFont();
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    int Measure(const std::string& ascii) const;
    // Draws ASCII text with its baseline at y (rows from the top), left edge at x.
    void Draw(Image8& dst, const std::string& ascii, int x, int baseline, Rgba8 color) const;
    int Ascent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace content
