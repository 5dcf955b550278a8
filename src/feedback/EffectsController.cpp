#include "feedback/EffectsController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleBurst.h"
#include "framework/CUtils.h"
#include "framework/Timer.h"

void EffectsController::AfterAwake() { effectsIsOn = CUtils::Prefs().GetInt(EFFECTS_KEY, 1) == 1; }

void EffectsController::ShowPaintedEffect(engine::Vec3 position, engine::Color color) {
    if (!effectsIsOn || !effectPainted) return;
    PaintEffect* effect = nullptr;
    if (paintRing_.size() < kPaintEffectRing) {
        engine::GameObject* object = effectPainted(nullptr);
        if (!object) return;
        auto* burst = object->GetComponentInChildren<engine::ParticleBurst>(true);
        if (burst) burst->playOnStart = false;
        paintRing_.push_back({object, burst});
        effect = &paintRing_.back();
    } else {
        effect = &paintRing_[nextPaint_];
        if (++nextPaint_ == paintRing_.size()) nextPaint_ = 0;  // no division per painted tile
    }
    engine::GameObject* object = effect->object.Get();
    engine::ParticleBurst* burst = effect->burst.Get();
    if (!object || !burst) return;  // destroyed by someone else: that slot stays quiet
    object->transform().SetPosition({position.x, position.y, 0});
    object->transform().SetLocalRotation(0);
    burst->startColor = color;
    burst->endColor = {color.r, color.g, color.b, 0};
    burst->Clear();
    burst->Emit({position.x, position.y, 0});
}

void EffectsController::ShowCompleteItemEffect(engine::Vec3 position) {
    if (!completeItemEffect) return;
    engine::GameObject* object = completeItemEffect(gameObject());
    if (!object) return;
    object->transform().SetPosition({position.x, position.y, 0});
    object->SetActive(true);
    engine::Ref<engine::GameObject> ref(object);
    Timer::Schedule(this, 2, [ref] {
        if (auto* o = ref.Get()) engine::Destroy(o);
    });
}
