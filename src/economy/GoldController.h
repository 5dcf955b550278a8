// Gold counter as the game flow shows and hides it (balance and spending come
// with the economy work).
#pragma once
#include "engine/core/GameObject.h"
#include "framework/Singleton.h"

class GoldController : public Singleton<GoldController> {
public:
    GoldController() { wantsUpdate = false; }

    engine::GameObject* goldButton = nullptr;

    void HideGoldView() {
        if (goldButton) goldButton->SetActive(false);
    }
    void ShowGoldView() {
        if (goldButton) goldButton->SetActive(true);
    }
};
