// Finish-now offer: two minutes after a picture opens, if a rewarded advert
// is ready, a panel slides in from the right edge offering to finish the
// picture for an advert (without one the countdown starts over). Taking it
// paints every remaining tile.
#pragma once
#include "engine/core/Math.h"
#include "framework/Singleton.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class FinishNowWindow : public Singleton<FinishNowWindow> {
public:
    static constexpr float OPEN_WINDOW_TIME = 120;
    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr float SLIDE_IN_X = -315;  // the panel's move from its parked place

    // Scene values
    engine::GameObject* background = nullptr;  // the offer's container
    engine::Button* substrate = nullptr;       // the sliding panel is the button
    float slideInX = SLIDE_IN_X;               // the panel's width on screen (the scene's panel is smaller)

    bool timesIsOn = false;
    float currentTime = 0;
    engine::Vec3 startSubstratePosition;  // local

    void Start() override;
    void Update() override;

    void StartTimer();
    void StopTimer();
    void OpenWindow();
    void ClickOffer();
    // The offer is on screen (slid in, not taken or stopped since).
    bool IsOffered() const { return offered_; }

private:
    bool started_ = false;
    bool offered_ = false;
    void RecordStart();
};
