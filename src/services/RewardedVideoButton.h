// A stand-alone button that plays a rewarded advert and grants nothing.
#pragma once
#include "engine/core/Component.h"

class RewardedVideoButton : public engine::Component {
public:
    RewardedVideoButton() { wantsUpdate = false; }

    static constexpr const char* kNotReadyText = "Ad is not available now, please wait..";

    void OnClick();
    void OnUserEarnedReward() {}
};
