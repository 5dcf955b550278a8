// Slider: a value in [minValue, maxValue] shown by a fill rect (anchored
// from the start edge to the value) and a handle (anchored at the value).
// Pressing or dragging inside the handle's parent rect (or the fill's
// parent when there is no handle) moves the value to the pointer, while
// interactable. Drags start at once (no drag threshold). wholeNumbers
// rounds. onValueChanged fires when the value changes, except through
// SetValueWithoutNotify.
// A slider is a drag handler even when not interactable: a display-only
// bar (progress) inside a scroll view should have raycastTarget off on its
// graphics so drags reach the scroll view.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UIImage;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    // Re-anchors the fill and handle for the current value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;
    void Update() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& e);
    UIImage* FillImage(RectTransform& fill);
    float value_ = 0;
    // The fill's image as last found (UpdateVisuals runs every frame and, on
    // a picture's progress bar, once per painted tile).
    ObjectId fillImageOf_;
    Ref<UIImage> fillImage_;
};

}  // namespace engine
