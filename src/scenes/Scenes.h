// The game's scenes: the start scene (build index 0) and the game scene
// (build index 1), built in code. RegisterGameScenes() makes them known to
// engine::World; main.cpp calls it before the app starts.
#pragma once
#include "engine/core/Math.h"

namespace engine {
class World;
}

void RegisterGameScenes();

namespace scenes {

inline constexpr int kStartScene = 0;
inline constexpr int kGameScene = 1;

// The title screen's colours.
inline constexpr engine::Color kStartBackground{0.98f, 0.95f, 0.90f, 1};
inline constexpr engine::Color kStartInk{0.23f, 0.18f, 0.36f, 1};

// The start scene: the service start-up (which loads the game scene when the
// configuration is ready) under a title screen.
void BuildStartScene(engine::World& world);
// The game scene's service objects: configuration and analytics (when no
// start scene ran), adverts with the banner, attribution, the screen fade
// (the report-id fetch).
void BuildServices();
// Home screen, painting screen (board, cameras, palette, back control, zoom
// lesson) and the controllers they call. Pictures come from assets/levels.
void BuildGameScene(engine::World& world);

}  // namespace scenes
