/*
 * Keeps the ordered lists of cameras, renderers and overlays and turns them into a drawn frame,
 * with copies of earlier output standing in for parts that did not change. A frame sorts both
 * lists, draws the cameras by depth and finishes with the overlays. To find out whether something
 * changed, the same drawing code runs inside a device fingerprint run, and the value is compared
 * with what a layer holds, first for the whole frame and then per camera. Since those runs share
 * stats_ with real drawing, counts are saved and restored around them. Fingerprint must come
 * before Render in the same frame for its work to be reused.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// Field by field difference of two snapshots of the same running counts, so a new RenderStats
// field must be added here and in Sum or it gets lost on the cached paths.
RenderStats Added(const RenderStats& after, const RenderStats& before) {
    RenderStats d;
    d.cameras = after.cameras - before.cameras;
    d.renderersDrawn = after.renderersDrawn - before.renderersDrawn;
    d.renderersCulled = after.renderersCulled - before.renderersCulled;
    d.drawCalls = after.drawCalls - before.drawCalls;
    d.meshTransforms = after.meshTransforms - before.meshTransforms;
    d.meshVerticesTransformed = after.meshVerticesTransformed - before.meshVerticesTransformed;
    d.textLayouts = after.textLayouts - before.textLayouts;
    return d;
}

RenderStats Sum(const RenderStats& a, const RenderStats& b) {
    RenderStats s;
    s.cameras = a.cameras + b.cameras;
    s.renderersDrawn = a.renderersDrawn + b.renderersDrawn;
    s.renderersCulled = a.renderersCulled + b.renderersCulled;
    s.drawCalls = a.drawCalls + b.drawCalls;
    s.meshTransforms = a.meshTransforms + b.meshTransforms;
    s.meshVerticesTransformed = a.meshVerticesTransformed + b.meshVerticesTransformed;
    s.textLayouts = a.textLayouts + b.textLayouts;
    return s;
}

// The layer outranks the order: layer 0 with order 99 comes before layer 1 with order -5. The
// sequences sa and sb only decide when both fields are equal.
bool RendererBefore(const Renderer* a, const Renderer* b, uint64_t sa, uint64_t sb) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return sa < sb;
}
}  // namespace

RenderSystem::RenderSystem() = default;

// Cameras and renderers may outlive the system, so their back pointers are cleared; a later
// Unregister then has no system to reach. Renderer slots can be null holes, hence the test.
RenderSystem::~RenderSystem() {
    for (Camera* c : cameras_) c->system_ = nullptr;
    for (Renderer* r : renderers_)
        if (r) {
            r->system_ = nullptr;
            r->slot_ = SIZE_MAX;
        }
}

RenderSystem* RenderSystem::Current() {
    World* w = World::Current();
    return w ? &w->System<RenderSystem>() : nullptr;
}

// Registering twice does nothing, and a camera held by another system leaves that one first. The
// sequence is given only once, so disabling and enabling again keeps the camera's place among
// equal depths and its layer key.
void RenderSystem::Register(Camera* camera) {
    if (camera->system_ == this) return;
    if (camera->system_) camera->system_->Unregister(camera);
    camera->system_ = this;
    if (camera->sequence_ == 0) camera->sequence_ = nextSequence_++;
    cameras_.push_back(camera);
    camerasSorted_ = false;
}

void RenderSystem::Unregister(Camera* camera) {
    if (camera->system_ != this) return;
    camera->system_ = nullptr;
    // Erasing keeps the relative order of the rest, so camerasSorted_ needs no reset.
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

void RenderSystem::Register(Renderer* renderer) {
    if (renderer->system_ == this) return;
    if (renderer->system_) renderer->system_->Unregister(renderer);
    renderer->system_ = this;
    if (renderer->sequence_ == 0) renderer->sequence_ = nextSequence_++;
    renderer->slot_ = renderers_.size();
    renderers_.push_back(renderer);
    ++rendererCount_;
    renderersDirty_ = true;
}

// Leaves a null hole instead of erasing, because an erase would shift the slots stored in later
// renderers and the list being walked by DrawCamera. The next SortRenderers closes the holes.
void RenderSystem::Unregister(Renderer* renderer) {
    if (renderer->system_ != this) return;
    renderer->system_ = nullptr;
    if (renderer->slot_ < renderers_.size() && renderers_[renderer->slot_] == renderer)
        renderers_[renderer->slot_] = nullptr;
    renderer->slot_ = SIZE_MAX;
    --rendererCount_;
    renderersDirty_ = true;
}

void RenderSystem::SortRenderers() {
    if (renderersDirty_) {
        // Holes must go before the order check, since the comparison dereferences both pointers.
        renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), nullptr), renderers_.end());
        renderersDirty_ = false;
    }
    // Sorting fields are plain members that may change any time, so check
    // the order each frame; a sorted list costs one pass.
    auto before = [](const Renderer* a, const Renderer* b) { return RendererBefore(a, b, a->sequence_, b->sequence_); };
    if (!std::is_sorted(renderers_.begin(), renderers_.end(), before))
        std::sort(renderers_.begin(), renderers_.end(), before);
    // Removal and sorting both move entries, so every slot is written anew; Unregister finds its
    // entry through it.
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
}

void RenderSystem::SortCameras() {
    auto before = [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->sequence_ < b->sequence_;
    };
    // A fresh registration sorts without looking; otherwise the order is checked because depth can
    // change without notice.
    if (!camerasSorted_ || !std::is_sorted(cameras_.begin(), cameras_.end(), before))
        std::sort(cameras_.begin(), cameras_.end(), before);
    camerasSorted_ = true;
}

const std::vector<Camera*>& RenderSystem::Cameras() {
    SortCameras();
    return cameras_;
}

// With several tagged cameras the one of lowest depth wins; without a tagged one the first in
// render order is returned, and nullptr only when no camera is registered.
Camera* RenderSystem::MainCamera() {
    SortCameras();
    for (Camera* c : cameras_)
        if (c->gameObject() && c->gameObject()->tag == "MainCamera") return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

int RenderSystem::AddOverlay(int order, Overlay draw) {
    int id = nextOverlayId_++;
    overlays_.push_back({id, order, std::move(draw)});
    // The new entry starts at the end and the sort is stable, so it lands after its equals: adding
    // order 0 to orders 0, 10 puts it between them.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](auto& o) { return o.id == id; }),
                    overlays_.end());
}

// Serves straight drawing, drawing into a layer and fingerprint runs alike; the device decides
// which of these its calls mean.
void RenderSystem::DrawCamera(RenderDevice& device, Camera& cam, Rect px, bool whole) {
    device.SetClip(whole ? nullptr : &px);
    if (cam.clearFlags == ClearFlags::SolidColor) {
        Color bg = cam.backgroundColor;
        // An opaque background replaces the old pixels; a translucent fill would blend with them.
        bg.a = 1;
        if (whole)
            device.Clear(bg);
        else
            device.FillRect(px, bg);
    }
    Rect view = cam.WorldViewRect();
    DrawContext ctx(device, *this, cam, cam.WorldToScreenMatrix(), cam.PixelsPerUnit(), view, stats_, batch_);
    const uint32_t mask = cam.cullingMask;
    // The count is fixed up front: a renderer registered during a Draw is appended and not visited
    // in this pass, and one unregistered becomes a null that the loop skips.
    const size_t n = renderers_.size();
    for (size_t i = 0; i < n; ++i) {
        Renderer* r = renderers_[i];
        if (!r) continue;
        int layer = r->gameObject()->layer;
        // The range test comes first because shifting a 32-bit value by a negative amount or by 32
        // or more is undefined. A mask of 5 lets layers 0 and 2 through.
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) continue;
        Rect bounds = r->WorldBounds();
        if (bounds.w <= 0 || bounds.h <= 0) continue;  // nothing to draw
        if (!bounds.Overlaps(view)) {
            ++stats_.renderersCulled;
            continue;
        }
        r->Draw(ctx);
        // Set in fingerprint runs too, which matters when a layer is then copied: that run is the
        // only time Draw is called in such a frame.
        r->lastDrawnFrame_ = Time::frameCount;
        ++stats_.renderersDrawn;
    }
    // Quads still in the batch must reach the device before the caller ends the run, changes the
    // clip or switches the target.
    ctx.Flush();
}

// True means the camera is on the screen; false leaves the drawing to the caller, with stats_ back
// at its value on entry.
bool RenderSystem::DrawCameraCached(RenderDevice& device, Camera& cam, Rect px, bool whole, const CameraPrint* known) {
    // Only a camera that clears its viewport owns every pixel of it, so a
    // plain copy of its layer is what drawing it gives.
    if (!cam.cacheWhenStill || cam.clearFlags != ClearFlags::SolidColor || device.Fingerprinting() ||
        !device.CanUseLayers())
        return false;
    const uint64_t key = cam.sequence_;
    // Noted even if no layer gets drawn, so that KeepLayers does not drop what the device
    // remembers under this key between frames.
    layersUsed_.push_back(key);
    const RenderStats before = stats_;
    uint64_t f = 0;
    RenderStats added;
    if (known) {
        f = known->print;
        added = known->stats;
    } else {
        device.BeginFingerprint();
        DrawCamera(device, cam, px, whole);
        f = device.EndFingerprint();
        if (f == 0) f = 1;  // 0 is an empty layer
        added = Added(stats_, before);
        // Takes back the run's counts, otherwise a real draw below would count each renderer
        // twice.
        stats_ = before;
    }
    // Rounds both edges and subtracts, rather than rounding the width. With x 10.4 and w 20.3 the
    // edges are 10 and 31, so the width is 21, and neighbouring viewports meet without a gap.
    const int x0 = static_cast<int>(std::lround(px.x)), y0 = static_cast<int>(std::lround(px.y));
    const int rect[4] = {x0, y0, static_cast<int>(std::lround(px.x + px.w)) - x0,
                         static_cast<int>(std::lround(px.y + px.h)) - y0};
    if (device.LayerContent(key) == f) {
        // The counts of the fingerprint run stand: those renderers are in the copy.
        stats_ = Sum(before, added);
        // The run's would-be draw calls are replaced by the one copy: 3 before and 12 in the run
        // gives 4, not 15.
        stats_.drawCalls = before.drawCalls + 1;
        device.SetClip(nullptr);
        device.DrawLayer(key, rect);
        return true;
    }
    // Takes three frames to pay off: the first with a given print is drawn straight, the second
    // finds it unchanged and fills the layer, the third only copies.
    const bool still = device.LayerStill(key, f);
    // While it changes every frame (a fade, a pan) it is drawn straight: a
    // layer would cost a copy more and be thrown away.
    if (!still || !device.BeginLayer(key)) return false;
    DrawCamera(device, cam, px, whole);
    device.EndLayer(key, f);
    ++stats_.drawCalls;
    device.SetClip(nullptr);
    device.DrawLayer(key, rect);
    return true;
}

void RenderSystem::DrawOverlays(RenderDevice& device) {
    // Overlays may add or remove overlays while drawing: go by id and skip
    // the ones removed meanwhile.
    std::vector<int> ids;
    ids.reserve(overlays_.size());
    for (auto& o : overlays_) ids.push_back(o.id);
    for (int id : ids) {
        auto it = std::find_if(overlays_.begin(), overlays_.end(), [id](auto& o) { return o.id == id; });
        if (it == overlays_.end()) continue;
        // A copy, so an overlay that removes itself does not destroy the function while it runs.
        Overlay draw = it->draw;
        draw(device);
    }
}

void RenderSystem::DrawFrame(RenderDevice& device, const CameraPrint* prints) {
    const Rect full{0, 0, screenSize_.x, screenSize_.y};
    // A copy: a renderer's Draw may not change the lists, but be safe.
    std::vector<Camera*> cams = cameras_;
    // Index into prints, advanced only for cameras that pass the tests above it. FramePrint must
    // skip by the same tests, or a camera would get another one's print.
    size_t drawn = 0;
    for (Camera* cam : cams) {
        if (!cam->IsActiveAndEnabled()) continue;
        Rect px = cam->PixelRect();
        if (px.w <= 0 || px.h <= 0 || cam->orthographicSize <= 0) continue;
        ++stats_.cameras;
        const bool whole = px == full;
        const CameraPrint* known = prints && drawn < prints_.size() ? &prints[drawn] : nullptr;
        ++drawn;
        if (!DrawCameraCached(device, *cam, px, whole, known)) DrawCamera(device, *cam, px, whole);
    }
    device.SetClip(nullptr);
    DrawOverlays(device);
}

uint64_t RenderSystem::FramePrint(RenderDevice& device) {
    const Rect full{0, 0, screenSize_.x, screenSize_.y};
    uint64_t h = 0xcbf29ce484222325ull;
    // Each step depends on the value so far, so the same prints in another camera order give
    // another result. The shift brings high bits back down, as multiplying only carries upwards.
    auto fold = [&h](uint64_t v) {
        h = (h ^ v) * 0x100000001b3ull;
        h ^= h >> 29;
    };
    prints_.clear();
    for (Camera* cam : std::vector<Camera*>(cameras_)) {
        if (!cam->IsActiveAndEnabled()) continue;
        Rect px = cam->PixelRect();
        if (px.w <= 0 || px.h <= 0 || cam->orthographicSize <= 0) continue;
        const bool whole = px == full;
        // The layer starts from what the first camera clears to; without
        // that it would hold an older screen's pixels.
        if (prints_.empty() && (!whole || cam->clearFlags != ClearFlags::SolidColor)) return 0;
        ++stats_.cameras;
        // Taken after the camera is counted, so the stored difference has cameras at 0 and
        // DrawFrame can count the camera itself.
        const RenderStats before = stats_;
        device.BeginFingerprint();
        DrawCamera(device, *cam, px, whole);
        uint64_t f = device.EndFingerprint();
        if (f == 0) f = 1;
        prints_.push_back({f, Added(stats_, before)});
        fold(cam->sequence_);
        fold(f);
    }
    if (prints_.empty()) return 0;
    // Overlays get a run of their own with the clip removed, the state in which DrawFrame calls
    // them.
    device.BeginFingerprint();
    device.SetClip(nullptr);
    DrawOverlays(device);
    fold(device.EndFingerprint());
    return h ? h : 1;
}

// Tries the frame print first and leaves it for Render. When that is off or gives 0, a whole
// Render is run as a fingerprint, where no layers are used.
uint64_t RenderSystem::Fingerprint(RenderDevice& device) {
    reusePrint_ = 0;
    if (cacheStillFrames && !device.Fingerprinting() && device.CanUseLayers()) {
        stats_ = {};
        screenSize_ = {static_cast<float>(device.Width()), static_cast<float>(device.Height())};
        SortRenderers();
        SortCameras();
        if (const uint64_t f = FramePrint(device)) {
            reusePrint_ = f;
            reuseFrame_ = Time::frameCount;
            return f;
        }
    }
    device.BeginFingerprint();
    Render(device);
    return device.EndFingerprint();
}

void RenderSystem::Render(RenderDevice& device) {
    // The print serves one Render of the same frame, and is cleared below whether used or not. The
    // sorted lists, prints_ and the counts from Fingerprint are then still in place.
    const bool reuse = reusePrint_ != 0 && reuseFrame_ == Time::frameCount && !device.Fingerprinting();
    const uint64_t reused = reuse ? reusePrint_ : 0;
    reusePrint_ = 0;
    if (!reuse) {
        stats_ = {};
        screenSize_ = {static_cast<float>(device.Width()), static_cast<float>(device.Height())};
        SortRenderers();
        SortCameras();
    }
    const bool fingerprinting = device.Fingerprinting();
    if (fingerprinting || !cacheStillFrames || !device.CanUseLayers()) {
        // A fingerprint run uses no layers, so passing its empty list to KeepLayers would drop
        // them all; both steps are left to real renders.
        if (!fingerprinting) layersUsed_.clear();
        DrawFrame(device, nullptr);
        if (!fingerprinting) device.KeepLayers(layersUsed_.data(), layersUsed_.size());
        device.SetClip(nullptr);
        return;
    }
    layersUsed_.clear();
    const uint64_t f = reuse ? reused : FramePrint(device);
    const int screen[4] = {0, 0, device.Width(), device.Height()};
    if (f != 0 && device.LayerContent(kFrameLayer) == f) {
        // The counts of the fingerprint run stand; every layer stays as it was.
        stats_.drawCalls = 1;
        device.SetClip(nullptr);
        device.DrawLayer(kFrameLayer, screen);
        return;
    }
    // FramePrint already counted everything once; DrawFrame counts again from zero.
    stats_ = {};
    bool framed = false;
    if (f != 0) {
        layersUsed_.push_back(kFrameLayer);
        // A frame unlike the one before (an animation, a drag) is drawn
        // straight: its layer would be thrown away at the next frame.
        framed = device.LayerStill(kFrameLayer, f) && device.BeginLayer(kFrameLayer);
    }
    // Camera layers may be filled while the frame layer is the target; that is the one level of
    // nesting the device allows.
    DrawFrame(device, f != 0 ? prints_.data() : nullptr);
    if (framed) {
        device.EndLayer(kFrameLayer, f);
        device.SetClip(nullptr);
        device.DrawLayer(kFrameLayer, screen);
        ++stats_.drawCalls;
    }
    // Comes after DrawFrame, which adds the camera keys. With f 0 the frame key is absent, so an
    // old frame layer is dropped here.
    device.KeepLayers(layersUsed_.data(), layersUsed_.size());
    device.SetClip(nullptr);
}

}  // namespace engine
