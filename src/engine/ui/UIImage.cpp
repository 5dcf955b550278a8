/*
 * Draws a sprite, or a plain rect without one, as up to nine quads. Draw tracks two spaces side by
 * side, canvas units for the destination and sprite pixels for the source, and PixelUV turns the
 * source part into texture coordinates. UnitsPerPixel links the two for both the native size and
 * the sliced borders. A Sliced image without a sprite or border falls through to the Simple path
 * at the end.
 */
#include "engine/ui/UIImage.h"

namespace engine {

namespace {

// Sprite pixel rect (y up) to uv (v down).
Rect PixelUV(const Texture* tex, Rect px) {
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(tex->Width()), h = static_cast<float>(tex->Height());
    // v is taken from the top edge of the pixel rect: in a texture 100 high, y 20 with height 30
    // gives v 0.5 and height 0.3.
    return {px.x / w, 1 - (px.y + px.h) / h, px.w / w, px.h / h};
}

}  // namespace

float UIImage::UnitsPerPixel() const {
    float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    float mul = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // A sprite with 200 pixels per unit and multiplier 1 gives 0.5. Values of 0 or less were
    // replaced above, so the divisor stays positive.
    return 100 / (ppu * mul);
}

Vec2 UIImage::NativeSize() const {
    if (!sprite) return {0, 0};
    float u = UnitsPerPixel();
    return {sprite->rect.w * u, sprite->rect.h * u};
}

void UIImage::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) rt->SetSize(NativeSize());
}

Vec2 UIImage::PreferredSize() const {
    if (!sprite) return {-1, -1};
    return NativeSize();
}

void UIImage::Draw(UIDrawContext& ctx, const Rect& rect, Color c) {
    if (rect.w <= 0 || rect.h <= 0) return;
    Color32 col = Color32::From(c);
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    Rect spx = sprite ? sprite->rect : Rect{0, 0, 1, 1};

    if (type == ImageType::Sliced && sprite && !sprite->border.IsZero()) {
        const Border& b = sprite->border;
        float u = UnitsPerPixel();
        float L = b.left * u, R = b.right * u, B = b.bottom * u, T = b.top * u;
        // Borders that do not fit shrink by one common factor: 30 and 10 in a rect 20 wide become
        // 15 and 5, and the middle column has no width left.
        if (L + R > rect.w && L + R > 0) {
            float k = rect.w / (L + R);
            L *= k;
            R *= k;
        }
        if (B + T > rect.h && B + T > 0) {
            float k = rect.h / (B + T);
            B *= k;
            T *= k;
        }
        const float xs[4] = {rect.x, rect.x + L, rect.x + rect.w - R, rect.x + rect.w};
        const float ys[4] = {rect.y, rect.y + B, rect.y + rect.h - T, rect.y + rect.h};
        // The source cuts use the unscaled borders, so a shrunken border still shows its whole
        // art, squeezed.
        const float sxs[4] = {spx.x, spx.x + b.left, spx.x + spx.w - b.right, spx.x + spx.w};
        const float sys[4] = {spx.y, spx.y + b.bottom, spx.y + spx.h - b.top, spx.y + spx.h};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
                // Drops the cells that a zero border or a fully used rect leaves empty.
                if (w <= 0 || h <= 0) continue;
                Rect px{sxs[i], sys[j], sxs[i + 1] - sxs[i], sys[j + 1] - sys[j]};
                ctx.AddQuad(tex, Rect{xs[i], ys[j], w, h}, PixelUV(tex, px), col);
            }
        }
        return;
    }

    if (type == ImageType::Filled) {
        float a = Clamp01(fillAmount);
        if (a <= 0) return;
        Rect r = rect, px = spx;
        if (fillMethod == FillMethod::Horizontal) {
            // Rect and source shrink by the same share, so the sprite is cut off rather than
            // squeezed. With origin 1 the far edge stays put: a fill of 0.25 on a rect 200 wide
            // draws the last 50.
            r.w *= a;
            px.w *= a;
            if (fillOrigin == 1) {
                r.x = rect.x + rect.w - r.w;
                px.x = spx.x + spx.w - px.w;
            }
        } else {
            r.h *= a;
            px.h *= a;
            if (fillOrigin == 1) {
                r.y = rect.y + rect.h - r.h;
                px.y = spx.y + spx.h - px.h;
            }
        }
        ctx.AddQuad(tex, r, sprite ? PixelUV(tex, px) : Rect{0, 0, 1, 1}, col);
        return;
    }

    Rect r = rect;
    if (preserveAspect && sprite && spx.w > 0 && spx.h > 0) {
        Vec2 pv = rectTransform() ? rectTransform()->pivot : Vec2{0.5f, 0.5f};
        float spriteAspect = spx.w / spx.h;
        // A sprite wider in shape than the rect keeps the full width. A 2:1 sprite in a 100 by 100
        // rect becomes 50 high, and pivot y 0.5 leaves 25 below and above.
        if (spriteAspect > r.w / r.h) {
            float h = r.w / spriteAspect;
            r.y += (r.h - h) * pv.y;
            r.h = h;
        } else {
            float w = r.h * spriteAspect;
            r.x += (r.w - w) * pv.x;
            r.w = w;
        }
    }
    ctx.AddQuad(tex, r, sprite ? sprite->UV() : Rect{0, 0, 1, 1}, col);
}

}  // namespace engine
