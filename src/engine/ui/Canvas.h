// Canvas: a screen-space overlay holding a UI tree. Scaled so the reference
// resolution (720 x 1280) always fits: a screen narrower than 9:16 matches
// width (the canvas is 720 units wide and taller than 1280), a wider one
// matches height (1280 high and wider than 720). Layouts anchor to the
// canvas edges, so the extra length goes to whatever stretches.
//
// Canvases draw through one RenderSystem overlay, after the world cameras,
// in ascending sortingOrder (ties: first enabled first). Inside a canvas
// objects draw in hierarchy order (a parent before its children, later
// siblings on top); inactive objects and disabled graphics are skipped,
// CanvasGroup alphas multiply, a Mask clips its children to its rect.
// Only root canvases draw: a Canvas under another canvas is a plain
// container (no separate sorting).
//
// CanvasGroup: alpha for a subtree, whether its selectables are
// interactable and whether it takes ray casts.
//
// UISystem: the per-world list of canvases, the screen size (from the
// RenderSystem unless set), the layout pass and the drawing.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RenderDevice;
class UISystem;

// Screen pixels per canvas unit: the largest scale at which `reference` fits
// inside `screen`.
float FitScale(Vec2 screen, Vec2 reference);

class Canvas : public Component {
public:
    Canvas() { wantsUpdate = false; }
    ~Canvas() override;

    int sortingOrder = 0;
    Vec2 referenceResolution{720, 1280};
    // Drawn right after this canvas and before the next one (unclipped):
    // something of the screen's own that windows on later canvases cover.
    std::function<void(RenderDevice&)> drawnAfter;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Canvas size in canvas units.
    Vec2 Size() const;
    Vec2 ScreenSize() const;
    // Screen pixels (top-left, y down) <-> canvas space (bottom-left, y up).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    // Canvas units with a top-left origin and y down (what scripts and tests
    // use) to screen pixels.
    Vec2 TopLeftToScreen(Vec2 topLeftCanvas) const { return topLeftCanvas * ScaleFactor(); }

    bool IsRootCanvas() const;
    // The canvas's own rect space: the whole canvas, pivot in the middle.
    RectSpace RootSpace() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    UISystem* system_ = nullptr;
    uint64_t sequence_ = 0;
};

class CanvasGroup : public Component {
public:
    CanvasGroup() { wantsUpdate = false; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the groups on the object and above it.
    static float GroupAlpha(const GameObject* object);
    // False when a group on the object or above it is not interactable.
    static bool GroupsAllowInteraction(const GameObject* object);
};

class UISystem : public WorldSystem {
public:
    // The system of World::Current(); nullptr without a world.
    static UISystem* Current();
    static UISystem& Of(World& world);

    // Overrides the screen size (tests); otherwise the RenderSystem's, or
    // 720 x 1280 without one.
    void SetScreenSize(Vec2 pixels) { screenOverride_ = pixels; }
    void ClearScreenSize() { screenOverride_ = {}; }
    Vec2 ScreenSize() const;
    // Screen pixels per canvas unit for the 720 x 1280 reference, and
    // top-left canvas units (scripts: "tap 360 900") to screen pixels; the
    // same for every canvas with the default reference.
    float ScaleFactor() const { return FitScale(ScreenSize(), {720, 1280}); }
    // Canvas size in canvas units for the default reference.
    Vec2 CanvasSize() const { return ScreenSize() / ScaleFactor(); }
    Vec2 TopLeftToScreen(Vec2 topLeftCanvas) const { return topLeftCanvas * ScaleFactor(); }

    // Enabled root canvases in draw order.
    std::vector<Canvas*> Canvases();
    // Content size fitters then layout groups of every canvas.
    void UpdateLayout();
    // Lays out and draws every canvas; what the render overlay calls.
    void Draw(RenderDevice& device);
    // Draw statistics of the last Draw.
    int LastDrawCalls() const { return lastDrawCalls_; }

    // Order of the UI among the RenderSystem overlays.
    static constexpr int kOverlayOrder = 1000;

private:
    friend class Canvas;
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    World* world_ = nullptr;
    std::vector<Canvas*> canvases_;
    uint64_t nextSequence_ = 1;
    Vec2 screenOverride_{};
    bool overlayAdded_ = false;
    int lastDrawCalls_ = 0;
};

}  // namespace engine
