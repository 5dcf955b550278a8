// The interface art of the scenes: sprites from assets/ui (nine-slice
// borders from its nineslice.json), the game's fonts, a few drawn shapes and
// small helpers for building UI trees in code.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Font;
class GameObject;
class RectTransform;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

namespace ui_art {

// assets/ui/<file> as a sprite (cached); none with an error line when missing.
std::shared_ptr<engine::Sprite> Sprite(const std::string& file);
// DejaVu Sans Bold / DejaVu Sans from assets/fonts (cached).
std::shared_ptr<engine::Font> BoldFont();
std::shared_ptr<engine::Font> BodyFont();
// A white rounded-square outline on transparent, 5 px in from its edges,
// nine-sliced (tinted by the image colour): the palette's selection frame,
// which lies over the rim of a swatch inset by 5 on each side.
std::shared_ptr<engine::Sprite> RingSprite();
// A filled white rounded square, nine-sliced: palette swatches.
std::shared_ptr<engine::Sprite> SwatchSprite();
// Forget the cache (tests that switch asset folders).
void ClearCache();

// A UI object under parent with anchors, pivot, anchored position and size delta.
engine::RectTransform* Rect(const std::string& name, engine::GameObject* parent, engine::Vec2 anchorMin,
                            engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);
engine::UIImage* Image(engine::GameObject* on, const std::shared_ptr<engine::Sprite>& sprite,
                       engine::Color color = engine::Color::White(), bool raycast = true);
engine::Text* Label(engine::GameObject* on, const std::string& text, float fontSize, engine::Color color,
                    bool bold = true);

}  // namespace ui_art
