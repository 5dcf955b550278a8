/*
 * Fades elements "1" to "14" and the nine extra parts of elements 3 and 5 in four waves, then
 * brings back the stored state. HideAnim starts the chain and each wave schedules the next, so
 * entering at a later one skips the earlier fades.
 */
#include "Maps/LevelRoom_7.h"

namespace Tamsel::Levels {

std::vector<Level::ExtraPart> LevelRoom_7::ExtraParts() { return {{"el_3_2", 3, &el_3_2}, {"el_3_3", 3, &el_3_3}, {"el_5_2", 5, &el_5_2}, {"el_5_3", 5, &el_5_3}, {"el_5_4", 5, &el_5_4}, {"el_5_5", 5, &el_5_5}, {"el_5_6", 5, &el_5_6}, {"el_5_7", 5, &el_5_7}, {"el_5_8", 5, &el_5_8}}; }

void LevelRoom_7::HideAnim() {
    for (const char* name : {"4", "7", "9", "12"}) FadeOut(GetObjectByName(name));
    // These two parts of element 5 go a second before the element itself, which HideAnim02 fades.
    for (engine::GameObject* part : {el_5_2, el_5_3}) FadeOut(part);
    After(0.5f, [this] { HideAnim01(); });
}

void LevelRoom_7::HideAnim01() {
    for (const char* name : {"6", "10"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_3_2, el_5_4}) FadeOut(part);
    After(0.5f, [this] { HideAnim02(); });
}

void LevelRoom_7::HideAnim02() {
    for (const char* name : {"1", "2", "3", "5", "8", "13"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_5_5, el_5_6, el_5_7}) FadeOut(part);
    // The waits between waves are all 0.5 here, so animTime moves only the restore: with animTime
    // at 1 it runs at 2.5 seconds.
    After(0.5f, [this] { HideAnim03(); });
}

void LevelRoom_7::HideAnim03() {
    for (const char* name : {"11", "14"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_3_3, el_5_8}) FadeOut(part);
    // The room ends as the player left it: pieces painted before show again.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelRoom_7::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelRoom_7::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void LevelRoom_7::ShowCompleteItemEffect(int i) { SparkleExtraPartsOf(i); }

void LevelRoom_7::AfterShowAnimElement(int numberPircture) {
    RevealExtraPartsOf(numberPircture, 0);
}

}  // namespace Tamsel::Levels
