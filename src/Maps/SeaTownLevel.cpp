/*
 * Plays the sea town's intro as a chain of timed steps that fade out its elements and extra parts
 * group by group. HideAnim starts the chain, each step schedules the next after half a second, and
 * the last one waits animTime before the stored states are restored. Elements "1" to "37" and the
 * 28 extra parts each belong to exactly one step, so a new one has to be added to one of them. The
 * fields must be filled before the chain starts.
 */
#include "Maps/SeaTownLevel.h"

namespace Tamsel::Levels {

// Each entry ties a part's name to its element number and to the address of the field, so the
// builder can fill the field and the reveal can pick parts by element. The addresses point into
// this component and are good only while it lives.
std::vector<Level::ExtraPart> SeaTownLevel::ExtraParts() { return {{"el_1_2", 1, &el_1_2}, {"el_4_2", 4, &el_4_2}, {"el_7_2", 7, &el_7_2}, {"el_7_3", 7, &el_7_3}, {"el_7_4", 7, &el_7_4}, {"el_7_5", 7, &el_7_5}, {"el_7_6", 7, &el_7_6}, {"el_7_7", 7, &el_7_7}, {"el_11_2", 11, &el_11_2}, {"el_12_2", 12, &el_12_2}, {"el_14_2", 14, &el_14_2}, {"el_15_2", 15, &el_15_2}, {"el_20_2", 20, &el_20_2}, {"el_20_3", 20, &el_20_3}, {"el_20_4", 20, &el_20_4}, {"el_20_5", 20, &el_20_5}, {"el_20_6", 20, &el_20_6}, {"el_24_2", 24, &el_24_2}, {"el_24_3", 24, &el_24_3}, {"el_24_4", 24, &el_24_4}, {"el_26_2", 26, &el_26_2}, {"el_28_2", 28, &el_28_2}, {"el_28_3", 28, &el_28_3}, {"el_28_4", 28, &el_28_4}, {"el_28_5", 28, &el_28_5}, {"el_30_2", 30, &el_30_2}, {"el_30_3", 30, &el_30_3}, {"el_31_2", 31, &el_31_2}}; }

void SeaTownLevel::HideAnim() {
    for (const char* name : {"20", "24", "32"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_4_2, el_7_6, el_14_2, el_20_2, el_24_2, el_28_5, el_30_3}) FadeOut(part);
    After(0.5f, [this] { HideAnim01(); });
}

void SeaTownLevel::HideAnim01() {
    for (const char* name : {"4", "5", "14"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_7_4, el_12_2, el_20_3, el_20_4, el_20_5}) FadeOut(part);
    After(0.5f, [this] { HideAnim02(); });
}

void SeaTownLevel::HideAnim02() {
    for (const char* name : {"8", "9", "10", "12", "19", "23", "30", "33", "36", "37"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_7_5, el_7_7, el_20_6, el_28_3, el_28_4, el_30_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim03(); });
}

void SeaTownLevel::HideAnim03() {
    for (const char* name : {"1", "3", "13", "15", "17", "21", "26", "27", "28", "35"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_1_2, el_7_2, el_15_2, el_24_3, el_24_4, el_26_2, el_28_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim04(); });
}

void SeaTownLevel::HideAnim04() {
    for (const char* name : {"7", "11", "16", "25", "34"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_7_3, el_11_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim05(); });
}

void SeaTownLevel::HideAnim05() {
    for (const char* name : {"2", "6", "18", "22", "29", "31"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_31_2}) FadeOut(part);
    // The sixth step comes 2.5 seconds after HideAnim, five waits of 0.5. This last wait uses
    // animTime instead, which the room file can set.
    After(animTime, [this] { ChangeStateElements(); });
}

void SeaTownLevel::ChangeStateElements() { RestoreFromStoredStates(); }

void SeaTownLevel::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void SeaTownLevel::AfterShowAnimElement(int numberPircture) {
    // Brings in the extra parts that belong to the element just shown: 28 stands for el_28_2 to
    // el_28_5, while an element without entries in ExtraParts() has none to reveal.
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

}  // namespace Tamsel::Levels
