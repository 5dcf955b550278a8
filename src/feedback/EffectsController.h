// Particle effects of painting and completion (filled in with the feedback work).
#pragma once
#include "engine/core/Math.h"
#include "framework/Singleton.h"

class EffectsController : public Singleton<EffectsController> {
public:
    EffectsController() { wantsUpdate = false; }
    bool effectsIsOn = true;

    // A painted tile's burst at position in its colour.
    void ShowPaintedEffect(engine::Vec3 position, engine::Color color);
};
