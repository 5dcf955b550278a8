/*
 * Switches a footer tab between its on and off look, and reports a tap to the game flow as the
 * button's place among its siblings.
 */
#include "catalogue/FooterButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/GameController.h"

void FooterButton::SetActive(bool active) {
    if (icon) icon->sprite = active ? iconOn : iconOff;
    if (text) text->color = active ? colorOn : colorOff;
}

void FooterButton::OnClick() {
    if (GameController::instance) GameController::instance->OnTabClick(static_cast<int>(gameObject()->SiblingIndex()));
}
