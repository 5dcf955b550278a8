/*
 * Runs the live scene: it owns the root objects, calls component callbacks phase by phase, steps
 * routines and swaps scenes. Work that may outlive its target is queued as ids and resolved when
 * the queue is drained, so a component that has gone is skipped. The update list holds raw
 * pointers instead, and removal leaves null holes that are closed after the late update. Callbacks
 * may add components, routines or destroys while a loop runs, so the loops go by index or first
 * move their queue aside.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

World* World::current_ = nullptr;

namespace {
struct SceneEntry {
    std::string name;
    World::SceneBuilder builder;
};
// Built on first use, so a scene registered during static initialisation finds the map ready. All
// worlds share it.
std::map<int, SceneEntry>& SceneRegistry() {
    static std::map<int, SceneEntry> r;
    return r;
}
}  // namespace

World::World() {
    // The first world becomes current by itself; a later one needs MakeCurrent.
    if (!current_) current_ = this;
}

World::~World() {
    // This world is made current for its own teardown, so callbacks that ask for World::Current()
    // get the world they belong to. Afterwards the earlier current world is put back, or null if
    // it was this one.
    World* previous = current_;
    current_ = this;
    Clear();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Systems go last: components may talk to them while being torn down.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) systems_.erase(*it);
    current_ = previous == this ? nullptr : previous;
}

GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // With no slash, the count is npos and `first` is the whole path.
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->Name() != first || r->IsPendingDestroy()) continue;
        if (slash == std::string_view::npos) return r.get();
        // If this root lacks the rest of the path, the search goes on. With two roots named "A" of
        // which the second alone has a child "B", "A/B" finds the second one's child.
        if (auto* g = r->FindChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

void World::AddRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

std::unique_ptr<GameObject> World::DetachRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void World::ComponentAdded(Component* c) {
    if (building_) {
        pendingAwake_.push_back(c->Id());
        return;
    }
    // On an inactive object nothing is awoken here.
    if (c->gameObject()->ActiveInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        c->RefreshLive();
    }
}

void World::BeginBuild() { building_ = true; }

void World::EndBuild() {
    // Cleared before the callbacks, so a component added by an Awake is awoken at once and not put
    // in a queue that has already been taken.
    building_ = false;
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (ObjectId id : pending) {
        auto* c = static_cast<Component*>(HandleTable::Resolve(id));
        // Components of inactive objects stay unawoken, and one already awoken is not awoken
        // twice.
        if (!c || c->destroyed_ || c->awoken_ || !c->gameObject()->ActiveInHierarchy()) continue;
        c->awoken_ = true;
        c->Awake();
    }
    // A second pass, so that every Awake of the batch has run before any of these refreshes. Ids
    // are resolved again because an Awake may have destroyed components.
    for (ObjectId id : pending) {
        auto* c = static_cast<Component*>(HandleTable::Resolve(id));
        if (c) c->RefreshLive();
    }
}

void World::AddUpdatable(Component* c) {
    c->updateSlot_ = updatables_.size();
    updatables_.push_back(c);
}

void World::RemoveUpdatable(Component* c) {
    // SIZE_MAX means not listed, which makes a second removal harmless.
    if (c->updateSlot_ == SIZE_MAX) return;
    // The slot is nulled, not erased, because this may be called from inside an update loop, where
    // a shift would make the loop skip a component.
    updatables_[c->updateSlot_] = nullptr;
    c->updateSlot_ = SIZE_MAX;
    updatablesHaveHoles_ = true;
}

void World::QueueStart(Component* c) { pendingStart_.push_back(c->Id()); }

void World::RunStarts() {
    // Starts may enable more components; those start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        auto* c = static_cast<Component*>(HandleTable::Resolve(pendingStart_[i]));
        // A component that is not live now loses its place when the queue is cleared, and must be
        // queued again to start.
        if (!c || c->started_ || !c->live_ || c->pendingDestroy_ || c->gameObject()->IsPendingDestroy()) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void World::RunUpdate() {
    // The size is taken once, so components added during the pass are not visited in it.
    size_t n = updatables_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updatables_[i];
        if (c && c->live_ && c->started_ && !c->gameObject()->IsPendingDestroy()) c->Update();
    }
}

void World::RunLateUpdate() {
    size_t n = updatables_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updatables_[i];
        if (c && c->live_ && c->started_ && !c->gameObject()->IsPendingDestroy()) c->LateUpdate();
    }
    // Closes the holes once both update loops are done: [A, null, B] becomes [A, B], B's slot goes
    // from 2 to 1 and the size to 2. The slots must be rewritten too, or RemoveUpdatable would
    // null the wrong entry.
    if (updatablesHaveHoles_) {
        size_t w = 0;
        for (size_t i = 0; i < updatables_.size(); ++i) {
            if (!updatables_[i]) continue;
            updatables_[i]->updateSlot_ = w;
            updatables_[w++] = updatables_[i];
        }
        updatables_.resize(w);
        updatablesHaveHoles_ = false;
    }
}

void World::BroadcastPause(bool paused) {
    // Ids are gathered first, since a pause handler may change the tree that is being walked.
    std::vector<ObjectId> ids;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        for (auto& c : g->Components()) ids.push_back(c->Id());
        for (size_t i = 0; i < g->ChildCount(); ++i) collect(g->Child(i));
    };
    for (auto& r : roots_) collect(r.get());
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(HandleTable::Resolve(id)); c && c->live_) c->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component* owner, Routine routine) {
    // Real ids start at 1, so 0 can mean that nothing was started.
    if (!routine.Valid()) return 0;
    if (owner) owner->startedRoutine_ = true;
    RoutineEntry e{nextRoutineId_++, owner ? owner->Id() : ObjectId{}, routine.Release()};
    // Listed before it runs, so stopping it from inside is seen.
    routines_.push_back(e);
    // An index is kept because the resumed body may start routines and reallocate the list.
    // Entries are not swept while a routine is running, so the index stays right.
    size_t index = routines_.size() - 1;
    runningRoutines_.push_back(e.id);
    e.handle.resume();  // run to the first wait
    runningRoutines_.pop_back();
    RoutineEntry& entry = routines_[index];
    if (entry.handle && (entry.stopRequested || entry.handle.done())) {
        entry.handle.destroy();
        entry.handle = {};
    }
    return e.id;
}

void World::StopEntry(RoutineEntry& e) {
    if (!e.handle) return;
    // A routine may stop itself (or an outer routine) while running: its frame
    // is still on the stack, so it is destroyed when it next suspends.
    if (std::find(runningRoutines_.begin(), runningRoutines_.end(), e.id) != runningRoutines_.end()) {
        e.stopRequested = true;
        return;
    }
    e.handle.destroy();
    // The empty entry stays listed until RunRoutinePhase sweeps it, so loops over the list are not
    // disturbed.
    e.handle = {};
}

void World::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) StopEntry(r);
}

void World::StopRoutines(Component* owner) {
    if (!owner->startedRoutine_) return;
    ObjectId oid = owner->Id();
    for (auto& r : routines_)
        if (r.owner == oid) StopEntry(r);
    // Every routine it had is stopped now (or will be, once it suspends).
    owner->startedRoutine_ = false;
}

bool World::StepRoutine(size_t index, bool endOfFrame) {
    RoutineEntry& e = routines_[index];
    if (!e.handle || e.stopRequested) return false;
    if (e.owner && !HandleTable::Resolve(e.owner)) {
        e.handle.destroy();
        e.handle = {};
        return false;
    }
    // A routine may be waiting on a nested one; the innermost holds the wait that counts and is
    // the one resumed.
    auto leaf = e.handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    auto& p = leaf.promise();
    bool ready = false;
    if (endOfFrame) {
        // There is no frame test here, so a wait set earlier in a frame is met at the end of that
        // same frame.
        ready = p.wait == Routine::WaitKind::EndOfFrame;
    } else {
        switch (p.wait) {
            case Routine::WaitKind::None:
            // With p.frame at 10 the routine is not ready in frame 10 but is in frame 11. The
            // timed waits test this too, so even a zero delay takes a frame.
            case Routine::WaitKind::Frame: ready = Time::frameCount > p.frame; break;
            case Routine::WaitKind::Time: ready = Time::frameCount > p.frame && Time::timeAsDouble >= p.until; break;
            case Routine::WaitKind::Realtime:
                ready = Time::frameCount > p.frame && Time::unscaledTimeAsDouble >= p.until;
                break;
            case Routine::WaitKind::Predicate: ready = !p.predicate || p.predicate(); break;
            case Routine::WaitKind::EndOfFrame: ready = false; break;
        }
    }
    if (!ready) return false;
    // Reset before the resume, so that a wait set by the body is not overwritten.
    p.wait = Routine::WaitKind::None;
    p.frame = Time::frameCount;
    RoutineId id = e.id;
    runningRoutines_.push_back(id);
    leaf.resume();  // may start routines (routines_ can grow: `e` is not used after this)
    runningRoutines_.pop_back();
    RoutineEntry& after = routines_[index];
    if (after.handle && (after.stopRequested || after.handle.done())) {
        after.handle.destroy();
        after.handle = {};
    }
    return true;
}

void World::RunRoutinePhase(bool endOfFrame) {
    size_t n = routines_.size();  // routines started now wait for the next frame
    for (size_t i = 0; i < n; ++i) StepRoutine(i, endOfFrame);
    // Sweeping shifts indexes, which StartRoutine and StepRoutine hold across a resume, so it is
    // done only when nothing is running.
    if (runningRoutines_.empty()) std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void World::RunRoutines() { RunRoutinePhase(false); }

void World::RunEndOfFrame() { RunRoutinePhase(true); }

// ---------------------------------------------------------------- destroy

void World::TearDown(GameObject* object) {
    // Children go before their parent's components. The destroyed_ flag keeps OnDestroy from
    // running twice, and a component that never awoke gets no OnDestroy.
    for (size_t i = 0; i < object->ChildCount(); ++i) TearDown(object->Child(i));
    for (auto& c : object->components_) {
        if (c->destroyed_) continue;
        bool wasAwake = c->awoken_;
        c->destroyed_ = true;
        c->RefreshLive();
        StopRoutines(c.get());
        if (wasAwake) c->OnDestroy();
    }
}

void World::DestroyNow(GameObject* object) {
    TearDown(object);
    if (object->parent_) {
        auto& sib = object->parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [object](auto& p) { return p.get() == object; });
        if (it != sib.end()) {
            // Ownership is taken out first, so the object is freed after the sibling list is whole
            // again. For a root, dropping DetachRoot's result frees it.
            auto owned = std::move(*it);
            sib.erase(it);
        }
    } else {
        DetachRoot(object);
    }
}

void World::DestroyComponentNow(Component* c) {
    if (!c->destroyed_) {
        bool wasAwake = c->awoken_;
        c->destroyed_ = true;
        c->RefreshLive();
        StopRoutines(c);
        if (wasAwake) c->OnDestroy();
    }
    GameObject* owner = c->gameObject();
    std::erase_if(owner->components_, [c](auto& p) { return p.get() == c; });
    owner->NoteComponents();
}

void World::FlushDestroys() {
    // Destroying may queue more destroys; loop until quiet.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is moved aside because callbacks may add to it; what they add is handled in
        // the next round.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (ObjectId id : comps)
            if (auto* c = static_cast<Component*>(HandleTable::Resolve(id))) DestroyComponentNow(c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (ObjectId id : objs)
            if (auto* g = static_cast<GameObject*>(HandleTable::Resolve(id))) DestroyNow(g);
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    SceneRegistry()[buildIndex] = {std::move(name), std::move(builder)};
}

// The last request wins: asking for 3 and then 5 in one frame loads 5.
void World::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void World::ProcessSceneLoad() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    // Cleared before loading, so a request made by the scene's own builder is kept for the next
    // call.
    pendingScene_ = -1;
    LoadSceneNow(index);
}

void World::LoadSceneNow(int buildIndex) {
    auto it = SceneRegistry().find(buildIndex);
    // An unknown index leaves the current scene untouched.
    if (it == SceneRegistry().end()) {
        Log::Error("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Unload: every root not marked to survive.
    std::vector<GameObject*> doomed;
    // Collected first because DestroyNow removes entries from roots_.
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad_) doomed.push_back(r.get());
    for (auto* g : doomed) DestroyNow(g);
    // Destroys queued during the unload are finished before the new scene is built.
    FlushDestroys();
    activeScene_ = buildIndex;
    activeSceneName_ = it->second.name;
    World* previous = current_;
    current_ = this;
    BeginBuild();
    it->second.builder(*this);
    EndBuild();
    current_ = previous ? previous : this;
}

void World::Clear() {
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    FlushDestroys();
    pendingStart_.clear();
    pendingAwake_.clear();
}

}  // namespace engine
