// CameraZoom: mouse-wheel (and pinch) zoom of a camera, every frame after
// all updates while enabled. The zoom value is multiplied by the pinch
// ratio, published in ZoomVar, clamped when ZoomClamp is on and applied as
// the orthographic size. A zoom below the maximum (wheel, pinch or the
// zoom keys) dismisses the zoom lesson for good.
#pragma once
#include <vector>

#include "camera/Gestures.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class CameraZoom : public engine::Component {
public:
    // Scene values
    engine::Camera* camera = nullptr;  // none: the camera on this object, else Camera::Main()
    float WheelSensitivity = 0.1f;
    bool ZoomClamp = true;
    float ZoomMin = 0.8f;
    float ZoomMax = 5;
    // Move the camera towards the gesture centre while zooming.
    bool Relative = false;
    Gestures::ScreenDepth ScreenDepth;
    engine::GameObject* lessonBlock = nullptr;

    float Zoom = 5;

    void LateUpdate() override;
    // Dismisses the lesson as a zoom below the maximum does, then applies value.
    void SetZoom(float value);

private:
    engine::Camera* FindCamera() const;
    std::vector<Gestures::Finger> fingers_;
};
