/*
 * Maps between world units and screen pixels for one viewport. Everything builds on ScreenSize:
 * PixelRect scales the viewport by it, PixelsPerUnit divides that rectangle's height by the view
 * height, and WorldToScreenMatrix combines both with the transform. The point and view conversions
 * apply that matrix or its inverse, computed afresh on each call, so changed fields take effect at
 * once.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera::Camera() { wantsUpdate = false; }

Camera::~Camera() {
    if (system_) system_->Unregister(this);
}

void Camera::OnEnable() {
    if (World* w = world()) w->System<RenderSystem>().Register(this);
}

void Camera::OnDisable() {
    if (system_) system_->Unregister(this);
}

// Asks the system the camera is registered with, then the world's, and otherwise assumes 720 x
// 1280.
Vec2 Camera::ScreenSize() const {
    if (system_) return system_->ScreenSize();
    if (World* w = world())
        if (auto* rs = w->FindSystem<RenderSystem>()) return rs->ScreenSize();
    return {720, 1280};
}

Rect Camera::PixelRect() const {
    Vec2 s = ScreenSize();
    // Flips y: on a 720 x 1280 screen the viewport {0, 0, 1, 0.5} starts at y = 640, the lower
    // half.
    return {viewport.x * s.x, (1.0f - viewport.y - viewport.h) * s.y, viewport.w * s.x, viewport.h * s.y};
}

float Camera::Aspect() const {
    Rect px = PixelRect();
    return px.h > 0 ? px.w / px.h : 1.0f;
}

float Camera::PixelsPerUnit() const {
    Rect px = PixelRect();
    // A size of 5 in a viewport 1280 pixels high gives 128. A size of 0 or less gives 0, which
    // collapses the whole view to one point.
    return orthographicSize > 0 ? px.h / (2.0f * orthographicSize) : 0.0f;
}

Affine Camera::WorldToScreenMatrix() const {
    const Transform& t = transform();
    Vec3 p = t.Position();
    float rad = t.Rotation() * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float ppu = PixelsPerUnit();
    Rect px = PixelRect();
    // View space = world rotated by -rotation about the camera; screen y is down.
    Affine m;
    m.a = ppu * cs;
    m.c = ppu * sn;
    m.b = ppu * sn;
    m.d = -ppu * cs;
    float ox = px.x + px.w * 0.5f, oy = px.y + px.h * 0.5f;
    // Chosen so that the camera's position lands on the viewport's centre. Unrotated, at 128
    // pixels per unit on 720 x 1280, a point 1 right of and 2 above the camera maps to (488, 384).
    m.tx = ox - (m.a * p.x + m.c * p.y);
    m.ty = oy - (m.b * p.x + m.d * p.y);
    m.tz = 0;
    return m;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreenMatrix().Apply(world).xy(); }

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPixels) const {
    Vec3 w = WorldToScreenMatrix().Inverse().Apply({screenPixels.x, screenPixels.y, 0});
    return {w.x, w.y, 0};
}

Rect Camera::WorldViewRect() const {
    Rect px = PixelRect();
    return TransformRect(WorldToScreenMatrix().Inverse(), px);
}

Camera* Camera::Main() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto* rs = w->FindSystem<RenderSystem>();
    return rs ? rs->MainCamera() : nullptr;
}

}  // namespace engine
