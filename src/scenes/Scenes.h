// The game's scenes: the start scene (build index 0) and the game scene
// (build index 1), built in code. RegisterGameScenes() makes them known to
// engine::World; main.cpp calls it before the app starts.
#pragma once

namespace engine {
class World;
}

void RegisterGameScenes();

namespace scenes {

inline constexpr int kStartScene = 0;
inline constexpr int kGameScene = 1;

// Until the start-up services exist the start scene loads the game scene at once.
void BuildStartScene(engine::World& world);
// Home screen, painting screen (board, cameras, palette, back control, zoom
// lesson) and the controllers they call. Pictures come from assets/levels.
void BuildGameScene(engine::World& world);

}  // namespace scenes
