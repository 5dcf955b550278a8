/*
 * Fills the day cells of the daily bonus and slides their panel in and out. Data goes down from
 * the window to each day cell and on to its reward slots, with icons looked up through
 * DailyController. SetData comes before Show, because Show picks and places the highlight frame by
 * the stored numberDay. The open_ flag ties the claim tap and the delayed switch-off of the
 * backdrop to the window's present state.
 */
#include "economy/DailyWindow.h"

#include <string>

#include "economy/DailyController.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/I18n.h"
#include "framework/Motion.h"
#include "framework/Timer.h"

namespace Tamsel::Daily {

void RewardDailyView::SetData(int count, const std::shared_ptr<engine::Sprite>& sprite) {
    if (countRewardText) countRewardText->text = std::to_string(count);
    if (rewardImage) {
        rewardImage->sprite = sprite;
        // A type without an icon shows no image rather than a white square.
        rewardImage->SetEnabled(sprite != nullptr);
    }
}

// The day counts from 1 here, for the label. Without a controller the counts still show and only
// the icons are missing.
void DailyView::SetData(int day, const std::vector<DataRewardDaily>& rewards, bool isActive) {
    if (dayText) dayText->text = i18n::Format(_("DAY%d"), day);
    auto* daily = DailyController::HasInstance() ? DailyController::Instance() : nullptr;
    for (size_t i = 0; i < rewardsView.size(); ++i) {
        RewardDailyView* view = rewardsView[i];
        if (!view) continue;
        // Unused slots of a day with fewer rewards stay hidden.
        view->gameObject()->SetActive(i < rewards.size());
        if (i < rewards.size())
            view->SetData(rewards[i].Count, daily ? daily->GetRewardSprite(rewards[i].Type) : nullptr);
    }
    if (outline) outline->SetEnabled(isActive);
    if (daySubstrateImage) daySubstrateImage->SetEnabled(isActive);
    if (blackout) blackout->SetActive(!isActive);
}

void DailyWindow::Start() {
    // Skipped when Show ran first: the panel may be sliding by then, and its position would be
    // taken for the parked place.
    if (!started_ && substrate) startSubstratePosition = substrate->transform().Position();
    started_ = true;
    if (closeButton) closeButton->onClick.Add([this] { Hide(); });
    if (claimButton)
        claimButton->onClick.Add([this] {
            // A second tap while the panel slides out claims nothing more.
            if (!open_) return;
            if (auto* daily = DailyController::Instance()) daily->ClickClaimButton();
            Hide();
        });
}

void DailyWindow::SetData(const std::vector<DataDaily>& dataDailies, int day) {
    numberDay = day;
    // Stops at the shorter list. The index counts from 0 and the label from 1, so day 2 lights the
    // third cell, labelled with 3.
    for (size_t i = 0; i < dataDailies.size() && i < views.size(); ++i)
        if (views[i]) views[i]->SetData(static_cast<int>(i) + 1, dataDailies[i].DataRewardDailies, static_cast<int>(i) == day);
}

void DailyWindow::Show() {
    // The start of the scene may open the window before its own first frame.
    if (!started_ && substrate) startSubstratePosition = substrate->transform().Position();
    started_ = true;
    open_ = true;
    // DAYS - 1 is 6, the last index, so only then is the big frame used.
    engine::GameObject* frame = numberDay == DailyController::DAYS - 1 ? currentDailyBigImage : currentDailyImage;
    engine::GameObject* other = frame == currentDailyImage ? currentDailyBigImage : currentDailyImage;
    if (other) other->SetActive(false);
    if (frame && numberDay >= 0 && static_cast<size_t>(numberDay) < views.size() && views[numberDay]) {
        auto* target = engine::RectTransform::Of(views[numberDay]->gameObject());
        auto* rt = engine::RectTransform::Of(frame);
        // Over the day cell, as seen when the panel has slid in.
        if (rt && target) rt->SetAnchoredPosition(target->AnchoredPosition());
        frame->SetActive(true);
    }
    if (background) background->SetActive(true);
    if (substrate && background) {
        // A slide still under way would pull the panel towards its old target.
        engine::Tweens::Kill(substrate);
        engine::Tweens::Move(substrate, background->transform().Position(), motion::MoveTime(SLIDE_TIME));
    }
}

void DailyWindow::Hide() {
    open_ = false;
    if (substrate) {
        engine::Tweens::Kill(substrate);
        engine::Tweens::Move(substrate, startSubstratePosition, motion::MoveTime(SLIDE_TIME));
    }
    Timer::Schedule(this, SLIDE_TIME, [this] {
        // If the window was reopened before the timer fires, open_ is true again and the backdrop
        // stays.
        if (!open_ && background) background->SetActive(false);
    });
}

}  // namespace Tamsel::Daily
