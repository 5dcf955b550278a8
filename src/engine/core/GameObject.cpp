/*
 * Maintains a tree of owned nodes and keeps component activity in step with it. An object is
 * active in the hierarchy when its own flag and its parent's state are both on. A change of that
 * state flows down through UpdateActiveInHierarchy, which wakes components and then has
 * RefreshLive enrol them with the world or withdraw them. Reparenting goes through the same path
 * after marking transforms stale. Deferred destruction flags objects here and queues their ids on
 * the world.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// ---------------------------------------------------------------- Component

Component::Component() { id_ = HandleTable::Register(this); }

Component::~Component() { HandleTable::Unregister(id_); }

// The component must already be attached to an object; world() also accepts an unattached one and
// returns null.
Transform& Component::transform() const { return gameObject_->transform(); }

World* Component::world() const { return gameObject_ ? gameObject_->world() : nullptr; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshLive();
}

// Recomputes live_ from the flags it depends on and acts only when the result changes, so it can
// be called after any of them is touched. Going live enrols the component before OnEnable; going
// dead withdraws it and stops its routines before OnDisable.
void Component::RefreshLive() {
    bool should = !destroyed_ && awoken_ && enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
    if (should == live_) return;
    World* w = world();
    // Stored before the callbacks run, so a nested call from OnEnable or OnDisable that computes
    // the same result returns early.
    live_ = should;
    if (should) {
        if (wantsUpdate) w->AddUpdatable(this);
        if (!started_) w->QueueStart(this);
        OnEnable();
    } else {
        w->RemoveUpdatable(this);
        w->StopRoutines(this);
        OnDisable();
    }
}

// Refuses with id 0 unless the component is live, since RefreshLive stops routines on the way out
// of that state.
RoutineId Component::StartRoutine(Routine routine) {
    if (!live_) {
        Log::Warning("StartRoutine on an inactive component of " + (gameObject_ ? gameObject_->Name() : std::string("?")));
        return 0;
    }
    return world()->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (World* w = world()) w->StopRoutine(id);
}

void Component::StopAllRoutines() {
    if (World* w = world()) w->StopRoutines(this);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World* world, std::string name) : world_(world), transform_(this), name_(std::move(name)) {
    id_ = HandleTable::Register(this);
}

GameObject::~GameObject() {
    // Children and components are torn down by the world before this runs.
    children_.clear();
    components_.clear();
    soleComponent_ = nullptr;
    // Unregistered last, so this object's id still resolves while its children and components are
    // being released.
    HandleTable::Unregister(id_);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World* w = parent ? parent->world() : World::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(w, std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        raw->parent_ = parent;
        // Direct assignment is enough here: the new object has its own flag on and no components
        // or children to notify.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
    } else {
        w->AddRoot(std::move(owned));
    }
    return raw;
}

// The owner pointer and soleComponent_ are set before the world hears of the component, so both
// are valid by then.
void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    NoteComponents();
    world_->ComponentAdded(raw);
}

void GameObject::MarkTransformsDirty() {
    if (transform_.dirty_) return;  // descendants of a dirty transform are dirty too
    transform_.dirty_ = true;
    ++transform_.version_;
    for (auto& ch : children_) ch->MarkTransformsDirty();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("SetParent would make a cycle: " + name_);
        return;
    }
    // Read before the move, while the old parent still determines the world position.
    Vec3 worldPos = transform_.Position();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        // Search from the back: pools and lists usually move their last child.
        auto& sib = parent_->children_;
        auto rit = std::find_if(sib.rbegin(), sib.rend(), [this](auto& p) { return p.get() == this; });
        // A reverse iterator's base() is one past its element, so stepping once more gives the
        // forward iterator to the same child.
        auto it = std::next(rit).base();
        self = std::move(*it);
        sib.erase(it);
    } else {
        self = world_->DetachRoot(this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        world_->AddRoot(std::move(self));
    }
    // An already dirty transform would make MarkTransformsDirty return at once, leaving version_
    // unchanged for this move.
    transform_.dirty_ = false;  // force propagation
    MarkTransformsDirty();
    if (worldPositionStays) transform_.SetPosition(worldPos);
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

// Walks one name per pass: for "a/b" it finds child "a", cuts the path to "b", finds "b" below it
// and stops. An empty path gives this object itself. Among children of the same name, the first
// not pending destruction wins.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->pendingDestroy_) { next = ch.get(); break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (auto& ch : children_) {
        if (ch->name_ == name && !ch->pendingDestroy_) return ch.get();
        if (auto* g = ch->FindDescendant(name)) return g;
    }
    return nullptr;
}

size_t GameObject::SiblingIndex() const {
    if (!parent_) {
        for (size_t i = 0; i < world_->RootCount(); ++i)
            if (world_->Root(i) == this) return i;
        return 0;
    }
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    size_t cur = SiblingIndex();
    // The index is the final position, clamped to the end. Moving A to 2 in A B C D first leaves B
    // C D, then inserts to give B C A D.
    index = std::min(index, sib.size() - 1);
    auto self = std::move(sib[cur]);
    sib.erase(sib.begin() + static_cast<long>(cur));
    sib.insert(sib.begin() + static_cast<long>(index), std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the state does not change, because the children's inputs are then the same as
// before. An object whose own flag is off therefore keeps its subtree untouched when a parent is
// activated.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now && !world_->Building()) {
        // First activation wakes components that were created inactive.
        for (size_t i = 0; i < components_.size(); ++i) {
            // Indexing instead of iterators matters: Awake may add components and reallocate the
            // list. The first pass wakes components before the later one enables them.
            Component* c = components_[i].get();
            if (!c->awoken_ && !c->destroyed_) {
                c->awoken_ = true;
                c->Awake();
            }
        }
    }
    if (soleComponent_)
        soleComponent_->RefreshLive();
    else
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshLive();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

// ---------------------------------------------------------------- destroy

void Destroy(GameObject* object) {
    if (!object || object->pendingDestroy_) return;
    // The whole subtree stops taking part in the frame at once.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->pendingDestroy_ = true;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    // Queues just the top object, as it owns the flagged subtree. An id is stored rather than a
    // pointer because it stops resolving if the object goes away first.
    object->world_->destroyObjects_.push_back(object->Id());
}

void Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    component->world()->destroyComponents_.push_back(component->Id());
}

void DestroyImmediate(GameObject* object) {
    if (object) object->world_->DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->Parent()) root = root->Parent();
    root->dontDestroyOnLoad_ = true;
}

}  // namespace engine
