// Shared fixture of the UI tests: a world with one canvas, frame stepping
// in the app's order (time, pointer input, starts, update, late update) and
// pointer helpers in top-left canvas units.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"

namespace uitest {

using namespace engine;

inline void ExpectRect(const Rect& r, float x, float y, float w, float h, float eps = 0.01f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.w, w, eps);
    EXPECT_NEAR(r.h, h, eps);
}

class UiTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Time::Reset();
        Time::SetFixedDelta(kDt);
        world.MakeCurrent();
        ui = &UISystem::Of(world);
        es = &EventSystem::Of(world);
        SetScreen(720, 1280);
        root = RectTransform::Create("Canvas", nullptr);
        canvas = root->gameObject()->AddComponent<Canvas>();
    }
    void TearDown() override { Time::SetFixedDelta(0); }

    void SetScreen(float w, float h) { ui->SetScreenSize({w, h}); }

    // A rect under parent; anchors default to the centre.
    RectTransform* Rect_(const char* name, RectTransform* parent, Vec2 size, Vec2 pos = {},
                         Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
        auto* rt = RectTransform::Create(name, parent ? parent->gameObject() : nullptr);
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A rect with a plain image (a ray cast target).
    RectTransform* Box(const char* name, RectTransform* parent, Vec2 size, Vec2 pos = {}) {
        auto* rt = Rect_(name, parent, size, pos);
        rt->gameObject()->AddComponent<UIImage>();
        return rt;
    }

    // Top-left canvas units -> screen pixels.
    Vec2 Screen(Vec2 topLeft) const { return canvas->TopLeftToScreen(topLeft); }

    void Frame(const std::function<void()>& input = {}) {
        Time::BeginFrame(kDt);
        if (input) input();
        world.RunStarts();
        world.RunUpdate();
        world.RunRoutines();
        world.RunLateUpdate();
        world.RunEndOfFrame();
        world.FlushDestroys();
    }

    void PointerFrame(Vec2 topLeft, bool pressed, bool held, bool released, int id = -1) {
        PointerState s;
        s.present = true;
        s.id = id;
        s.position = Screen(topLeft);
        s.pressed = pressed;
        s.held = held;
        s.released = released;
        Frame([&] { es->ProcessPointer(s); });
    }
    void Down(Vec2 p, int id = -1) { PointerFrame(p, true, true, false, id); }
    void MoveHeld(Vec2 p, int id = -1) { PointerFrame(p, false, true, false, id); }
    void Up(Vec2 p, int id = -1) { PointerFrame(p, false, false, true, id); }
    void Tap(Vec2 p, int id = -1) {
        Down(p, id);
        Up(p, id);
    }
    // Press at from, move in `steps` frames to to, release there.
    void Drag(Vec2 from, Vec2 to, int steps, int id = -1, bool release = true) {
        Down(from, id);
        for (int i = 1; i <= steps; ++i) MoveHeld(from + (to - from) * (static_cast<float>(i) / steps), id);
        if (release) Up(to, id);
    }

    World world;
    UISystem* ui = nullptr;
    EventSystem* es = nullptr;
    RectTransform* root = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
