// LevelRoom_4: the Hotel Room: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// Adds the room's five extra parts to Level; they start as null, and the intro steps use them
// without a check of their own.
class LevelRoom_4 : public Level {
public:
    engine::GameObject* el_8_2 = nullptr;
    engine::GameObject* el_8_3 = nullptr;
    engine::GameObject* el_8_4 = nullptr;
    engine::GameObject* el_17_2 = nullptr;
    engine::GameObject* el_18_2 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void ShowCompleteItemEffect(int i) override;
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    // Private because each only makes sense as the follow-up of the step before, beginning with
    // HideAnim.
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
};

}  // namespace Tamsel::Levels
