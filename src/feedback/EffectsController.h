// EffectsController: the particle effects of painting and completion. A
// painted tile bursts in its colour while effects are on ("EffectsKey",
// default on); a revealed room element sparkles whatever the setting.
//
// Painting can paint thousands of tiles in a few frames (bucket, bomb), so
// paint effects come from a small ring of objects made from the template:
// each use moves the oldest one and bursts it again. Its particles die out
// within a second, as a made-and-destroyed effect would.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "framework/Singleton.h"

namespace engine {
class GameObject;
class ParticleBurst;
}  // namespace engine

class EffectsController : public Singleton<EffectsController> {
public:
    EffectsController() { wantsUpdate = false; }

    static constexpr const char* EFFECTS_KEY = "EffectsKey";
    static constexpr int kPaintEffectRing = 48;

    // Templates: make a new effect object (a particle burst on it or a child) under parent.
    std::function<engine::GameObject*(engine::GameObject* parent)> effectPainted;
    std::function<engine::GameObject*(engine::GameObject* parent)> completeItemEffect;
    bool effectsIsOn = true;

    void AfterAwake() override;
    // A painted tile's burst at position in its colour (nothing while effects are off).
    void ShowPaintedEffect(engine::Vec3 position, engine::Color color);
    // A revealed element's sparkle, under this controller, gone after 2 s.
    void ShowCompleteItemEffect(engine::Vec3 position);

    // Paint effect objects made so far (at most kPaintEffectRing).
    size_t PaintEffectCount() const { return paintRing_.size(); }
    // Their bursts (for measuring what their frames cost).
    std::vector<engine::ParticleBurst*> PaintBursts() const {
        std::vector<engine::ParticleBurst*> out;
        for (const PaintEffect& e : paintRing_)
            if (auto* b = e.burst.Get()) out.push_back(b);
        return out;
    }

private:
    struct PaintEffect {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::ParticleBurst> burst;
    };
    std::vector<PaintEffect> paintRing_;
    size_t nextPaint_ = 0;
};
