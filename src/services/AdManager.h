// AdManager: the game's adverts. One interstitial, one rewarded advert and
// one banner, kept loaded (failed loads retry every 5 s); an interstitial
// countdown gates interstitials. The adverts are SimulatedAd stand-ins until
// an ad SDK is wired in. Every impression is reported with its revenue to
// the second analytics service and to the attribution service.
//
// Rewarded protocol: test CanShowReward, add one listener to ShowRewardEvent,
// call ShowReward. The event is raised on shown, on failed to show and on
// closed, so a listener removes every listener of the event first and then
// grants: the reward comes once, on the first of them.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "services/SimulatedAd.h"

namespace engine {
class GameObject;
}

class AdManager : public Singleton<AdManager> {
public:
    AdManager() = default;

    static constexpr float RETRY_LOAD_SECONDS = 5;

    engine::Event<> ShowRewardEvent;

    SimulatedAd interstitial{"ads_interstitial", AdFormat::Interstitial};
    SimulatedAd reward{"ads_reward", AdFormat::Rewarded};
    SimulatedAd bannerAd{"ads_banner", AdFormat::Banner};
    // The banner's scene object: the advert is on screen only while it is shown.
    engine::GameObject* banner = nullptr;
    // Drawn inside the banner object once an advert has loaded.
    engine::GameObject* bannerCreative = nullptr;
    SimulatedMediation managerAdObject;

    float timeInterstitial = 30;
    float currentTimeInterstitial = 0;
    bool timeBeforeInterstitialGo = false;
    bool canShowInterstitial = false;

    void AfterAwake() override;
    void Update() override;

    // The interstitial or rewarded advert on screen (shown, not closed), or none.
    SimulatedAd* AdvertOnScreen();
    // The player closes the advert on screen (once its countdown is over).
    void CloseAdvert();

    bool CanShowInterstitial();
    bool CanShowReward() const { return reward.IsReady(); }
    void ShowInterstitial();
    void ShowReward();
    void ShowBanner();
    void DestroyBanner();
    // Restarts the interstitial countdown (without a load request).
    void EndShowAd();

    // Advert events
    void FailedLoadInterstitial(const std::string& error);
    void FailedShowInterstitial(const std::string& error);
    void ShownInterstitial();
    void ClosedInterstitial();
    void FailedLoadReward(const std::string& error);
    void FailedShowReward(const std::string& error);
    void ShownReward();
    void ClosedReward();
    void FailedLoadBanner(const std::string& error);
    void ImpressionEvent(const AdImpression& impression);
    // The ad SDK is ready: the second attribution service starts.
    void InitCas();

private:
    engine::Event<>::Id initCasListener_ = 0;
};
