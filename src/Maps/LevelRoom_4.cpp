/*
 * Fades a finished room out in four steps and then restores the stored view, each step scheduling
 * the one after it. The first wait is a fixed 0.5 s, the later ones last animTime, the length of a
 * fade. A changed animTime therefore moves the later steps and the restore, but not the second
 * step.
 */
#include "Maps/LevelRoom_4.h"

namespace Tamsel::Levels {

std::vector<Level::ExtraPart> LevelRoom_4::ExtraParts() { return {{"el_8_2", 8, &el_8_2}, {"el_8_3", 8, &el_8_3}, {"el_8_4", 8, &el_8_4}, {"el_17_2", 17, &el_17_2}, {"el_18_2", 18, &el_18_2}}; }

void LevelRoom_4::HideAnim() {
    for (const char* name : {"1", "8", "11", "13"}) FadeOut(GetObjectByName(name));
    // el_17_2 and el_18_2 leave one step before elements 17 and 18, while el_8_3 and el_8_4 stay
    // two steps longer than element 8.
    for (engine::GameObject* part : {el_8_2, el_17_2, el_18_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim01(); });
}

void LevelRoom_4::HideAnim01() {
    for (const char* name : {"3", "5", "6", "12", "16", "17", "18"}) FadeOut(GetObjectByName(name));
    After(animTime, [this] { HideAnim02(); });
}

void LevelRoom_4::HideAnim02() {
    for (const char* name : {"2", "7", "9", "10", "15"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_8_3, el_8_4}) FadeOut(part);
    After(animTime, [this] { HideAnim03(); });
}

void LevelRoom_4::HideAnim03() {
    for (const char* name : {"4", "14", "19"}) FadeOut(GetObjectByName(name));
    // The room ends as the player left it: pieces painted before show again.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelRoom_4::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelRoom_4::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void LevelRoom_4::ShowCompleteItemEffect(int i) { SparkleExtraPartsOf(i); }

void LevelRoom_4::AfterShowAnimElement(int numberPircture) {
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

}  // namespace Tamsel::Levels
