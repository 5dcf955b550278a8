/*
 * Turns this frame's touches, or the mouse when no touch is down, into a list of fingers, and
 * derives centre, spread and pinch ratio from it. Each finger carries its present and its last
 * position, so nothing has to be stored between calls. ScreenDepth maps screen points to world
 * points through a camera.
 */
#include "camera/Gestures.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Gestures {

void GetFingers(std::vector<Finger>& out) {
    using engine::Input;
    out.clear();
    for (const engine::Touch& t : Input::Touches()) {
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        out.push_back({t.fingerId, t.position, t.position - t.deltaPosition, false});
    }
    if (!out.empty()) return;
    if (Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2)) {
        // Without touches the primary pointer is the mouse.
        const engine::PointerState p = Input::Pointer();
        const engine::Vec2 pos = Input::MousePosition();
        // The pointer's delta is the mouse's only when its id is -1; otherwise the finger counts
        // as not having moved.
        const engine::Vec2 delta = p.id == -1 ? p.delta : engine::Vec2{};
        out.push_back({-1, pos, pos - delta, true});
    }
}

std::vector<Finger> GetFingers() {
    std::vector<Finger> out;
    GetFingers(out);
    return out;
}

engine::Vec2 GetScreenCenter(const std::vector<Finger>& fingers) {
    if (fingers.empty()) return {};
    engine::Vec2 sum;
    for (const auto& f : fingers) sum += f.screenPosition;
    return sum / static_cast<float>(fingers.size());
}

engine::Vec2 GetLastScreenCenter(const std::vector<Finger>& fingers) {
    if (fingers.empty()) return {};
    engine::Vec2 sum;
    for (const auto& f : fingers) sum += f.lastScreenPosition;
    return sum / static_cast<float>(fingers.size());
}

// The mean distance from the centre: two fingers 200 pixels apart give 100.
float GetScreenDistance(const std::vector<Finger>& fingers, engine::Vec2 center) {
    if (fingers.empty()) return 0;
    float sum = 0;
    for (const auto& f : fingers) sum += engine::Vec2::Distance(f.screenPosition, center);
    return sum / static_cast<float>(fingers.size());
}

float GetLastScreenDistance(const std::vector<Finger>& fingers, engine::Vec2 lastCenter) {
    if (fingers.empty()) return 0;
    float sum = 0;
    for (const auto& f : fingers) sum += engine::Vec2::Distance(f.lastScreenPosition, lastCenter);
    return sum / static_cast<float>(fingers.size());
}

float GetPinchRatio(const std::vector<Finger>& fingers, float wheelSensitivity) {
    float ratio = 1;
    if (fingers.size() >= 2) {
        const float now = GetScreenDistance(fingers, GetScreenCenter(fingers));
        const float last = GetLastScreenDistance(fingers, GetLastScreenCenter(fingers));
        // A spread growing from 100 to 125 gives 0.8, which turns a zoom of 5 into 4. Fingers on
        // one and the same point have no spread; the ratio then stays 1 and nothing is divided by
        // zero.
        if (now > 0 && last > 0) ratio = last / now;
    }
    const float wheel = engine::Input::MouseWheel();
    if (wheel != 0 && wheelSensitivity > 0 && wheelSensitivity < 1)
        ratio *= std::pow(1.0f - wheelSensitivity, wheel);
    return ratio;
}

engine::Camera* ScreenDepth::FindCamera(engine::GameObject* context) const {
    if (camera) return camera;
    if (context)
        if (auto* own = context->GetComponent<engine::Camera>()) return own;
    return engine::Camera::Main();
}

engine::Vec3 ScreenDepth::Convert(engine::Vec2 screen, engine::GameObject* context) const {
    engine::Camera* cam = FindCamera(context);
    if (!cam) return {};
    engine::Vec3 p = cam->ScreenToWorldPoint(screen);
    // Only z depends on the conversion; x and y come from the camera's mapping either way.
    p.z = conversion == Conversion::FixedDistance ? distance : cam->transform().Position().z;
    return p;
}

engine::Vec3 ScreenDepth::ConvertDelta(engine::Vec2 lastScreen, engine::Vec2 screen, engine::GameObject* context) const {
    if (!FindCamera(context)) return {};
    // Both points get the same z, so the movement lies in x and y only.
    return Convert(screen, context) - Convert(lastScreen, context);
}

}  // namespace Gestures
