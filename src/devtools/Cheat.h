// Cheat: the hidden panel for testing the game. Five taps on its button
// open it (the count starts again after each opening); its buttons give
// gold and boosters, arm the test bomb, paint the current room and open
// every level.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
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
    // The version line the open button sits on, in the player's language.
    engine::Text* versionLabel = nullptr;
    static std::string VersionText();

    void Start() override;
    void OnDestroy() override;

private:
    void ClickOpen();
    int switchListener_ = 0;
};
