#include "map/ProgressSlider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/I18n.h"
#include "framework/LanguageSwitch.h"
#include "framework/Timer.h"
#include "game/GameController.h"

namespace Tamsel {

std::string ProgressSlider::ProgressText(int done, int left) {
    // TRANSLATORS: the level bar: pictures done and left in the room.
    return i18n::Format(_("Done %d / Left %d"), done, left);
}

void ProgressSlider::AfterAwake() {
    switchListener_ = language_switch::Switched().Add([this] { Fill(); });
}

void ProgressSlider::OnDestroy() {
    language_switch::Switched().Remove(switchListener_);
}

void ProgressSlider::EnableSlider() {
    if (slider) slider->gameObject()->SetActive(true);
    Fill();
    // The game flow enables the bar before it builds the grid of a newly
    // chosen level: count again once that grid is there.
    Timer::Schedule(this, 0, [this] { Fill(); });
}

void ProgressSlider::DisableSlider() {
    if (slider) slider->gameObject()->SetActive(false);
}

void ProgressSlider::Fill() {
    if (!slider || !slider->gameObject()->ActiveSelf()) return;
    auto* flow = GameController::instance;
    const int c = flow ? flow->GetCountCompleteLevels() : 0;
    const int n = flow ? flow->GetCountLevels() : 0;
    slider->minValue = 0;
    if (n - c > 0) {
        slider->maxValue = static_cast<float>(n - c);
        slider->SetValueWithoutNotify(static_cast<float>(c));
    } else {
        // Nothing left: a maximum of 0 would draw an empty bar, so a finished level shows a full one.
        slider->maxValue = 1;
        slider->SetValueWithoutNotify(n > 0 ? 1.0f : 0.0f);
    }
    if (progressText) progressText->text = ProgressText(c, n - c);
}

}  // namespace Tamsel
