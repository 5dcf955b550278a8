/*
 * Drives the loading, showing and reporting of the game's adverts. Start-up reads the interstitial
 * timeout, starts the mediation, requests the first loads and connects the advert events to the
 * handlers below. Update then ticks the adverts and runs the countdown that opens the interstitial
 * gate; closing an interstitial shuts the gate and starts the countdown again. Rewarded adverts
 * ignore that gate and report their outcome through ShowRewardEvent.
 */
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/Timer.h"
#include "services/ConfigController.h"
#include "services/Analytics.h"
#include "services/Attribution.h"
#include "services/SecondAnalytics.h"

void AdManager::AfterAwake() {
    if (ConfigController::HasInstance()) {
        auto* config = ConfigController::Instance();
        // Only a game scene started on its own gets here unconfigured.
        if (!config->GetIsInit()) config->UseLocalDefaults();
        // With no ConfigController the default from the class stays in force.
        timeInterstitial = static_cast<float>(config->interstitialTimeOut);
    }
    // Starts from the full timeout, so the first interstitial also has to wait for it.
    currentTimeInterstitial = timeInterstitial;
    timeBeforeInterstitialGo = true;

    // Added before Initialize so that a start that completes at once is still heard. The id is
    // kept because InitCas removes the listener.
    initCasListener_ = managerAdObject.OnInitialized.Add([this] { InitCas(); });
    managerAdObject.Initialize();

    reward.Load();
    interstitial.Load();
    bannerAd.Load();
    // The banner starts hidden and appears on the first ShowBanner.
    DestroyBanner();

    interstitial.OnFailedToShow.Add([this](const std::string& e) { FailedShowInterstitial(e); });
    interstitial.OnFailedToLoad.Add([this](const std::string& e) { FailedLoadInterstitial(e); });
    interstitial.OnShown.Add([this] { ShownInterstitial(); });
    interstitial.OnClosed.Add([this] { ClosedInterstitial(); });
    reward.OnFailedToShow.Add([this](const std::string& e) { FailedShowReward(e); });
    reward.OnFailedToLoad.Add([this](const std::string& e) { FailedLoadReward(e); });
    reward.OnShown.Add([this] { ShownReward(); });
    reward.OnClosed.Add([this] { ClosedReward(); });
    bannerAd.OnFailedToLoad.Add([this](const std::string& e) { FailedLoadBanner(e); });
    // One handler serves all three adverts; the impression itself carries the unit and format that
    // tell them apart.
    for (SimulatedAd* ad : {&interstitial, &bannerAd, &reward})
        ad->OnImpression.Add([this](const AdImpression& i) { ImpressionEvent(i); });
}

void AdManager::Update() {
    managerAdObject.Tick(engine::Time::deltaTime);
    reward.Tick(engine::Time::deltaTime);
    interstitial.Tick(engine::Time::deltaTime);
    // Checked each frame because hiding a parent of the banner object also takes the advert off
    // screen, with no call to this class.
    bannerAd.SetVisible(banner && banner->ActiveInHierarchy());
    bannerAd.Tick(engine::Time::deltaTime);
    if (bannerCreative) bannerCreative->SetActive(bannerAd.IsVisible() && bannerAd.IsReady());
    // Once the countdown has run out it stands still, and canShowInterstitial stays true until
    // EndShowAd. With a timeout of 30, an unused chance after 30 s is kept, not replaced by a
    // second one.
    if (!timeBeforeInterstitialGo) return;
    currentTimeInterstitial -= engine::Time::deltaTime;
    if (currentTimeInterstitial <= 0) {
        timeBeforeInterstitialGo = false;
        canShowInterstitial = true;
        currentTimeInterstitial = timeInterstitial;
        engine::Log::Info("Can Show Interstitial");
    }
}

// The banner is left out: it does not cover the game and is not closed by the player.
SimulatedAd* AdManager::AdvertOnScreen() {
    for (SimulatedAd* ad : {&interstitial, &reward})
        if (ad->IsOnScreen()) return ad;
    return nullptr;
}

void AdManager::CloseAdvert() {
    if (SimulatedAd* ad = AdvertOnScreen()) ad->Close();
}

// More than a test: it requests a load when nothing is ready, even while the countdown runs, so an
// advert can be waiting when the gate opens.
bool AdManager::CanShowInterstitial() {
    if (!interstitial.IsReady()) interstitial.Load();
    return interstitial.IsReady() && canShowInterstitial;
}

// Does not look at canShowInterstitial, so callers ask CanShowInterstitial first. An unready
// advert only gets a load request, and nothing is shown later on its own.
void AdManager::ShowInterstitial() {
    if (!interstitial.IsReady()) {
        interstitial.Load();
        return;
    }
    analytics::SendToBoth("show_video_ad");
    interstitial.Present();
}

void AdManager::ShowReward() {
    // This way out raises no ShowRewardEvent, so a listener added beforehand would stay attached;
    // hence the CanShowReward test before adding one.
    if (!reward.IsReady()) {
        reward.Load();
        return;
    }
    analytics::SendToBoth("show_video_ad");
    reward.Present();
}

void AdManager::ShowBanner() {
    // Must come before the visibility line, which reads the object's active state. The rest
    // repeats Update's work so the banner appears without waiting for a frame.
    if (banner) banner->SetActive(true);
    bannerAd.SetVisible(banner && banner->ActiveInHierarchy());
    if (bannerCreative) bannerCreative->SetActive(bannerAd.IsVisible() && bannerAd.IsReady());
}

// Hides the banner without discarding the loaded advert, so ShowBanner can bring it back.
void AdManager::DestroyBanner() {
    if (banner) banner->SetActive(false);
    bannerAd.SetVisible(false);
}

// The three fields change together: a running countdown goes with a shut gate and a full timeout.
void AdManager::EndShowAd() {
    timeBeforeInterstitialGo = true;
    canShowInterstitial = false;
    currentTimeInterstitial = timeInterstitial;
}

void AdManager::FailedLoadInterstitial(const std::string& error) {
    engine::Log::Info("DEBUG - interstitial failed to load: " + error);
    // A retry that fails raises the same event and lands here again, so attempts go on at this
    // interval until one succeeds.
    Timer::Schedule(this, RETRY_LOAD_SECONDS, [this] { interstitial.Load(); });
}

// The countdown is left alone: the gate stays open, and the next request may try as soon as an
// advert is ready.
void AdManager::FailedShowInterstitial(const std::string& error) {
    engine::Log::Info("DEBUG - interstitial failed to show: " + error);
    interstitial.Load();
}

// The countdown does not restart here but on closing, so time spent watching does not count
// towards the next interstitial.
void AdManager::ShownInterstitial() { interstitial.Load(); }

void AdManager::ClosedInterstitial() {
    EndShowAd();
    interstitial.Load();
}

void AdManager::FailedLoadReward(const std::string& error) {
    engine::Log::Info("DEBUG - rewarded advert failed to load: " + error);
    Timer::Schedule(this, RETRY_LOAD_SECONDS, [this] { reward.Load(); });
}

void AdManager::FailedShowReward(const std::string& error) {
    engine::Log::Info("DEBUG - rewarded advert failed to show: " + error);
    // Failure counts as an outcome too, so a listener waiting for the reward is not left hanging.
    ShowRewardEvent.Invoke();
    reward.Load();
}

void AdManager::ShownReward() {
    ShowRewardEvent.Invoke();
    reward.Load();
}

void AdManager::ClosedReward() {
    ShowRewardEvent.Invoke();
    reward.Load();
}

void AdManager::FailedLoadBanner(const std::string& error) {
    engine::Log::Info("DEBUG - banner failed to load: " + error);
    Timer::Schedule(this, RETRY_LOAD_SECONDS, [this] { bannerAd.Load(); });
}

void AdManager::ImpressionEvent(const AdImpression& impression) {
    // Only SecondAnalytics gets the scaled figure: revenue of 0.02 is reported as 0.022.
    // AdjustManager receives the impression with its revenue unchanged.
    const double value = impression.revenue * 1.1;
    const nlohmann::json parameters = {{"ad_platform", SimulatedMediation::kPlatformName},
                                       {"ad_source", impression.network},
                                       {"ad_unit_name", impression.unitId},
                                       {"ad_format", AdFormatName(impression.format)},
                                       {"currency", "USD"},
                                       {"value", value}};
    SecondAnalytics::ReportAdRevenue(value, "USD");
    SecondAnalytics::ReportEvent("revenue_action", parameters);
    if (auto* adjust = Core::Managers::AdjustManager::Instance()) adjust->SendEventAdRevenue(impression);
}

void AdManager::InitCas() {
    // Runs once: with the listener gone, a repeated initialisation event cannot call Init on the
    // TenjinController again.
    managerAdObject.OnInitialized.Remove(initCasListener_);
    if (auto* tenjin = TenjinController::Instance()) tenjin->Init();
}
