/*
 * Starts two independent tweens on waking, one for the object's position and one for its slider's
 * value, so no per-frame update is needed.
 */
#include "map/LoadSlider.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "framework/Motion.h"

namespace Tamsel {

void LoadSlider::Awake() {
    const engine::Vec3 p = transform().LocalPosition();
    engine::Tweens::MoveLocal(gameObject(), {0, p.y + 400, 0}, motion::MoveTime(0.2f));
    auto* slider = gameObject()->GetComponent<engine::Slider>();
    if (!slider) return;
    // The Ref lets the callback skip a slider destroyed while the fill is still running.
    engine::Ref<engine::Slider> bar(slider);
    engine::Tweens::Value(slider->Value(), 0.9f, 1.5f,
                          [bar](float v) {
                              if (auto* s = bar.Get()) s->SetValue(v);
                          })
        .SetTarget(gameObject());
}

}  // namespace Tamsel
