/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle, or the
 * fill amount of a filled image. Pointer presses and drags go through UpdateDrag to a normalized
 * position, then through SetNormalizedValue and Set, which clamps, stores, redraws and notifies in
 * that order. Update redraws each frame, so direct changes to the range, direction or rects show
 * up without a setter call.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UIImage.h"

namespace engine {

namespace {
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
bool Vertical(Slider::Direction d) { return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom; }
}  // namespace

float Slider::ClampValue(float v) const {
    // Sorting the limits allows minValue to be above maxValue, which Clamp could not take as they
    // are.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamped again on reading, because the limits are public and may have changed since value_ was
// stored.
float Slider::Value() const { return ClampValue(value_); }

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    bool changed = nv != value_;
    value_ = nv;
    // Done before the event, so listeners find the fill and handle already in place.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(nv);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also works for a swapped range: from 10 down to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Clamp01(n)); }

UIImage* Slider::FillImage(RectTransform& fill) {
    // Components are kept in the order they were added, so a found image
    // stays the first one until it is destroyed (its handle then reads none).
    if (fillImageOf_ == fill.Id())
        if (UIImage* image = fillImage_.Get(); image && !image->IsDestroyed()) return image;
    UIImage* image = fill.gameObject()->GetComponent<UIImage>();
    fillImage_ = image;
    // A miss is not remembered, so an image added later is found on a following call.
    fillImageOf_ = image ? fill.Id() : ObjectId{};
    return image;
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool vertical = Vertical(direction), reversed = Reversed(direction);
    auto axis = [&](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        auto* image = FillImage(*fill);
        if (image && image->type == ImageType::Filled) {
            // A filled image is cropped by its fill amount, so its rect keeps spanning the whole
            // parent.
            image->fillAmount = n;
            image->fillMethod = vertical ? FillMethod::Vertical : FillMethod::Horizontal;
            image->fillOrigin = reversed ? 1 : 0;
        } else if (reversed) {
            // The fill grows from the far end: at n = 0.3 it covers 0.7 to 1.
            axis(fill->anchorMin) = 1 - n;
        } else {
            axis(fill->anchorMax) = n;
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        // Equal anchors reduce the box to a line on the sliding axis, so the handle's size there
        // comes from its sizeDelta alone.
        axis(handle->anchorMin) = axis(handle->anchorMax) = reversed ? 1 - n : n;
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The parent of the handle, or of the fill if there is no handle, serves as the track,
    // matching the space in which UpdateVisuals sets the anchors.
    RectTransform* part = handleRect.Get() ? handleRect.Get() : fillRect.Get();
    GameObject* area = part ? part->gameObject()->Parent() : nullptr;
    auto* rt = area ? area->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Vec2 local;
    if (!rt->ScreenPointToLocalPoint(e.position, &local)) return;
    Rect r = rt->LocalRect();
    bool vertical = Vertical(direction);
    float len = vertical ? r.h : r.w;
    if (len <= 0) return;
    // The rect's origin is its pivot, so its low edge is subtracted first: local x 50 in a rect
    // from -100 to 100 gives 0.75, or 0.25 when reversed. Points beyond the ends are clamped by
    // SetNormalizedValue.
    float n = vertical ? (local.y - r.y) / len : (local.x - r.x) / len;
    if (Reversed(direction)) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();
}

}  // namespace engine
