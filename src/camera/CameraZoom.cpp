/*
 * Scales the camera's view by the pinch or wheel gesture each frame. LateUpdate multiplies Zoom by
 * the gesture's ratio, limits it, applies it through SetZoom and then shifts the camera so the
 * point under the gesture stays put.
 */
#include "camera/CameraZoom.h"

#include "board/Board.h"
#include "camera/MainCamera.h"
#include "camera/ZoomVar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

engine::Camera* CameraZoom::FindCamera() const {
    if (camera) return camera;
    if (auto* own = gameObject()->GetComponent<engine::Camera>()) return own;
    return engine::Camera::Main();
}

void CameraZoom::LateUpdate() {
    engine::Camera* cam = FindCamera();
    if (!cam) {
        engine::Log::Error("CameraZoom: no camera found; set the camera or put this on a camera's object");
        return;
    }
    Gestures::GetFingers(fingers_);
    const float ratio = Gestures::GetPinchRatio(fingers_, WheelSensitivity);
    Zoom *= ratio;

    engine::Vec2 center = fingers_.empty() ? engine::Input::MousePosition() : Gestures::GetScreenCenter(fingers_);
    const bool moveToCenter = Relative && ratio != 1.0f;
    // Has to be taken before SetZoom changes the view, or there would be no shift to measure.
    engine::Vec3 before = moveToCenter ? ScreenDepth.Convert(center, cam->gameObject()) : engine::Vec3{};

    if (ZoomClamp) {
        // ZoomVar receives the value before clamping. The limits must be written before SetZoom,
        // which reads zoomMax.
        ZoomVar::zoom = Zoom;
        ZoomVar::zoomMin = ZoomMin;
        ZoomVar::zoomMax = ZoomMax;
        Zoom = board_rules::ClampZoom(Zoom, ZoomMin, ZoomMax);
    }
    SetZoom(Zoom);

    if (moveToCenter) {
        // Keep the world point under the gesture where it was.
        engine::Vec3 after = ScreenDepth.Convert(center, cam->gameObject());
        engine::Vec3 shift = before - after;
        // If the point was at x = 4 and now reads 3.5, the camera moves by 0.5; depth is left
        // alone.
        cam->transform().Translate({shift.x, shift.y, 0});
    }
}

void CameraZoom::SetZoom(float value) {
    engine::Camera* cam = FindCamera();
    // A zoom of a picture being painted; the finished picture's zoom-out is the game's own.
    const Board* board = MainCamera::Instance ? MainCamera::Instance->board : nullptr;
    // Any size below the maximum counts as zoomed in and closes the lesson: 9 does with a maximum
    // of 10, 10 does not.
    if (ZoomVar::zoomMax > value && !(board && board->isGameComplete)) {
        const bool first = !MainCamera::LessonDone();
        if (first) engine::Log::Info("hide zoom lesson");
        if (lessonBlock) lessonBlock->SetActive(false);
        if (first) MainCamera::MarkLessonDone();
    }
    if (!cam) return;
    // Cameras are orthographic here. The lesson stays until a real zoom (above).
    cam->orthographicSize = value;
}
