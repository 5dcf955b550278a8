// ProgressImageSlider: the progress bar of the open picture on the painting
// screen: painted tiles out of all colour tiles, counted from the board's
// per-number records when a picture loads and up by one per painted tile.
#pragma once
#include "framework/Singleton.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Tamsel {

class ProgressImageSlider : public Singleton<ProgressImageSlider> {
public:
    ProgressImageSlider() = default;

    // Scene values; the bar's object is shown and hidden.
    engine::Slider* slider = nullptr;
    engine::Text* progressText = nullptr;  // painted count
    engine::Text* maxCountText = nullptr;  // total count
    int currentValue = 0;

    void EnableSlider();
    void DisableSlider();
    // One more painted tile; the bar and its count show it by the next
    // drawn frame (a bucket paints hundreds a frame).
    void ChangeValueSlider();
    void LateUpdate() override;

private:
    void ShowValue();
    bool pending_ = false;
};

}  // namespace Tamsel
