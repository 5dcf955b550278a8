#include "camera/Zoom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/Motion.h"
#include "framework/Timer.h"

namespace {

float Length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void Zoom::SetPossition(engine::GameObject* zoomObject) {
    if (!camera || !zoomObject) return;
    // Reduce motion: no close-up, the room stays as it is.
    if (motion::Reduced()) {
        camera->gameObject()->SetActive(true);
        return;
    }
    const engine::Vec3 at = zoomObject->transform().Position();
    camera->transform().SetPosition({at.x, at.y, -10});
    camera->orthographicSize = CloseUpSize(zoomObject);
    camera->gameObject()->SetActive(true);
}

float Zoom::CloseUpSize(engine::GameObject* zoomObject) const {
    float size = kCloseUpSize;
    if (!camera || !zoomObject) return size;
    std::vector<engine::SpriteRenderer*> sprites;
    zoomObject->GetComponentsInChildren(sprites, true);
    const engine::Vec3 at = zoomObject->transform().Position();
    float halfW = 0, halfH = 0;  // around the element's position, where the camera centres
    for (engine::SpriteRenderer* sprite : sprites) {
        if (!sprite->sprite) continue;
        const engine::Rect b = sprite->WorldBounds();
        halfW = std::max({halfW, std::abs(b.x - at.x), std::abs(b.x + b.w - at.x)});
        halfH = std::max({halfH, std::abs(b.y - at.y), std::abs(b.y + b.h - at.y)});
    }
    const float aspect = camera->Aspect();
    if (aspect > 0) size = std::max(size, std::max(halfH, halfW / aspect) * kCloseUpMargin);
    return std::min(size, std::max(zoomMin, zoomMax));
}

void Zoom::CameraDetalReset() {
    if (!camera) return;
    camera->transform().SetPosition(kOverviewPosition);
    camera->orthographicSize = kOverviewSize;
}

void Zoom::ReturnToOverview(float seconds) {
    if (!camera) return;
    engine::GameObject* object = camera->gameObject();
    engine::Tweens::Kill(object);
    isZoomNow = false;
    if (motion::Reduced()) {
        CameraDetalReset();  // a cut
        return;
    }
    engine::Ref<engine::Camera> cam(camera);
    const float from = camera->orthographicSize;
    // The size reaching the overview's makes Update settle on the overview itself.
    engine::Tweens::Value(from, kOverviewSize, seconds, [cam](float v) {
        if (auto* c = cam.Get()) c->orthographicSize = v;
    }).SetTarget(object);
    engine::Tweens::Move(object, kOverviewPosition, seconds);
}

void Zoom::ZoomCamera(float value, float time) {
    if (motion::Reduced() && camera) {
        // A cut to where the automatic zoom heads.
        camera->orthographicSize = std::clamp(value, zoomMin, std::max(zoomMin, zoomMax));
        camera->transform().SetPosition(ClampCamera(camera->transform().Position()));
        return;
    }
    needZoomValue = value;
    isZoomNow = true;
    Timer::Schedule(this, time, [this] { isZoomNow = false; });
}

void Zoom::ZoomMap(float increment) {
    if (!camera) return;
    // std::clamp needs its bounds in order, so a zoomMax below zoomMin is raised to zoomMin.
    camera->orthographicSize = std::clamp(camera->orthographicSize - increment, zoomMin, std::max(zoomMin, zoomMax));
    camera->transform().SetPosition(ClampCamera(camera->transform().Position()));
}

// Keeps half a view between the centre and each map edge. For a map from 0 to 20 and a half width
// of 4, x stays within 4 to 16.
engine::Vec3 Zoom::ClampCamera(engine::Vec3 target) const {
    if (!camera) return target;
    const float h = camera->orthographicSize;
    const float w = h * camera->Aspect();
    // Lower bound first, as the map code always did: with a view wider than
    // the map the right-hand bound wins unless the target lies left of the left one.
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    return {clamp(target.x, mapMinX + w, mapMaxX - w), clamp(target.y, mapMinY + h, mapMaxY - h), target.z};
}

void Zoom::Update() {
    if (!camera) return;
    float& size = camera->orthographicSize;

    // 1. Automatic zoom: one step a frame, whatever the frame time.
    if (isZoomNow) size += size > needZoomValue ? -kAutoStep : kAutoStep;

    // 2. The map picture's rectangle.
    if (mapRender) {
        const engine::Vec3 p = mapRender->transform().Position();
        const engine::Rect b = mapRender->WorldBounds();
        const float ex = b.w / 2, ey = b.h / 2;
        mapMinX = p.x - ex;
        mapMaxX = p.x + ex;
        mapMinY = p.y - ey;
        mapMaxY = p.y + ey;
    }

    const engine::PointerState pointer = engine::Input::Pointer();
    const bool allowed = !canTouch || canTouch(pointer.position);
    // 3. The grabbed point.
    if (pointer.pressed) {
        grabbed_ = allowed;
        if (grabbed_) touch = camera->ScreenToWorldPoint(pointer.position);
    }
    if (!pointer.held) grabbed_ = false;

    // 4. Pinch, or pan with the primary pointer.
    if (engine::Input::TouchCount() == 2) {
        const engine::Touch t0 = engine::Input::GetTouch(0), t1 = engine::Input::GetTouch(1);
        const float previous = Length((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition));
        const float current = Length(t0.position - t1.position);
        // Spreading makes the difference positive, which ZoomMap subtracts: 50 more pixels at 0.01
        // shrink the size by 0.5.
        if (!canTouch || (canTouch(t0.position) && canTouch(t1.position))) ZoomMap((current - previous) * kPinchFactor);
        // A finger left down after a pinch must press again before it can pan.
        grabbed_ = false;
    } else if (grabbed_ && pointer.held && size < kOverviewSize) {
        const engine::Vec3 world = camera->ScreenToWorldPoint(pointer.position);
        const engine::Vec3 pos = camera->transform().Position();
        // Moves the camera by the gap between the grabbed point and the one now under the pointer,
        // so the grabbed point follows it. Grabbed at x 5 with 6 under the pointer, the camera
        // shifts by -1.
        camera->transform().SetPosition(ClampCamera({touch.x - world.x + pos.x, touch.y - world.y + pos.y, pos.z}));
    }

    // 5. The overview.
    if (size >= kOverviewSize) CameraDetalReset();

    // 6. The wheel; also applies the limits and the clamp every frame.
    const bool wheelHere = pointer.present && allowed;
    ZoomMap(wheelHere ? engine::Input::MouseWheel() * kWheelAxis : 0);
}
