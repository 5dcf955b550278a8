// LevelBeachClub: the beach club: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

class LevelBeachClub : public Level {
public:
    engine::GameObject* el_4_2 = nullptr;
    engine::GameObject* el_6_2 = nullptr;
    engine::GameObject* el_18_2 = nullptr;
    engine::GameObject* el_18_3 = nullptr;
    engine::GameObject* el_20_2 = nullptr;
    engine::GameObject* el_20_3 = nullptr;
    engine::GameObject* el_33_2 = nullptr;
    engine::GameObject* el_34_2 = nullptr;
    engine::GameObject* el_45_2 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
    void HideAnim04();
    void HideAnim05();
    // Its own look-up, the same as GetObjectByName.
    engine::GameObject* FindElement(const std::string& name);
};

}  // namespace Tamsel::Levels
