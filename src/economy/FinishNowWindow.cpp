/*
 * Counts down after StartTimer and slides in an offer to finish the picture for a rewarded advert.
 * Update opens the panel once an advert is ready; ClickOffer shows the advert and calls StopTimer,
 * which slides the panel back. The slides rest on the parked position, so RecordStart has to run
 * before the first of them.
 */
#include "economy/FinishNowWindow.h"

#include "board/Board.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "framework/Motion.h"
#include "game/GameController.h"
#include "services/AdManager.h"
#include "services/Analytics.h"

// StopTimer and OpenWindow may come before Start, so whichever runs first records the place, and
// later calls must not overwrite it with a moved one.
void FinishNowWindow::RecordStart() {
    if (started_) return;
    started_ = true;
    if (substrate) startSubstratePosition = substrate->gameObject()->transform().LocalPosition();
}

void FinishNowWindow::Start() {
    RecordStart();
    if (substrate) substrate->onClick.Add([this] { ClickOffer(); });
}

void FinishNowWindow::Update() {
    if (!timesIsOn) return;
    currentTime -= engine::Time::deltaTime;
    if (currentTime > 0) return;
    if (AdManager::HasInstance() && AdManager::Instance()->CanShowReward()) {
        timesIsOn = false;
        OpenWindow();
    } else {
        // Waits the full time again: readiness is asked at about 120 s, 240 s and so on, not on
        // each frame.
        currentTime = OPEN_WINDOW_TIME;
    }
}

void FinishNowWindow::StartTimer() {
    currentTime = OPEN_WINDOW_TIME;
    timesIsOn = true;
}

void FinishNowWindow::StopTimer() {
    RecordStart();
    timesIsOn = false;
    offered_ = false;
    if (!substrate) return;
    engine::GameObject* panel = substrate->gameObject();
    engine::Tweens::Kill(panel);
    engine::Tweens::MoveLocal(panel, startSubstratePosition, motion::MoveTime(SLIDE_TIME));
}

void FinishNowWindow::OpenWindow() {
    RecordStart();
    offered_ = true;
    if (background) background->SetActive(true);
    if (!substrate) return;
    engine::GameObject* panel = substrate->gameObject();
    engine::Tweens::Kill(panel);
    // From the parked place, so an offer never slides further than one width.
    panel->transform().SetLocalPosition(startSubstratePosition);
    engine::Tweens::MoveBy(panel, {slideInX, 0, 0}, motion::MoveTime(SLIDE_TIME));
}

void FinishNowWindow::ClickOffer() {
    auto* ads = AdManager::HasInstance() ? AdManager::Instance() : nullptr;
    if (!ads || !ads->CanShowReward()) return;
    ads->ShowRewardEvent.Add([] {
        // Cleared before painting, so this handler does not paint again on a later report; it
        // drops the event's other handlers too.
        if (auto* a = AdManager::Instance()) a->ShowRewardEvent.RemoveAll();
        Board* board = GameController::instance ? GameController::instance->board : nullptr;
        // The player may have left the picture before the advert reported back.
        if (board && board->gameObject()->ActiveInHierarchy() && !board->isGameComplete) board->PainAllTiles();
    });
    analytics::SendToBoth("finish_picture_reward");
    ads->ShowReward();
    StopTimer();
}
