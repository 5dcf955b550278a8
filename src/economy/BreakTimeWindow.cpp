/*
 * Counts down painting time and, when an interstitial can be shown, slides in a panel that
 * announces a break. Update runs the long timer once StartTimer has switched it on, OpenWindow
 * starts the short countdown, TickAdTime steps it once a second and EndBreak asks for the advert
 * and pays the gold. breakShown_ marks the countdown and leaving_ the wait for the advert card;
 * together they keep an old slide-out from hiding a new break.
 */
#include "economy/BreakTimeWindow.h"

#include <string>

#include "economy/GoldController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "framework/CUtils.h"
#include "framework/Motion.h"
#include "services/AdManager.h"
#include "services/Analytics.h"
#include "services/ConfigController.h"

void BreakTimeWindow::RecordStart() {
    // Recorded once, before the first slide moves the panel. OpenWindow calls this too, since a
    // break opened ahead of Start would otherwise lose the resting place.
    if (started_) return;
    started_ = true;
    if (substrate) startSubstratePosition = substrate->transform().LocalPosition();
}

void BreakTimeWindow::Start() {
    RecordStart();
    isNeedBreakTime = ConfigController::HasInstance() && ConfigController::Instance()->GetInLevelInterstitial() == 1;
}

void BreakTimeWindow::Update() {
    // Checked before the timer's early return, so a panel waiting for its advert still leaves
    // after StopTimer.
    if (leaving_ && !AdvertOnItsWay()) SlideOut();
    if (!isNeedBreakTime || !timesIsOn) return;
    currentTime -= engine::Time::deltaTime;
    if (currentTime > 0) return;
    if (AdManager::HasInstance() && AdManager::Instance()->CanShowInterstitial())
        OpenWindow();
    else
        currentTime = OPEN_WINDOW_TIME;
}

void BreakTimeWindow::StartTimer() {
    currentTime = OPEN_WINDOW_TIME;
    timesIsOn = true;
    isFirstShow = true;
}

void BreakTimeWindow::StopTimer() { timesIsOn = false; }

void BreakTimeWindow::OpenWindow() {
    RecordStart();
    breakShown_ = true;
    leaving_ = false;
    if (background) background->SetActive(true);
    if (substrate) {
        engine::Tweens::Kill(substrate);
        engine::Tweens::MoveLocal(substrate, {0, 0, 0}, motion::MoveTime(SLIDE_TIME));
    }
    // The long timer keeps running during the countdown, so the 240 seconds count from the opening
    // of this break, not from its end.
    currentTime = SECOND_OPEN_WINDOW_TIME;
    currentAdTime = SHOW_AD_TIME;
    if (timerText) timerText->text = std::to_string(SHOW_AD_TIME);
    TickAdTime();
}

void BreakTimeWindow::TickAdTime() {
    engine::Sequence::Create(gameObject())
        .AppendInterval(1)
        .OnComplete([this] {
            currentAdTime -= 1;
            // The cast gives "3"; std::to_string on the float itself would give "3.000000". The
            // texts run 4, 3, 2, 1, 0, and the break ends at 0.
            if (timerText) timerText->text = std::to_string(static_cast<int>(currentAdTime));
            if (currentAdTime > 0)
                TickAdTime();
            else
                EndBreak();
        });
}

void BreakTimeWindow::EndBreak() {
    CUtils::ShowInterstitialAd();
    if (auto* gold = GoldController::Instance()) gold->AddGold(COUNT_GOLD);
    // Every break of a picture sends the second name: the flag is set when a
    // picture opens and again here, never cleared.
    const char* event = isFirstShow ? "break_time_inter_2" : "break_time_inter";
    isFirstShow = true;
    analytics::SendToBoth(event);
    breakShown_ = false;
    // The advert card takes a moment to come up: the panel stays until it
    // covers the screen, or the dim would be left alone in between.
    leaving_ = true;
    if (!AdvertOnItsWay()) SlideOut();
}

bool BreakTimeWindow::AdvertOnItsWay() const {
    if (!AdManager::HasInstance()) return false;
    const SimulatedAd& ad = AdManager::Instance()->interstitial;
    return ad.IsShowing() && !ad.IsOnScreen();
}

void BreakTimeWindow::SlideOut() {
    leaving_ = false;
    if (breakShown_) return;  // a new break opened meanwhile
    if (!substrate) {
        if (background) background->SetActive(false);
        return;
    }
    engine::Tweens::Kill(substrate);
    engine::Tweens::MoveLocal(substrate, startSubstratePosition, motion::MoveTime(SLIDE_TIME)).OnComplete([this] {
        // A break opened during the slide needs the background, so it is left on.
        if (!breakShown_ && background) background->SetActive(false);
    });
}
