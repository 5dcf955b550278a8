// AnimationController: the fly-away of a finished palette number. The page
// moves under parentGridDelete, turns upside down in 1 s, flies to one of
// finisGridPositions in 1.5 s and is hidden then (not destroyed: the palette
// keeps pointing at its button until the bar is emptied). gridSound plays
// once as it leaves.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/Singleton.h"

namespace engine {
class AudioClip;
}

class AnimationController : public Singleton<AnimationController> {
public:
    AnimationController() { wantsUpdate = false; }

    engine::GameObject* parentGridDelete = nullptr;
    std::vector<engine::GameObject*> finisGridPositions;
    std::shared_ptr<engine::AudioClip> gridSound;

    void ShowAnimGridDelete(engine::GameObject* grid);
};
