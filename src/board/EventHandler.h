// EventHandler: the board's invisible full-screen surface behind the palette
// and controls. Its drags pan the board camera; lifting the finger anywhere
// on it ends drag painting and frees the pan again.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

class MainCamera;

class EventHandler : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerClickHandler,
                     public engine::IPointerUpHandler {
public:
    EventHandler() { wantsUpdate = false; }

    MainCamera* mainCam = nullptr;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};
