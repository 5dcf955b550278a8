/*
 * Keeps level progress in memory and in the preference store, and the code that changes a level's
 * state writes both. Start-up builds the records, loads or seeds the stored values and then
 * switches on the current room. Records are looked up by key or Id, while the successor of a level
 * comes from its place in the list of room scenes. The map window's buttons call back into this
 * class with a record's Id, and the end of the window's animation is passed on through this
 * class's own event.
 */
#include "framework/I18n.h"
#include "map/MapController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "framework/CUtils.h"
#include "framework/Timer.h"
#include "game/GameController.h"
#include "map/BuyMapLevelWindow.h"
#include "map/MapWindow.h"
#include "services/Analytics.h"

namespace Tamsel::Map {

namespace {

// Finished pictures of a level out of n, from the stored picture states.
int CountComplete(LevelKey key, int n) {
    // Picture numbers in the keys start at 1, so the third picture of Room_2 is read from
    // "item_status_Room_2_3". Only the exact text "complete" counts.
    const std::string prefix = "item_status_" + EnumName(key) + "_";
    int complete = 0;
    for (int i = 1; i <= n; ++i)
        if (CUtils::Prefs().GetString(prefix + std::to_string(i)) == "complete") ++complete;
    return complete;
}

// A stored state out of range reads as locked, with an error line.
StateLevel ToState(LevelKey key, int stored) {
    // The range check comes before the cast, so only 0, 1 and 2 become a StateLevel.
    if (stored >= 0 && stored <= static_cast<int>(StateLevel::Complete)) return static_cast<StateLevel>(stored);
    engine::Log::Error("Level " + EnumName(key) + " has the unknown state " + std::to_string(stored));
    return StateLevel::Disable;
}

int FinishItemsBeforeOpenNextLevel() {
    // Without a game controller the rule falls back to 5 pictures.
    return GameController::instance ? GameController::instance->countFinishItemsBeforeOpenNextLevel : 5;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void MapController::AfterAwake() {
    mapDatas.clear();
    // Reserving the full count up front keeps the elements in place, because currenetLevelData and
    // the results of RecordOf and RecordWithId are raw pointers into this vector.
    mapDatas.reserve(kLevelCount);
    for (int i = 0; i < kLevelCount; ++i) mapDatas.emplace_back(static_cast<LevelKey>(i), i, StateLevel::Disable);

    // The presence of the CurrentLevel key tells a returning player from a first start. The stored
    // text is matched against EnumName, which is why a renamed value would no longer be found.
    if (HasKeyCurrentLevel()) {
        const std::string stored = LoadKeyCurrentLevel();
        for (auto& data : mapDatas) {
            if (EnumName(data.LevelKey) == stored) {
                currenetLevelData = &data;
                break;
            }
        }
        if (!currenetLevelData) {
            // Keep playing on the first level; the stored value is left for the next CompleteLevel.
            engine::Log::Error("CurrentLevel names no level: " + stored);
            currenetLevelData = &mapDatas.front();
        }
    } else {
        // On a first start all seven states are written, Room_1 as Active and the rest as Disable,
        // so the load below reads the same values back.
        for (auto& data : mapDatas)
            SaveStateLevel(data.LevelKey, data.Id == 0 ? StateLevel::Active : StateLevel::Disable);
        currenetLevelData = &mapDatas.front();
        SaveCurrentLevel(currenetLevelData->LevelKey);
    }

    for (auto& data : mapDatas) data.State = ToState(data.LevelKey, LoadStateLevel(data.LevelKey));
    // Needs currenetLevelData, which both branches above have set by now.
    EnableCurrentLevel();
    if (CUtils::Prefs().GetInt(OPEN_ALL_LEVELS, 0) == 1) OpenAllLevels();
}

void MapController::Start() {
    if (mapUiButton) mapUiButton->onClick.Add([this] { OpenMap(); });
}

void MapController::OpenMap() {
    // Runs before SetData so that the buttons get the states of levels opened just now.
    CheckOpenLevels();
    if (!mapWindow) {
        engine::Log::Error("MapController has no map window");
        return;
    }
    mapWindow->SetData(mapDatas);
    mapWindow->Show();
    mapWindow->ScrollTo(GetCurrentLevelKey());
}

// ---------------------------------------------------------------- progression

void MapController::CheckOpenLevels() {
    auto* flow = GameController::instance;
    for (const auto& data : mapDatas) {
        const int n = flow ? flow->GetCountColorImages(data.LevelKey) : 0;
        const int c = CountComplete(data.LevelKey, n);
        // With the threshold at 5 and 20 pictures in a level, 14 finished gives 19 < 20 and the
        // successor is left alone, while 15 gives 20 and opens it.
        if (c + FinishItemsBeforeOpenNextLevel() < n) continue;
        // The record's position in mapDatas is not used here, because the successor depends on the
        // order of levels, which the scene sets.
        auto it = std::find_if(levels.begin(), levels.end(),
                               [&](const Levels::Level* l) { return l && l->levelKey == data.LevelKey; });
        if (it == levels.end()) continue;
        OpenLevelAfter(static_cast<int>(it - levels.begin()));
        CUtils::Prefs().Save();
    }
}

void MapController::OpenNextLevel() {
    const int k = CurrentLevelIndex();
    if (k < 0) {
        engine::Log::Error("The current room is not among the map's levels");
        return;
    }
    OpenLevelAfter(k);
    CUtils::Prefs().Save();
}

void MapController::OpenLevelAfter(int index) {
    const size_t next = static_cast<size_t>(index) + 1;
    // The last room has no successor, and an empty slot in the list is skipped in the same way.
    if (next >= levels.size() || !levels[next]) return;
    if (LevelMapData* record = RecordOf(levels[next]->levelKey)) {
        record->State = StateLevel::Active;
        SaveStateLevel(record->LevelKey, StateLevel::Active);
    }
}

void MapController::CompleteLevel() {
    const int k = CurrentLevelIndex();
    if (k < 0 || !currenetLevelData) {
        engine::Log::Error("The current room is not among the map's levels");
        return;
    }
    // The finished level is recorded before the current pointers move on to its successor.
    SaveStateLevel(currentLevel->levelKey, StateLevel::Complete);
    currenetLevelData->State = StateLevel::Complete;
    const size_t next = static_cast<size_t>(k) + 1;
    if (next < levels.size() && levels[next]) {
        if (LevelMapData* record = RecordOf(levels[next]->levelKey)) {
            // The room and its record advance together, and only when the successor has a record.
            // After the last room both stay on the level just completed.
            currentLevel = levels[next];
            currenetLevelData = record;
            record->State = StateLevel::Active;
            SaveStateLevel(record->LevelKey, StateLevel::Active);
            SaveCurrentLevel(record->LevelKey);
            currentLevel->ChangeStateElements();
        }
    }
    CUtils::Prefs().Save();
    // k still refers to the finished level, although currentLevel may have advanced: index 2 sends
    // "picture_3_end".
    analytics::SendToBoth("picture_" + std::to_string(k + 1) + "_end");
}

void MapController::OpenAllLevels() {
    auto& prefs = CUtils::Prefs();
    // The stored flag makes AfterAwake call this method again at each later start.
    prefs.SetInt(OPEN_ALL_LEVELS, 1);
    prefs.Save();
    for (auto& data : mapDatas) {
        SaveStateLevel(data.LevelKey, StateLevel::Active);
        data.State = ToState(data.LevelKey, LoadStateLevel(data.LevelKey));
    }
    for (auto* level : levels)
        if (level) level->ChangeStateElements();
    if (mapWindow) mapWindow->SetData(mapDatas);
}

void MapController::TestPaitedCurrentLevel() {
    auto& prefs = CUtils::Prefs();
    const std::string prefix = "item_status_" + EnumName(GetCurrentLevelKey()) + "_";
    // Leaves picture 1 unpainted and marks 2 to 100 complete, so painting that one picture
    // finishes the current level. Numbers beyond the level's real count are never read by
    // CountComplete, which stops at n.
    for (int i = 1; i <= 100; ++i) {
        if (i == 1)
            prefs.DeleteKey(prefix + std::to_string(i));
        else
            prefs.SetString(prefix + std::to_string(i), "complete");
    }
    prefs.Save();
}

// ---------------------------------------------------------------- map window

void MapController::ClickLevelButton(int idButton) {
    LevelMapData* record = RecordWithId(idButton);
    if (!record) {
        engine::Log::Error("No level with id " + std::to_string(idButton));
        return;
    }
    // The choice changes only the fields in memory. The stored current level is written by
    // AfterAwake on a first start and by CompleteLevel when it moves on.
    currenetLevelData = record;
    EnableCurrentLevel();
    if (currentLevel) currentLevel->ChangeStateElements();
}

void MapController::ClickLockLevel(int idButton) {
    LevelMapData* record = RecordWithId(idButton);
    if (!record) {
        engine::Log::Error("No level with id " + std::to_string(idButton));
        return;
    }
    auto* flow = GameController::instance;
    // Pictures still to finish in the current room, not in the locked one: 12 pictures with 9 done
    // gives 3.
    const int left = flow ? flow->GetCountLevels() - flow->GetCountCompleteLevels() : 0;
    const std::string current = GetNameLevel(currentLevel ? currentLevel->levelKey : GetCurrentLevelKey());
    if (auto* window = BuyMapLevelWindow::Instance()) window->OpenWindow(GetNameLevel(record->LevelKey), current, left);
}

std::string MapController::GetNameLevel(LevelKey levelKey) {
    switch (levelKey) {
        case LevelKey::Room_1: return _("Living Room");
        case LevelKey::Room_2: return _("Travel Shop");
        case LevelKey::Room_3: return _("Coffee House");
        case LevelKey::Room_4: return _("Hotel Room");
        case LevelKey::Room_5: return _("Beauty Salon");
        case LevelKey::Room_6: return _("Restaurant");
        case LevelKey::Room_7: return _("Witch house");
        // FlyingShip ends up here, since it is a target for the map animation and has no display
        // name. The caller gets an empty string.
        default: break;
    }
    engine::Log::Error("Not have name for key " + EnumName(levelKey));
    return "";
}

void MapController::OpenCurrentLevel() {
    if (GameController::instance) GameController::instance->ClickStartButton();
}

void MapController::ShowAnimScroll(LevelKey keyLevel) {
    auto finish = [this] {
        // The handler is added anew for each animation, so it clears the window's event when it
        // runs. Otherwise a second animation would send the analytics event and raise EndAninEvent
        // twice.
        if (mapWindow) mapWindow->EndAninEvent.RemoveAll();
        analytics::SendToBoth("picture_" + std::to_string(CurrentLevelIndex() + 1) + "_start");
        EndAninEvent.Invoke();
    };
    if (!mapWindow) {
        engine::Log::Error("MapController has no map window");
        // With no window there is no animation to wait for, but listeners still get EndAninEvent,
        // by way of a zero-delay timer.
        Timer::Schedule(this, 0, finish);
        return;
    }
    // Subscribed before the animation starts, so its end cannot be missed.
    mapWindow->EndAninEvent.Add(finish);
    mapWindow->SetData(mapDatas);
    mapWindow->ShowAnimScroll(keyLevel);
}

// ---------------------------------------------------------------- room scenes

void MapController::EnableCurrentLevel() {
    // currenetLevelData decides which room is shown, so it must be set before this call. Without a
    // record the key is Room_1.
    const LevelKey key = GetCurrentLevelKey();
    for (auto* level : levels) {
        if (!level) continue;
        const bool current = level->levelKey == key;
        level->gameObject()->SetActive(current);
        if (current) currentLevel = level;
    }
    if (currentLevel)
        for (auto* cam : camerasForChangeColor)
            if (cam) cam->backgroundColor = currentLevel->colorBackground;
    if (mapUiButton) mapUiButton->gameObject()->SetActive(true);
}

void MapController::DisableCurrentLevel() {
    // Turns off every room, not just the current one. currentLevel is kept, so EnableCurrentLevel
    // can bring the room back.
    for (auto* level : levels)
        if (level) level->gameObject()->SetActive(false);
}

void MapController::DisableMapButton() {
    if (mapUiButton) mapUiButton->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- records and keys

int MapController::CurrentLevelIndex() const {
    auto it = std::find(levels.begin(), levels.end(), currentLevel);
    // The null test matters because a null currentLevel would match an empty slot in levels.
    return currentLevel && it != levels.end() ? static_cast<int>(it - levels.begin()) : -1;
}

LevelMapData* MapController::RecordOf(LevelKey key) {
    for (auto& data : mapDatas)
        if (data.LevelKey == key) return &data;
    return nullptr;
}

LevelMapData* MapController::RecordWithId(int id) {
    for (auto& data : mapDatas)
        if (data.Id == id) return &data;
    return nullptr;
}

bool MapController::HasKeyCurrentLevel() const { return CUtils::Prefs().HasKey(KEY_CURRENT_LEVEL); }

std::string MapController::LoadKeyCurrentLevel() const { return CUtils::Prefs().GetString(KEY_CURRENT_LEVEL); }

void MapController::SaveCurrentLevel(LevelKey key) {
    CUtils::Prefs().SetString(KEY_CURRENT_LEVEL, EnumName(key));
    CUtils::Prefs().Save();
}

// The level's name is itself the key, and a missing entry reads as 0, which is Disable.
int MapController::LoadStateLevel(LevelKey key) const { return CUtils::Prefs().GetInt(EnumName(key), 0); }

void MapController::SaveStateLevel(LevelKey key, StateLevel state) {
    CUtils::Prefs().SetInt(EnumName(key), static_cast<int>(state));
    // Each state is flushed at once, so callers need no further Save for it.
    CUtils::Prefs().Save();
}

}  // namespace Tamsel::Map
