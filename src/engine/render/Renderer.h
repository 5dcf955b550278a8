// Renderer: base of everything a Camera draws (sprites, meshes, world text,
// particles). Renderers register with their world's RenderSystem while
// enabled on an active object.
//
// Draw order within a camera: ascending sortingLayer, then ascending
// sortingOrder, then the order in which renderers were first enabled
// (earlier first, so later ones are drawn on top). z does not affect order.
// Renderers whose WorldBounds() does not overlap the camera's view rect, or
// whose object's layer is not in the camera's cullingMask, are skipped.
//
// DrawContext gives the world -> screen mapping of the camera being drawn
// and a quad batcher: consecutive quads with the same texture become one
// DrawGeometry call.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Camera;
class RenderDevice;
class RenderSystem;

// Per-frame statistics of RenderSystem::Render (reset at its start).
struct RenderStats {
    int cameras = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;      // outside the view (layer-masked ones are not counted)
    int drawCalls = 0;            // DrawGeometry calls made by renderers and batches
    int meshTransforms = 0;       // meshes whose screen positions were recomputed
    int meshVerticesTransformed = 0;
    int textLayouts = 0;          // world texts laid out again
};

// Reusable vertex storage of the quad batcher (kept by the RenderSystem so
// capacity survives frames).
struct QuadBatch {
    const Texture* texture = nullptr;
    std::vector<float> xy;
    std::vector<float> uv;
    std::vector<Color32> colors;
    std::vector<int> indices;  // 0,1,2, 0,2,3 pattern, grown as needed
    int quads = 0;
};

class DrawContext {
public:
    DrawContext(RenderDevice& device, RenderSystem& system, const Camera& camera, const Affine& worldToScreen,
                float pixelsPerUnit, Rect viewRect, RenderStats& stats, QuadBatch& batch);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    RenderDevice& device;
    RenderSystem& system;
    const Camera& camera;
    Affine worldToScreen;     // world xy -> screen pixels (z ignored)
    float pixelsPerUnit;      // screen pixels per world unit
    Rect viewRect;            // world rect seen by the camera
    RenderStats& stats;

    // Adds one quad (corners in screen pixels: top-left, top-right,
    // bottom-right, bottom-left of the uv rect, uv v down) to the batch.
    void AddQuad(const Texture* tex, const Vec2 corners[4], Rect uv, Color32 color);
    // Adds axis-aligned quads: xy is 8 floats per quad in the corner order
    // above, uv likewise; colors one per quad.
    void AddQuads(const Texture* tex, const float* xy, const float* uv, const Color32* colors, int count);
    // Draws geometry at once (flushing the batch first).
    void DrawGeometry(const Texture* tex, const float* xy, int xyStride, const Color32* colors, int colorStride,
                      const float* uv, int uvStride, int numVertices, const int* indices, int numIndices);
    void Flush();

private:
    void BeginQuads(const Texture* tex, int count);
    QuadBatch& batch_;
};

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    int sortingOrder = 0;
    int sortingLayer = 0;

    // World-space bounds used for culling; an empty rect (no width or no
    // height) means there is nothing to draw.
    virtual Rect WorldBounds() = 0;
    virtual void Draw(DrawContext& ctx) = 0;

    // Frame count of the last render that drew it (-1: never).
    int64_t LastDrawnFrame() const { return lastDrawnFrame_; }

    // Subclasses overriding these must call the base.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    uint64_t sequence_ = 0;   // first-enable order, kept across re-enables
    size_t slot_ = SIZE_MAX;
    int64_t lastDrawnFrame_ = -1;
};

// Bounds of the four corners of a local rect under a transform.
Rect TransformRect(const Affine& m, Rect local);

}  // namespace engine
