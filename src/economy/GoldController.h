// Gold: the balance lives only in the preference store ("Gold", 40 when
// absent) and is read on every call; every change is saved at once and shown
// on the gold counter view. Also the gold for leaving a completed picture.
#pragma once
#include "engine/core/GameObject.h"
#include "framework/Singleton.h"

namespace engine {
class Text;
}

class GoldController : public Singleton<GoldController> {
public:
    GoldController() { wantsUpdate = false; }

    static constexpr const char* GOLD_KEY = "Gold";
    static constexpr int START_COUNT_GOLD = 40;
    static constexpr int WIN_LEVEL_GOLD = 10;
    static constexpr int WIN_LEVEL_GOLD_REWARD = 20;

    // Scene values
    engine::GameObject* goldButton = nullptr;  // the gold counter view
    engine::Text* goldText = nullptr;

    void Start() override;

    int GetGold() const;
    void AddGold(int value);
    // Does not check the balance: callers decide beforehand.
    void SpendGold(int value);

    void ShowGoldView();
    // Hides the counter only while the painting screen is up.
    void HideGoldView();

    // Click handlers of the completion view's two next buttons.
    void WinLevel();
    // Needs a ready rewarded advert (a toast otherwise); adds 20 gold once,
    // when the advert first reports back.
    void WinLevelReward();

private:
    void UpdateLabel();
};
