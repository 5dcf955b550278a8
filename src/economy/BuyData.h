// One offer of the booster window.
#pragma once
#include <vector>

#include "economy/TypeBooster.h"

struct BuyData {
    TypeBooster Type = TypeBooster::Bucket;
    bool IsAd = false;  // paid by a rewarded advert, otherwise with gold
    int Price = 0;      // gold; 0 for advert offers
    int CountBoosters = 0;
};

// The four offers of a booster, in row order.
std::vector<BuyData> MakeOffers(TypeBooster type);
