// NumberButton: one colour number of the palette: filled with its colour,
// showing the number (white on dark colours, black on light ones) and a
// bar of the tiles painted in that colour. Choosing it selects the number.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
class UIImage;
}  // namespace engine

class BottomButtons;

class NumberButton : public engine::Component {
public:
    NumberButton() = default;

    // Set on the template
    engine::Text* numberText = nullptr;
    engine::UIImage* image = nullptr;  // filled with the colour
    engine::Slider* progressSlider = nullptr;
    engine::Button* button = nullptr;

    int number = 0;
    BottomButtons* bottomButtons = nullptr;
    bool isComplete = false;
    engine::Color color;
    engine::GameObject* myGrid = nullptr;
    int valueSlider = 0;

    // 0.299 r + 0.587 g + 0.114 b below 0.5.
    static bool IsDark(engine::Color c);

    void SetColor(engine::Color c, engine::GameObject* grid);
    void OnClick();
    void ChangeValueSlider();
    void CompletePainting(bool needAnimation);

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // Many tiles can be painted in one frame (bucket, bomb) and the bar is
    // drawn once: it takes the count at the end of the frame, or at once
    // when the number is done.
    void ShowValue();
    bool barPending_ = false;
};
