// SettingsWindow: the home screen's settings panel with the four toggles.
// Opening shows the background and slides the panel in from the right in
// 0.3 s; closing slides it out and hides the background when it is out.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class SettingsWindow : public engine::Component {
public:
    SettingsWindow() { wantsUpdate = false; }

    static constexpr float kOutX = 1000;

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* openButton = nullptr;
    engine::Button* closeButton = nullptr;

    bool IsOpen() const { return open_; }
    void Show();
    void Hide();
    void Start() override;

private:
    bool open_ = false;
};
