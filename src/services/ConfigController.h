// Tuning values of the game. Until the remote configuration service is wired
// in, the local defaults are the values in use (applied when it wakes).
#pragma once
#include "engine/core/Event.h"
#include "framework/Singleton.h"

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

    bool GetIsInit() const { return isInit; }
    int GetInterstitialTimeOut() const { return interstitialTimeOut; }
    int GetInLevelInterstitial() const { return inLevelInterstitial; }
    int GetBoosterBombStart() const { return boosterBombStart; }
    int GetBoosterPainStart() const { return boosterPainStart; }

    void AfterAwake() override { Init(); }
    // Applies the values and raises OnInit (once).
    void Init();
    void ApplyRemoteSettings();
};
