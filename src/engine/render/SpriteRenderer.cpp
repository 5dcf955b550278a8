/*
 * Turns a sprite into one screen-space quad for the DrawContext batch. WorldBounds and Draw both
 * start from LocalRect, so culling and drawing agree on the quad's place.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

SpriteRenderer::SpriteRenderer() = default;

Rect SpriteRenderer::LocalRect() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return {};
    Vec2 size = sprite->WorldSize();
    // The pivot is a fraction of the size: pivot (0.5, 0.5) on a 2 x 1 sprite gives {-1, -0.5, 2,
    // 1}.
    return {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
}

Rect SpriteRenderer::WorldBounds() {
    if (!sprite) return {};
    return TransformRect(transform().LocalToWorld(), LocalRect());
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    if (!sprite || !sprite->texture || color.a <= 0) return;
    Rect r = LocalRect();
    Affine m = ctx.worldToScreen * transform().LocalToWorld();
    // Corners matching the uv rect: top-left, top-right, bottom-right, bottom-left.
    Vec2 corners[4] = {m.Apply({r.x, r.y + r.h}).xy(), m.Apply({r.x + r.w, r.y + r.h}).xy(),
                       m.Apply({r.x + r.w, r.y}).xy(), m.Apply({r.x, r.y}).xy()};
    Rect uv = sprite->UV();
    // Mirrors by walking the uvs backwards, leaving the corners alone: x 0.25 with width 0.5
    // becomes 0.75 with width -0.5.
    if (flipX) {
        uv.x += uv.w;
        uv.w = -uv.w;
    }
    if (flipY) {
        uv.y += uv.h;
        uv.h = -uv.h;
    }
    ctx.AddQuad(sprite->texture.get(), corners, uv, Color32::From(color));
}

}  // namespace engine
