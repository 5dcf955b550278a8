// Tuning values of the game, from our remote configuration service with
// local defaults. Init registers the defaults, fetches (always asking the
// server), activates and applies the values, then raises OnInit once. The
// values never change after that while the app runs.
#pragma once
#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "services/sdk/RemoteConfig.h"

class ConfigController : public Singleton<ConfigController> {
public:
    ConfigController() { wantsUpdate = false; }

    static constexpr const char* INTERSTITIAL_TIME_OUT = "interstitial_timeout";
    static constexpr const char* IN_LEVEL_INTERSTITIAL = "in_level_interstital";
    static constexpr const char* BOOSTER_BOMB_START = "booster_bomb_start";
    static constexpr const char* BOOSTER_PAIN_START = "booster_pain_start";

    // Raised once when the configuration is ready.
    engine::Event<> OnInit;

    int defaultInterstitialTimeOut = 30;
    int defaultInLevelInterstitial = 1;
    int defaultBoosterBombStart = 5;
    int defaultBoosterPainStart = 5;

    bool isInit = false;
    int interstitialTimeOut = 0;
    int inLevelInterstitial = 0;
    int boosterBombStart = 0;
    int boosterPainStart = 0;

    // Set by a scene that has no start-up services in front of it (a game
    // scene started on its own): the local defaults apply when it wakes.
    bool initOnAwake = false;
    void AfterAwake() override {
        if (initOnAwake) UseLocalDefaults();
    }

    bool GetIsInit() const { return isInit; }
    int GetInterstitialTimeOut() const { return interstitialTimeOut; }
    int GetInLevelInterstitial() const { return inLevelInterstitial; }
    int GetBoosterBombStart() const { return boosterBombStart; }
    int GetBoosterPainStart() const { return boosterPainStart; }

    // Defaults, fetch, activation, ApplyRemoteSettings, then OnInit; what
    // follows the fetch waits for its answer on a routine. Once only.
    void Init();
    // Reads the four keys into the values in use and logs them.
    void ApplyRemoteSettings();
    // Without the services: the local defaults at once, then OnInit. Once only.
    void UseLocalDefaults();

    // Hands the four local defaults to the remote configuration service.
    void RegisterDefaults();
    sdk::RemoteConfig& Remote() { return remote_; }

private:
    engine::Routine WaitForFetch();
    void Complete();
    void Finish();

    bool started_ = false;
    sdk::RemoteConfig remote_;
};
