// Bucket booster: the bomb's twin with its own stock ("Buckets"); a bucket
// painting always spends one.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/Singleton.h"

namespace engine {
class Button;
class Sprite;
class Text;
}  // namespace engine

class BucketController : public Singleton<BucketController> {
public:
    BucketController() { wantsUpdate = false; }

    static constexpr const char* BUCKET_KEY = "Buckets";
    static constexpr float SCALE_TEXT_PLUS = 2.5f;

    // Scene values
    engine::Button* bucketButton = nullptr;
    std::shared_ptr<engine::Sprite> bucketSprite;
    std::shared_ptr<engine::Sprite> bucketSelectedSprite;
    engine::Text* countBucketText = nullptr;  // found before the first frame under the button

    bool isSelectedBucket = false;
    bool isPaintBucketNow = false;
    int counterBucket = 0;

    bool GetIsSelectedBucket() const { return isSelectedBucket; }
    bool GetIsPaintBucketNow() const { return isPaintBucketNow; }

    void AfterAwake() override;
    void Start() override;

    void UpdateCountBucket();
    void TrySelectBucket();
    void CancelPaint();
    void PaintWithBucket();
    void EndPaintWithBucket();
    void GetRewardBucket(int count);

    // Adds to the stock and stores it unsaved, for the caller's save to
    // write with its own change (a purchase's gold).
    void StageStock(int count);

    void ShowBucketButton();
    void HideBucketButton();

private:
    // The store read its file late (it could not at the start): it holds
    // the stored stock plus what this run added and spent before.
    void ReadStockAgain();
    uint64_t storeMerges_ = 0;
    int startStock_ = 0;  // what the stock was counted from when the key was absent
    void SetButtonSprite(const std::shared_ptr<engine::Sprite>& sprite);
};
