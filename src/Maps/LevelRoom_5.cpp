/*
 * Takes a finished room apart in five steps, then sets it back to the stored picture states.
 * HideAnim begins the chain and each step books the next through After, so a step left out of the
 * chain would also cut off the restore. Completed pictures take another path, in which the last
 * two overrides add sparkles and a fade for the extra parts of the given picture.
 */
#include "Maps/LevelRoom_5.h"

namespace Tamsel::Levels {

std::vector<Level::ExtraPart> LevelRoom_5::ExtraParts() { return {{"el_1_2", 1, &el_1_2}, {"el_1_3", 1, &el_1_3}, {"el_2_2", 2, &el_2_2}, {"el_2_3", 2, &el_2_3}, {"el_2_4", 2, &el_2_4}, {"el_2_5", 2, &el_2_5}, {"el_2_6", 2, &el_2_6}, {"el_5_2", 5, &el_5_2}, {"el_5_3", 5, &el_5_3}, {"el_8_2", 8, &el_8_2}, {"el_8_3", 8, &el_8_3}, {"el_10_2", 10, &el_10_2}, {"el_10_3", 10, &el_10_3}, {"el_11_2", 11, &el_11_2}, {"el_12_2", 12, &el_12_2}, {"el_13_2", 13, &el_13_2}, {"el_13_3", 13, &el_13_3}, {"el_13_4", 13, &el_13_4}}; }

void LevelRoom_5::HideAnim() {
    for (const char* name : {"1", "2", "8"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_1_2, el_1_3, el_2_2, el_2_3, el_2_4, el_2_5, el_2_6, el_8_2, el_8_3}) FadeOut(part);
    After(0.5f, [this] { HideAnim01(); });
}

void LevelRoom_5::HideAnim01() {
    for (const char* name : {"5", "10", "11"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_5_2, el_5_3, el_10_2, el_10_3}) FadeOut(part);
    After(animTime, [this] { HideAnim02(); });
}

void LevelRoom_5::HideAnim02() {
    for (const char* name : {"4", "6", "9"}) FadeOut(GetObjectByName(name));
    After(animTime, [this] { HideAnim03(); });
}

void LevelRoom_5::HideAnim03() {
    for (const char* name : {"7", "13", "14", "15"}) FadeOut(GetObjectByName(name));
    // el_11_2 goes two steps after element 11, whereas the parts of picture 13 leave together with
    // their element.
    for (engine::GameObject* part : {el_11_2, el_13_2, el_13_3, el_13_4}) FadeOut(part);
    After(animTime, [this] { HideAnim04(); });
}

void LevelRoom_5::HideAnim04() {
    for (const char* name : {"12", "16"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_12_2}) FadeOut(part);
    // The room ends as the player left it: pieces painted before show again.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelRoom_5::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelRoom_5::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void LevelRoom_5::ShowCompleteItemEffect(int i) { SparkleExtraPartsOf(i); }

void LevelRoom_5::AfterShowAnimElement(int numberPircture) {
    // The parts get the same fade time as the element, and both fades start in the same
    // ShowAnimElement call, so the picture appears as a whole.
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

}  // namespace Tamsel::Levels
