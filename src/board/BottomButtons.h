// BottomButtons: the palette bar under the board: one page per colour number
// in a horizontal paging scroll view, each page holding that number's
// button, and the selection frame that sits on the chosen button.
#pragma once
#include <functional>
#include <vector>

#include "board/BottomInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class NumberButton;
class SnapScrollRect;

class BottomButtons : public engine::Component {
public:
    BottomButtons() { wantsUpdate = false; }

    // Scene values
    SnapScrollRect* scrollRect = nullptr;
    // Templates: make a page (with a GridLayoutGroup) / a button under parent.
    std::function<engine::GameObject*(engine::GameObject* parent)> pageTemplate;
    std::function<NumberButton*(engine::GameObject* parent)> buttonTemplate;
    // The frame: a dark ring with a light ring inside it (its child), so it
    // stands out on the white bar and on a swatch of any colour.
    engine::RectTransform* selectionTr = nullptr;
    engine::Color selectionBlackColor{0, 0, 0, 1};
    engine::Color selectionWhiteColor{1, 1, 1, 1};
    // The chosen swatch is drawn this much larger (it fills its cell).
    static constexpr float kRaisedScale = 1.09f;

    // Set by the board before LoadButtons
    std::vector<int> completeNumers;
    int selectedNumber = -1;

    std::vector<engine::Color> colors;
    // numButtons[n - 1] is the button of number n, finished numbers included.
    std::vector<NumberButton*> numButtons;

    void LoadButtons(const std::vector<engine::Color>& boardColors, const BottomInfo& info);
    void SetSelectionPosition(int buttonIndex);
    void ResetVariables();

    void OnEnable() override;

private:
    void Raise(NumberButton* button);
    engine::Ref<NumberButton> raised_;
};
