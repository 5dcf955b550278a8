// CUtils' advert entry points (declared with the framework helpers, defined
// here because they reach the advertising manager and the tutorial).
#include "economy/TutorialController.h"
#include "framework/CUtils.h"
#include "framework/GameConfig.h"
#include "services/AdManager.h"
#include "services/Analytics.h"

void CUtils::ShowInterstitialAd() {
    if (TutorialController::HasInstance() && TutorialController::Instance()->GetNeedTutor()) return;
    if (!AdManager::HasInstance()) return;
    // The period gate: nothing records "show_ads", so it always lets the call through.
    const int period = GameConfig::instance ? GameConfig::instance->adPeriod : 10;
    if (!IsActionAvailable("show_ads", period, true)) return;
    AdManager* ads = AdManager::Instance();
    if (!ads->CanShowInterstitial()) return;
    analytics::SendToBoth("show_interstitial");
    ads->ShowInterstitial();
}

void CUtils::ShowBannerAd() {
    if (AdManager::HasInstance()) AdManager::Instance()->ShowBanner();
}

void CUtils::CloseBannerAd() {
    if (AdManager::HasInstance()) AdManager::Instance()->DestroyBanner();
}
