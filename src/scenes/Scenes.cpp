#include "scenes/Scenes.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "scenes/LevelWindowsSetup.h"

namespace {

class StartSceneLoader : public engine::Component {
public:
    StartSceneLoader() { wantsUpdate = false; }
    void Start() override { world()->LoadScene(scenes::kGameScene); }
};

}  // namespace

namespace scenes {

void BuildStartScene(engine::World&) {
    auto* root = engine::GameObject::Create("StartScene");
    root->AddComponent<StartSceneLoader>();
    BuildLoadBar();
}

}  // namespace scenes

void RegisterGameScenes() {
    engine::World::RegisterScene(scenes::kStartScene, "Start", scenes::BuildStartScene);
    engine::World::RegisterScene(scenes::kGameScene, "Game", scenes::BuildGameScene);
}
