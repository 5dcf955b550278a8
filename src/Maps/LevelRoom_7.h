// LevelRoom_7: the Witch house: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// The public pointers start null and are filled from outside: BuildRoom asks for a field by part
// name and writes the new sprite object into it, then rejects the room when a field listed by
// ExtraParts() is still null. That list is therefore the contract for a room file.
class LevelRoom_7 : public Level {
public:
    engine::GameObject* el_3_2 = nullptr;
    engine::GameObject* el_3_3 = nullptr;
    engine::GameObject* el_5_2 = nullptr;
    engine::GameObject* el_5_3 = nullptr;
    engine::GameObject* el_5_4 = nullptr;
    engine::GameObject* el_5_5 = nullptr;
    engine::GameObject* el_5_6 = nullptr;
    engine::GameObject* el_5_7 = nullptr;
    engine::GameObject* el_5_8 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void ShowCompleteItemEffect(int i) override;
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
};

}  // namespace Tamsel::Levels
