/*
 * Turns a mesh into flat arrays of screen positions, colours and uvs and hands them to the draw
 * context in one call. Each derived array is kept with the mesh pointer and version it was made
 * from, and is redone when either differs. Validation comes first in Draw because the later loops
 * index colours and uvs by vertex number without checking.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Exact comparison on purpose: the smallest camera or object movement must count as a change, or
// the mesh would stay at its old pixels.
bool SameMap(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
}  // namespace

MeshRenderer::MeshRenderer() = default;

Rect MeshRenderer::WorldBounds() {
    if (!mesh) return {};
    uint32_t tv = transform().Version();
    if (boundsMesh_ != mesh.get() || boundsMeshVersion_ != mesh->Version() || boundsTransformVersion_ != tv) {
        boundsMesh_ = mesh.get();
        boundsMeshVersion_ = mesh->Version();
        boundsTransformVersion_ = tv;
        worldBounds_ = TransformRect(transform().LocalToWorld(), mesh->Bounds());
    }
    return worldBounds_;
}

// The pointer returned holds only until the next call, which may grow or rotate caches_.
MeshRenderer::ScreenCache* MeshRenderer::CacheFor(const Camera* camera) {
    for (auto& c : caches_)
        if (c.camera == camera) return &c;
    // A few cameras at most draw one mesh; beyond that reuse the oldest slot.
    constexpr size_t kMaxCaches = 4;
    if (caches_.size() < kMaxCaches) {
        caches_.emplace_back();
        caches_.back().camera = camera;
        return &caches_.back();
    }
    // Slots A B C D become B C D A, and A's slot, with its buffer, goes to the new camera.
    std::rotate(caches_.begin(), caches_.begin() + 1, caches_.end());
    ScreenCache& c = caches_.back();
    c.camera = camera;
    // Draw compares this with a non-null mesh, so the positions left from the other camera are
    // recomputed.
    c.mesh = nullptr;
    return &c;
}

void MeshRenderer::Draw(DrawContext& ctx) {
    Mesh* m = mesh.get();
    if (!m) return;
    // Checked once per mesh version, so a broken mesh logs one error rather than one each frame.
    if (validatedMesh_ != m || validatedVersion_ != m->Version()) {
        validatedMesh_ = m;
        validatedVersion_ = m->Version();
        std::string problem = m->Validate();
        valid_ = problem.empty();
        if (!valid_) Log::Error("MeshRenderer " + gameObject()->Path() + ": mesh '" + m->name + "' not drawn: " + problem);
    }
    if (!valid_ || m->vertices.empty() || m->triangles.empty()) return;
    const int n = static_cast<int>(m->vertices.size());

    Affine toScreen = ctx.worldToScreen * transform().LocalToWorld();
    ScreenCache* cache = CacheFor(&ctx.camera);
    if (cache->mesh != m || cache->meshVersion != m->Version() || !SameMap(cache->localToScreen, toScreen)) {
        cache->mesh = m;
        cache->meshVersion = m->Version();
        cache->localToScreen = toScreen;
        cache->xy.resize(static_cast<size_t>(n) * 2);
        float* out = cache->xy.data();
        const Affine& t = toScreen;
        for (const Vec3& v : m->vertices) {
            *out++ = t.a * v.x + t.c * v.y + t.tx;
            *out++ = t.b * v.x + t.d * v.y + t.ty;
        }
        ++ctx.stats.meshTransforms;
        ctx.stats.meshVerticesTransformed += n;
    }

    const Color32* colors = m->colors.empty() ? nullptr : m->colors.data();
    // A mesh without colours also takes this path, as white times the tint.
    if (color != Color::White() || !colors) {
        if (tintedMesh_ != m || tintedVersion_ != m->ColorsVersion() || !(tintedWith_ == color) ||
            tinted_.size() != static_cast<size_t>(n)) {
            tintedMesh_ = m;
            tintedVersion_ = m->ColorsVersion();
            tintedWith_ = color;
            tinted_.resize(n);
            Color32 tint = Color32::From(color);
            for (int i = 0; i < n; ++i) {
                Color32 c = colors ? colors[i] : Color32{255, 255, 255, 255};
                // Adding 127 rounds to the nearest value: 200 tinted by 128 is 25727 / 255 = 100,
                // and a tint of 255 leaves a channel unchanged.
                tinted_[i] = {static_cast<uint8_t>((c.r * tint.r + 127) / 255), static_cast<uint8_t>((c.g * tint.g + 127) / 255),
                              static_cast<uint8_t>((c.b * tint.b + 127) / 255), static_cast<uint8_t>((c.a * tint.a + 127) / 255)};
            }
        }
        colors = tinted_.data();
    }

    const Texture* tex = texture && !m->uv.empty() ? texture.get() : nullptr;
    const float* uv = nullptr;
    if (tex) {
        if (uvMesh_ != m || uvVersion_ != m->Version()) {
            uvMesh_ = m;
            uvVersion_ = m->Version();
            uv_.resize(static_cast<size_t>(n) * 2);
            for (int i = 0; i < n; ++i) {
                uv_[i * 2] = m->uv[i].x;
                // Mesh v runs up, device v runs down: 0.25 becomes 0.75.
                uv_[i * 2 + 1] = 1.0f - m->uv[i].y;
            }
        }
        uv = uv_.data();
    }
    ctx.DrawGeometry(tex, cache->xy.data(), 8, colors, 4, uv, 8, n, m->triangles.data(),
                     static_cast<int>(m->triangles.size()));
}

}  // namespace engine
