/*
 * Lays out text through the font and turns the glyphs into screen quads for the batcher.
 * EnsureLayout is the single place that builds layout_, and it bumps layoutGeneration_, by which
 * the bounds cache and the screen quad cache notice a new layout. Draw picks the raster size from
 * the size on screen, while Size and WorldBounds reuse the last one.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Exact comparison is enough, as an unchanged camera and transform produce the same floats; any
// difference merely rebuilds the quads.
bool SameMap(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
// Fractions of the block width / height from its left / top edge to the origin.
Vec2 AnchorFactors(TextAnchor a) {
    // Anchors are numbered row by row, three to a row: value 5 is column 2, row 1, giving (1,
    // 0.5).
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}
}  // namespace

TextMesh::TextMesh() = default;

// Returns false without a font or with a font size of zero or less, leaving the old layout in
// place. A new input that affects the layout must be added to the comparison, the settings and the
// laid copies alike.
bool TextMesh::EnsureLayout(int pixelSize) {
    if (!font || fontSize <= 0) return false;
    if (haveLayout_ && laidFont_ == font.get() && laidPixelSize_ == pixelSize && laidFontSize_ == fontSize &&
        laidAlign_ == alignment && laidColor_ == color && laidRich_ == richText && laidSpacing_ == lineSpacing &&
        laidText_ == text && font->IsCurrent(layout_))
        return true;
    TextSettings s;
    s.text = text;
    s.size = static_cast<float>(fontSize);
    s.color = color;
    s.align = alignment;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    // Raster pixels per layout unit: size 13 rasterized at 26 gives 2.
    s.pixelScale = static_cast<float>(pixelSize) / static_cast<float>(fontSize);
    layout_ = font->Layout(s);
    haveLayout_ = true;
    laidFont_ = font.get();
    laidText_ = text;
    laidFontSize_ = fontSize;
    laidPixelSize_ = pixelSize;
    laidAlign_ = alignment;
    laidColor_ = color;
    laidRich_ = richText;
    laidSpacing_ = lineSpacing;
    ++layoutGeneration_;
    // Layouts can also happen in WorldBounds or Size, which have no stats at hand, so they are
    // counted here and reported by Draw.
    ++layoutsSinceDraw_;
    return true;
}

Rect TextMesh::LocalRect() const {
    Vec2 f = AnchorFactors(anchor);
    float w = layout_.size.x * characterSize, h = layout_.size.y * characterSize;
    // Local y points up, so a top anchor (f.y = 0) spans -h..0 and a bottom one (f.y = 1) spans
    // 0..h.
    return {-f.x * w, (f.y - 1) * h, w, h};
}

Vec2 TextMesh::Size() {
    if (!EnsureLayout(haveLayout_ ? laidPixelSize_ : Font::RasterSize(static_cast<float>(fontSize)))) return {};
    return layout_.size * characterSize;
}

Rect TextMesh::WorldBounds() {
    if (!font || text.empty()) return {};
    // Keeps the raster size of the last layout; asking for a different one here would make culling
    // and Draw lay the text out again in turn each frame.
    if (!EnsureLayout(haveLayout_ ? laidPixelSize_ : Font::RasterSize(static_cast<float>(fontSize)))) return {};
    uint32_t tv = transform().Version();
    if (boundsTransformVersion_ != tv || boundsGeneration_ != layoutGeneration_ || boundsAnchor_ != anchor ||
        boundsCharacterSize_ != characterSize) {
        boundsTransformVersion_ = tv;
        boundsGeneration_ = layoutGeneration_;
        boundsAnchor_ = anchor;
        boundsCharacterSize_ = characterSize;
        Rect r = LocalRect();
        // Hinting makes sizes differ a little between raster sizes.
        float mx = r.w * 0.1f + std::fabs(characterSize), my = r.h * 0.1f + std::fabs(characterSize);
        bounds_ = TransformRect(transform().LocalToWorld(), {r.x - mx, r.y - my, r.w + 2 * mx, r.h + 2 * my});
    }
    return bounds_;
}

void TextMesh::Draw(DrawContext& ctx) {
    if (!font || text.empty() || fontSize <= 0 || characterSize == 0 || color.a <= 0) return;
    const Affine m = ctx.worldToScreen * transform().LocalToWorld();
    // Square root of the area scale, so uneven scaling gives a mean: 2 by 8 gives 4. A flattened
    // transform gives 0 and leaves at the size test below.
    const float pxPerUnit = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const float emPx = static_cast<float>(fontSize) * std::fabs(characterSize) * pxPerUnit;
    if (emPx < 0.5f) return;
    const int raster = Font::RasterSize(emPx);
    bool ok = EnsureLayout(raster);
    // Reported before the early return, so layouts that yield no quads are counted too.
    ctx.stats.textLayouts += layoutsSinceDraw_;
    layoutsSinceDraw_ = 0;
    if (!ok || layout_.quads.empty() || !layout_.atlas) return;
    const int nq = static_cast<int>(layout_.quads.size());

    // The matrix includes the camera, so two cameras with different mappings rebuild the quads in
    // turn.
    if (cachedGeneration_ != layoutGeneration_ || !SameMap(cachedMatrix_, m) || cachedAnchor_ != anchor ||
        cachedCharacterSize_ != characterSize) {
        cachedGeneration_ = layoutGeneration_;
        cachedMatrix_ = m;
        cachedAnchor_ = anchor;
        cachedCharacterSize_ = characterSize;
        xy_.resize(static_cast<size_t>(nq) * 8);
        uv_.resize(static_cast<size_t>(nq) * 8);
        colors_.resize(nq);
        const Vec2 f = AnchorFactors(anchor);
        const float cs = characterSize;
        const float left = f.x * layout_.size.x, top = f.y * layout_.size.y;
        // Upright text near its raster size is drawn pixel for pixel: each
        // glyph bitmap lands on whole pixels at its own size.
        const bool crisp = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0 && std::fabs(emPx / raster - 1.0f) < 0.15f;
        const float unitsToRaster = static_cast<float>(raster) / static_cast<float>(fontSize);
        for (int i = 0; i < nq; ++i) {
            const GlyphQuad& q = layout_.quads[i];
            // Layout y grows downwards and local y upwards, hence the reversed subtraction.
            float lx0 = (q.dst.x - left) * cs, ly0 = (top - q.dst.y) * cs;
            float lx1 = lx0 + q.dst.w * cs, ly1 = ly0 - q.dst.h * cs;
            float* o = &xy_[static_cast<size_t>(i) * 8];
            // The limit is 15 percent: raster 20 with an em of 22 pixels is crisp, with 24 it
            // takes the general path.
            if (crisp) {
                float x0 = std::round(m.a * lx0 + m.tx), y0 = std::round(m.d * ly0 + m.ty);
                // The size is rounded apart from the position, so a glyph keeps its width wherever
                // it lands.
                float x1 = x0 + std::round(q.dst.w * unitsToRaster), y1 = y0 + std::round(q.dst.h * unitsToRaster);
                float c[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
                std::copy(c, c + 8, o);
            } else {
                Vec3 p[4] = {m.Apply({lx0, ly0}), m.Apply({lx1, ly0}), m.Apply({lx1, ly1}), m.Apply({lx0, ly1})};
                for (int k = 0; k < 4; ++k) {
                    o[k * 2] = p[k].x;
                    o[k * 2 + 1] = p[k].y;
                }
            }
            float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.w, v1 = q.uv.y + q.uv.h;
            float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
            std::copy(uv, uv + 8, &uv_[static_cast<size_t>(i) * 8]);
            colors_[i] = q.color;
        }
    }
    ctx.AddQuads(layout_.atlas, xy_.data(), uv_.data(), colors_.data(), nq);
}

}  // namespace engine
