/*
 * Keeps one GameMaster across scenes: a controller's Awake calls the template only while none is
 * registered, and a second GameMaster destroys its object without registering.
 */
#include "game/BaseController.h"

#include "engine/core/GameObject.h"

GameMaster* GameMaster::Instance() { return instance_; }

void GameMaster::Awake() {
    if (instance_ && instance_ != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameMaster::OnDestroy() {
    // A duplicate on its way out must not clear the registered one.
    if (instance_ == this) instance_ = nullptr;
}

void BaseController::Awake() {
    if (!GameMaster::Instance() && gameMaster) gameMaster();
}

void BaseController::Start() {
    if (JobWorker::onEnterScene.Count() > 0) JobWorker::onEnterScene.Invoke(sceneName);
}
