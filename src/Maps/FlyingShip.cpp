/*
 * Takes a finished room apart in three groups, then shows what the stored picture states allow.
 * HideAnim starts a chain in which each step schedules the next, and the last one ends in
 * ChangeStateElements. Apart from that chain, AfterShowAnimElement fades in the extra parts of one
 * picture.
 */
#include "Maps/FlyingShip.h"

namespace Tamsel::Levels {

// Keep the rows in ascending picture order: the restore passes over them once and would miss a row
// placed too late.
std::vector<Level::ExtraPart> FlyingShip::ExtraParts() { return {{"el_4_2", 4, &el_4_2}, {"el_7_2", 7, &el_7_2}, {"el_13_2", 13, &el_13_2}, {"el_22_2", 22, &el_22_2}, {"el_22_3", 22, &el_22_3}}; }

void FlyingShip::HideAnim() {
    for (const char* name : {"4", "6", "7", "16", "28"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_4_2, el_7_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim01(); });
}

void FlyingShip::HideAnim01() {
    for (const char* name : {"2", "5", "10", "14", "19", "20", "21", "22", "25", "26", "27", "29"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_22_2, el_22_3}) FadeOut(part);
    After(0.5f, [this] { HideAnim02(); });
}

void FlyingShip::HideAnim02() {
    for (const char* name : {"1", "3", "8", "9", "11", "12", "13", "15", "17", "18", "23", "24", "30"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_13_2}) FadeOut(part);
    // The room ends as the player left it: pieces painted before show again.
    After(animTime, [this] { ChangeStateElements(); });
}

void FlyingShip::ChangeStateElements() { RestoreFromStoredStates(); }

void FlyingShip::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void FlyingShip::AfterShowAnimElement(int numberPircture) {
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

}  // namespace Tamsel::Levels
