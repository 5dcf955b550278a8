// Component: behaviour attached to a GameObject.
//
// Life cycle, as a player of the game would expect from a component engine:
//   Awake       once, when the object is first active (deferred while a scene
//               is being built, then run in creation order)
//   OnEnable    each time the component becomes enabled on an active object
//   Start       once, before the first Update after it first became enabled
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable   when disabled, deactivated or about to be destroyed
//   OnDestroy   once, when destroyed (only if Awake ran)
// Routines started by a component stop when it is disabled or destroyed.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    // Packed with the objects (see ObjectArena); a subclass's own size is
    // passed, its virtual destructor finding this delete.
    static void* operator new(std::size_t size) { return arena::AllocateObject(size); }
    static void operator delete(void* p, std::size_t size) noexcept { arena::FreeObject(p, size); }
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    World* world() const;
    ObjectId Id() const { return id_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyed() const { return destroyed_; }

    // Runs the routine at once up to its first wait; returns an id for StopRoutine.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

protected:
    // Components without Update/LateUpdate set this false in their
    // constructor so the world does not call them every frame.
    bool wantsUpdate = true;

private:
    friend class GameObject;
    friend class World;
    friend void Destroy(Component*);
    void RefreshLive();

    GameObject* gameObject_ = nullptr;
    ObjectId id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    // Set when it starts a routine: disabling one of thousands of tiles
    // then skips the scan of the world's routines.
    bool startedRoutine_ = false;
    size_t updateSlot_ = SIZE_MAX;
};

}  // namespace engine
