// The scene configuration record, one per scene.
#pragma once
#include <string>

#include "engine/core/Component.h"

class GameConfig : public engine::Component {
public:
    GameConfig() { wantsUpdate = false; }
    static GameConfig* instance;

    int adPeriod = 10;            // seconds of the interstitial period gate
    bool addItemsToTop = true;    // server pictures join the grid at its start
    std::string jsonUrl;          // remote picture list (a setting)
    std::string jsonBinSecretKey; // its access header value (a setting; never logged)

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
