// Camera: an orthographic view of the world drawn into a viewport of the
// screen. Cameras render by ascending depth (ties: order of first enable).
//
// Conventions:
//  - orthographicSize is half the view height in world units; the view
//    width is orthographicSize * 2 * Aspect(), Aspect() = viewport pixel
//    width / viewport pixel height.
//  - viewport is normalized with y UP from the bottom of the screen
//    (0,0,1,1 = full screen), like typical engines.
//  - Screen points are pixels, origin top-left, y down.
//  - The camera looks at its world position (x, y); its z rotation turns
//    the view; its scale is ignored.
// Screen size comes from the device of the last render (RenderSystem::
// ScreenSize(), settable for tests).
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class RenderSystem;

enum class ClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;
    float depth = 0;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit per GameObject layer
    Rect viewport{0, 0, 1, 1};
    // Keep what it draws in a layer while it stays the same (same draw
    // calls two frames running) and copy that instead of drawing it again;
    // for a costly still backdrop. Only a camera that clears its viewport
    // (SolidColor) and only on the software renderer; the pixels are the same.
    bool cacheWhenStill = false;

    // z of the result is 0.
    Vec3 ScreenToWorldPoint(Vec2 screenPixels) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // Axis-aligned world rect seen by the camera (bounds of the view when
    // the camera is rotated).
    Rect WorldViewRect() const;
    float Aspect() const;
    // Viewport in screen pixels (top-left origin).
    Rect PixelRect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // World xy -> screen pixels.
    Affine WorldToScreenMatrix() const;

    // The enabled camera tagged "MainCamera" in the current world, else the
    // first enabled camera in render order; nullptr when there is none.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    Vec2 ScreenSize() const;
    RenderSystem* system_ = nullptr;
    uint64_t sequence_ = 0;
};

}  // namespace engine
