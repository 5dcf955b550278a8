// The small touch-gesture layer of the cameras: the active fingers (touches,
// and the mouse while a button is held), their screen centre, the pinch
// ratio (two fingers or the mouse wheel) and screen-to-world movement.
// Stateless: each call reads this frame's Input.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Gestures {

struct Finger {
    int index = 0;  // touch finger id, -1 for the mouse
    engine::Vec2 screenPosition;
    engine::Vec2 lastScreenPosition;  // a frame ago
    bool isMouse = false;
};

// Every finger down this frame (ended and cancelled touches excluded).
// Without touches the mouse counts as a finger while one of its buttons is held.
std::vector<Finger> GetFingers();
// Same into a caller's buffer (no allocation once it has grown).
void GetFingers(std::vector<Finger>& out);

engine::Vec2 GetScreenCenter(const std::vector<Finger>& fingers);
engine::Vec2 GetLastScreenCenter(const std::vector<Finger>& fingers);
float GetScreenDistance(const std::vector<Finger>& fingers, engine::Vec2 center);
float GetLastScreenDistance(const std::vector<Finger>& fingers, engine::Vec2 lastCenter);

// Factor to multiply a zoom value by: last / current finger spread for two
// or more fingers (fingers apart < 1), times (1 - wheelSensitivity) per
// wheel step away from the user (zoom in), (1 + wheelSensitivity) per step
// towards. 1 when nothing moved.
float GetPinchRatio(const std::vector<Finger>& fingers, float wheelSensitivity = 0);

// How a screen movement becomes a world movement.
struct ScreenDepth {
    enum class Conversion {
        // The camera's own plane: points map through the orthographic view.
        CameraPlane,
        // World plane z = distance seen through the camera (same result for an
        // orthographic camera; kept for scenes that move the plane).
        FixedDistance,
    };
    Conversion conversion = Conversion::CameraPlane;
    engine::Camera* camera = nullptr;  // none: the context's camera, else Camera::Main()
    float distance = 0;

    engine::Camera* FindCamera(engine::GameObject* context) const;
    engine::Vec3 Convert(engine::Vec2 screen, engine::GameObject* context) const;
    // World movement from last to now; zero without a camera.
    engine::Vec3 ConvertDelta(engine::Vec2 lastScreen, engine::Vec2 screen, engine::GameObject* context) const;
};

}  // namespace Gestures
