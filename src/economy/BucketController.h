// Bucket booster state as the board reads it (stocks, button and spending
// come with the economy work).
#pragma once
#include "framework/Singleton.h"

class BucketController : public Singleton<BucketController> {
public:
    BucketController() { wantsUpdate = false; }

    bool isSelectedBucket = false;
    bool isPaintBucketNow = false;

    bool GetIsSelectedBucket() const { return isSelectedBucket; }

    void ShowBucketButton();
    void HideBucketButton();
    void PaintWithBucket();
    void EndPaintWithBucket();
    void CancelPaint();
};
