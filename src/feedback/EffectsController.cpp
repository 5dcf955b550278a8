/*
 * Shows particle effects at a position, and none while motion is reduced. The painted effect
 * reuses one burst, created on first use, while each completion effect is a new object that a
 * timer destroys after 2 s. The stored switch, on by default, gates only the painted effect.
 */
#include "feedback/EffectsController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleBurst.h"
#include "framework/CUtils.h"
#include "framework/Motion.h"
#include "framework/Timer.h"

void EffectsController::AfterAwake() { effectsIsOn = CUtils::Prefs().GetInt(EFFECTS_KEY, 1) == 1; }

void EffectsController::ShowPaintedEffect(engine::Vec3 position, engine::Color32 color) {
    if (!effectsIsOn || !effectPainted || motion::Reduced()) return;
    if (!paintMade_) {
        // Set before the attempt, so a factory that yields no burst is not called again for each
        // tile.
        paintMade_ = true;
        if (engine::GameObject* object = effectPainted(nullptr)) {
            if (auto* burst = object->GetComponentInChildren<engine::ParticleBurst>(true)) {
                burst->playOnStart = false;
                burst->maxBursts = kPaintEffectRing;
                paintBurst_ = burst;
            }
        }
    }
    engine::ParticleBurst* burst = paintBurst_.Get();
    if (!burst) return;
    burst->Emit({position.x, position.y, 0}, color, engine::Color32{color.r, color.g, color.b, 0});
}

size_t EffectsController::PaintEffectCount() const {
    const engine::ParticleBurst* burst = paintBurst_.Get();
    return burst ? burst->BurstCount() : 0;
}

void EffectsController::ShowCompleteItemEffect(engine::Vec3 position) {
    if (!completeItemEffect || motion::Reduced()) return;
    engine::GameObject* object = completeItemEffect(gameObject());
    if (!object) return;
    object->transform().SetPosition({position.x, position.y, 0});
    object->SetActive(true);
    engine::Ref<engine::GameObject> ref(object);
    // Holds a Ref, not the raw pointer, because the object may be gone before the 2 s pass.
    Timer::Schedule(this, 2, [ref] {
        if (auto* o = ref.Get()) engine::Destroy(o);
    });
}
