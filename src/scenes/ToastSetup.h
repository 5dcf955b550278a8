// The toast: one-line messages over every screen.
#pragma once

namespace engine {
class GameObject;
}

namespace scenes {
// A canvas above the others with the Toast, its background and its text.
engine::GameObject* BuildToast();
}  // namespace scenes
