// CompleteLevelWindow: shown after the last picture of a level. The
// complete picture fades in after 0.7 s and the button appears at 1.5 s;
// the button fades the window out and leads on to the next level.
#pragma once
#include "framework/Singleton.h"

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Tamsel {

class CompleteLevelWindow : public Singleton<CompleteLevelWindow> {
public:
    CompleteLevelWindow() { wantsUpdate = false; }

    // Scene values (the component sits on the window's root, which stays active).
    engine::GameObject* background = nullptr;
    engine::GameObject* smokeEffect = nullptr;
    engine::GameObject* completeImage = nullptr;
    engine::Button* nextLevelButton = nullptr;
    // The audio source of the window's own object, taken at set-up.
    engine::AudioSource* source = nullptr;

    void AfterAwake() override;
    void Show();

private:
    void ClickNext();
    engine::CanvasGroup* Group();
};

}  // namespace Tamsel
