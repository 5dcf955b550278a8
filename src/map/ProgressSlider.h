// The level progress bar of the home screen (filled in with the level windows work).
#pragma once
#include "engine/core/GameObject.h"
#include "framework/Singleton.h"

namespace Tamsel {

class ProgressSlider : public Singleton<ProgressSlider> {
public:
    ProgressSlider() { wantsUpdate = false; }

    bool shown = false;
    void EnableSlider() { shown = true; }
    void DisableSlider() { shown = false; }
};

}  // namespace Tamsel
