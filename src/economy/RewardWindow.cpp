/*
 * Carries a booster purchase from opening the panel to stocking the pack. Start prepares the offer
 * lists, OpenWindow hands the matching list to the rows, and ClickBuyButton closes the window
 * before it pays. The gold path finishes at once, while the advert path leaves a handler that
 * finishes when the reward event fires. Both paths run StageBoosters before ShowAndSelect, because
 * staging alone neither shows the new stock nor selects the booster. isOpen_ is shared with the
 * delayed slide callbacks, which check it since the window may have changed state in the meantime.
 */
#include "economy/RewardWindow.h"

#include <string>

#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/BuyComponent.h"
#include "economy/GoldController.h"
#include "economy/HelpController.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "framework/I18n.h"
#include "framework/Motion.h"
#include "framework/Timer.h"
#include "framework/Toast.h"
#include "services/AdManager.h"
#include "services/Analytics.h"

namespace {

// The events call the bucket "basket".
std::string EventName(TypeBooster type, bool isAd) {
    // Bucket paid with gold gives "booster_basket_for_gold"; Bomb through an advert gives
    // "booster_bomb_add_reward". Any type other than these two is named "help".
    const char* booster = type == TypeBooster::Bucket ? "basket" : type == TypeBooster::Bomb ? "bomb" : "help";
    return std::string("booster_") + booster + (isAd ? "_add_reward" : "_for_gold");
}

// Adds the boosters to the stock and stores it; saved by the caller's next save.
void StageBoosters(TypeBooster type, int count) {
    switch (type) {
        case TypeBooster::Bucket:
            if (auto* b = BucketController::Instance()) b->StageStock(count);
            break;
        case TypeBooster::Bomb:
            if (auto* b = BombController::Instance()) b->StageStock(count);
            break;
        case TypeBooster::Help:
            if (auto* h = HelpController::Instance()) h->StageStock(count);
            break;
    }
}

// Shows (and saves) the new stock and selects the booster, as a tap on its button.
void ShowAndSelect(TypeBooster type) {
    // Help has no select step here: its count is refreshed and nothing more.
    switch (type) {
        case TypeBooster::Bucket:
            if (auto* b = BucketController::Instance()) {
                b->UpdateCountBucket();
                b->TrySelectBucket();
            }
            break;
        case TypeBooster::Bomb:
            if (auto* b = BombController::Instance()) {
                b->UpdateCountBomb();
                b->TrySelectBomb();
            }
            break;
        case TypeBooster::Help:
            if (auto* h = HelpController::Instance()) h->ChangeCountHelp();
            break;
    }
}

}  // namespace

void RewardWindow::Start() {
    // Read before the first slide, since CloseWindow sends the panel back to this position.
    if (substrate) startSubstratePosition = substrate->transform().Position();
    bucketBuyData = MakeOffers(TypeBooster::Bucket);
    bombBuyData = MakeOffers(TypeBooster::Bomb);
    helpBuyData = MakeOffers(TypeBooster::Help);
    if (closeButton) closeButton->onClick.Add([this] { CloseWindow(); });
}

const std::vector<BuyData>& RewardWindow::Offers(TypeBooster type) const {
    // Bomb breaks out to the final return, which also gives a value outside the enum a valid list
    // to refer to.
    switch (type) {
        case TypeBooster::Bucket: return bucketBuyData;
        case TypeBooster::Help: return helpBuyData;
        case TypeBooster::Bomb: break;
    }
    return bombBuyData;
}

void RewardWindow::OpenWindow(TypeBooster typeBooster) {
    const auto& offers = Offers(typeBooster);
    // Stops at the shorter list, so a row beyond the last offer keeps the data it had.
    for (size_t i = 0; i < buyComponents.size() && i < offers.size(); ++i)
        if (buyComponents[i]) buyComponents[i]->SetData(offers[i]);
    isOpen_ = true;
    if (background) background->SetActive(true);
    if (substrate && background) {
        // A reopening within 0.3 s of a close finds the panel still sliding out; that move is
        // dropped so that two tweens don't pull at it.
        engine::Tweens::Kill(substrate);
        engine::Tweens::Move(substrate, background->transform().Position(), motion::MoveTime(SLIDE_TIME));
    }
    // The gold view waits for the panel to arrive, and stays hidden if the window was closed
    // during the slide.
    Timer::Schedule(this, SLIDE_TIME, [this] {
        if (!isOpen_) return;
        if (auto* gold = GoldController::Instance()) gold->ShowGoldView();
    });
}

void RewardWindow::ClickBuyButton(const BuyData& data) {
    CloseWindow();
    if (data.IsAd) {
        auto* ads = AdManager::Instance();
        if (!ads || !ads->CanShowReward()) {
            Toast::ShowMessage(_("Ad is not available at the moment"), 1.5f);
            return;
        }
        // Sent before the advert plays, so it counts adverts started, not rewards earned.
        analytics::SendToBoth(EventName(data.Type, true));
        // Copied out because the handler runs later, when the caller's data may no longer exist.
        const TypeBooster type = data.Type;
        const int count = data.CountBoosters;
        // Added before ShowReward, so a reward reported during that very call is still caught.
        // Once fired, it clears the event so that the next advert doesn't pay this pack again.
        ads->ShowRewardEvent.Add([type, count] {
            if (auto* a = AdManager::Instance()) a->ShowRewardEvent.RemoveAll();
            StageBoosters(type, count);
            ShowAndSelect(type);
        });
        ads->ShowReward();
        return;
    }
    auto* gold = GoldController::Instance();
    // Leaves before anything is staged: without a gold controller there is no payment, so no
    // boosters are given.
    if (!gold) return;
    // The stock is staged first so that the gold save writes both at once:
    // a purchase is never saved half done.
    StageBoosters(data.Type, data.CountBoosters);
    gold->SpendGold(data.Price);
    analytics::SendToBoth(EventName(data.Type, false));
    ShowAndSelect(data.Type);
}

void RewardWindow::ClickBuyNotHaveGold() { CloseWindow(); }

void RewardWindow::CloseWindow() {
    // Cleared first, so an opening callback still waiting can't bring the gold view back after it
    // is hidden below.
    isOpen_ = false;
    // No offer can be taken twice while the panel slides out.
    for (BuyComponent* row : buyComponents) {
        if (!row) continue;
        if (row->adButton) row->adButton->onClick.RemoveAll();
        if (row->goldButton) row->goldButton->onClick.RemoveAll();
    }
    if (substrate) {
        engine::Tweens::Kill(substrate);
        engine::Tweens::Move(substrate, startSubstratePosition, motion::MoveTime(SLIDE_TIME));
    }
    if (auto* gold = GoldController::Instance()) gold->HideGoldView();
    // The background stays active until the panel is out. Closed at 0 s and reopened at 0.1 s, the
    // callback at 0.3 s finds isOpen_ true and leaves the background on.
    Timer::Schedule(this, SLIDE_TIME, [this] {
        if (!isOpen_ && background) background->SetActive(false);
    });
}
