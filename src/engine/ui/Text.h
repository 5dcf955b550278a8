// Text: a label laid out by Font::Layout inside its RectTransform.
// Alignment places the text block in the rect (and lines within it);
// wrap breaks lines at the rect width, otherwise lines overflow. Rich text
// supports the Font's <color=...> subset. Glyphs are rasterized at the
// canvas scale so they stay crisp; layouts are cached until the text, its
// settings, the rect size or the font atlas change (alpha changes, e.g.
// fades, reuse the layout).
// shrinkToFit draws a text too wide (or, wrapped, too tall) for its rect
// smaller, down to minFontSize, so a long translation stays inside its box.
// PreferredWidth: the unwrapped width; PreferredHeight: the height when
// wrapped at the current rect width (unwrapped when wrap is off).
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {


// 0, 0.5 or 1 along x (left to right) and y (top to bottom) of an anchor.
Vec2 AnchorFraction(TextAnchor a);

class Text : public Graphic {
public:
    std::shared_ptr<Font> font;
    std::string text;
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;
    bool shrinkToFit = false;
    float minFontSize = 12;

    float PreferredWidth() const;
    float PreferredHeight() const;
    Vec2 PreferredSize() const override { return {PreferredWidth(), PreferredHeight()}; }
    // The size the text is drawn at in a box of that size (fontSize unless shrinkToFit).
    float FontSizeIn(Vec2 box) const;
    // The size of the text drawn in a box of that size (wrapped at its width when wrap is on).
    Vec2 DrawnSizeIn(Vec2 box) const;

    void Draw(UIDrawContext& ctx, const Rect& rect, Color c) override;

private:
    TextSettings Settings(float width, bool forDraw, Color c, float pixelScale) const;
    float PixelScale() const;

    Vec2 Measure(float width) const;
    // The size the text is drawn at in a rect of that size.
    float FittedSize(float width, float height) const;

    // Last measurement (layout passes ask every frame).
    mutable TextSettings measuredSettings_;
    mutable Font* measuredFont_ = nullptr;
    mutable Vec2 measured_{};

    // Cached draw layout and the settings it was made with.
    TextLayout layout_;
    TextSettings layoutSettings_;
    Font* layoutFont_ = nullptr;
    bool hasLayout_ = false;

    // Last fit: the inputs and the size found.
    mutable std::string fitText_;
    mutable float fitFor_[4] = {-1, -1, -1, -1};  // width, height, font size, wrap
    mutable float fitted_ = 0;
};

}  // namespace engine
