// The game scene for the level windows, bars and developer tools, at a
// chosen screen size, with helpers to read widgets by path.
#pragma once
#include <string>

#include "../loop/LoopFixture.h"
#include "engine/core/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class GatesTest : public LoopTest {
protected:
    void TearDown() override {
        LoopTest::TearDown();
        for (const char* key : {"debug_log", "ads_reward_ready"}) engine::Settings::Set(key, "");
    }

    // A restart of the game on a screen of w x h pixels.
    void StartSized(int w, int h) {
        Stop();
        Start(w, h);
    }

    template <typename T>
    T* Get(const std::string& path) {
        engine::GameObject* g = Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    std::string TextAt(const std::string& path) {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<no text at " + path + ">";
    }
    float LocalX(const std::string& path) {
        engine::GameObject* g = Find(path);
        return g ? g->transform().LocalPosition().x : -99999;
    }
    // Canvas width in canvas units.
    float CanvasWidth() {
        const int w = app.Options().width ? app.Options().width : 720;
        return static_cast<float>(w) / app.CanvasScale();
    }
    void Tap(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) Click(path);
    }
};
