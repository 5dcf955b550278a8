// Break time: every few minutes of painting, when an interstitial may be
// shown, a four-second countdown announces a break; at its end an
// interstitial is asked for and 10 gold are granted. On and off by the
// remote value "in_level_interstital" (1 = on).
#pragma once
#include "engine/core/Math.h"
#include "framework/Singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class BreakTimeWindow : public Singleton<BreakTimeWindow> {
public:
    static constexpr float OPEN_WINDOW_TIME = 180;
    static constexpr float SECOND_OPEN_WINDOW_TIME = 240;
    static constexpr int SHOW_AD_TIME = 4;
    static constexpr int COUNT_GOLD = 10;
    static constexpr float SLIDE_TIME = 0.3f;

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Text* timerText = nullptr;

    engine::Vec3 startSubstratePosition;  // local
    bool isNeedBreakTime = false;
    bool timesIsOn = false;
    bool isFirstShow = false;
    float currentTime = 0;
    float currentAdTime = 0;

    void Start() override;
    void Update() override;

    void StartTimer();
    void StopTimer();
    void OpenWindow();
    void TickAdTime();
    bool IsBreakShown() const { return breakShown_; }

private:
    void EndBreak();
    bool AdvertOnItsWay() const;
    void SlideOut();
    void RecordStart();
    bool started_ = false;
    bool breakShown_ = false;
    bool leaving_ = false;  // the break is over, the panel waits for the advert card
};
