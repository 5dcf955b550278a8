// MapWindow: the levels as buttons; an open level's button starts it, a
// locked one's opens the locked-level dialog. LevelMapButton is one level's
// button. This is the plain form of the window: a list of the seven levels.
// The map picture and its fly-and-zoom animation come with the map work;
// until then ShowAnimScroll ends on the next frame without showing anything.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "map/LevelKey.h"
#include "map/LevelMapData.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Tamsel::Map {

class LevelMapButton : public engine::Component {
public:
    LevelMapButton() { wantsUpdate = false; }

    // Scene values
    LevelKey levelKey = LevelKey::Room_1;
    engine::GameObject* blackout = nullptr;  // dims a locked level
    engine::Text* nameLevelText = nullptr;
    engine::GameObject* lockObject = nullptr;
    engine::Button* activeButton = nullptr;
    engine::Button* lockButton = nullptr;

    int idButton = 0;  // Id of the record last given by SetData

    LevelKey GetLevelKey() const { return levelKey; }
    void SetData(const LevelMapData& levelMapData);
    void Start() override;
};

class MapWindow : public engine::Component {
public:
    MapWindow() { wantsUpdate = false; }

    engine::Event<> EndAninEvent;

    // Scene values
    engine::GameObject* background = nullptr;  // shown while the window is open
    std::vector<LevelMapButton*> levelMapButtons;
    engine::Button* closeButton = nullptr;

    // Button i gets record i.
    void SetData(const std::vector<LevelMapData>& mapDatas);
    void Show();
    void Hide();
    void ShowAnimScroll(LevelKey keyLevel);
    void Start() override;
};

}  // namespace Tamsel::Map
