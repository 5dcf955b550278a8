// LoadSlider: a loading bar that plays itself when it is created: it rises
// 400 units into place in 0.2 s and fills to 0.9 in 1.5 s.
#pragma once
#include "engine/core/Component.h"

namespace Tamsel {

class LoadSlider : public engine::Component {
public:
    LoadSlider() { wantsUpdate = false; }
    void Awake() override;
};

}  // namespace Tamsel
