/*
 * Keeps a painted-tile count and shows it on a slider and two texts. EnableSlider recounts from
 * the board and sets the range, while ChangeValueSlider only raises the count and a flag.
 * LateUpdate turns that flag into a single redraw, however many tiles were added before it.
 */
#include "map/ProgressImageSlider.h"

#include <string>

#include "board/Board.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Tamsel {

void ProgressImageSlider::EnableSlider() {
    if (slider) slider->gameObject()->SetActive(true);
    currentValue = 0;
    int total = 0;
    if (Board::HasInstance()) {
        // Records of 3 painted with 7 unpainted and 5 with 0 show 8 of 15; without a board both
        // stay 0.
        for (const DataTiles& d : Board::Instance()->GetAllDataTiles()) {
            currentValue += d.Painted;
            total += d.Painted + d.NotPainted;
        }
    }
    if (slider) {
        slider->minValue = 0;
        slider->maxValue = static_cast<float>(total);
        slider->SetValueWithoutNotify(static_cast<float>(currentValue));
    }
    pending_ = false;
    if (progressText) progressText->text = std::to_string(currentValue);
    if (maxCountText) maxCountText->text = std::to_string(total);
}

void ProgressImageSlider::DisableSlider() {
    if (slider) slider->gameObject()->SetActive(false);
}

void ProgressImageSlider::ChangeValueSlider() {
    ++currentValue;
    pending_ = true;
}

void ProgressImageSlider::ShowValue() {
    pending_ = false;
    if (progressText) progressText->text = std::to_string(currentValue);
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(currentValue));
}

void ProgressImageSlider::LateUpdate() {
    if (pending_) ShowValue();
}

}  // namespace Tamsel
