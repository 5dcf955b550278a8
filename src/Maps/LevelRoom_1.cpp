/*
 * Plays the living room's intro in four steps and ends it with the restore, and passes the two
 * extra parts to the shared show, sparkle and reveal helpers. The first gap is a fixed 0.5 s, the
 * later ones follow animTime.
 */
#include "Maps/LevelRoom_1.h"

namespace Tamsel::Levels {

std::vector<Level::ExtraPart> LevelRoom_1::ExtraParts() { return {{"el_13_2", 13, &el_13_2}, {"el_15_2", 15, &el_15_2}}; }

void LevelRoom_1::HideAnim() {
    for (const char* name : {"1", "2", "3", "7", "9", "15"}) FadeOut(GetObjectByName(name));
    After(0.5f, [this] { HideAnim01(); });
}

void LevelRoom_1::HideAnim01() {
    for (const char* name : {"4", "6", "12", "13", "17"}) FadeOut(GetObjectByName(name));
    After(animTime, [this] { HideAnim02(); });
}

void LevelRoom_1::HideAnim02() {
    for (const char* name : {"5", "10", "16", "18"}) FadeOut(GetObjectByName(name));
    After(animTime, [this] { HideAnim03(); });
}

void LevelRoom_1::HideAnim03() {
    for (const char* name : {"8", "11", "14"}) FadeOut(GetObjectByName(name));
    // Both parts outlast their elements: 15 went in the first step and 13 in the second.
    for (engine::GameObject* part : {el_13_2, el_15_2}) FadeOut(part);
    // With animTime at 0.4 this step starts near 1.3 s and the restore follows near 1.7 s.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelRoom_1::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelRoom_1::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void LevelRoom_1::ShowCompleteItemEffect(int i) { SparkleExtraPartsOf(i); }

void LevelRoom_1::AfterShowAnimElement(int numberPircture) {
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

}  // namespace Tamsel::Levels
