/*
 * Starts the tutorial at most once a run and stores that it is over, whether it was finished or
 * closed early.
 */
#include "economy/TutorialController.h"

#include "economy/TutorialWindow.h"
#include "services/Analytics.h"

void TutorialController::OpenLevel() {
    if (!needTutor) return;
    // Cleared before the window shows, so later calls in this run return at once.
    needTutor = false;
    analytics::SendToBoth("tutorial_start");
    if (tutorWindow) tutorWindow->ShowWindow();
}

void TutorialController::EndTutorial() {
    analytics::SendToBoth("tutorial_finished");
    CompleteTutorial();
}

void TutorialController::CloseTutorial() {
    analytics::SendToBoth("tutorial_close_before_finished");
    CompleteTutorial();
}

void TutorialController::CompleteTutorial() {
    // IsTutorComplete tests only that the key exists, so the value itself doesn't matter.
    CUtils::Prefs().SetInt(TUTORIAL_KEY, 1);
    CUtils::Prefs().Save();
}
