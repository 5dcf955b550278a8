// EffectsController: the particle effects of painting and completion. A
// painted tile bursts in its colour while effects are on ("EffectsKey",
// default on); a revealed room element sparkles whatever the setting.
//
// Painting can paint thousands of tiles in a few frames (bucket, bomb), so
// paint effects are one object made from the template, whose burst carries
// the chips of the last kPaintEffectRing painted tiles, each burst at its
// tile in the tile's colour: a new one ends the oldest, as reusing the
// oldest of that many effect objects would. Its particles die out within a
// second, as a made-and-destroyed effect's would.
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
    void ShowPaintedEffect(engine::Vec3 position, engine::Color color) {
        ShowPaintedEffect(position, engine::Color32::From(color));
    }
    void ShowPaintedEffect(engine::Vec3 position, engine::Color32 color);
    // A revealed element's sparkle, under this controller, gone after 2 s.
    void ShowCompleteItemEffect(engine::Vec3 position);

    // Painted tiles' bursts kept (at most kPaintEffectRing).
    size_t PaintEffectCount() const;
    // The burst that carries them, null before the first painted tile.
    engine::ParticleBurst* PaintBurst() const { return paintBurst_.Get(); }

private:
    engine::Ref<engine::ParticleBurst> paintBurst_;
    bool paintMade_ = false;  // made once: if someone destroys it, painting stays quiet
};
