// RenderSystem: per-world list of cameras and renderers, and the frame
// render. Render(device):
//   for each enabled camera by ascending depth (ties: first-enable order):
//     clip to its viewport, clear per its clearFlags, then draw the
//     renderers whose object's layer is in its cullingMask and whose bounds
//     overlap its view, sorted as Renderer.h says;
//   then the overlays by ascending order (ties: order added), unclipped.
// The UI canvases draw through overlays. Stats() describes the last Render.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class RenderDevice;

class RenderSystem : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The system of World::Current() (created on demand); nullptr without a world.
    static RenderSystem* Current();

    void Render(RenderDevice& device);
    // The fingerprint of the frame Render would draw now (equal values: the
    // same pixels); a Render in the same frame right after reuses the work.
    uint64_t Fingerprint(RenderDevice& device);

    using Overlay = std::function<void(RenderDevice&)>;
    // Returns an id for RemoveOverlay.
    int AddOverlay(int order, Overlay draw);
    void RemoveOverlay(int id);

    // Size of the device of the last render; 720 x 1280 before any, or what
    // SetScreenSize gave (a later Render replaces it).
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    const RenderStats& Stats() const { return stats_; }

    // Keeps the whole frame (cameras and overlays) in a layer while its
    // draw calls fingerprint the same frame after frame, as cacheWhenStill
    // does for a camera: a still screen is one copy, its interface included.
    // Only when the first camera clears the whole screen (it owns every
    // pixel the layer starts from). The game turns it on.
    bool cacheStillFrames = false;

    // Enabled cameras and renderers (cameras in render order).
    const std::vector<Camera*>& Cameras();
    size_t RendererCount() const { return rendererCount_; }
    Camera* MainCamera();

    // Called by Camera/Renderer OnEnable/OnDisable.
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);

private:
    void SortRenderers();
    void SortCameras();
    void DrawCamera(RenderDevice& device, Camera& cam, Rect px, bool whole);
    // Draws a cacheWhenStill camera through its layer; false when it must be
    // drawn straight. A print already taken (with the stats its run added) saves the fingerprint run.
    struct CameraPrint {
        uint64_t print = 0;
        RenderStats stats;
    };
    bool DrawCameraCached(RenderDevice& device, Camera& cam, Rect px, bool whole, const CameraPrint* known);
    // The cameras then the overlays; prints: each active camera's, in order, or nullptr.
    void DrawFrame(RenderDevice& device, const CameraPrint* prints);
    void DrawOverlays(RenderDevice& device);
    // The fingerprint of the whole frame (0: not worth a layer), each camera's into prints_.
    uint64_t FramePrint(RenderDevice& device);

    std::vector<Camera*> cameras_;
    bool camerasSorted_ = true;
    std::vector<Renderer*> renderers_;  // may hold nullptr holes until the next sort
    size_t rendererCount_ = 0;
    bool renderersDirty_ = false;
    uint64_t nextSequence_ = 1;
    struct OverlayEntry {
        int id;
        int order;
        Overlay draw;
    };
    std::vector<OverlayEntry> overlays_;
    int nextOverlayId_ = 1;
    Vec2 screenSize_{720, 1280};
    RenderStats stats_;
    QuadBatch batch_;
    std::vector<uint64_t> layersUsed_;  // layer keys (camera sequences) of this render
    std::vector<CameraPrint> prints_;
    uint64_t reusePrint_ = 0;  // a FramePrint that Fingerprint took, for the Render of its frame
    int64_t reuseFrame_ = -1;
    static constexpr uint64_t kFrameLayer = ~0ull;  // camera sequences count up from 1
};

}  // namespace engine
