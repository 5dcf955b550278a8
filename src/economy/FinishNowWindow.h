// Finish-now offer: its countdown as the game flow starts and stops it (the
// window itself comes with the offer windows work).
#pragma once
#include "framework/Singleton.h"

class FinishNowWindow : public Singleton<FinishNowWindow> {
public:
    FinishNowWindow() { wantsUpdate = false; }

    static constexpr float OPEN_WINDOW_TIME = 120;
    bool timesIsOn = false;
    float currentTime = 0;

    void StartTimer() {
        currentTime = OPEN_WINDOW_TIME;
        timesIsOn = true;
    }
    void StopTimer() { timesIsOn = false; }
};
