// ProgressSlider: the level progress bar over the level grid. Its maximum is
// the number of pictures left, not the level's count, so the bar is full once
// as many pictures are done as are left; the text says "Done c / Left n - c".
#pragma once
#include <string>

#include "framework/Singleton.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Tamsel {

class ProgressSlider : public Singleton<ProgressSlider> {
public:
    ProgressSlider() { wantsUpdate = false; }

    static constexpr const char* DONE = "Done";
    static constexpr const char* LEFT = "Left";

    // Scene values; the bar's object is shown and hidden.
    engine::Slider* slider = nullptr;
    engine::Text* progressText = nullptr;

    static std::string ProgressText(int done, int left);
    void EnableSlider();
    void DisableSlider();

    void AfterAwake() override;
    void OnDestroy() override;

private:
    void Fill();
    int switchListener_ = 0;  // the language switch: the text is formatted here
};

}  // namespace Tamsel
