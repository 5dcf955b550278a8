/*
 * Keeps the bomb stock in step with the prefs store and tracks whether the bomb is selected or
 * painting. A paint runs as TrySelectBomb, PaintWithBomb, then EndPaintWithBomb, with CancelPaint
 * as the way out. Since the store can merge in its file late, a change to counterBomb must follow
 * ReadStockAgain and end in a write to the store. Selecting the bomb cancels the bucket, and the
 * bucket does the same in return.
 */
#include "economy/BombController.h"
#include "economy/Saturate.h"

#include "economy/BoosterLabel.h"
#include "economy/BucketController.h"
#include "economy/RewardWindow.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIImage.h"
#include "framework/CUtils.h"
#include "services/ConfigController.h"

void BombController::AfterAwake() {
    if (bombButton) bombButton->onClick.Add([this] { TrySelectBomb(); });
}

void BombController::ReadStockAgain() {
    auto& prefs = CUtils::Prefs();
    // Merges() works as a version number: unchanged means counterBomb is current, changed means
    // the stored value replaces it.
    if (prefs.Merges() == storeMerges_) return;
    storeMerges_ = prefs.Merges();
    if (prefs.HasKey(BOMB_KEY)) counterBomb = prefs.GetInt(BOMB_KEY, counterBomb);
}

void BombController::StageStock(int count) {
    ReadStockAgain();
    counterBomb = economy::SaturatingAdd(counterBomb, count);
    CUtils::Prefs().SetCount(BOMB_KEY, counterBomb, startStock_);
}

void BombController::Start() {
    auto& prefs = CUtils::Prefs();
    storeMerges_ = prefs.Merges();
    if (prefs.HasKey(BOMB_KEY)) {
        counterBomb = prefs.GetInt(BOMB_KEY, 0);
    } else if (auto* config = ConfigController::Instance()) {
        counterBomb = config->boosterBombStart;
        startStock_ = counterBomb;
    }
    if (!countBombText && bombButton) countBombText = bombButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    UpdateCountBomb();
}

void BombController::UpdateCountBomb() {
    ReadStockAgain();
    auto& prefs = CUtils::Prefs();
    prefs.SetCount(BOMB_KEY, counterBomb, startStock_);
    prefs.Save();
    ReadStockAgain();  // read late by this save: the stored stock with this run's changes
    economy::ShowStock(countBombText, counterBomb, SCALE_TEXT_PLUS);
}

void BombController::TrySelectBomb() {
    ReadStockAgain();
    auto* bucket = BucketController::Instance();
    if (bucket) bucket->CancelPaint();
    if (isSelectedBomb) {
        CancelPaint();
        return;
    }
    if (counterBomb <= 0) {
        if (auto* window = RewardWindow::Instance()) window->OpenWindow(TypeBooster::Bomb);
        return;
    }
    isSelectedBomb = true;
    if (bucket) bucket->CancelPaint();
    SetButtonSprite(bombSelectedSprite);
}

void BombController::CancelPaint() {
    isSelectedBomb = false;
    isPaintBombNow = false;
    SetButtonSprite(bombSprite);
}

void BombController::PaintWithBomb(bool isSpendBomb) {
    isPaintBombNow = true;
    ReadStockAgain();
    // The stock was read just above, before the subtraction. If UpdateCountBomb were the first to
    // notice a merge, it would replace the lowered count and the spent bomb would come back.
    if (isSpendBomb) --counterBomb;
    UpdateCountBomb();
}

void BombController::EndPaintWithBomb() {
    isPaintBombNow = false;
    // While bombs remain the selection stays, so the next one needs no new tap on the button.
    if (counterBomb <= 0) {
        isSelectedBomb = false;
        SetButtonSprite(bombSprite);
    }
}

void BombController::GetRewardBomb(int count) {
    ReadStockAgain();
    counterBomb = economy::SaturatingAdd(counterBomb, count);
    UpdateCountBomb();
    // The stock is already raised, so an unselected bomb going from 0 to 2 is selected instead of
    // opening the booster window.
    TrySelectBomb();
}

void BombController::ShowBombButton() {
    if (bombButton) bombButton->gameObject()->SetActive(true);
}

void BombController::HideBombButton() {
    if (bombButton) bombButton->gameObject()->SetActive(false);
}

void BombController::SetButtonSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!bombButton || !sprite) return;
    if (auto* image = bombButton->gameObject()->GetComponent<engine::UIImage>()) image->sprite = sprite;
}
