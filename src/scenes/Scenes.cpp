/*
 * Binds each scene's build index and name to its builder function.
 */
#include "scenes/Scenes.h"

#include "engine/core/World.h"

void RegisterGameScenes() {
    engine::World::RegisterScene(scenes::kStartScene, "Start", scenes::BuildStartScene);
    engine::World::RegisterScene(scenes::kGameScene, "Game", scenes::BuildGameScene);
}
