// GameObject: a named node of the scene tree with a transform, an active
// flag, a layer and components. Objects are owned by their parent (roots by
// the World); hold Ref<GameObject> to keep a pointer that survives destroy.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject {
public:
    // Creates an object in the current world, under parent (or as a root).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    // Packed with the other objects and components (see ObjectArena).
    static void* operator new(std::size_t size) { return arena::AllocateObject(size); }
    static void operator delete(void* p, std::size_t size) noexcept { arena::FreeObject(p, size); }
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ObjectId Id() const { return id_; }
    World* world() const { return world_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }


    // Hierarchy
    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return children_[i].get(); }
    // "a/b/c" below this object.
    GameObject* FindChild(std::string_view path) const;
    // Depth-first search of descendants by name.
    GameObject* FindDescendant(std::string_view name) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    std::string Path() const;
    bool IsChildOf(const GameObject* ancestor) const;

    // Activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsPendingDestroy() const { return pendingDestroy_; }
    // Asks the cache for what SetActive reads first (see the field order).
    void PrefetchActiveState() const {
        __builtin_prefetch(&world_);
        __builtin_prefetch(&children_ + 1);
    }
    // Asks for what moving the object reads and writes (its position and
    // dirty flag, and the children it marks).
    void PrefetchTransform() const {
        __builtin_prefetch(&transform_, 1);
        __builtin_prefetch(&children_);
    }
    bool SurvivesSceneLoad() const { return dontDestroyOnLoad_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend void Destroy(GameObject*);
    friend void DestroyImmediate(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(World* world, std::string name);
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkTransformsDirty();

    // What SetActive and the frame read comes first, in one cache line: a
    // board pokes tens of thousands of scattered objects one by one.
    World* world_;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool dontDestroyOnLoad_ = false;
    // The only component when there is exactly one (a board tile): hiding
    // such an object then skips reading the component list.
    Component* soleComponent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    void NoteComponents() { soleComponent_ = components_.size() == 1 ? components_.front().get() : nullptr; }
    ObjectId id_;
    Transform transform_;
    std::string name_;

public:
    // After the fields the frame reads (these are read by cameras and scripts).
    int layer = 0;  // cameras pick what they draw by layer mask
    std::string tag;
};

// Destroys at the end of the frame (components get OnDisable and OnDestroy).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once; for scene teardown and tests.
void DestroyImmediate(GameObject* object);
// Keeps a root object (or the root above it) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
