/*
 * Runs the bucket booster: its saved stock, its button and its selected and painting flags. A tap
 * or a reward goes through TrySelectBucket, which first cancels the bomb so that the two are not
 * selected together; a paint then spends one bucket, and EndPaintWithBucket settles the selection.
 * A late read of the store can overtake the count in memory, so it is refreshed before it is
 * changed.
 */
#include "economy/BucketController.h"
#include "economy/Saturate.h"

#include "economy/BombController.h"
#include "economy/BoosterLabel.h"
#include "economy/RewardWindow.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIImage.h"
#include "framework/CUtils.h"
#include "services/ConfigController.h"

void BucketController::AfterAwake() {
    if (bucketButton) bucketButton->onClick.Add([this] { TrySelectBucket(); });
}

void BucketController::ReadStockAgain() {
    auto& prefs = CUtils::Prefs();
    if (prefs.Merges() == storeMerges_) return;
    storeMerges_ = prefs.Merges();
    if (prefs.HasKey(BUCKET_KEY)) counterBucket = prefs.GetInt(BUCKET_KEY, counterBucket);
}

void BucketController::StageStock(int count) {
    ReadStockAgain();
    counterBucket = economy::SaturatingAdd(counterBucket, count);
    // The label keeps the old number until UpdateCountBucket runs.
    CUtils::Prefs().SetCount(BUCKET_KEY, counterBucket, startStock_);
}

void BucketController::Start() {
    auto& prefs = CUtils::Prefs();
    storeMerges_ = prefs.Merges();
    if (prefs.HasKey(BUCKET_KEY)) {
        counterBucket = prefs.GetInt(BUCKET_KEY, 0);
    } else if (auto* config = ConfigController::Instance()) {
        counterBucket = config->boosterPainStart;
        // The starting stock is kept as the base for SetCount: a start of 3 with one bucket spent
        // is passed as 2 counted from 3.
        startStock_ = counterBucket;
    }
    if (!countBucketText && bucketButton)
        countBucketText = bucketButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    UpdateCountBucket();
}

void BucketController::UpdateCountBucket() {
    // A merge first noticed here replaces counterBucket, so code that changes the count must call
    // ReadStockAgain before the change.
    ReadStockAgain();
    auto& prefs = CUtils::Prefs();
    prefs.SetCount(BUCKET_KEY, counterBucket, startStock_);
    prefs.Save();
    ReadStockAgain();  // read late by this save: the stored stock with this run's changes
    economy::ShowStock(countBucketText, counterBucket, SCALE_TEXT_PLUS);
}

void BucketController::TrySelectBucket() {
    ReadStockAgain();
    auto* bomb = BombController::Instance();
    if (bomb) bomb->CancelPaint();
    // The bomb has already been cancelled, so a tap that deselects the bucket leaves
    // isSelectedBomb and isSelectedBucket both false.
    if (isSelectedBucket) {
        CancelPaint();
        return;
    }
    if (counterBucket <= 0) {
        if (auto* window = RewardWindow::Instance()) window->OpenWindow(TypeBooster::Bucket);
        return;
    }
    isSelectedBucket = true;
    if (bomb) bomb->CancelPaint();
    SetButtonSprite(bucketSelectedSprite);
}

void BucketController::CancelPaint() {
    isSelectedBucket = false;
    isPaintBucketNow = false;
    SetButtonSprite(bucketSprite);
}

void BucketController::PaintWithBucket() {
    isPaintBucketNow = true;
    ReadStockAgain();
    --counterBucket;
    UpdateCountBucket();
}

void BucketController::EndPaintWithBucket() {
    isPaintBucketNow = false;
    // The paint has already spent its bucket: from 1 the count is now 0 and the selection ends,
    // from 2 it is 1 and the bucket stays ready.
    if (counterBucket <= 0) {
        isSelectedBucket = false;
        SetButtonSprite(bucketSprite);
    }
}

void BucketController::GetRewardBucket(int count) {
    ReadStockAgain();
    counterBucket = economy::SaturatingAdd(counterBucket, count);
    UpdateCountBucket();
    TrySelectBucket();
}

void BucketController::ShowBucketButton() {
    if (bucketButton) bucketButton->gameObject()->SetActive(true);
}

void BucketController::HideBucketButton() {
    if (bucketButton) bucketButton->gameObject()->SetActive(false);
}

void BucketController::SetButtonSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    // With no sprite set the button keeps its current picture.
    if (!bucketButton || !sprite) return;
    if (auto* image = bucketButton->gameObject()->GetComponent<engine::UIImage>()) image->sprite = sprite;
}
