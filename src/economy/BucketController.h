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

    void ShowBucketButton();
    void HideBucketButton();

private:
    // The store read its file late (it could not at the start): the stock
    // it holds wins over the one counted from the default.
    void ReadStockAgain();
    uint64_t storeMerges_ = 0;
    void SetButtonSprite(const std::shared_ptr<engine::Sprite>& sprite);
};
