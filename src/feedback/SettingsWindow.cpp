/*
 * Opens and closes the settings panel from its two buttons, with open_ holding the wanted state
 * while window_slide moves the panel.
 */
#include "feedback/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "framework/WindowSlide.h"

void SettingsWindow::Start() {
    if (openButton) openButton->onClick.Add([this] { Show(); });
    if (closeButton) closeButton->onClick.Add([this] { Hide(); });
}

void SettingsWindow::Show() {
    open_ = true;
    window_slide::SlideIn(background, substrate);
}

void SettingsWindow::Hide() {
    open_ = false;
    // Passed as a callback, so a Show during the slide can be noticed.
    window_slide::SlideOut(background, substrate, kOutX, [this] { return open_; });
}
