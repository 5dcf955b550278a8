// LevelRoom_1: the Living Room: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

class LevelRoom_1 : public Level {
public:
    engine::GameObject* el_13_2 = nullptr;
    engine::GameObject* el_15_2 = nullptr;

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
