// Windows from the keyboard: Enter presses the topmost window's main button
// (the one it names, else its largest, the close button aside), Tab /
// Shift+Tab move a ring across its buttons (top to bottom, left to right;
// a tap-only picture left out) and Space presses the ringed one.
// Escape is the back key's (game/BackKey). On the controllers object.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
}  // namespace engine

class WindowKeys : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> ringSprite;  // nine-sliced frame

    void Update() override;

    // The buttons of a window that can be pressed now, in reading order.
    static std::vector<engine::Button*> ButtonsOf(engine::GameObject* window);
    // The button Enter presses: the largest one that is not the close button.
    static engine::Button* MainButton(const std::vector<engine::Button*>& buttons, const engine::Button* close);
    // As a click: the button's sound, then what it does.
    static void Press(engine::Button* button);

    engine::Button* Focused() const { return focused_.Get(); }

private:
    void MoveFocus(const std::vector<engine::Button*>& buttons, bool back);
    void DropRing();

    engine::Ref<engine::Button> focused_;
    engine::Ref<engine::GameObject> window_;
    engine::Ref<engine::GameObject> ring_;
};
