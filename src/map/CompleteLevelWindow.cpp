/*
 * Plays the celebration after a level is finished, then leads on to the next one. Show starts the
 * background, smoke and sound at once and lets two timers bring in the image and then the button.
 * The button's click fades the whole window and hands over to the game controller.
 */
#include "map/CompleteLevelWindow.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "framework/Motion.h"
#include "framework/Timer.h"
#include "game/GameController.h"

namespace Tamsel {

void CompleteLevelWindow::AfterAwake() {
    source = gameObject()->GetComponent<engine::AudioSource>();
    if (nextLevelButton) nextLevelButton->onClick.Add([this] { ClickNext(); });
}

void CompleteLevelWindow::Show() {
    // The last closing faded the window out: it opens fully visible.
    Group()->alpha = 1;
    if (background) background->SetActive(true);
    if (smokeEffect && !motion::Reduced()) smokeEffect->SetActive(true);  // reduce motion: no puffs
    if (source) source->Play();
    Timer::Schedule(this, 0.7f, [this] {
        if (!completeImage) return;
        completeImage->SetActive(true);
        // Sets the image to transparent at once, so the half-second fade that follows starts from
        // nothing.
        engine::Tweens::Fade(completeImage, 0, 0);
        engine::Tweens::Fade(completeImage, 1, motion::Time(0.5f));
    });
    // The image is fully in at 1.2 s (0.7 + 0.5), so the button comes 0.3 s after it and cannot be
    // tapped earlier.
    Timer::Schedule(this, 1.5f, [this] {
        if (smokeEffect) smokeEffect->SetActive(false);
        if (nextLevelButton) nextLevelButton->gameObject()->SetActive(true);
    });
}

engine::CanvasGroup* CompleteLevelWindow::Group() {
    auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
    return group ? group : gameObject()->AddComponent<engine::CanvasGroup>();
}

void CompleteLevelWindow::ClickNext() {
    // One group alpha for the whole window, so each part keeps its own alpha.
    engine::CanvasGroup* group = Group();
    engine::Tweens::Value(group->alpha, 0, 0.2f, [group](float a) { group->alpha = a; })
        .SetEase(engine::Ease::OutSine)
        .SetTarget(gameObject());
    // The delay equals the fade's 0.2 s, so the switch to the next level happens once the window
    // has faded. Change both together.
    Timer::Schedule(this, 0.2f, [this] {
        if (GameController::instance) GameController::instance->ClickNextLevelAfterComplete();
        if (background) background->SetActive(false);
    });
}

}  // namespace Tamsel
