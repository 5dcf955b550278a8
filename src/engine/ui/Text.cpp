/*
 * Turns a label's fields into a TextSettings and asks the font for either a size or glyph quads.
 * Settings builds the request for both paths. Measure and FittedSize keep their last answer in
 * mutable members, and Draw keeps its whole layout, so an unchanged label mostly costs
 * comparisons. Draw takes its size from FittedSize when shrinkToFit is on, then applies the fade
 * alpha to the cached quads.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

Vec2 AnchorFraction(TextAnchor a) {
    // Reads the enum as a 3 by 3 grid, row by row: value 5 is column 2, row 1, giving {1, 0.5}.
    // Reordering TextAnchor would break this.
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

namespace {

bool Same(const TextSettings& a, const TextSettings& b) {
    return a.text == b.text && a.size == b.size && a.color == b.color && a.maxWidth == b.maxWidth &&
           a.align == b.align && a.valign == b.valign && a.richText == b.richText && a.lineSpacing == b.lineSpacing &&
           a.pixelScale == b.pixelScale && a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight;
}

}  // namespace

float Text::PixelScale() const {
    if (auto* rt = rectTransform())
        if (Canvas* c = rt->GetCanvas()) return c->ScaleFactor();
    return 1;
}

TextSettings Text::Settings(float width, bool forDraw, Color c, float pixelScale) const {
    TextSettings s;
    s.text = text;
    s.size = fontSize;
    s.color = c;
    // A width of 0 turns wrapping off, which is how PreferredWidth gets the unwrapped width
    // through Measure(0).
    s.maxWidth = wrap && width > 0 ? width : 0;
    Vec2 f = AnchorFraction(alignment);
    s.align = f.x == 0 ? HAlign::Left : (f.x == 1 ? HAlign::Right : HAlign::Center);
    s.valign = f.y == 0 ? VAlign::Top : (f.y == 1 ? VAlign::Bottom : VAlign::Middle);
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.pixelScale = pixelScale;
    if (!forDraw) {
        // Measuring: alignment does not change the size.
        s.align = HAlign::Left;
        s.valign = VAlign::Top;
    }
    return s;
}

Vec2 Text::Measure(float width) const {
    if (!font || text.empty()) return {0, 0};
    TextSettings s = Settings(width, false, Color::White(), PixelScale());
    if (measuredFont_ != font.get() || !Same(s, measuredSettings_)) {
        measured_ = font->PreferredSize(s);
        measuredSettings_ = s;
        measuredFont_ = font.get();
    }
    return measured_;
}

float Text::PreferredWidth() const { return Measure(0).x; }

float Text::PreferredHeight() const {
    auto* rt = rectTransform();
    return Measure(rt ? rt->Size().x : 0).y;
}

float Text::FontSizeIn(Vec2 box) const {
    return shrinkToFit && font && !text.empty() && box.x > 0 ? FittedSize(box.x, box.y) : fontSize;
}

Vec2 Text::DrawnSizeIn(Vec2 box) const {
    if (!font || text.empty()) return {0, 0};
    TextSettings s = Settings(box.x, false, Color::White(), PixelScale());
    s.size = FontSizeIn(box);
    return font->PreferredSize(s);
}

float Text::FittedSize(float width, float height) const {
    const float key[4] = {width, height, fontSize, wrap ? 1.f : 0.f};
    if (fitText_ == text && std::equal(key, key + 4, fitFor_)) return fitted_;
    float size = fontSize;
    TextSettings s = Settings(width, false, Color::White(), PixelScale());
    // With minFontSize 12 and fontSize 10 the floor is 10, so fitting never enlarges the text.
    const float floor = std::min(minFontSize, fontSize);
    for (int step = 0; step < 40 && size > floor; ++step) {
        s.size = size;
        const Vec2 need = font->PreferredSize(s);
        const bool wide = need.x > width + 0.5f;
        const bool tall = wrap && height > 0 && need.y > height + 0.5f;
        if (!wide && !tall) break;
        // Shrinks by 6% a step: 32, 30.08, 28.28 and so on. The floor itself is accepted without
        // measuring, so text at that size may still overflow.
        size = std::max(floor, size * 0.94f);
    }
    fitText_ = text;
    std::copy(key, key + 4, fitFor_);
    fitted_ = size;
    return size;
}

void Text::Draw(UIDrawContext& ctx, const Rect& rect, Color c) {
    if (!font || text.empty()) return;
    // The alpha is kept out of the settings so that a fade does not invalidate the layout; it is
    // multiplied into each glyph below.
    float alpha = c.a;
    c.a = 1;
    TextSettings s = Settings(rect.w, true, c, ctx.scale);
    if (shrinkToFit && rect.w > 0) s.size = FittedSize(rect.w, rect.h);
    s.boxWidth = rect.w;
    s.boxHeight = rect.h;
    if (!hasLayout_ || layoutFont_ != font.get() || !Same(s, layoutSettings_) || !font->IsCurrent(layout_)) {
        layout_ = font->Layout(s);
        layoutSettings_ = s;
        layoutFont_ = font.get();
        hasLayout_ = true;
    }
    const float top = rect.y + rect.h;
    for (const GlyphQuad& q : layout_.quads) {
        Color32 col = q.color;
        col.a = Color32::ToByte(col.a / 255.0f * alpha);
        // Glyph y runs down from the top of the rect, canvas y runs up: with top 60, a glyph at y
        // 5 and 20 high starts at 35.
        ctx.AddQuad(layout_.atlas, Rect{rect.x + q.dst.x, top - q.dst.y - q.dst.h, q.dst.w, q.dst.h}, q.uv, col);
    }
}

}  // namespace engine
