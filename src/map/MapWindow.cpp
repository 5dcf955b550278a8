#include "map/MapWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "framework/CUtils.h"
#include "framework/Timer.h"
#include "game/GameController.h"
#include "map/MapController.h"

namespace Tamsel::Map {

void LevelMapButton::SetData(const LevelMapData& levelMapData) {
    idButton = levelMapData.Id;
    const bool locked = levelMapData.State == StateLevel::Disable;
    if (blackout) blackout->SetActive(locked);
    if (lockObject) lockObject->SetActive(locked);
    if (lockButton) lockButton->gameObject()->SetActive(locked);
    if (activeButton) activeButton->interactable = !locked;
}

void LevelMapButton::Start() {
    if (activeButton) {
        activeButton->onClick.Add([this] {
            auto* map = MapController::Instance();
            if (!map) return;
            map->ClickLevelButton(idButton);
            if (GameController::instance) GameController::instance->ClickStartButton();
            map->DisableMapButton();
            // The window has no animation to close it yet: choosing a level closes it.
            if (map->mapWindow) map->mapWindow->Hide();
        });
    }
    if (lockButton) {
        lockButton->onClick.Add([this] {
            if (auto* map = MapController::Instance()) map->ClickLockLevel(idButton);
        });
    }
}

void MapWindow::SetData(const std::vector<LevelMapData>& mapDatas) {
    if (levelMapButtons.size() != mapDatas.size())
        engine::Log::Error("Count levelMapButtons " + std::to_string(levelMapButtons.size()) +
                           " != mapDatas.Length " + std::to_string(mapDatas.size()));
    for (size_t i = 0; i < levelMapButtons.size() && i < mapDatas.size(); ++i)
        if (levelMapButtons[i]) levelMapButtons[i]->SetData(mapDatas[i]);
}

void MapWindow::Show() {
    CUtils::ShowInterstitialAd();
    if (background) background->SetActive(true);
}

void MapWindow::Hide() {
    if (background) background->SetActive(false);
}

void MapWindow::ShowAnimScroll(LevelKey) {
    Timer::Schedule(this, 0, [this] { EndAninEvent.Invoke(); });
}

void MapWindow::Start() {
    if (closeButton) closeButton->onClick.Add([this] { Hide(); });
}

}  // namespace Tamsel::Map
