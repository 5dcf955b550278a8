/*
 * Draws the numbers of the tiles in view as batches of glyph quads. Draw works out the glyph size
 * in pixels from the transforms, narrows the grid to the cells the camera sees and takes a layout
 * for each numbered cell from LayoutOf. The quads gather in xy_, uv_ and colors_, which are sent
 * off whenever the atlas changes and once at the end. Layouts stay cached from one draw to the
 * next.
 */
#include "board/TileNumbers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/Board.h"
#include "board/Tile.h"
#include "engine/render/RenderSystem.h"

using engine::Rect;

Rect TileNumbers::WorldBounds() {
    if (!board || board->size <= 0) return {};
    const float side = static_cast<float>(board->size) * Tile::size;
    return engine::TransformRect(transform().LocalToWorld(), {0, 0, side, side});
}

// Holds one layout per number and makes it again when the raster size changes or the font no
// longer calls it current. The list may grow and move, so use the returned pointer before the next
// call. Null means there is nothing to draw for this number.
const engine::TextLayout* TileNumbers::LayoutOf(int number, int raster) {
    const auto n = static_cast<size_t>(number);
    if (layouts_.size() <= n) {
        layouts_.resize(n + 1);
        laidRaster_.resize(n + 1, 0);
    }
    engine::TextLayout& layout = layouts_[n];
    if (laidRaster_[n] != raster || !font->IsCurrent(layout)) {
        engine::TextSettings s;
        s.text = std::to_string(number);
        s.size = static_cast<float>(fontSize);
        s.color = color;
        s.align = engine::HAlign::Center;
        s.richText = false;
        s.pixelScale = static_cast<float>(raster) / static_cast<float>(fontSize);
        layout = font->Layout(s);
        laidRaster_[n] = raster;
    }
    return layout.atlas && !layout.quads.empty() ? &layout : nullptr;
}

void TileNumbers::Draw(engine::DrawContext& ctx) {
    // Reset ahead of the early returns, so a skipped draw reports 0 quads.
    lastQuads_ = 0;
    if (!shown || !board || !font || fontSize <= 0 || characterSize <= 0 || color.a <= 0) return;
    const int side = board->size;
    if (side <= 0) return;
    const engine::Affine toLocal = transform().LocalToWorld();
    const engine::Affine m = ctx.worldToScreen * toLocal;
    // The root of the determinant gives the scale even when the view is rotated: 200 pixels per
    // unit on both axes gives 200.
    const float pxPerUnit = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const float emPx = static_cast<float>(fontSize) * characterSize * pxPerUnit;
    if (emPx < 0.5f) return;
    const int raster = engine::Font::RasterSize(emPx);

    // The cells the camera sees (one cell of margin for glyphs over an edge).
    const Rect view = engine::TransformRect(toLocal.Inverse(), ctx.viewRect);
    const auto cell = [side](float v) { return std::clamp(static_cast<int>(std::floor(v / Tile::size)), 0, side - 1); };
    // A left edge at 0.55 falls in cell 5, so drawing starts at column 4; at cell 0 there is no
    // column before it to add.
    const int x0 = cell(view.x) > 0 ? cell(view.x) - 1 : 0, x1 = std::min(side - 1, cell(view.x + view.w) + 1);
    const int y0 = cell(view.y) > 0 ? cell(view.y) - 1 : 0, y1 = std::min(side - 1, cell(view.y + view.h) + 1);
    if (view.x > side * Tile::size || view.y > side * Tile::size || view.x + view.w < 0 || view.y + view.h < 0) return;

    // Upright text near its raster size lands on whole pixels, as other text does.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0;
    // An em of 52 pixels on a raster of 50 is 4% off and gets snapped; 60 on 50 is 20% off and is
    // scaled smoothly instead.
    const bool crisp = upright && std::fabs(emPx / static_cast<float>(raster) - 1.0f) < 0.15f;
    const float cs = characterSize;
    const float unitsToRaster = static_cast<float>(raster) / static_cast<float>(fontSize);
    const engine::Texture* atlas = nullptr;
    xy_.clear();
    uv_.clear();
    colors_.clear();
    auto flush = [&] {
        if (!colors_.empty()) ctx.AddQuads(atlas, xy_.data(), uv_.data(), colors_.data(), static_cast<int>(colors_.size()));
        lastQuads_ += static_cast<int>(colors_.size());
        xy_.clear();
        uv_.clear();
        colors_.clear();
    };
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const int number = board->NumberAt(x, y);
            if (number <= 0) continue;
            const engine::TextLayout* layout = LayoutOf(number, raster);
            if (!layout) continue;
            // One AddQuads call takes a single atlas, so the waiting quads must go out under the
            // old one before the pointer changes.
            if (layout->atlas != atlas) {
                flush();
                atlas = layout->atlas;
            }
            // The block's centre on the tile's centre.
            const float cx = (static_cast<float>(x) + 0.5f) * Tile::size, cy = (static_cast<float>(y) + 0.5f) * Tile::size;
            const float left = 0.5f * layout->size.x, top = 0.5f * layout->size.y;
            for (const engine::GlyphQuad& q : layout->quads) {
                // Layout y runs down from the block's top while local y runs up, hence top minus
                // q.dst.y.
                const float lx0 = cx + (q.dst.x - left) * cs, ly0 = cy + (top - q.dst.y) * cs;
                const float lx1 = lx0 + q.dst.w * cs, ly1 = ly0 - q.dst.h * cs;
                float c[8];
                if (crisp) {
                    const float sx0 = std::round(m.a * lx0 + m.tx), sy0 = std::round(m.d * ly0 + m.ty);
                    // The size is rounded apart from the position, so a glyph 7.5 pixels wide is 8
                    // wide on every tile. Rounding both edges would make it 7 on some and 8 on
                    // others.
                    const float sx1 = sx0 + std::round(q.dst.w * unitsToRaster), sy1 = sy0 + std::round(q.dst.h * unitsToRaster);
                    const float k[8] = {sx0, sy0, sx1, sy0, sx1, sy1, sx0, sy1};
                    std::copy(k, k + 8, c);
                } else {
                    const engine::Vec3 p[4] = {m.Apply({lx0, ly0}), m.Apply({lx1, ly0}), m.Apply({lx1, ly1}), m.Apply({lx0, ly1})};
                    for (int i = 0; i < 4; ++i) {
                        c[i * 2] = p[i].x;
                        c[i * 2 + 1] = p[i].y;
                    }
                }
                xy_.insert(xy_.end(), c, c + 8);
                const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.w, v1 = q.uv.y + q.uv.h;
                // The corners go in the same order as the positions above: top left, top right,
                // bottom right, bottom left.
                const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
                uv_.insert(uv_.end(), uv, uv + 8);
                colors_.push_back(q.color);
            }
        }
    }
    flush();
}
