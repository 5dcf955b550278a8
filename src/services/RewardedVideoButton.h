// A stand-alone button that plays a rewarded advert and grants nothing.
#pragma once
#include "engine/core/Component.h"
#include "framework/I18n.h"

class RewardedVideoButton : public engine::Component {
public:
    RewardedVideoButton() { wantsUpdate = false; }

    static constexpr const char* kNotReadyText = N_("Ad is not available now, please wait..");

    void OnClick();
    void OnUserEarnedReward() {}
};
