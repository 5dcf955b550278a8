// Help booster (camera hint); its button and stock come with the economy work.
#pragma once
#include "framework/Singleton.h"

class HelpController : public Singleton<HelpController> {
public:
    HelpController() { wantsUpdate = false; }

    void ShowHelpButton();
    void HideHelpButton();
};
