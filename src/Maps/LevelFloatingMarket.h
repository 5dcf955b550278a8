// LevelFloatingMarket: the floating market: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// Holds the 13 extra parts as raw pointers that this class never deletes. ExtraParts gives out the
// addresses of these fields, so its rows are valid only while this object lives.
class LevelFloatingMarket : public Level {
public:
    engine::GameObject* el_2_2 = nullptr;
    engine::GameObject* el_9_2 = nullptr;
    engine::GameObject* el_9_3 = nullptr;
    engine::GameObject* el_9_4 = nullptr;
    engine::GameObject* el_10_2 = nullptr;
    engine::GameObject* el_12_2 = nullptr;
    engine::GameObject* el_12_3 = nullptr;
    engine::GameObject* el_21_2 = nullptr;
    engine::GameObject* el_21_3 = nullptr;
    engine::GameObject* el_23_2 = nullptr;
    engine::GameObject* el_24_2 = nullptr;
    engine::GameObject* el_29_2 = nullptr;
    engine::GameObject* el_35_2 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    // Each of these steps is started by the delayed call of the step before; calling one directly
    // runs the rest of the chain from there.
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
    void HideAnim04();
};

}  // namespace Tamsel::Levels
