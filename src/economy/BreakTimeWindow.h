// Break-time window: its countdown as the game flow starts and stops it (the
// window itself comes with the offer windows work).
#pragma once
#include "framework/Singleton.h"
#include "services/ConfigController.h"

class BreakTimeWindow : public Singleton<BreakTimeWindow> {
public:
    BreakTimeWindow() { wantsUpdate = false; }

    static constexpr float OPEN_WINDOW_TIME = 180;
    // Breaks are on only when the remote "in_level_interstital" is 1.
    bool isNeedBreakTime = false;
    bool timesIsOn = false;
    bool isFirstShow = false;
    float currentTime = 0;

    void StartTimer() {
        currentTime = OPEN_WINDOW_TIME;
        timesIsOn = true;
        isFirstShow = true;
    }
    void StopTimer() { timesIsOn = false; }

    void Start() override {
        isNeedBreakTime = ConfigController::HasInstance() && ConfigController::Instance()->GetInLevelInterstitial() == 1;
    }
};
