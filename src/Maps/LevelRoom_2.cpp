/*
 * Fades a finished room out in four steps, then restores the stored view. Each step schedules the
 * next, so with an animTime of 0.4 s they start at about 0, 0.5, 0.9 and 1.3 s, and the restore
 * follows at 1.7 s. For a newly completed picture, the other overrides hand its extra parts to the
 * shared helpers of Level.
 */
#include "Maps/LevelRoom_2.h"

namespace Tamsel::Levels {

std::vector<Level::ExtraPart> LevelRoom_2::ExtraParts() { return {{"el_4_2", 4, &el_4_2}, {"el_6_2", 6, &el_6_2}, {"el_12_2", 12, &el_12_2}, {"el_14_2", 14, &el_14_2}, {"el_16_2", 16, &el_16_2}}; }

void LevelRoom_2::HideAnim() {
    for (const char* name : {"2", "3", "4", "8", "11", "12"}) FadeOut(GetObjectByName(name));
    After(0.5f, [this] { HideAnim01(); });
}

void LevelRoom_2::HideAnim01() {
    for (const char* name : {"1", "5", "6", "9", "15"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_6_2}) FadeOut(part);
    After(animTime, [this] { HideAnim02(); });
}

void LevelRoom_2::HideAnim02() {
    for (const char* name : {"7", "9", "13", "15", "16"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_16_2}) FadeOut(part);
    After(animTime, [this] { HideAnim03(); });
}

void LevelRoom_2::HideAnim03() {
    for (const char* name : {"10", "14", "17"}) FadeOut(GetObjectByName(name));
    // Elements 4 and 12 already went in the first step; their extra parts fade only here, as a
    // part does not follow its element by itself.
    for (engine::GameObject* part : {el_4_2, el_12_2, el_14_2}) FadeOut(part);
    // The room ends as the player left it: pieces painted before show again.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelRoom_2::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelRoom_2::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void LevelRoom_2::ShowCompleteItemEffect(int i) { SparkleExtraPartsOf(i); }

void LevelRoom_2::AfterShowAnimElement(int numberPircture) {
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

}  // namespace Tamsel::Levels
