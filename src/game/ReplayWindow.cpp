/*
 * Slides the question in and out and passes a yes on to the game controller. The open flag changes
 * before each slide starts, so it tells the wanted state, not what is on screen.
 */
#include "game/ReplayWindow.h"

#include "engine/ui/Selectable.h"
#include "framework/WindowSlide.h"
#include "game/GameController.h"

void ReplayWindow::Start() {
    if (closeButton) closeButton->onClick.Add([this] { Close(); });
    if (cancelButton) cancelButton->onClick.Add([this] { Close(); });
    if (replayButton)
        replayButton->onClick.Add([this] {
            if (!open_) return;  // a second tap while it slides out
            Close();
            if (GameController::instance) GameController::instance->ReplayGame();
        });
}

void ReplayWindow::Open() {
    open_ = true;
    window_slide::SlideIn(background, substrate);
}

void ReplayWindow::Close() {
    open_ = false;
    // The callback reads the flag when it is called, so a window opened again during the slide
    // reports itself open.
    window_slide::SlideOut(background, substrate, kOutX, [this] { return open_; });
}
