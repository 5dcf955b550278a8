// Zoom: the map camera's zoom as the game flow drives it. The map camera
// and its gestures come with the map work; until then a zoom eases the
// size of `camera` when one is set and is noted either way.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

class Zoom : public engine::Component {
public:
    Zoom() { wantsUpdate = false; }
    static inline Zoom* Instance = nullptr;

    engine::Camera* camera = nullptr;  // scene value
    float lastSize = 0;                // the last zoom asked for
    float lastSeconds = 0;

    // Eases the camera to `size` (half the view height) over `seconds`.
    void ZoomCamera(float size, float seconds);

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
