/*
 * Forwards the surface's drag events to mainCam when one is set; a pointer release clears the
 * shared continuous-paint flag even without a camera, and a plain click does nothing.
 */
#include "board/EventHandler.h"

#include "camera/MainCamera.h"
#include "game/GameState.h"

void EventHandler::OnBeginDrag(engine::PointerEventData&) {
    if (mainCam) mainCam->OnBeginDrag();
}

void EventHandler::OnDrag(engine::PointerEventData&) {
    if (mainCam) mainCam->OnDrag();
}

void EventHandler::OnEndDrag(engine::PointerEventData&) {
    if (mainCam) mainCam->dragging = false;
}

void EventHandler::OnPointerClick(engine::PointerEventData&) {}

void EventHandler::OnPointerUp(engine::PointerEventData&) {
    GameState::continuousPaint = false;
    if (mainCam) mainCam->isDragLocked = false;
}
