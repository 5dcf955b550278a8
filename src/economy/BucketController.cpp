#include "economy/BucketController.h"

void BucketController::ShowBucketButton() {}

void BucketController::HideBucketButton() {}

void BucketController::PaintWithBucket() { isPaintBucketNow = true; }

void BucketController::EndPaintWithBucket() { isPaintBucketNow = false; }

void BucketController::CancelPaint() {
    isSelectedBucket = false;
    isPaintBucketNow = false;
}
