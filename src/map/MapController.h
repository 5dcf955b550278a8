// MapController: the chain of levels as the game flow sees it: the current
// level, its room scene and the map animation's end notice. The level model
// and its progression come with the map work; until then the current level
// is the stored "CurrentLevel" (Room_1 when absent) and the map animation
// ends on the next frame.
#pragma once
#include <vector>

#include "Maps/Level.h"
#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "map/LevelKey.h"

namespace Tamsel::Map {

class MapController : public Singleton<MapController> {
public:
    MapController() { wantsUpdate = false; }

    static constexpr const char* KEY_CURRENT_LEVEL = "CurrentLevel";

    engine::Event<> EndAninEvent;
    std::vector<Tamsel::Levels::Level*> levels;  // scene value
    Tamsel::Levels::Level* currentLevel = nullptr;
    LevelKey currentLevelKey = LevelKey::Room_1;

    LevelKey GetCurrentLevelKey() const { return currentLevelKey; }
    Tamsel::Levels::Level* GetCurrentLevel() const { return currentLevel; }

    void AfterAwake() override;
    void ShowAnimScroll(LevelKey keyLevel);
    void EnableCurrentLevel();
    void DisableCurrentLevel();
};

}  // namespace Tamsel::Map
