// ScrollRect: a scroll view moving `content` inside `viewport` (by default
// this object's rect) by dragging and the mouse wheel.
//
// Bounds are the content rect and the viewport rect in viewport space; a
// content smaller than the viewport counts as viewport-sized, placed by its
// pivot. Movement types:
//   Unrestricted - no bounds;
//   Elastic      - dragging past the bounds is damped (rubber band), and
//                  when released the content springs back with a smooth
//                  damp taking about `elasticity` seconds;
//   Clamped      - the content never leaves the bounds.
// Velocity (viewport units per second) follows the drag; after release
// with inertia it decays by decelerationRate per second (velocity *=
// decelerationRate ^ dt) and stops below 1 unit/s. A drag released outside
// the bounds stops that axis's velocity and springs back.
// normalizedPosition: (0, 0) = content's bottom-left edge in view,
// (1, 1) = top-right (x: 0 left .. 1 right; y: 0 bottom .. 1 top).
// onValueChanged(normalizedPosition) fires in LateUpdate when the position
// or the bounds changed. Only one pointer drags at a time.
// The content is expected to be a child of the viewport (drag deltas in
// viewport units are added to its anchored position as they are).
// Physics run in LateUpdate with unscaled time. The drag callbacks are
// virtual so paging views can derive (call the base first).
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40;  // canvas units per wheel notch
    Event<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(Axis::Horizontal, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(Axis::Vertical, v); }
    void SetNormalizedPosition(Axis axis, float v);

    // Viewport and content rects in viewport space (content counted at
    // least viewport-sized).
    Rect ViewBounds() const;
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    RectTransform* ViewRect() const;
    // Offset that brings the content (moved by delta) back inside the bounds.
    Vec2 CalculateOffset(Vec2 delta) const;
    // Sets the content's anchored position (only the scrolling axes).
    void SetContentAnchoredPosition(Vec2 p);
    static float RubberDelta(float overStretching, float viewSize);

private:
    bool PointerToViewLocal(const PointerEventData& e, Vec2* local) const;
    void UpdatePrevData();

    Vec2 velocity_{};
    bool dragging_ = false;
    int dragPointer_ = 0;
    Vec2 pointerStartLocal_{};
    Vec2 contentStartPosition_{};
    Vec2 prevPosition_{};
    Rect prevContentBounds_{};
    Rect prevViewBounds_{};
    bool hasPrev_ = false;
};

}  // namespace engine
