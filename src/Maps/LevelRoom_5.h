// LevelRoom_5: the Beauty Salon: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// Each field is both read by an intro step and exposed by address through ExtraParts, so code
// holding a row can replace the pointer that the steps later use.
class LevelRoom_5 : public Level {
public:
    // Part numbers start at 2, since the main object of picture 1 is the element named "1" in
    // elements.
    engine::GameObject* el_1_2 = nullptr;
    engine::GameObject* el_1_3 = nullptr;
    engine::GameObject* el_2_2 = nullptr;
    engine::GameObject* el_2_3 = nullptr;
    engine::GameObject* el_2_4 = nullptr;
    engine::GameObject* el_2_5 = nullptr;
    engine::GameObject* el_2_6 = nullptr;
    engine::GameObject* el_5_2 = nullptr;
    engine::GameObject* el_5_3 = nullptr;
    engine::GameObject* el_8_2 = nullptr;
    engine::GameObject* el_8_3 = nullptr;
    engine::GameObject* el_10_2 = nullptr;
    engine::GameObject* el_10_3 = nullptr;
    engine::GameObject* el_11_2 = nullptr;
    engine::GameObject* el_12_2 = nullptr;
    engine::GameObject* el_13_2 = nullptr;
    engine::GameObject* el_13_3 = nullptr;
    engine::GameObject* el_13_4 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void ShowCompleteItemEffect(int i) override;
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    // Each step sets up the next one after its own fades, so inserting a step means redirecting
    // the delayed call before it.
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
    void HideAnim04();
};

}  // namespace Tamsel::Levels
