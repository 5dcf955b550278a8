// One offer row of the booster window: the booster's icon, "+N", and either
// the advert button or the gold price button. Rows are refilled on every
// opening; each fill leaves each button with exactly one click listener.
#pragma once
#include <memory>

#include "economy/BuyData.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

class BuyComponent : public engine::Component {
public:
    BuyComponent() { wantsUpdate = false; }

    // Scene values
    std::shared_ptr<engine::Sprite> bucketIcon, bombIcon, helpIcon;
    engine::UIImage* iconImage = nullptr;
    engine::Button* adButton = nullptr;
    engine::Button* goldButton = nullptr;
    engine::Text* goldText = nullptr;
    engine::Text* countBoosterText = nullptr;

    BuyData data;

    // Shows the offer and wires its buttons; a gold offer's affordability
    // is decided here, when the window opens.
    void SetData(const BuyData& buyData);
};
