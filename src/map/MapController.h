// MapController: the chain of levels. One record per level (locked, open or
// complete), the current level and its room scene, the opening rule (a level
// opens its successor when only a few of its pictures are left), level
// completion, the map window's level buttons and the locked-level dialog.
// Level states and the current level live in the preference store.
#pragma once
#include <string>
#include <vector>

#include "Maps/Level.h"
#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "map/LevelKey.h"
#include "map/LevelMapData.h"

namespace engine {
class Button;
class Camera;
}  // namespace engine

namespace Tamsel::Map {

class MapWindow;

class MapController : public Singleton<MapController> {
public:
    MapController() { wantsUpdate = false; }

    static constexpr const char* KEY_CURRENT_LEVEL = "CurrentLevel";
    static constexpr const char* OPEN_ALL_LEVELS = "OpenAllLevels";

    // Raised when the map's animation towards a level has ended.
    engine::Event<> EndAninEvent;

    // Scene values
    engine::Button* mapUiButton = nullptr;
    MapWindow* mapWindow = nullptr;
    // Room scenes in progression order: this order decides which level follows which.
    std::vector<Tamsel::Levels::Level*> levels;
    std::vector<engine::Camera*> camerasForChangeColor;

    // Room_1 .. Room_7 with Id 0 .. 6, built when the component wakes (never resized).
    std::vector<LevelMapData> mapDatas;
    LevelMapData* currenetLevelData = nullptr;
    Tamsel::Levels::Level* currentLevel = nullptr;

    LevelKey GetCurrentLevelKey() const { return currenetLevelData ? currenetLevelData->LevelKey : LevelKey::Room_1; }
    Tamsel::Levels::Level* GetCurrentLevel() const { return currentLevel; }
    bool LevelIsComplete() const { return currenetLevelData && currenetLevelData->State == StateLevel::Complete; }

    void AfterAwake() override;
    void Start() override;

    void ClickLevelButton(int idButton);
    void ClickLockLevel(int idButton);
    static std::string GetNameLevel(LevelKey levelKey);
    void OpenCurrentLevel();
    void ShowAnimScroll(LevelKey keyLevel);
    void CompleteLevel();
    void OpenNextLevel();
    void OpenAllLevels();
    void EnableCurrentLevel();
    void DisableCurrentLevel();
    void DisableMapButton();
    void TestPaitedCurrentLevel();
    // The opening rule, run each time the map button opens the map.
    void CheckOpenLevels();

private:
    void OpenMap();
    // Index of the current room in levels; -1 when it is not there.
    int CurrentLevelIndex() const;
    LevelMapData* RecordOf(LevelKey key);
    LevelMapData* RecordWithId(int id);
    // Makes the record of the room after levels[index] Active (a Complete one too).
    void OpenLevelAfter(int index);
    bool HasKeyCurrentLevel() const;
    std::string LoadKeyCurrentLevel() const;
    void SaveCurrentLevel(LevelKey key);
    int LoadStateLevel(LevelKey key) const;
    void SaveStateLevel(LevelKey key, StateLevel state);
};

}  // namespace Tamsel::Map
