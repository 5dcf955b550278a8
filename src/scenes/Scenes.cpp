#include "scenes/Scenes.h"

#include "engine/core/World.h"
#include "framework/I18n.h"
#include "framework/Motion.h"

namespace {
// The language and reduce motion are read before a scene makes its texts and moves.
template <void (*Build)(engine::World&)>
void WithPlayerChoices(engine::World& world) {
    i18n::Init();
    motion::Init();
    Build(world);
}
}  // namespace

void RegisterGameScenes() {
    engine::World::RegisterScene(scenes::kStartScene, "Start", WithPlayerChoices<scenes::BuildStartScene>);
    engine::World::RegisterScene(scenes::kGameScene, "Game", WithPlayerChoices<scenes::BuildGameScene>);
}
