/*
 * Fades elements "1" to "22" and their extra parts in four timed waves, then brings back the
 * stored state. HideAnim starts the chain and each wave schedules the next. Across the waves, each
 * element and each part listed in ExtraParts is faded exactly once. The remaining methods hand the
 * extra parts to shared helpers.
 */
#include "Maps/LevelRoom_6.h"

namespace Tamsel::Levels {

// An entry holds a part's name, the number of its element and the address of this object's field.
// BuildRoom refuses a room where such a field is still null, so a listed part must also be in the
// JSON.
std::vector<Level::ExtraPart> LevelRoom_6::ExtraParts() { return {{"el_1_2", 1, &el_1_2}, {"el_4_2", 4, &el_4_2}, {"el_5_2", 5, &el_5_2}, {"el_5_3", 5, &el_5_3}, {"el_6_2", 6, &el_6_2}, {"el_9_2", 9, &el_9_2}, {"el_9_3", 9, &el_9_3}, {"el_9_4", 9, &el_9_4}, {"el_9_5", 9, &el_9_5}, {"el_9_6", 9, &el_9_6}, {"el_9_7", 9, &el_9_7}, {"el_9_8", 9, &el_9_8}, {"el_10_2", 10, &el_10_2}, {"el_12_2", 12, &el_12_2}, {"el_12_3", 12, &el_12_3}, {"el_12_4", 12, &el_12_4}, {"el_13_2", 13, &el_13_2}, {"el_13_3", 13, &el_13_3}, {"el_13_4", 13, &el_13_4}, {"el_13_5", 13, &el_13_5}, {"el_13_6", 13, &el_13_6}, {"el_15_2", 15, &el_15_2}, {"el_15_3", 15, &el_15_3}, {"el_15_4", 15, &el_15_4}, {"el_15_5", 15, &el_15_5}, {"el_16_2", 16, &el_16_2}, {"el_17_2", 17, &el_17_2}, {"el_17_3", 17, &el_17_3}, {"el_17_4", 17, &el_17_4}, {"el_17_5", 17, &el_17_5}, {"el_18_2", 18, &el_18_2}, {"el_18_3", 18, &el_18_3}, {"el_18_4", 18, &el_18_4}, {"el_18_5", 18, &el_18_5}, {"el_18_6", 18, &el_18_6}, {"el_18_7", 18, &el_18_7}, {"el_18_8", 18, &el_18_8}, {"el_19_2", 19, &el_19_2}, {"el_21_2", 21, &el_21_2}}; }

void LevelRoom_6::HideAnim() {
    for (const char* name : {"2", "3", "5", "10", "11", "13"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_5_2, el_5_3, el_10_2, el_13_2, el_13_3, el_13_4, el_13_5, el_13_6}) FadeOut(part);
    // This wait is fixed, the later three use animTime: with animTime at 1 the waves start at 0,
    // 0.5, 1.5 and 2.5 seconds and the restore runs at 3.5.
    After(0.5f, [this] { HideAnim01(); });
}

void LevelRoom_6::HideAnim01() {
    for (const char* name : {"1", "4", "6", "7", "16", "17", "19"}) FadeOut(GetObjectByName(name));
    // A part need not fade with its element: el_15_5 goes here, element 15 one wave later.
    for (engine::GameObject* part : {el_1_2, el_4_2, el_6_2, el_15_5, el_16_2, el_19_2}) FadeOut(part);
    After(animTime, [this] { HideAnim02(); });
}

void LevelRoom_6::HideAnim02() {
    for (const char* name : {"8", "9", "12", "14", "15", "18", "20"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_9_2, el_9_3, el_9_4, el_12_2, el_15_2, el_17_2, el_17_3, el_18_2, el_18_3, el_18_4}) FadeOut(part);
    After(animTime, [this] { HideAnim03(); });
}

void LevelRoom_6::HideAnim03() {
    for (const char* name : {"21", "22"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_9_5, el_9_6, el_9_7, el_9_8, el_12_3, el_12_4, el_15_3, el_15_4, el_17_4, el_17_5, el_18_5, el_18_6, el_18_7, el_18_8, el_21_2}) FadeOut(part);
    // The room ends as the player left it: pieces painted before show again.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelRoom_6::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelRoom_6::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void LevelRoom_6::ShowCompleteItemEffect(int i) { SparkleExtraPartsOf(i); }

void LevelRoom_6::AfterShowAnimElement(int numberPircture) {
    RevealExtraPartsOf(numberPircture, 0);
}

}  // namespace Tamsel::Levels
