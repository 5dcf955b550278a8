// SeaTownLevel: the sea town: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// The room keeps no state of its own beyond the part pointers; elements, timing and fading come
// from Level. A part takes three places to add: a field here, an entry in ExtraParts() and a place
// in one of the HideAnim steps.
class SeaTownLevel : public Level {
public:
    // Null until BuildRoom stores the part's sprite object here. The room's parts are children of
    // its root object, so these are plain pointers and nothing is freed through them.
    engine::GameObject* el_1_2 = nullptr;
    engine::GameObject* el_4_2 = nullptr;
    engine::GameObject* el_7_2 = nullptr;
    engine::GameObject* el_7_3 = nullptr;
    engine::GameObject* el_7_4 = nullptr;
    engine::GameObject* el_7_5 = nullptr;
    engine::GameObject* el_7_6 = nullptr;
    engine::GameObject* el_7_7 = nullptr;
    engine::GameObject* el_11_2 = nullptr;
    engine::GameObject* el_12_2 = nullptr;
    engine::GameObject* el_14_2 = nullptr;
    engine::GameObject* el_15_2 = nullptr;
    engine::GameObject* el_20_2 = nullptr;
    engine::GameObject* el_20_3 = nullptr;
    engine::GameObject* el_20_4 = nullptr;
    engine::GameObject* el_20_5 = nullptr;
    engine::GameObject* el_20_6 = nullptr;
    engine::GameObject* el_24_2 = nullptr;
    engine::GameObject* el_24_3 = nullptr;
    engine::GameObject* el_24_4 = nullptr;
    engine::GameObject* el_26_2 = nullptr;
    engine::GameObject* el_28_2 = nullptr;
    engine::GameObject* el_28_3 = nullptr;
    engine::GameObject* el_28_4 = nullptr;
    engine::GameObject* el_28_5 = nullptr;
    engine::GameObject* el_30_2 = nullptr;
    engine::GameObject* el_30_3 = nullptr;
    engine::GameObject* el_31_2 = nullptr;

    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    // Steps of one chain, each started by the timer of the step before it, so none is meant to be
    // called on its own.
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
    void HideAnim04();
    void HideAnim05();
};

}  // namespace Tamsel::Levels
