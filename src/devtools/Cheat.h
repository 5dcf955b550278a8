// Cheat: the hidden panel for testing the game. Five taps on its button
// open it (the count starts again after each opening); its buttons give
// gold and boosters, arm the test bomb, paint the current room and open
// every level.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class Cheat : public engine::Component {
public:
    Cheat() { wantsUpdate = false; }

    static constexpr int kTapsToOpen = 5;

    // Scene values
    engine::Button* openCheatButton = nullptr;
    engine::GameObject* cheatPanel = nullptr;
    engine::Button* getBoostersButton = nullptr;
    engine::Button* bigBacketButton = nullptr;
    engine::Button* paintedMapButton = nullptr;
    engine::Button* openAllLevelsButton = nullptr;
    engine::Button* closeCheatPanelButton = nullptr;

    int counterClickGetGold = 0;

    void Start() override;

private:
    void ClickOpen();
};
