/*
 * Runs the beach club's intro as a chain of six timed steps and lists the room's extra parts for
 * the shared code of Level. Each step fades out one batch and schedules the next by a delayed
 * call; the last waits animTime and then calls the restore. The steps read the part fields
 * directly, so these must be filled before the intro starts.
 */
#include "Maps/LevelBeachClub.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tamsel::Levels {

// A row must agree in all three places: el_18_3 carries its own name, picture 18 and the address
// of its own field.
std::vector<Level::ExtraPart> LevelBeachClub::ExtraParts() { return {{"el_4_2", 4, &el_4_2}, {"el_6_2", 6, &el_6_2}, {"el_18_2", 18, &el_18_2}, {"el_18_3", 18, &el_18_3}, {"el_20_2", 20, &el_20_2}, {"el_20_3", 20, &el_20_3}, {"el_33_2", 33, &el_33_2}, {"el_34_2", 34, &el_34_2}, {"el_45_2", 45, &el_45_2}}; }

void LevelBeachClub::HideAnim() {
    for (const char* name : {"5", "7", "14", "17", "24", "27", "31", "32", "40", "41", "52"}) FadeOut(FindElement(name));
    After(0.5f, [this] { HideAnim01(); });
}

void LevelBeachClub::HideAnim01() {
    for (const char* name : {"1", "2", "6", "7", "8", "10", "13", "15", "18", "20", "21", "23", "25", "26", "29", "33", "34", "35", "37", "38", "43", "44", "51"}) FadeOut(FindElement(name));
    // el_18_3 goes together with element 18, while el_18_2 stays up until the last step.
    for (engine::GameObject* part : {el_18_3, el_20_2, el_20_3, el_33_2, el_34_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim02(); });
}

void LevelBeachClub::HideAnim02() {
    for (const char* name : {"3", "11", "19", "22", "28", "36", "42"}) FadeOut(FindElement(name));
    After(0.5f, [this] { HideAnim03(); });
}

void LevelBeachClub::HideAnim03() {
    for (const char* name : {"30", "46"}) FadeOut(FindElement(name));
    After(0.5f, [this] { HideAnim04(); });
}

void LevelBeachClub::HideAnim04() {
    for (const char* name : {"4", "12", "39", "45", "47", "48", "49", "50"}) FadeOut(FindElement(name));
    for (engine::GameObject* part : {el_4_2, el_45_2}) FadeOut(part);
    After(0.5f, [this] { HideAnim05(); });
}

void LevelBeachClub::HideAnim05() {
    for (const char* name : {"9", "16"}) FadeOut(FindElement(name));
    for (engine::GameObject* part : {el_6_2, el_18_2}) FadeOut(part);
    // The steps start at about 0, 0.5, 1, 1.5, 2 and 2.5 s, so with animTime at 0.4 the restore
    // comes near 2.9 s.
    After(animTime, [this] { ChangeStateElements(); });
}

void LevelBeachClub::ChangeStateElements() { RestoreFromStoredStates(); }

void LevelBeachClub::AfterShowElementsBeforeAnimationScroll() { ShowAllExtraParts(); }

void LevelBeachClub::AfterShowAnimElement(int numberPircture) {
    // Picture 18 differs only by this log line; its parts come in through the same call as the
    // others.
    if (numberPircture == 18) engine::Log::Info("nameElement  ==     18");
    RevealExtraPartsOf(numberPircture, kRevealTime);
}

// Skips null slots and compares whole names, so "5" does not match "45" and the order of elements
// does not matter.
engine::GameObject* LevelBeachClub::FindElement(const std::string& name) {
    for (engine::GameObject* element : elements)
        if (element && element->Name() == name) return element;
    engine::Log::Error("Not have object with name " + name);
    return nullptr;
}

}  // namespace Tamsel::Levels
