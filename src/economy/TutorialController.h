// Tutorial entry point of the game flow (the tutorial comes with its own work).
#pragma once
#include "framework/Singleton.h"

class TutorialController : public Singleton<TutorialController> {
public:
    TutorialController() { wantsUpdate = false; }
    int openLevelCalls = 0;
    // A picture's painting screen has been up for a second.
    void OpenLevel() { ++openLevelCalls; }
};
