// World: the live scene tree, the per-frame phases, routines, deferred
// destroys and scene loading by build index.
//
// The app calls the phases in this order each frame:
//   RunStarts, RunUpdate, RunRoutines, (tweens), RunLateUpdate, (render),
//   RunEndOfFrame, FlushDestroys, ProcessSceneLoad.
// Modules keep per-world state as systems: world->System<RenderSystem>().
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }
    void MakeCurrent() { current_ = this; }

    // Roots in creation order; objects that survive scene loads included.
    size_t RootCount() const { return roots_.size(); }
    GameObject* Root(size_t i) const { return roots_[i].get(); }
    // "Root/Child/Grandchild"; the first root with that name wins.
    GameObject* Find(std::string_view path) const;

    template <typename T>
    T& System() {
        auto key = std::type_index(typeid(T));
        auto it = systems_.find(key);
        if (it == systems_.end()) {
            it = systems_.emplace(key, std::make_unique<T>()).first;
            systemOrder_.push_back(key);
        }
        return *static_cast<T*>(it->second.get());
    }
    template <typename T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // While building a scene, Awake waits until EndBuild so that every
    // object of the scene exists first.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return building_; }

    // Frame phases
    void RunStarts();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void RunEndOfFrame();
    void FlushDestroys();
    void BroadcastPause(bool paused);

    // Routines (normally through Component::StartRoutine)
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(Component* owner);
    size_t RoutineCount() const { return routines_.size(); }

    // Scene loading by build index; the load happens at the end of the frame.
    using SceneBuilder = std::function<void(World&)>;
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    void LoadScene(int buildIndex);       // deferred
    void LoadSceneNow(int buildIndex);    // at once (start-up, tests)
    void ProcessSceneLoad();
    bool SceneLoadPending() const { return pendingScene_ >= 0; }
    int ActiveSceneIndex() const { return activeScene_; }
    const std::string& ActiveSceneName() const { return activeSceneName_; }
    // Destroys every root, survivors included.
    void Clear();

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);

    struct RoutineEntry {
        RoutineId id;
        ObjectId owner;
        Routine::Handle handle;
        bool stopRequested = false;  // stopped while it was running: destroyed once it suspends
    };

    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);
    void ComponentAdded(Component* c);
    void AddUpdatable(Component* c);
    void RemoveUpdatable(Component* c);
    void QueueStart(Component* c);
    void TearDown(GameObject* object);  // OnDisable/OnDestroy for a subtree
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    bool StepRoutine(size_t index, bool endOfFrame);
    void StopEntry(RoutineEntry& e);
    void RunRoutinePhase(bool endOfFrame);

    static World* current_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::type_index> systemOrder_;
    bool building_ = false;
    std::vector<ObjectId> pendingAwake_;
    std::vector<ObjectId> pendingStart_;
    std::vector<Component*> updatables_;
    bool updatablesHaveHoles_ = false;
    std::vector<ObjectId> destroyObjects_;
    std::vector<ObjectId> destroyComponents_;
    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutineId_ = 1;
    std::vector<RoutineId> runningRoutines_;  // resumed right now, innermost last
    int pendingScene_ = -1;
    int activeScene_ = -1;
    std::string activeSceneName_;
};

}  // namespace engine
