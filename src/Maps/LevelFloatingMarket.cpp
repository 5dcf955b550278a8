/*
 * Takes the floating market apart in five steps and then puts back the stored picture states. Each
 * step fades elements found by name and parts held in fields, then schedules its successor, so
 * only the first one has to be started. The same part table serves the restore, the full show and
 * the reveal through helpers of Level.
 */
#include "Maps/LevelFloatingMarket.h"

namespace Tamsel::Levels {

// The rows hold addresses of the fields, not the objects in them, so a field filled later is still
// seen through its row.
std::vector<Level::ExtraPart> LevelFloatingMarket::ExtraParts() { return {{"el_2_2", 2, &el_2_2}, {"el_9_2", 9, &el_9_2}, {"el_9_3", 9, &el_9_3}, {"el_9_4", 9, &el_9_4}, {"el_10_2", 10, &el_10_2}, {"el_12_2", 12, &el_12_2}, {"el_12_3", 12, &el_12_3}, {"el_21_2", 21, &el_21_2}, {"el_21_3", 21, &el_21_3}, {"el_23_2", 23, &el_23_2}, {"el_24_2", 24, &el_24_2}, {"el_29_2", 29, &el_29_2}, {"el_35_2", 35, &el_35_2}}; }

void LevelFloatingMarket::HideAnim() {
    for (const char* name : {"4", "17", "22", "27", "34", "36", "37", "38"}) FadeOut(GetObjectByName(name));
    After(0.5f, [this] { HideAnim01(); });
}

void LevelFloatingMarket::HideAnim01() {
    for (const char* name : {"1", "3", "5", "6", "7", "12", "14", "15", "24", "28"}) FadeOut(GetObjectByName(name));
    // Picture 9 goes in three stages: these two parts here, element 9 in the next step and el_9_4
    // in the one after.
    for (engine::GameObject* part : {el_9_2, el_9_3, el_21_3, el_24_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim02(); });
}

void LevelFloatingMarket::HideAnim02() {
    for (const char* name : {"9", "13", "20", "21", "26", "31", "32"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_12_2, el_12_3, el_21_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim03(); });
}

void LevelFloatingMarket::HideAnim03() {
    for (const char* name : {"2", "8", "10", "11", "16", "18", "19", "30"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_2_2, el_9_4, el_10_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim04(); });
}

void LevelFloatingMarket::HideAnim04() {
    for (const char* name : {"23", "25", "29", "33", "35", "37", "39"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_23_2, el_29_2, el_35_2}) FadeOut(part);
    // Four waits of 0.5 s and one animTime of 0.4 put the restore about 2.4 s after the start.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelFloatingMarket::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelFloatingMarket::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void LevelFloatingMarket::AfterShowAnimElement(int numberPircture) {
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

}  // namespace Tamsel::Levels
