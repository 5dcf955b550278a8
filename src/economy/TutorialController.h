// Tutorial entry points: whether the tutorial is due (no "TutorialEnd" yet)
// and the game flow's call a second after a painting screen shows. The
// tutorial window comes with its own work; until then the first such call
// only marks the tutorial as no longer due for this run (interstitials wait
// for it), as opening the window would.
#pragma once
#include "framework/CUtils.h"
#include "framework/Singleton.h"

class TutorialController : public Singleton<TutorialController> {
public:
    TutorialController() { wantsUpdate = false; }

    static constexpr const char* TUTORIAL_KEY = "TutorialEnd";

    bool needTutor = false;
    int openLevelCalls = 0;

    bool GetNeedTutor() const { return needTutor; }
    static bool IsTutorComplete() { return CUtils::Prefs().HasKey(TUTORIAL_KEY); }

    void Start() override { needTutor = !IsTutorComplete(); }
    // A picture's painting screen has been up for a second.
    void OpenLevel() {
        ++openLevelCalls;
        needTutor = false;
    }
};
