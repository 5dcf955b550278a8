// Tutorial: due for a player who has neither finished nor closed it
// ("TutorialEnd" absent). The game flow asks a second after a painting
// screen shows; the window then opens once in this run. Interstitials wait
// while it is due.
#pragma once
#include "framework/CUtils.h"
#include "framework/Singleton.h"

class TutorialWindow;

class TutorialController : public Singleton<TutorialController> {
public:
    TutorialController() { wantsUpdate = false; }

    static constexpr const char* TUTORIAL_KEY = "TutorialEnd";

    // Scene value
    TutorialWindow* tutorWindow = nullptr;

    bool needTutor = false;

    bool GetNeedTutor() const { return needTutor; }
    static bool IsTutorComplete() { return CUtils::Prefs().HasKey(TUTORIAL_KEY); }

    void Start() override { needTutor = !IsTutorComplete(); }

    // A picture's painting screen has been up for a second.
    void OpenLevel();
    // "Close" on the last page.
    void EndTutorial();
    // The window's close button, on any page.
    void CloseTutorial();
    void CompleteTutorial();
};
