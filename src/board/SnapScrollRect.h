// SnapScrollRect: a scroll view that rests on pages. InitPoints spreads the
// pages evenly over the normalised scroll range; SetPage jumps, MoveToPage
// glides (position += (target - position) * clamp01(elasticity * speed * dt)
// each frame). Releasing a fast swipe (over 100 canvas units per second)
// jumps seven pages against its direction, a slow release settles on the
// nearest page.
#pragma once
#include <functional>
#include <vector>

#include "engine/ui/ScrollRect.h"

class SnapScrollRect : public engine::ScrollRect {
public:
    int screens = 1;
    std::vector<float> points{0.0f};
    int speed = 10;
    float stepSize = 0;
    engine::ScrollRect* scroll = this;
    bool lerp = false;
    float target = 0;
    int index = 0;
    std::function<void(int)> onPageChanged;

    static constexpr float kSwipeVelocity = 100;
    static constexpr int kSwipePages = 7;

    void InitPoints(int count);
    void SetPage(int pageIndex);
    void MoveToPage(int pageIndex);
    // Glides to a normalised position between the pages (keyboard paging);
    // index becomes the nearest page.
    void MoveToPosition(float position);
    // The first page with the strictly smallest distance to position.
    static int FindNearest(float position, const std::vector<float>& pagePoints);

    // Normalised position along the scrolling axis.
    float AxisPosition();

    void Update() override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    int ClampPage(int pageIndex) const;
    void SetAxisPosition(float v);
};
