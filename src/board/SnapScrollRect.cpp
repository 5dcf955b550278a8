/*
 * Glides the scroll position towards target while lerp is set. SetPage writes the position itself,
 * MoveToPage and MoveToPosition only set the goal for Update, and a drag clears lerp so the finger
 * wins. InitPoints has to follow a change in the number of pages, since paging clamps to screens
 * and reads points.
 */
#include "board/SnapScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

// The outer max wins, so zero pages give index 0, not -1.
int SnapScrollRect::ClampPage(int pageIndex) const { return std::max(0, std::min(pageIndex, screens - 1)); }

void SnapScrollRect::InitPoints(int count) {
    screens = count;
    // A single point at 0 keeps the lookups valid and avoids dividing by zero below.
    if (count < 2) {
        points.assign(1, 0.0f);
        stepSize = 0;
        return;
    }
    points.resize(static_cast<size_t>(count));
    // Five pages give a step of 0.25, with the last point at 1.
    stepSize = 1.0f / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) points[static_cast<size_t>(i)] = static_cast<float>(i) * stepSize;
}

float SnapScrollRect::AxisPosition() {
    return horizontal ? HorizontalNormalizedPosition() : VerticalNormalizedPosition();
}

void SnapScrollRect::SetAxisPosition(float v) {
    if (horizontal)
        SetHorizontalNormalizedPosition(v);
    else
        SetVerticalNormalizedPosition(v);
}

void SnapScrollRect::SetPage(int pageIndex) {
    index = ClampPage(pageIndex);
    target = points[std::min(static_cast<size_t>(index), points.size() - 1)];
    lerp = false;
    SetAxisPosition(target);
    if (onPageChanged) onPageChanged(index);
}

void SnapScrollRect::MoveToPage(int pageIndex) {
    index = ClampPage(pageIndex);
    target = points[std::min(static_cast<size_t>(index), points.size() - 1)];
    lerp = true;
}

void SnapScrollRect::MoveToPosition(float position) {
    index = FindNearest(position, points);
    target = position;
    lerp = true;
}

int SnapScrollRect::FindNearest(float position, const std::vector<float>& pagePoints) {
    int nearest = 0;
    float best = INFINITY;
    for (size_t i = 0; i < pagePoints.size(); ++i) {
        float d = std::fabs(pagePoints[i] - position);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void SnapScrollRect::Update() {
    if (!lerp) return;
    float position = AxisPosition();
    // The clamp keeps a long frame from overshooting; at a factor of 0.2, position 0 moves to 0.1
    // for a target of 0.5.
    position += (target - position) * engine::Clamp01(elasticity * static_cast<float>(speed) * engine::Time::deltaTime);
    // Close enough: within a millionth (relative for values above 1).
    const float tolerance = 1e-6f * std::max({1.0f, std::fabs(position), std::fabs(target)});
    // Each step may cover only a share of the gap, so this cut-off ends the glide.
    if (std::fabs(position - target) < tolerance) {
        position = target;
        lerp = false;
    }
    SetAxisPosition(position);
}

void SnapScrollRect::OnDrag(engine::PointerEventData& e) {
    engine::ScrollRect::OnDrag(e);
    lerp = false;
}

void SnapScrollRect::OnEndDrag(engine::PointerEventData& e) {
    engine::ScrollRect::OnEndDrag(e);
    // Read before StopMovement ends the motion being measured.
    const float v = horizontal ? velocity().x : velocity().y;
    // The snap alone moves the content from here on.
    StopMovement();
    // index is still the page last aimed at, as dragging does not change it: from 10, a positive
    // velocity leads to 3, a negative one to 17, within the existing pages.
    if (std::fabs(v) > kSwipeVelocity)
        MoveToPage(v > 0 ? index - kSwipePages : index + kSwipePages);
    else
        MoveToPage(FindNearest(AxisPosition(), points));
}
