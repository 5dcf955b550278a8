// The game's windows are a dimming background and a panel (`substrate`):
// opening shows the background and slides the panel to x = 0 within 0.3 s;
// closing slides it out to outX and hides the background when the move ends,
// unless the window was opened again meanwhile. With reduce motion the panel
// is put in place at once (a cut).
#pragma once
#include <functional>

namespace engine {
class GameObject;
}

namespace window_slide {

inline constexpr float kSlideTime = 0.3f;

void SlideIn(engine::GameObject* background, engine::GameObject* substrate);
// isOpen is asked when the move ends.
void SlideOut(engine::GameObject* background, engine::GameObject* substrate, float outX,
              std::function<bool()> isOpen);

}  // namespace window_slide
