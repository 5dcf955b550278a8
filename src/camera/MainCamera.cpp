/*
 * Pans and pinch-zooms the board camera and retires the zoom lesson. Drag handlers share the
 * dragging flag: OnBeginDrag must set it before OnDrag moves anything, and Update clears it once
 * two fingers are down. Zoom lives in the camera's orthographicSize, where a smaller value means
 * closer. The lesson's state is kept in the preferences, so it outlasts this object.
 */
#include "camera/MainCamera.h"

#include <cmath>

#include "board/Board.h"
#include "camera/CameraZoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "framework/CUtils.h"
#include "framework/Motion.h"

namespace {
constexpr const char* kLessonKey = "lesson";
}

bool MainCamera::LessonDone() { return CUtils::Prefs().GetInt(kLessonKey, 0) != 0; }

void MainCamera::DismissLesson(engine::GameObject* lesson) {
    // Update calls this every frame while zoomed in, so the early return avoids repeated logging
    // and preference saves.
    if (LessonDone()) return;
    engine::Log::Info("hide zoom lesson");
    if (lesson) lesson->SetActive(false);
    MarkLessonDone();
}

void MainCamera::MarkLessonDone() {
    CUtils::Prefs().SetInt(kLessonKey, 1);
    CUtils::Prefs().Save();
}

void MainCamera::Awake() {
    Instance = this;
    if (!mainCamera) mainCamera = gameObject()->GetComponent<engine::Camera>();
    cameraZoom = gameObject()->GetComponent<CameraZoom>();
}

void MainCamera::OnEnable() {
    if (lessonBlock) lessonBlock->SetActive(!LessonDone());
}

void MainCamera::OnDestroy() {
    // A newer instance may already have replaced this one, and its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void MainCamera::OnBeginDrag() {
    if (isDragLocked) return;
    // On mobile a drag starts only with exactly one touch, leaving two fingers to the pinch.
    if (!engine::Input::IsMobilePlatform() || engine::Input::TouchCount() == 1) dragging = true;
}

void MainCamera::OnDrag() {
    if (isDragLocked || !dragging) return;
    Gestures::GetFingers(fingers_);
    if (fingers_.empty()) return;
    const engine::Vec2 last = Gestures::GetLastScreenCenter(fingers_);
    const engine::Vec2 now = Gestures::GetScreenCenter(fingers_);
    const engine::Vec3 world = ScreenDepth.ConvertDelta(last, now, gameObject());
    // The board follows the finger.
    transform().Translate(world * -1.0f);
}

void MainCamera::OnEndDrag() { dragging = false; }

void MainCamera::ResetZoom() {
    if (mainCamera && board) mainCamera->orthographicSize = board->maxOrthographicSize;
}

void MainCamera::WinZoom() {
    if (mainCamera && board) mainCamera->orthographicSize = 2 * board->maxOrthographicSize;
}

void MainCamera::MoveToNotPaintTile(engine::Vec3 newPos) {
    engine::Tweens::Move(gameObject(), {newPos.x, newPos.y, -10}, motion::MoveTime(0.2f));
    // CameraZoom keeps its own zoom value, so both are set to agree.
    if (cameraZoom) cameraZoom->Zoom = 0.9f;
    if (mainCamera) mainCamera->orthographicSize = 0.9f;
}

void MainCamera::Update() {
    if (!mainCamera || !board) return;
    if (mainCamera->orthographicSize < board->maxOrthographicSize) DismissLesson(lessonBlock);

    if (engine::Input::TouchCount() != 2) return;
    // A pinch ends any pan.
    dragging = false;
    const engine::Touch t0 = engine::Input::GetTouch(0);
    const engine::Touch t1 = engine::Input::GetTouch(1);
    // Subtracting each touch's delta recovers last frame's finger spread.
    const float previous = engine::Vec2::Distance(t0.position - t0.deltaPosition, t1.position - t1.deltaPosition);
    const float current = engine::Vec2::Distance(t0.position, t1.position);
    DismissLesson(lessonBlock);

    float size = mainCamera->orthographicSize;
    // Spreading fingers shrinks the size, in proportion to the current size: at size 4, spread 200
    // to 300 and deltaTime 0.02, the change is 0.02 * -100 * 0.5 = -1, giving 3.
    size += engine::Time::deltaTime * (previous - current) * (size * 0.125f);
    mainCamera->orthographicSize = board_rules::ClampZoom(size, board->minOrthographicSize, board->maxOrthographicSize);
}
