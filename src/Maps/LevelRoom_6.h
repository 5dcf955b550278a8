// LevelRoom_6: the Restaurant: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// Adds 39 part fields to Level and no other state. Each field appears in one row of ExtraParts and
// in one intro step, and a new part has to be added to both to be restored and to fade with the
// rest.
class LevelRoom_6 : public Level {
public:
    // A plain pointer to an object of the scene; this class neither creates nor deletes it.
    engine::GameObject* el_1_2 = nullptr;
    engine::GameObject* el_4_2 = nullptr;
    engine::GameObject* el_5_2 = nullptr;
    engine::GameObject* el_5_3 = nullptr;
    engine::GameObject* el_6_2 = nullptr;
    // Picture 9 has seven parts, 2 to 8: the first three fade in the third step and the other four
    // in the last.
    engine::GameObject* el_9_2 = nullptr;
    engine::GameObject* el_9_3 = nullptr;
    engine::GameObject* el_9_4 = nullptr;
    engine::GameObject* el_9_5 = nullptr;
    engine::GameObject* el_9_6 = nullptr;
    engine::GameObject* el_9_7 = nullptr;
    engine::GameObject* el_9_8 = nullptr;
    engine::GameObject* el_10_2 = nullptr;
    engine::GameObject* el_12_2 = nullptr;
    engine::GameObject* el_12_3 = nullptr;
    engine::GameObject* el_12_4 = nullptr;
    engine::GameObject* el_13_2 = nullptr;
    engine::GameObject* el_13_3 = nullptr;
    engine::GameObject* el_13_4 = nullptr;
    engine::GameObject* el_13_5 = nullptr;
    engine::GameObject* el_13_6 = nullptr;
    engine::GameObject* el_15_2 = nullptr;
    engine::GameObject* el_15_3 = nullptr;
    engine::GameObject* el_15_4 = nullptr;
    engine::GameObject* el_15_5 = nullptr;
    engine::GameObject* el_16_2 = nullptr;
    engine::GameObject* el_17_2 = nullptr;
    engine::GameObject* el_17_3 = nullptr;
    engine::GameObject* el_17_4 = nullptr;
    engine::GameObject* el_17_5 = nullptr;
    // Picture 18 is split the same way, with parts 2 to 4 in the third step and 5 to 8 in the
    // last.
    engine::GameObject* el_18_2 = nullptr;
    engine::GameObject* el_18_3 = nullptr;
    engine::GameObject* el_18_4 = nullptr;
    engine::GameObject* el_18_5 = nullptr;
    engine::GameObject* el_18_6 = nullptr;
    engine::GameObject* el_18_7 = nullptr;
    engine::GameObject* el_18_8 = nullptr;
    engine::GameObject* el_19_2 = nullptr;
    engine::GameObject* el_21_2 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void ShowCompleteItemEffect(int i) override;
    // Handles only the extra parts of the given picture; its main element is not touched by this
    // override.
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    // The gap before the first of these is fixed at 0.5 s; the other two wait animTime.
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
};

}  // namespace Tamsel::Levels
