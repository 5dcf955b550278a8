// The board's advert requests. They go through CUtils' entry points once the
// advertising work provides them; until then a request does nothing.
#pragma once
#include "framework/CUtils.h"

namespace board_ads {

template <typename U = CUtils>
void ShowInterstitialAd() {
    if constexpr (requires { U::ShowInterstitialAd(); }) U::ShowInterstitialAd();
}

template <typename U = CUtils>
void ShowBannerAd() {
    if constexpr (requires { U::ShowBannerAd(); }) U::ShowBannerAd();
}

}  // namespace board_ads
