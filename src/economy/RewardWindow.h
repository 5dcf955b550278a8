// The booster window: opened when the bomb or bucket is tapped with an empty
// stock, it slides its panel in and offers four packs of that booster (one
// for a rewarded advert, three for gold). Taking an offer closes the window,
// pays, adds the boosters and selects the booster.
#pragma once
#include <vector>

#include "economy/BuyData.h"
#include "engine/core/Math.h"
#include "framework/Singleton.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class BuyComponent;

class RewardWindow : public Singleton<RewardWindow> {
public:
    RewardWindow() { wantsUpdate = false; }

    static constexpr float SLIDE_TIME = 0.3f;

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;  // the sliding panel
    engine::Button* closeButton = nullptr;
    std::vector<BuyComponent*> buyComponents;

    engine::Vec3 startSubstratePosition;  // the panel's parked place
    std::vector<BuyData> bucketBuyData, bombBuyData, helpBuyData;

    void Start() override;

    void OpenWindow(TypeBooster typeBooster);
    void ClickBuyButton(const BuyData& data);
    // A gold offer the player could not afford when the window opened.
    void ClickBuyNotHaveGold();
    void CloseWindow();

    bool IsOpen() const { return isOpen_; }

private:
    const std::vector<BuyData>& Offers(TypeBooster type) const;
    bool isOpen_ = false;
};
