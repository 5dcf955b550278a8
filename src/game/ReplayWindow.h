// ReplayWindow: asks before a finished picture is painted again ("Paint it
// again?"). Its yes button hands over to the game flow's replay; close and
// the back key leave everything as it was.
#pragma once
#include "engine/core/Component.h"
#include "framework/I18n.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class ReplayWindow : public engine::Component {
public:
    static constexpr float kOutX = 1000;
    static constexpr const char* kQuestion = N_("Paint it again?");
    static constexpr const char* kReassurance = N_("Your finished picture stays in its room.");

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* replayButton = nullptr;
    engine::Button* cancelButton = nullptr;  // says no, as close does
    engine::Button* closeButton = nullptr;

    ReplayWindow() { wantsUpdate = false; }

    void Open();
    void Close();
    bool IsOpen() const { return open_; }

    void Start() override;

private:
    bool open_ = false;
};
