/*
 * Decides when a tile gets painted and carries the painting out. A press marks the tile with
 * isTouch; holding it turns on the shared continuousPaint, after which other tiles of the selected
 * number paint as the pointer crosses them, and a release paints a simple tap. These paths end in
 * Paint, which checks the number again and hands the tile to the board.
 */
#include "board/Tile.h"

#include "board/Board.h"
#include "camera/MainCamera.h"
#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "feedback/EffectsController.h"
#include "game/GameState.h"

namespace {

bool BucketSelected() {
    auto* b = BucketController::Instance();
    return b && b->isSelectedBucket;
}
bool BombSelected() {
    auto* b = BombController::Instance();
    return b && b->GetIsSelectedBomb();
}
// A bucket or bomb painting is running: the input paints nothing meanwhile.
bool BoosterPainting() {
    auto* bucket = BucketController::Instance();
    auto* bomb = BombController::Instance();
    return (bucket && bucket->isPaintBucketNow) || (bomb && bomb->isPaintBombNow);
}
bool CameraPanning(const MainCamera* cam) { return cam && cam->dragging; }

}  // namespace

void Tile::Paint() {
    if (isPainted) return;
    // A selected bucket or bomb lifts the rule that the number must match.
    if (number != GameState::selectedNumber && !BucketSelected() && !BombSelected()) return;
    if (!board || !board->PaintingAhead()) Prefetch();
    if (auto* effects = EffectsController::Instance(); effects && effects->effectsIsOn)
        effects->ShowPaintedEffect(board ? board->TileWorldPosition(*this) : Position(), color32);
    // Set before the board is told, so a nested Paint of this tile would return at once.
    isPainted = true;
    if (board) board->PaintTile(this);
    shown = false;
}

// Without a board the centre is worked out from column and row: x = 3 gives (3 + 0.5) * 0.1 =
// 0.35.
engine::Vec3 Tile::Position() const {
    const float z = raised ? -1.0f : 0.0f;
    if (board) return board->TileWorldPosition(*this, z);
    return {(static_cast<float>(x) + 0.5f) * size, (static_cast<float>(y) + 0.5f) * size, z};
}


// On a large picture the board's records of a tile lie far apart and out
// of cache; painting reaches them one after another. Asked for together,
// their misses overlap instead of adding up.
void Tile::Prefetch() const {
    if (board) board->PrefetchTile(*this);
}

// Only the tile's side of the lists is reset. TileList::Remove refuses the tile from here on, so
// the lists themselves have to be emptied too.
void Tile::ResetVariables() {
    isPainted = false;
    isTouch = false;
    shown = false;
    raised = false;
    notPaintedSlot = -1;
    highlightSlot = -1;
}

bool Tile::SinglePointer() { return !engine::Input::IsMobilePlatform() || engine::Input::TouchCount() == 1; }

bool Tile::IsPointerOverUIObject(engine::GameObject* exceptObject) {
    auto* events = engine::EventSystem::Current();
    if (!events) return false;
    engine::Vec2 position = engine::Input::MousePosition();
    // On a touch device the first finger counts, not the mouse position.
    if (engine::Input::IsMobilePlatform() && engine::Input::TouchCount() > 0) position = engine::Input::GetTouch(0).position;
    for (const auto& hit : events->RaycastAll(position))
        if (hit.gameObject != exceptObject) return true;
    return false;
}

void Tile::OnPointerPressed() {
    if (SinglePointer() && !IsPointerOverUIObject(eventHandler) && number == GameState::selectedNumber) {
        isTouch = true;
        if (board) board->TrackTouch(this);
    }
}

void Tile::OnPointerOver() {
    if (engine::Input::IsMobilePlatform() && engine::Input::TouchCount() != 1) return;
    if (IsPointerOverUIObject(eventHandler)) return;
    // A hold on the pressed tile becomes drag painting and locks the camera drag, unless the
    // camera is already panning.
    if (isTouch && !CameraPanning(mainCam)) {
        if (mainCam) mainCam->isDragLocked = true;
        GameState::continuousPaint = true;
    }
    if (GameState::continuousPaint && number == GameState::selectedNumber && !BoosterPainting()) Paint();
}

// With a bucket or bomb selected the press need not have set isTouch, so a tile of another number
// can be tapped. isTouch is dropped even when nothing is painted.
void Tile::OnPointerReleased() {
    if (SinglePointer() && (isTouch || BucketSelected() || BombSelected()) && !IsPointerOverUIObject(eventHandler) &&
        !CameraPanning(mainCam) && !BoosterPainting())
        Paint();
    isTouch = false;
}

// Off mobile this fires in the frame of the release itself; run before OnPointerReleased, it would
// lose the tap.
void Tile::CheckTouchCancel() {
    if (!isTouch) return;
    const bool mobile = engine::Input::IsMobilePlatform();
    if ((mobile && engine::Input::TouchCount() > 1) || (!mobile && engine::Input::GetMouseButtonUp(0))) isTouch = false;
}
