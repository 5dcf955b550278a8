#include "camera/Zoom.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

void Zoom::ZoomCamera(float size, float seconds) {
    lastSize = size;
    lastSeconds = seconds;
    if (!camera) return;
    engine::Camera* cam = camera;
    engine::Tweens::Value(cam->orthographicSize, size, seconds, [cam](float v) { cam->orthographicSize = v; })
        .SetTarget(cam->gameObject());
}
