// LevelRoom_2: the Travel Shop: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// The part fields are read by the intro steps and reached by address through ExtraParts, so a new
// part needs a field, a table row and a place in a step.
class LevelRoom_2 : public Level {
public:
    engine::GameObject* el_4_2 = nullptr;
    engine::GameObject* el_6_2 = nullptr;
    engine::GameObject* el_12_2 = nullptr;
    engine::GameObject* el_14_2 = nullptr;
    engine::GameObject* el_16_2 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void ShowCompleteItemEffect(int i) override;
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    // Run in number order, each from the delayed call of the one before.
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
};

}  // namespace Tamsel::Levels
