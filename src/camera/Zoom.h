// Zoom: the camera of the room map. Drag to pan inside the map picture,
// pinch or wheel to zoom between zoomMin and zoomMax, an automatic zoom
// towards a target size (0.1 a frame while it runs), a close-up on one room
// element and the overview at (4, 8) that the camera falls back to when it
// is zoomed out to size 8 or more. The map picture's rectangle bounds the
// view (ClampCamera).
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
}  // namespace engine

class Zoom : public engine::Component {
public:
    static inline Zoom* Instance = nullptr;

    static constexpr float kCloseUpSize = 1.95f;
    static constexpr float kCloseUpMargin = 1.3f;  // view span over the element's span
    static constexpr float kOverviewSize = 8;
    static constexpr engine::Vec3 kOverviewPosition{4, 8, -10};
    static constexpr float kAutoStep = 0.1f;      // size change a frame of the automatic zoom
    static constexpr float kPinchFactor = 0.01f;  // size per screen pixel of finger spread
    static constexpr float kWheelAxis = 0.25f;    // wheel axis value of one notch

    // Scene values
    engine::Camera* camera = nullptr;
    float zoomMin = 1;
    float zoomMax = 4;
    engine::SpriteRenderer* mapRender = nullptr;
    // Whether a pointer at this screen point may pan or zoom the map (the
    // home screen's controls over the room take their own touches). Any
    // point when unset.
    std::function<bool(engine::Vec2 screen)> canTouch;

    float mapMinX = 0, mapMaxX = 0, mapMinY = 0, mapMaxY = 0;
    engine::Vec3 touch{};
    float needZoomValue = 0;
    bool isZoomNow = false;

    // Close-up on a room element: its position, camera shown, at the size
    // CloseUpSize gives.
    void SetPossition(engine::GameObject* zoomObject);
    // 1.95, or more when the element would not fit on screen with a margin
    // around it (the whole piece is what the player is to see); at most zoomMax.
    float CloseUpSize(engine::GameObject* zoomObject) const;
    // Overview: (4, 8, -10), size 8.
    void CameraDetalReset();
    // Glides from where the camera is to the overview over seconds.
    void ReturnToOverview(float seconds);
    // Automatic zoom towards value; a delayed call stops it after time.
    void ZoomCamera(float value, float time);
    // size = clamp(size - increment), then the position is clamped.
    void ZoomMap(float increment);
    engine::Vec3 ClampCamera(engine::Vec3 targetPosition) const;

    void Awake() override { Instance = this; }
    void Update() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    bool grabbed_ = false;  // the primary pointer went down where it may pan
};
