#include "economy/HelpController.h"

void HelpController::ShowHelpButton() {}

void HelpController::HideHelpButton() {}
