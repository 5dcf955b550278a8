// MainCamera: the board camera's controller. One-finger (or mouse) drags on
// the board's event surface pan it without bounds; a two-finger pinch zooms
// it between the board's limits; the game resets, widens or moves it at
// fixed moments. The first zoom-in (or any two-finger touch) dismisses the
// zoom lesson for good ("lesson" = 1); until then it shows while a picture
// is being painted.
#pragma once
#include <vector>

#include "camera/Gestures.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class Board;
class CameraZoom;

class MainCamera : public engine::Component {
public:
    static inline MainCamera* Instance = nullptr;

    // Scene values
    engine::Camera* mainCamera = nullptr;
    Board* board = nullptr;
    Gestures::ScreenDepth ScreenDepth;
    engine::GameObject* lessonBlock = nullptr;

    bool dragging = false;
    // A finger is painting tiles: drags do not pan (cleared on pointer up).
    bool isDragLocked = false;
    // The camera-zoom component on the same object, found when created.
    CameraZoom* cameraZoom = nullptr;

    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    void ResetZoom();
    void WinZoom();
    // Glides to the tile in 0.2 s and zooms to 0.9 at once.
    void MoveToNotPaintTile(engine::Vec3 newPos);

    void Awake() override;
    // Shows the lesson again while it is not done (the completion view hides it).
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Writes "hide zoom lesson", hides the overlay and stores "lesson" = 1
    // when the lesson is still on.
    static void DismissLesson(engine::GameObject* lessonBlock);
    static bool LessonDone();
    // Stores "lesson" = 1.
    static void MarkLessonDone();

private:
    std::vector<Gestures::Finger> fingers_;
};
