/*
 * Takes a finished room with many extra parts apart in five steps, then restores the stored view.
 * The steps form a chain of delayed calls: with an animTime of 0.4 s they start at about 0, 0.5,
 * 0.9, 1.3 and 1.7 s, and the restore comes at 2.1 s. The part table serves the restore and the
 * reveal, which treat a picture's parts as one group, while the intro names its parts one by one.
 */
#include "Maps/LevelRoom_3.h"

namespace Tamsel::Levels {

// A new part needs a row here to be restored and revealed, and a place in one of the HideAnim
// steps to fade out in the intro. Rows stay sorted by picture for the single pass of the restore.
std::vector<Level::ExtraPart> LevelRoom_3::ExtraParts() { return {{"el_2_2", 2, &el_2_2}, {"el_2_3", 2, &el_2_3}, {"el_2_4", 2, &el_2_4}, {"el_2_5", 2, &el_2_5}, {"el_7_2", 7, &el_7_2}, {"el_8_2", 8, &el_8_2}, {"el_11_2", 11, &el_11_2}, {"el_11_3", 11, &el_11_3}, {"el_11_4", 11, &el_11_4}, {"el_11_5", 11, &el_11_5}, {"el_11_6", 11, &el_11_6}, {"el_13_2", 13, &el_13_2}, {"el_13_3", 13, &el_13_3}, {"el_13_4", 13, &el_13_4}, {"el_17_2", 17, &el_17_2}, {"el_17_3", 17, &el_17_3}, {"el_17_4", 17, &el_17_4}, {"el_17_5", 17, &el_17_5}, {"el_19_2", 19, &el_19_2}, {"el_19_3", 19, &el_19_3}, {"el_19_4", 19, &el_19_4}, {"el_19_5", 19, &el_19_5}, {"el_19_6", 19, &el_19_6}, {"el_20_2", 20, &el_20_2}, {"el_20_3", 20, &el_20_3}, {"el_20_4", 20, &el_20_4}, {"el_20_5", 20, &el_20_5}, {"el_20_6", 20, &el_20_6}, {"el_20_7", 20, &el_20_7}, {"el_20_8", 20, &el_20_8}, {"el_20_9", 20, &el_20_9}, {"el_21_2", 21, &el_21_2}, {"el_23_2", 23, &el_23_2}, {"el_23_3", 23, &el_23_3}, {"el_23_4", 23, &el_23_4}, {"el_23_5", 23, &el_23_5}, {"el_23_6", 23, &el_23_6}, {"el_23_7", 23, &el_23_7}, {"el_24_2", 24, &el_24_2}, {"el_24_3", 24, &el_24_3}}; }

void LevelRoom_3::HideAnim() {
    for (const char* name : {"1", "7", "8", "16", "20", "22", "23", "24"}) FadeOut(GetObjectByName(name));
    // Parts of one picture may leave in different steps: element 20 goes now with el_20_2, el_20_6
    // to el_20_9 in the second step, el_20_4 and el_20_5 in the fourth, and el_20_3 in the last.
    for (engine::GameObject* part : {el_2_2, el_2_3, el_7_2, el_8_2, el_17_5, el_19_3, el_20_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim01(); });
}

void LevelRoom_3::HideAnim01() {
    for (const char* name : {"6", "9", "12", "15"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_11_3, el_11_4, el_11_5, el_11_6, el_20_6, el_20_7, el_20_8, el_20_9, el_24_2, el_24_3}) FadeOut(part);
    After(animTime, [this] { HideAnim02(); });
}

void LevelRoom_3::HideAnim02() {
    for (const char* name : {"2", "3", "5", "10", "11", "14", "18", "21", "24"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_11_2, el_19_4, el_19_5, el_19_6, el_21_2, el_23_2, el_23_3, el_23_4}) FadeOut(part);
    After(animTime, [this] { HideAnim03(); });
}

void LevelRoom_3::HideAnim03() {
    for (const char* name : {"4", "13", "17"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_13_2, el_17_2, el_19_2, el_20_4, el_20_5, el_23_5, el_23_6}) FadeOut(part);
    After(animTime, [this] { HideAnim04(); });
}

void LevelRoom_3::HideAnim04() {
    for (const char* name : {"19"}) FadeOut(GetObjectByName(name));
    for (engine::GameObject* part : {el_2_4, el_2_5, el_13_3, el_13_4, el_17_3, el_17_4, el_20_3, el_23_7}) FadeOut(part);
    // The room ends as the player left it: pieces painted before show again.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelRoom_3::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelRoom_3::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

// Runs from the delayed callback of ShowAnimElement, 0.3 s after the reveal starts, so the parts
// sparkle while still fading in.
void LevelRoom_3::ShowCompleteItemEffect(int i) { SparkleExtraPartsOf(i); }

void LevelRoom_3::AfterShowAnimElement(int numberPircture) {
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

}  // namespace Tamsel::Levels
