/*
 * Collects textured quads into shared DrawGeometry calls and signs renderers in and out of their
 * world's RenderSystem. Quads gather in a QuadBatch lent by the caller until the texture changes,
 * other geometry is drawn, Flush is called or the DrawContext is destroyed. Since the constructor
 * empties the lent batch, two live contexts must not share one.
 */
#include "engine/render/Renderer.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// All four corners are mapped because a rotation can move the extremes to any of them. A 2 x 1
// rect at the origin turned by 90 degrees gives x -1..0 and y 0..2, so {-1, 0, 1, 2}.
Rect TransformRect(const Affine& m, Rect local) {
    Vec3 p[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.w, local.y}),
                 m.Apply({local.x + local.w, local.y + local.h}), m.Apply({local.x, local.y + local.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

DrawContext::DrawContext(RenderDevice& device_, RenderSystem& system_, const Camera& camera_,
                         const Affine& worldToScreen_, float pixelsPerUnit_, Rect viewRect_, RenderStats& stats_,
                         QuadBatch& batch)
    : device(device_),
      system(system_),
      camera(camera_),
      worldToScreen(worldToScreen_),
      pixelsPerUnit(pixelsPerUnit_),
      viewRect(viewRect_),
      stats(stats_),
      batch_(batch) {
    // The indices are left alone: their pattern depends just on the quad number, so what an
    // earlier context built stays valid.
    batch_.texture = nullptr;
    batch_.quads = 0;
    batch_.xy.clear();
    batch_.uv.clear();
    batch_.colors.clear();
}

// Draws the quads still waiting, so the device, stats and batch must outlive the context.
DrawContext::~DrawContext() { Flush(); }

void DrawContext::BeginQuads(const Texture* tex, int count) {
    // Must run before the texture is replaced, because Flush draws with batch_.texture.
    if (batch_.quads > 0 && tex != batch_.texture) Flush();
    batch_.texture = tex;
    size_t needed = static_cast<size_t>(batch_.quads + count) * 6;
    if (batch_.indices.size() < needed) {
        size_t have = batch_.indices.size() / 6;
        // At least doubles, so adding quads one by one does not resize each time: 10 quads built
        // and 11 needed gives 20. Quad 2 gets 8, 9, 10, 8, 10, 11.
        size_t want = std::max(needed / 6, have * 2);
        batch_.indices.resize(want * 6);
        for (size_t q = have; q < want; ++q) {
            int b = static_cast<int>(q * 4);
            int* ix = &batch_.indices[q * 6];
            ix[0] = b;
            ix[1] = b + 1;
            ix[2] = b + 2;
            ix[3] = b;
            ix[4] = b + 2;
            ix[5] = b + 3;
        }
    }
}

void DrawContext::AddQuad(const Texture* tex, const Vec2 corners[4], Rect uv, Color32 color) {
    BeginQuads(tex, 1);
    for (int i = 0; i < 4; ++i) {
        batch_.xy.push_back(corners[i].x);
        batch_.xy.push_back(corners[i].y);
        batch_.colors.push_back(color);
    }
    float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.w, v1 = uv.y + uv.h;
    float uvs[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    batch_.uv.insert(batch_.uv.end(), uvs, uvs + 8);
    ++batch_.quads;
}

void DrawContext::AddQuads(const Texture* tex, const float* xy, const float* uv, const Color32* colors, int count) {
    if (count <= 0) return;
    BeginQuads(tex, count);
    batch_.xy.insert(batch_.xy.end(), xy, xy + count * 8);
    // Missing uvs are filled with zeros to keep eight floats per quad, or later quads in the batch
    // would read shifted coordinates.
    if (uv)
        batch_.uv.insert(batch_.uv.end(), uv, uv + count * 8);
    else
        batch_.uv.resize(batch_.uv.size() + static_cast<size_t>(count) * 8, 0.0f);
    for (int q = 0; q < count; ++q)
        for (int i = 0; i < 4; ++i) batch_.colors.push_back(colors[q]);
    batch_.quads += count;
}

void DrawContext::DrawGeometry(const Texture* tex, const float* xy, int xyStride, const Color32* colors,
                               int colorStride, const float* uv, int uvStride, int numVertices, const int* indices,
                               int numIndices) {
    // Quads added earlier must reach the device first to stay beneath this geometry.
    Flush();
    device.DrawGeometry(tex, xy, xyStride, colors, colorStride, uv, uvStride, numVertices, indices, numIndices);
    ++stats.drawCalls;
}

void DrawContext::Flush() {
    if (batch_.quads == 0) return;
    const Texture* tex = batch_.texture;
    // Strides are in bytes: two floats per position or uv, one Color32 per vertex.
    device.DrawGeometry(tex, batch_.xy.data(), 8, batch_.colors.data(), 4, tex ? batch_.uv.data() : nullptr, 8,
                        batch_.quads * 4, batch_.indices.data(), batch_.quads * 6);
    ++stats.drawCalls;
    batch_.quads = 0;
    batch_.texture = nullptr;
    batch_.xy.clear();
    batch_.uv.clear();
    batch_.colors.clear();
}

Renderer::Renderer() { wantsUpdate = false; }

Renderer::~Renderer() {
    // Covers destruction while still registered, which would leave the system with a dangling
    // pointer.
    if (system_) system_->Unregister(this);
}

void Renderer::OnEnable() {
    if (World* w = world()) w->System<RenderSystem>().Register(this);
}

void Renderer::OnDisable() {
    if (system_) system_->Unregister(this);
}

}  // namespace engine
