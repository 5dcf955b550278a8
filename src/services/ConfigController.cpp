#include "services/ConfigController.h"

#include "engine/core/Log.h"

void ConfigController::Init() {
    if (isInit) return;
    ApplyRemoteSettings();
    isInit = true;
    OnInit.Invoke();
}

void ConfigController::ApplyRemoteSettings() {
    // No remote service yet: every key yields its local default.
    interstitialTimeOut = defaultInterstitialTimeOut;
    inLevelInterstitial = defaultInLevelInterstitial;
    boosterBombStart = defaultBoosterBombStart;
    boosterPainStart = defaultBoosterPainStart;
    engine::Log::Info("DEBUG:\ninterstitialTimeOut = " + std::to_string(interstitialTimeOut) +
                      "\ninLevelInterstitial = " + std::to_string(inLevelInterstitial) +
                      "\nboosterBombStart = " + std::to_string(boosterBombStart) +
                      "\nboosterPainStart = " + std::to_string(boosterPainStart));
}
