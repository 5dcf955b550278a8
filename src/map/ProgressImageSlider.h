// The picture progress bar of the painting screen (filled in with the level
// windows work).
#pragma once
#include "framework/Singleton.h"

namespace Tamsel {

class ProgressImageSlider : public Singleton<ProgressImageSlider> {
public:
    ProgressImageSlider() { wantsUpdate = false; }
    int currentValue = 0;

    void EnableSlider();
    void DisableSlider();
    void ChangeValueSlider();
};

}  // namespace Tamsel
