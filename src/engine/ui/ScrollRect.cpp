/*
 * Moves the content by writing its anchored position, from drags, the wheel, inertia and a spring,
 * and reports the resulting changes. The pointer handlers place the content directly, while
 * LateUpdate rebuilds the layout, runs the motion when nobody drags, measures the drag speed and
 * fires onValueChanged. Both sides use CalculateOffset, which compares ViewBounds with
 * ContentBounds in viewport space and returns the correction that closes a gap at an edge. The
 * snapshot from UpdatePrevData serves both the speed measurement and the change test, so it may be
 * refreshed only after the speed has been taken.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

constexpr float kSnapDistance = 0.1f;  // canvas units

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Extent(const Rect& r, int axis) { return axis == 0 ? r.w : r.h; }

// Critically damped spring towards target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower limit keeps omega finite when elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), which keeps the step stable for long frames. With smoothTime 0.1 and
    // dt 0.05, x is 1 and e about 0.368; starting at rest at 0 with target 100, the result is
    // about 26.3.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = ViewRect();
    return v ? v->LocalRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* v = ViewRect();
    RectTransform* c = content.Get();
    if (!v || !c) return {};
    RectSpace vs = v->Space(), cs = c->Space();
    // Goes from content space to canvas space and back into viewport space, so scale or rotation
    // between the two is covered by taking the bounds of the four mapped corners.
    Affine m = vs.toCanvas.Inverse() * cs.toCanvas;
    const Rect& r = cs.rect;
    Vec3 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                 m.Apply({r.x, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    // A content smaller than the view counts as view-sized, placed by its pivot.
    Rect view = vs.rect;
    Vec2 size{x1 - x0, y1 - y0};
    Vec2 center{(x0 + x1) / 2, (y0 + y1) / 2};
    Vec2 excess{view.w - size.x, view.h - size.y};
    if (excess.x > 0) {
        // Shifts the centre so that the pivot side stays put while the rect grows. Content from 0
        // to 100 in a view 200 wide has an excess of 100: pivot 0 moves the centre from 50 to 100,
        // giving 0 to 200, and pivot 1 gives -100 to 100.
        center.x -= excess.x * (c->pivot.x - 0.5f);
        size.x = view.w;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (c->pivot.y - 0.5f);
        size.y = view.h;
    }
    return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewBounds(), cb = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        // With a view of 0 to 200 and content of 0 to 500, a delta of 30 puts the low edge at 30,
        // so the offset is -30. ContentBounds is at least view-sized, so there can't be a real gap
        // at both ends, and testing one after the other is enough.
        float mn = Min(cb, axis) + At(delta, axis);
        float mx = mn + Extent(cb, axis);
        float minOffset = Min(view, axis) - mn;
        float maxOffset = Min(view, axis) + Extent(view, axis) - mx;
        if (minOffset < -0.001f)
            At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, axis) = maxOffset;
    }
    return offset;
}

// Maps an overshoot to a damped one with the same sign that approaches viewSize but stays below
// it. An overshoot of 100 in a view of 200 gives k = 1 - 1 / 1.275, about 0.216, and so a visible
// 43.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float k = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cur = c->AnchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

Vec2 ScrollRect::NormalizedPosition() {
    Rect view = ViewBounds(), cb = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Extent(cb, axis) - Extent(view, axis);
        // Nothing is hidden, so the division would be by about zero; the answer is just one end or
        // the other.
        if (hidden <= 0.001f)
            At(out, axis) = Min(view, axis) > Min(cb, axis) ? 1.0f : 0.0f;
        else
            At(out, axis) = (Min(view, axis) - Min(cb, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedPosition(Axis::Horizontal, p.x);
    SetNormalizedPosition(Axis::Vertical, p.y);
}

void ScrollRect::SetNormalizedPosition(Axis a, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    int axis = static_cast<int>(a);
    Rect view = ViewBounds(), cb = ContentBounds();
    float hidden = Extent(cb, axis) - Extent(view, axis);
    // For a view starting at -100 with 300 hidden, value 1 puts the content's low edge at -400.
    // The anchored position then moves by the difference from the present edge, which works for
    // any anchors and pivot.
    float contentMin = Min(view, axis) - value * hidden;
    Vec2 pos = c->AnchoredPosition();
    float target = At(pos, axis) + contentMin - Min(cb, axis);
    if (std::fabs(At(pos, axis) - target) > 0.01f) {
        At(pos, axis) = target;
        // Written directly, so this also moves an axis whose scrolling is switched off. Listeners
        // hear of it in the next LateUpdate.
        c->SetAnchoredPosition(pos);
        At(velocity_, axis) = 0;
    }
}

bool ScrollRect::PointerToViewLocal(const PointerEventData& e, Vec2* local) const {
    RectTransform* v = ViewRect();
    return v && v->ScreenPointToLocalPoint(e.position, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press catches content that is still gliding, but a second pointer must not wipe the speed
    // of a running drag.
    if (!dragging_) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || dragging_ || !content.Get()) return;
    if (!PointerToViewLocal(e, &pointerStartLocal_)) return;
    contentStartPosition_ = content.Get()->AnchoredPosition();
    dragging_ = true;
    dragPointer_ = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !IsActiveAndEnabled()) return;
    RectTransform* c = content.Get();
    Vec2 local;
    if (!c || !PointerToViewLocal(e, &local)) return;
    // Computed from the start of the drag instead of step by step, so the rubber band damping
    // below doesn't build up from event to event.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        // The offset has already put the content back on the edge; subtracting the damped part,
        // which has the same sign, lets it stick out a little.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.w);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.h);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_) return;
    dragging_ = false;
    // Released past the edge: no fling further out, just the spring back.
    Vec2 offset = CalculateOffset({0, 0});
    // On an axis within bounds the speed measured in LateUpdate is kept and becomes the fling.
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content.Get()) return;
    Vec2 delta = e.scrollDelta;
    delta.y = -delta.y;  // wheel away from the user shows what is above
    if (vertical && !horizontal) {
        // A view that scrolls on one axis takes the stronger wheel component, so a sideways wheel
        // also moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 cur = content.Get()->AnchoredPosition();
    Vec2 position = cur + delta * scrollSensitivity;
    // Elastic content may be wheeled past the edge; the spring in LateUpdate brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - cur);
    SetContentAnchoredPosition(position);
}

// Makes the next LateUpdate take a fresh snapshot, so changes made while disabled don't raise an
// event or count as drag speed.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::UpdatePrevData() {
    RectTransform* c = content.Get();
    prevPosition_ = c ? c->AnchoredPosition() : Vec2{};
    prevViewBounds_ = ViewBounds();
    prevContentBounds_ = ContentBounds();
    hasPrev_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Content filled this frame must have its size before the bounds are read.
    LayoutRebuilder::Rebuild(c->gameObject());
    if (!hasPrev_) UpdatePrevData();

    float dt = Time::unscaledDeltaTime;
    Vec2 offset = CalculateOffset({0, 0});
    if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(velocity_, axis);
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float p = At(position, axis), target = p + At(offset, axis);
                At(position, axis) = SmoothDamp(p, target, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                // The spring's tail creeps; finish once it is below a pixel.
                if (std::fabs(target - At(position, axis)) < kSnapDistance) {
                    At(position, axis) = target;
                    v = 0;
                }
            } else if (inertia) {
                // Raising to dt makes the decay independent of the frame rate: at 0.135 a speed of
                // 1000 drops to 135 after one second, however many frames that takes.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 clamp = CalculateOffset(position - c->AnchoredPosition());
            position += clamp;
            // Stopped by the edge.
            if (clamp.x != 0) velocity_.x = 0;
            if (clamp.y != 0) velocity_.y = 0;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 newVelocity = (c->AnchoredPosition() - prevPosition_) / dt;
        // Blends the new speed in to smooth out jitter: a frame of 0.02 s takes 20% of it, one of
        // 0.1 s or more takes it whole. Holding the pointer still lets the speed fade before
        // release.
        float t = Clamp01(dt * 10);
        velocity_ = velocity_ + (newVelocity - velocity_) * t;
    }
    if (ViewBounds() != prevViewBounds_ || ContentBounds() != prevContentBounds_ ||
        c->AnchoredPosition() != prevPosition_) {
        // The snapshot is updated before the event, so a listener that moves the content causes
        // one more event in the next LateUpdate, not a nested one.
        UpdatePrevData();
        onValueChanged.Invoke(NormalizedPosition());
    }
}

}  // namespace engine
