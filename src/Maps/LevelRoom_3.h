// LevelRoom_3: the Coffee House: its extra parts and its intro.
#pragma once
#include "Maps/Level.h"

namespace Tamsel::Levels {

// Holds one field for each of the 40 extra parts. Besides the fields it adds no state: the
// progress of the intro lives only in the pending delayed call, so starting HideAnim again during
// a run would give two chains side by side.
class LevelRoom_3 : public Level {
public:
    // The field name matches the object name in the part table, and the table stores this field's
    // address; renaming one means changing the row and the step that fades it.
    engine::GameObject* el_2_2 = nullptr;
    engine::GameObject* el_2_3 = nullptr;
    engine::GameObject* el_2_4 = nullptr;
    engine::GameObject* el_2_5 = nullptr;
    engine::GameObject* el_7_2 = nullptr;
    engine::GameObject* el_8_2 = nullptr;
    engine::GameObject* el_11_2 = nullptr;
    engine::GameObject* el_11_3 = nullptr;
    engine::GameObject* el_11_4 = nullptr;
    engine::GameObject* el_11_5 = nullptr;
    engine::GameObject* el_11_6 = nullptr;
    engine::GameObject* el_13_2 = nullptr;
    engine::GameObject* el_13_3 = nullptr;
    engine::GameObject* el_13_4 = nullptr;
    engine::GameObject* el_17_2 = nullptr;
    engine::GameObject* el_17_3 = nullptr;
    engine::GameObject* el_17_4 = nullptr;
    engine::GameObject* el_17_5 = nullptr;
    engine::GameObject* el_19_2 = nullptr;
    engine::GameObject* el_19_3 = nullptr;
    engine::GameObject* el_19_4 = nullptr;
    engine::GameObject* el_19_5 = nullptr;
    engine::GameObject* el_19_6 = nullptr;
    // Picture 20 has the largest group, eight parts, numbered from 2 like the others.
    engine::GameObject* el_20_2 = nullptr;
    engine::GameObject* el_20_3 = nullptr;
    engine::GameObject* el_20_4 = nullptr;
    engine::GameObject* el_20_5 = nullptr;
    engine::GameObject* el_20_6 = nullptr;
    engine::GameObject* el_20_7 = nullptr;
    engine::GameObject* el_20_8 = nullptr;
    engine::GameObject* el_20_9 = nullptr;
    engine::GameObject* el_21_2 = nullptr;
    engine::GameObject* el_23_2 = nullptr;
    engine::GameObject* el_23_3 = nullptr;
    engine::GameObject* el_23_4 = nullptr;
    engine::GameObject* el_23_5 = nullptr;
    engine::GameObject* el_23_6 = nullptr;
    engine::GameObject* el_23_7 = nullptr;
    engine::GameObject* el_24_2 = nullptr;
    engine::GameObject* el_24_3 = nullptr;

    // Fades the first batch at once and returns; the later batches run from delayed calls, so the
    // intro is still going when this returns.
    void HideAnim() override;
    void ChangeStateElements() override;
    void AfterShowElementsBeforeAnimationScroll() override;
    void ShowCompleteItemEffect(int i) override;
    // Takes a picture number counted from 1, not an index into elements: picture 20 is
    // elements[19].
    void AfterShowAnimElement(int numberPircture) override;
    std::vector<ExtraPart> ExtraParts() override;

private:
    // These steps check no state, so each relies on being started by the one before it.
    void HideAnim01();
    void HideAnim02();
    void HideAnim03();
    void HideAnim04();
};

}  // namespace Tamsel::Levels
