// Small factories for the game's windows: a canvas, the dimming background,
// a panel that slides, push buttons, title ribbons and wrapped text blocks.
// FitWidth keeps a panel inside narrow screens.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace window_kit {

inline constexpr engine::Color kInk{0.23f, 0.18f, 0.36f, 1};

// A root canvas drawn in sortingOrder.
engine::GameObject* Canvas(const std::string& name, int sortingOrder);
// A full-screen dimming backdrop that takes the touches behind a window.
engine::GameObject* Dim(const std::string& name, engine::GameObject* parent);
engine::RectTransform* Centred(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                               engine::Vec2 size);
// A window panel (centred, at local x `x`) that keeps inside the screen.
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, engine::Vec2 size, float x = 0);
engine::Button* PushButton(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                           engine::Vec2 position, engine::Vec2 size, const std::string& label = "",
                           float fontSize = 40);
void Icon(const std::string& name, engine::GameObject* parent, const std::string& sprite, engine::Vec2 position,
          engine::Vec2 size);
void Title(engine::GameObject* panel, const std::string& text, float y, float width = 460, float fontSize = 50);
// A text block that wraps at its width, centred.
engine::Text* Paragraph(const std::string& name, engine::GameObject* parent, const std::string& text,
                        engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color = kInk);

// Canvas size in canvas units (never under 720 x 1280).
engine::Vec2 CanvasSize();
float CanvasWidth();

// Scales its object down so `width` x `height` canvas units (plus a margin
// each side) fit the canvas; never above 1. A height of 0 is not checked.
class FitWidth : public engine::Component {
public:
    float width = 620;
    float height = 0;
    float margin = 16;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace window_kit
