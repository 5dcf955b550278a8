// Scroll view physics (drag velocity, inertia, elastic spring-back, clamping,
// normalized position, wheel) and the slider.
#include "UiFixture.h"

using namespace uitest;

namespace {

// A 400 x 400 view at the canvas centre (top-left 160..560, 440..840) with a
// vertical content of 1200 whose top starts at the view's top.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = Box("View", root, {400, 400});
        view->gameObject()->AddComponent<Mask>();
        content = Rect_("Content", view, {0, 1200}, {}, {0, 1}, {1, 1}, {0.5f, 1});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.Add([this](Vec2 p) { changes.push_back(p); });
    }
    float Y() const { return content->AnchoredPosition().y; }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vec2> changes;
};

TEST_F(ScrollTest, AFlingKeepsMovingAndDeceleratesToAStop) {
    Drag({360, 800}, {360, 500}, 10);  // 30 units a frame upwards
    float released = Y();
    float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 900);  // follows the drag (1800 units/s), smoothed
    EXPECT_LT(v0, 1800);
    EXPECT_EQ(scroll->velocity().x, 0);
    Frame();
    float v1 = scroll->velocity().y;
    EXPECT_NEAR(v1 / v0, std::pow(0.135f, kDt), 1e-3);  // decelerationRate per second
    EXPECT_GT(Y(), released);
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(scroll->velocity(), Vec2{});
    float stopped = Y();
    EXPECT_GT(stopped, released + 200);
    EXPECT_LE(stopped, 800 + 0.01);  // within the bounds (content 1200 in a 400 view)
    Frame();
    EXPECT_EQ(Y(), stopped);
}

TEST_F(ScrollTest, OverscrollIsDampedAndSpringsBackWithoutOvershoot) {
    // Pull the top of the content 200 units down past its edge.
    Drag({360, 500}, {360, 720}, 11, -1, false);  // the first 20 cross the threshold
    float pulled = Y();
    EXPECT_LT(pulled, -20);
    EXPECT_GT(pulled, -200);  // rubber band: less than the pointer moved
    Up({360, 720});
    // Released past the edge: the drag's velocity (outwards) is dropped, so
    // the content only heads back.
    EXPECT_GT(Y(), pulled);
    float last = Y();
    int frames = 0;
    while (Y() < -0.01f && frames < 120) {
        Frame();
        EXPECT_GE(Y(), last);   // only back towards the edge
        EXPECT_LE(Y(), 1e-3f);  // never past it
        last = Y();
        ++frames;
    }
    EXPECT_LT(frames, 60);  // elasticity 0.1 s: back well within a second
    EXPECT_NEAR(Y(), 0, 0.01);
}

TEST_F(ScrollTest, ClampedContentNeverLeavesTheBounds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({360, 500}, {360, 720}, 11, -1, false);
    EXPECT_EQ(Y(), 0);
    Up({360, 720});
    // A fling towards the far end stops at it.
    Drag({360, 820}, {360, 460}, 3);
    for (int i = 0; i < 300; ++i) {
        Frame();
        ASSERT_LE(Y(), 800 + 1e-3);
    }
    EXPECT_NEAR(Y(), 800, 1e-3);
    EXPECT_EQ(scroll->velocity(), Vec2{});
}

TEST_F(ScrollTest, NormalizedPositionMapsTheEdgesAndReportsChanges) {
    Frame();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);  // top edge in view
    changes.clear();
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 800, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 600, 1e-3);
    Frame();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0.25f, 1e-4);
    Frame();
    EXPECT_EQ(changes.size(), 1u);  // nothing moved
}

TEST_F(ScrollTest, WheelScrollsBySensitivityPerNotch) {
    PointerState s;
    s.present = true;
    s.position = Screen({360, 640});
    Frame([&] { es->ProcessPointer(s, -1); });  // towards the user: further down the list
    EXPECT_NEAR(Y(), scroll->scrollSensitivity, 1e-3);
    Frame([&] { es->ProcessPointer(s, 2); });
    EXPECT_LT(Y(), 0);  // past the top: elastic, springs back
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(Y(), 0, 0.01);
}

// A paging view built on the scroll view: sees the drag's velocity when it ends.
struct Pager : ScrollRect {
    float endVelocity = 0;
    int drags = 0;
    void OnDrag(PointerEventData& e) override {
        ScrollRect::OnDrag(e);
        ++drags;
    }
    void OnEndDrag(PointerEventData& e) override {
        ScrollRect::OnEndDrag(e);
        endVelocity = velocity().x;
        StopMovement();
        SetHorizontalNormalizedPosition(1);
    }
};

TEST_F(UiTest, DerivedScrollViewsGetTheDragCallbacksAndTheVelocity) {
    auto* view = Box("Bar", root, {600, 100});
    auto* content = Rect_("Content", view, {1800, 100}, {}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f});
    // Anchored to the view's left edge: starts with its left edge there.
    auto* pager = view->gameObject()->AddComponent<Pager>();
    pager->content = content;
    pager->vertical = false;
    Drag({600, 640}, {300, 640}, 6);  // a quick swipe to the left
    EXPECT_EQ(pager->drags, 6);
    EXPECT_LT(pager->endVelocity, -100);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(pager->HorizontalNormalizedPosition(), 1, 1e-4);
    EXPECT_NEAR(content->AnchoredPosition().x, -1200, 1e-2);
}

// 200 x 20 slider at the canvas centre (top-left x 260..460) from 0 to 10.
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* rt = Box("Slider", root, {200, 20});
        auto* fillArea = Rect_("Fill Area", rt, {0, 0}, {}, {0, 0}, {1, 1});
        fill = Rect_("Fill", fillArea, {0, 0}, {}, {0, 0}, {1, 1});
        fill->gameObject()->AddComponent<UIImage>()->raycastTarget = false;
        auto* slideArea = Rect_("Handle Slide Area", rt, {0, 0}, {}, {0, 0}, {1, 1});
        handle = Rect_("Handle", slideArea, {20, 0});
        slider = rt->gameObject()->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->maxValue = 10;
        slider->onValueChanged.Add([this](float v) { values.push_back(v); });
    }
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndMoveFillAndHandle) {
    Down({314, 640});  // 27 %
    EXPECT_NEAR(slider->Value(), 2.7f, 1e-3);
    MoveHeld({318, 640});  // drags start at once, no threshold
    EXPECT_NEAR(slider->Value(), 2.9f, 1e-3);
    MoveHeld({410, 640});
    Up({410, 640});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-3);
    EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-4);
    EXPECT_NEAR(handle->anchorMin.x, 0.75f, 1e-4);
    EXPECT_NEAR(fill->ScreenRect().w, 150, 1e-2);
    EXPECT_NEAR(handle->ScreenCenter().x, 410, 1e-2);
    EXPECT_EQ(values.size(), 3u);
    // Past the end clamps.
    Drag({410, 640}, {700, 640}, 2);
    EXPECT_EQ(slider->Value(), 10);
}

TEST_F(SliderTest, WholeNumbersRoundAndOnlyChangesNotify) {
    slider->wholeNumbers = true;
    Drag({314, 640}, {320, 640}, 3);  // 2.7 .. 3.0: all round to 3
    EXPECT_EQ(slider->Value(), 3);
    EXPECT_EQ(values, std::vector<float>{3});
    slider->SetValueWithoutNotify(6.4f);
    EXPECT_EQ(slider->Value(), 6);
    slider->SetValue(99);
    EXPECT_EQ(slider->Value(), 10);
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    // A lower maximum clamps what is shown (a progress bar reused for a smaller count).
    slider->maxValue = 4;
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_NEAR(slider->NormalizedValue(), 1, 1e-6);
}

// The slider remembers the fill's image: a replaced image or another fill
// rect must be the one that shows the value.
TEST_F(SliderTest, AFilledImageFollowsTheValueEvenWhenReplaced) {
    auto filled = [](RectTransform* rt) {
        auto* image = rt->gameObject()->AddComponent<UIImage>();
        image->type = ImageType::Filled;
        return image;
    };
    engine::DestroyImmediate(fill->gameObject());
    fill = Rect_("Fill", root, {0, 0}, {}, {0, 0}, {1, 1});
    UIImage* first = filled(fill);
    slider->fillRect = fill;
    slider->SetValue(4);
    EXPECT_NEAR(first->fillAmount, 0.4f, 1e-6);

    engine::Destroy(first);
    world.FlushDestroys();
    UIImage* second = filled(fill);
    slider->SetValue(6);
    EXPECT_NEAR(second->fillAmount, 0.6f, 1e-6);

    RectTransform* other = Rect_("Other", root, {0, 0}, {}, {0, 0}, {1, 1});
    UIImage* third = filled(other);
    slider->fillRect = other;
    slider->SetValue(8);
    EXPECT_NEAR(third->fillAmount, 0.8f, 1e-6);
    EXPECT_NEAR(second->fillAmount, 0.6f, 1e-6);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->interactable = false;
    Drag({314, 640}, {400, 640}, 3);
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_TRUE(values.empty());
}

}  // namespace
