/*
 * Draws one of three presents, shows it on a sliding panel and grants it once a rewarded advert
 * reports back. OpenWindow draws anew on each call; ClickGetPresent fixes that type in the
 * advert's handler, which passes it to Grant and closes the window. Without a ready advert the
 * click only closes the window.
 */
#include "economy/RandomPresentWindow.h"

#include <algorithm>

#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/GoldController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/Motion.h"
#include "framework/WindowSlide.h"
#include "services/AdManager.h"
#include "services/Analytics.h"

void RandomPresentWindow::Start() {
    if (!soundSource) soundSource = gameObject()->GetComponent<engine::AudioSource>();
    if (closeButton) closeButton->onClick.Add([this] { HideWindow(); });
    if (getPresentButton) getPresentButton->onClick.Add([this] { ClickGetPresent(); });
}

float RandomPresentWindow::HiddenX() const {
    // Out of sight on a landscape screen too: past half the canvas and half the panel.
    auto* rt = substrate ? engine::RectTransform::Of(substrate) : nullptr;
    engine::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas) return HIDDEN_X;
    // A canvas of 2400 and a panel of 900 give 1200 + 450 + 40 = 1690; a canvas of 1080 gives
    // 1030, so HIDDEN_X wins with 1200.
    return std::max(HIDDEN_X, canvas->Size().x * 0.5f + rt->Size().x * 0.5f + 40);
}

void RandomPresentWindow::OpenWindow() {
    open_ = true;
    if (background) background->SetActive(true);
    if (soundSource) soundSource->Play();
    if (substrate) {
        // Ends a slide still running on the panel. The new one starts from wherever the panel is,
        // and y and z stay.
        engine::Tweens::Kill(substrate);
        const engine::Vec3 p = substrate->transform().LocalPosition();
        engine::Tweens::MoveLocal(substrate, {0, p.y, p.z}, motion::MoveTime(SLIDE_TIME));
    }
    // Both ends are included, so 0, 1 and 2 are equally likely and must match the values of
    // TypePresentReward.
    typePresentReward = static_cast<TypePresentReward>(std::uniform_int_distribution<int>(0, 2)(rng_));
    std::shared_ptr<engine::Sprite> sprite;
    switch (typePresentReward) {
        case TypePresentReward::Bomb: sprite = bombSprite; break;
        case TypePresentReward::Bucket: sprite = bucketSprite; break;
        case TypePresentReward::Gold: sprite = goldSprite; break;
    }
    if (presentImage) presentImage->sprite = sprite;
    // These texts are typed in by hand: change them together with COUNT_GOLD and COUNT_BOOSTERS.
    if (countRewardText)
        countRewardText->text = typePresentReward == TypePresentReward::Gold ? "+30" : "+2";
}

void RandomPresentWindow::HideWindow() {
    open_ = false;
    window_slide::SlideOut(background, substrate, HiddenX(), [this] { return open_; });
}

// A missing controller grants nothing. For boosters the stock call comes first, so the count
// update and the selection follow the two new ones.
void RandomPresentWindow::Grant(TypePresentReward type) {
    switch (type) {
        case TypePresentReward::Gold:
            if (auto* g = GoldController::Instance()) g->AddGold(COUNT_GOLD);
            break;
        case TypePresentReward::Bucket:
            if (auto* b = BucketController::Instance()) {
                b->StageStock(COUNT_BOOSTERS);
                b->UpdateCountBucket();
                b->TrySelectBucket();
            }
            break;
        case TypePresentReward::Bomb:
            if (auto* b = BombController::Instance()) {
                b->StageStock(COUNT_BOOSTERS);
                b->UpdateCountBomb();
                b->TrySelectBomb();
            }
            break;
    }
}

void RandomPresentWindow::ClickGetPresent() {
    // Nothing to take twice while the panel slides out.
    if (!open_) return;
    auto* ads = AdManager::HasInstance() ? AdManager::Instance() : nullptr;
    if (!ads || !ads->CanShowReward()) {
        HideWindow();
        return;
    }
    // Copied, because opening the window again draws a new typePresentReward; the advert pays for
    // the present it was started for.
    const TypePresentReward type = typePresentReward;
    engine::Ref<RandomPresentWindow> self(this);
    ads->ShowRewardEvent.Add([self, type] {
        if (auto* a = AdManager::Instance()) a->ShowRewardEvent.RemoveAll();
        // The window may be gone by the time of the report; nothing is granted then.
        if (auto* w = self.Get()) {
            w->Grant(type);
            w->HideWindow();
        }
    });
    ads->ShowReward();
    analytics::SendToBoth("gift_claim_reward");
}
