#include "map/MapController.h"

#include "framework/CUtils.h"
#include "framework/Timer.h"

namespace Tamsel::Map {

void MapController::AfterAwake() {
    auto& prefs = CUtils::Prefs();
    if (prefs.HasKey(KEY_CURRENT_LEVEL)) {
        if (auto key = LevelKeyFromName(prefs.GetString(KEY_CURRENT_LEVEL)); key && *key != LevelKey::FlyingShip)
            currentLevelKey = *key;
    }
    currentLevel = nullptr;
    for (auto* level : levels)
        if (level && level->levelKey == currentLevelKey) currentLevel = level;
}

void MapController::ShowAnimScroll(LevelKey /*keyLevel*/) {
    Timer::Schedule(this, 0, [this] { EndAninEvent.Invoke(); });
}

void MapController::EnableCurrentLevel() {
    for (auto* level : levels)
        if (level) level->gameObject()->SetActive(level == currentLevel);
}

void MapController::DisableCurrentLevel() {
    for (auto* level : levels)
        if (level) level->gameObject()->SetActive(false);
}

}  // namespace Tamsel::Map
