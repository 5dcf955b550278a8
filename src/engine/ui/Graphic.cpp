/*
 * Turns UI quads into batched triangle draws. AddQuad maps corners to pixels at once with the
 * current localToScreen, so that must be set beforehand, and graphics with different transforms
 * can share a batch. Flush sends the gathered arrays to the device; a texture change, a clip
 * change or destruction triggers it.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"

namespace engine {

UIDrawContext::UIDrawContext(RenderDevice& dev, float s, float height) : device(dev), scale(s), canvasHeight(height) {
    // Flips y: with height 600 and scale 2, canvas y 600 maps to pixel 0 and y 0 to pixel 1200.
    canvasToScreen.a = s;
    canvasToScreen.d = -s;
    canvasToScreen.ty = height * s;
}

// Draws the last batch, so the device must outlive this context.
UIDrawContext::~UIDrawContext() { Flush(); }

void UIDrawContext::AddQuad(const Texture* tex, Rect local, Rect uv, Color32 color) {
    const Vec2 corners[4] = {{local.x, local.y + local.h},
                             {local.x + local.w, local.y + local.h},
                             {local.x + local.w, local.y},
                             {local.x, local.y}};
    AddQuad(tex, corners, uv, color);
}

void UIDrawContext::AddQuad(const Texture* tex, const Vec2 local[4], Rect uv, Color32 color) {
    if (color.a == 0) return;
    // Upright quads land on whole pixels: neighbouring slices of a nine-slice
    // then share exact edges at any canvas scale (no seams, no overlaps).
    const bool upright = localToScreen.b == 0 && localToScreen.c == 0;
    Vec3 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = localToScreen.Apply(local[i]);
        // An edge at 20.6 shared by two quads becomes 21 in both.
        if (upright) {
            p[i].x = std::round(p[i].x);
            p[i].y = std::round(p[i].y);
        }
    }
    // A quad wholly off the screen covers no pixel: skipping it spares its
    // texture's decoding and upload (a closed window's panel waits below
    // the screen).
    const auto [x0, x1] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
    const auto [y0, y1] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
    if (x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(device.Width()) || y0 >= static_cast<float>(device.Height()))
        return;
    // Must precede base, which indexes into the batch that flushing empties.
    if (tex != texture_ && !colors_.empty()) Flush();
    texture_ = tex;
    int base = static_cast<int>(colors_.size());
    const float us[4] = {uv.x, uv.x + uv.w, uv.x + uv.w, uv.x};
    const float vs[4] = {uv.y, uv.y, uv.y + uv.h, uv.y + uv.h};
    for (int i = 0; i < 4; ++i) {
        xy_.push_back(p[i].x);
        xy_.push_back(p[i].y);
        uv_.push_back(us[i]);
        uv_.push_back(vs[i]);
        colors_.push_back(color);
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void UIDrawContext::SetClip(const Rect* screen) {
    // Quads already queued must be drawn under the old clip.
    Flush();
    device.SetClip(screen);
}

void UIDrawContext::Flush() {
    if (colors_.empty()) return;
    device.DrawGeometry(texture_, xy_.data(), 2 * sizeof(float), colors_.data(), sizeof(Color32),
                        texture_ ? uv_.data() : nullptr, 2 * sizeof(float), static_cast<int>(colors_.size()),
                        indices_.data(), static_cast<int>(indices_.size()));
    // Empty flushes return earlier and are not counted.
    ++drawCalls_;
    xy_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
    texture_ = nullptr;
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Color Graphic::FinalColor(float groupAlpha) const {
    // Alphas 0.8, 0.5 and groupAlpha 0.5 give 0.2; groupAlpha leaves the RGB channels alone.
    return {color.r * tintColor.r, color.g * tintColor.g, color.b * tintColor.b,
            color.a * tintColor.a * groupAlpha};
}

}  // namespace engine
