// BaseController: base of the scene controllers. Its awake step makes the
// persistent framework object from its template when none exists yet; its
// start step raises the scene-entered notice with sceneName.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

// The framework's scene-entered notice.
struct JobWorker {
    static inline engine::Event<const std::string&> onEnterScene;
};

class BaseController : public engine::Component {
public:
    // Template of the persistent framework object (makes it as a scene root).
    std::function<engine::GameObject*()> gameMaster;
    std::string sceneName;

    void Awake() override;
    void Start() override;
};

// The persistent framework object: the first registers, survives scene
// loads and destroys any later duplicate.
class GameMaster : public engine::Component {
public:
    GameMaster() { wantsUpdate = false; }
    static GameMaster* Instance();
    void Awake() override;
    void OnDestroy() override;

private:
    static inline GameMaster* instance_ = nullptr;
};
