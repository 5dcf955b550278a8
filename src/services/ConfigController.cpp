/*
 * Brings four tuning numbers from the remote service into plain int fields. Init registers the
 * defaults and starts a fetch, then Complete runs directly or from the WaitForFetch routine; it
 * activates, applies and finishes with OnInit. UseLocalDefaults goes the same way without fetch or
 * activation. The values are in place before OnInit is raised, so its listeners can read them.
 */
#include "services/ConfigController.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"

void ConfigController::Init() {
    // started_ covers the time when a fetch runs and isInit is still false; without it a second
    // call would start another fetch.
    if (started_ || isInit) return;
    started_ = true;
    RegisterDefaults();
    // Cache age zero: every start asks the server.
    remote_.StartFetch(engine::HttpClient::Default(), engine::Settings::Get(sdk::RemoteConfig::kUrlSetting));
    // Without an address the fetch is over at once and so is the start-up.
    if (remote_.FetchDone()) {
        // OnInit is raised before Init returns here, so listeners have to be added before Init is
        // called.
        Complete();
        return;
    }
    StartRoutine(WaitForFetch());
}

engine::Routine ConfigController::WaitForFetch() {
    while (!remote_.FetchDone()) co_await engine::NextFrame();
    Complete();
}

void ConfigController::Complete() {
    // A failed fetch is only logged. The steps after it still run, so whoever waits for OnInit is
    // not left hanging.
    if (!remote_.FetchOk()) engine::Log::Info("DEBUG - remote configuration fetch failed: " + remote_.FetchError());
    remote_.Activate();
    ApplyRemoteSettings();
    Finish();
}

void ConfigController::UseLocalDefaults() {
    if (isInit) return;
    started_ = true;
    RegisterDefaults();
    ApplyRemoteSettings();
    Finish();
}

void ConfigController::RegisterDefaults() {
    remote_.SetDefaults({{INTERSTITIAL_TIME_OUT, defaultInterstitialTimeOut},
                         {IN_LEVEL_INTERSTITIAL, defaultInLevelInterstitial},
                         {BOOSTER_BOMB_START, defaultBoosterBombStart},
                         {BOOSTER_PAIN_START, defaultBoosterPainStart}});
}

void ConfigController::Finish() {
    // Set before the event, so a listener that asks GetIsInit gets true.
    isInit = true;
    OnInit.Invoke();
}

void ConfigController::ApplyRemoteSettings() {
    struct Field {
        const char* key;
        int* value;
    } fields[] = {{INTERSTITIAL_TIME_OUT, &interstitialTimeOut},
                  {IN_LEVEL_INTERSTITIAL, &inLevelInterstitial},
                  {BOOSTER_BOMB_START, &boosterBombStart},
                  {BOOSTER_PAIN_START, &boosterPainStart}};
    for (const Field& f : fields) {
        std::int64_t v = 0;
        std::string error;
        // A value that cannot be read leaves its field as it was, and the loop goes on to the
        // other keys.
        if (!remote_.GetLong(f.key, v, &error)) {
            engine::Log::Info("DEBUG: Error convert data from config: " + error);
            continue;
        }
        // Checked before the cast to int: 3000000000 is above 2147483647, so it is logged and
        // skipped instead of turning into another number.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            engine::Log::Info("DEBUG: Error convert data from config: the value of \"" + std::string(f.key) +
                              "\" does not fit in 32 bits: " + std::to_string(v));
            continue;
        }
        *f.value = static_cast<int>(v);
    }
    engine::Log::Info("DEBUG:\ninterstitialTimeOut = " + std::to_string(interstitialTimeOut) +
                      "\ninLevelInterstitial = " + std::to_string(inLevelInterstitial) +
                      "\nboosterBombStart = " + std::to_string(boosterBombStart) +
                      "\nboosterPainStart = " + std::to_string(boosterPainStart));
}
