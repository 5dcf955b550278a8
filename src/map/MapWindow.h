// MapWindow: every level as a button on the map picture; an open level's
// button starts it, a locked one's opens the locked-level dialog. The map
// animation flies the map towards a level's button and zooms in, fades the
// window out and raises EndAninEvent. LevelMapButton is one level's button.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "map/LevelKey.h"
#include "map/LevelMapData.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Mask;
class ScrollRect;
class Text;
}  // namespace engine

namespace Tamsel::Map {

class LevelMapButton : public engine::Component {
public:
    LevelMapButton() { wantsUpdate = false; }

    // Scene values
    engine::GameObject* posScrollMap = nullptr;  // the level's anchor on the map
    LevelKey levelKey = LevelKey::Room_1;
    engine::GameObject* blackout = nullptr;  // dims a locked level
    engine::Text* nameLevelText = nullptr;
    engine::GameObject* lockObject = nullptr;
    engine::Button* activeButton = nullptr;
    engine::Button* lockButton = nullptr;

    int idButton = 0;  // Id of the record last given by SetData

    // Canvas position of posScrollMap.
    engine::Vec2 GetPosScrollMap() const;
    LevelKey GetLevelKey() const { return levelKey; }
    void SetData(const LevelMapData& levelMapData);
    void Start() override;
};

class MapWindow : public engine::Component {
public:
    MapWindow() { wantsUpdate = false; }

    static constexpr float kAnimTime = 2;
    static constexpr float kTargetScale = 2;
    static constexpr float kFadeStep = 0.05f;
    static constexpr float kFadeWait = 0.015f;

    engine::Event<> EndAninEvent;

    // Scene values
    engine::CanvasGroup* background = nullptr;  // the window's root; shown while open
    std::vector<LevelMapButton*> levelMapButtons;
    engine::GameObject* scrollView = nullptr;  // moved and scaled by the animation
    engine::Mask* maskView = nullptr;          // clips the map, the flight too
    engine::ScrollRect* scrollRect = nullptr;  // the player's scrolling; still during the animation
    engine::Button* closeButton = nullptr;

    engine::Vec3 startScrollPos{};  // scrollView's position when the last animation began
    bool isAnimating = false;

    // Button i gets record i.
    void SetData(const std::vector<LevelMapData>& mapDatas);
    void Show();
    void Hide();
    void ShowAnimScroll(LevelKey keyLevel);
    void ShowTestAnim() { ShowAnimScroll(LevelKey::FlyingShip); }
    // Scrolls the map so that a level's button is in the middle of the window (as far as the map goes).
    void ScrollTo(LevelKey keyLevel);
    void Start() override;

private:
    engine::Routine CoStopAnimScroll();
    void SetButtonsInteractable(bool on);
};

}  // namespace Tamsel::Map
