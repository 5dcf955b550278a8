// FooterButton: one tab of the home footer. Its tab index is its position
// among its siblings, so the footer holds nothing but its buttons.
#pragma once
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine

class FooterButton : public engine::Component {
public:
    FooterButton() { wantsUpdate = false; }

    engine::UIImage* icon = nullptr;
    engine::Text* text = nullptr;
    std::shared_ptr<engine::Sprite> iconOn, iconOff;
    engine::Color colorOn = engine::Color::White();
    engine::Color colorOff = engine::Color::White();

    void SetActive(bool active);
    // GameController::OnTabClick(sibling index).
    void OnClick();
};
