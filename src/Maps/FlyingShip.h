// FlyingShip: the flying ship: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// The part pointers start null and are filled from outside through the addresses that ExtraParts
// hands out. The fade helpers skip a null part.
class FlyingShip : public Level {
public:
    engine::GameObject* el_4_2 = nullptr;
    engine::GameObject* el_7_2 = nullptr;
    engine::GameObject* el_13_2 = nullptr;
    engine::GameObject* el_22_2 = nullptr;
    engine::GameObject* el_22_3 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    // Second and third waves, reached through the delay set by the wave before.
    void HideAnim01();
    void HideAnim02();
};

}  // namespace Tamsel::Levels
