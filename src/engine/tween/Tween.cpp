/*
 * Runs timed animations of game objects and plain values, alone or arranged on a sequence's
 * timeline. A factory builds a core, hands it to the TweenSystem of the target's world and returns
 * a handle to that same core, so chained setters still act on a tween that is already registered.
 * Each Tick adds frame time to the unfinished top-level cores and calls Goto, which turns time
 * into loop and progress, eases it and passes it to the core's Apply. A sequence marks its
 * children as owned; the system then drops them and the sequence moves them itself.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace detail {

// Accumulated frame times rarely land exactly on a duration; a tween this
// close to its end is done.
constexpr double kEndTolerance = 1e-5;

// Shared state and timeline of a tween; subclasses supply Begin to capture start values and Apply
// to write a result. The base alone does nothing but keep time and run callbacks, which is how
// sequence callbacks and dead handles use it.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    // Kept beside the reference because an empty reference alone can't tell a tween that never had
    // a target from one whose target is gone. The first keeps running; the second counts as
    // finished.
    bool hasTarget = false;
    Ref<GameObject> target;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Advanced by TweenSystem::Tick alone. A child in a sequence gets its time from its parent, so
    // this stays unused there.
    double elapsed = 0;   // clock of a top-level tween
    double position = 0;  // last time it was moved to
    // Set once and not cleared when a sequence repeats, so later rounds replay from the start
    // values read in the first one.
    bool begun = false;
    bool completed = false;
    bool killed = false;
    // Once true, the system neither ticks, counts nor keeps the core; the sequence's child list
    // holds it instead.
    bool owned = false;  // driven by a sequence

    bool TargetAlive() const { return !hasTarget || target.Get() != nullptr; }
    bool Finished() const { return completed || killed || !TargetAlive(); }
    // Length on a parent's timeline: delay once, then every loop. Delay 1, duration 2 and 3 loops
    // give 7.
    double Span() const { return loops < 0 ? INFINITY : delay + static_cast<double>(duration) * loops; }

    // Moves to time t of its own timeline (delay included); t only grows,
    // except when a looping sequence starts over.
    void Goto(double t) {
        // Makes repeated calls harmless: a sequence keeps sending time to children that ended long
        // ago, and their callbacks must not run again.
        if (completed || killed) return;
        if (!TargetAlive()) {
            killed = true;
            return;
        }
        position = t;
        if (t < delay) return;
        // Start values are read when the delay has passed, not when the tween is made, so a tween
        // continues from wherever earlier ones left the object.
        if (!begun) {
            begun = true;
            if (!Begin()) {
                killed = true;
                return;
            }
        }
        double local = t - delay;
        bool done = false;
        float frac = 1;
        int loop = 0;
        // Handled apart because the loop arithmetic below divides by duration. Progress stays 1,
        // so the end value is applied at once whatever the loop count.
        if (duration <= 0) {
            done = true;
        } else {
            double total = loops < 0 ? INFINITY : static_cast<double>(duration) * loops;
            // Also catches t = INFINITY, which callers use to mean "to the end": the last loop is
            // chosen and progress stays exactly 1, with no division of infinity.
            if (local >= total - kEndTolerance) {
                done = true;
                loop = loops - 1;
            } else {
                // With delay 1, duration 2 and 3 loops, t = 4.5 gives local 3.5 of 6, so loop 1 at
                // progress 0.75; Yoyo turns that into 0.25.
                loop = static_cast<int>(std::floor(local / duration));
                frac = static_cast<float>((local - static_cast<double>(loop) * duration) / duration);
            }
            // Odd loops run backwards, the final one included: a Yoyo tween with 2 loops ends in
            // loop 1 at progress 0, back on its start value.
            if (loopType == LoopType::Yoyo && loop % 2 == 1) frac = 1 - frac;
        }
        Apply(Evaluate(ease, frac), loop, done);
        // Apply can run user code, as in a value tween or a sequence, and that code may kill this
        // tween. Neither callback runs then; a kill from onUpdate likewise suppresses onComplete.
        if (killed) return;
        if (onUpdate) onUpdate();
        if (done && !killed) {
            // Set before the callback, so code inside it already sees the tween as complete and a
            // Kill from there does nothing.
            completed = true;
            if (onComplete) {
                auto fn = onComplete;  // the callback may replace or drop it
                fn();
            }
        }
    }

    // Zero-duration tweens show their end value when made.
    void ApplyNow() {
        if (begun || !TargetAlive()) return;
        begun = true;
        if (!Begin()) {
            killed = true;
            return;
        }
        Apply(1, 0, false);
    }

    // Kills this one and any nested ones that move `go`.
    virtual int KillFor(GameObject* go, bool complete) {
        if (Finished() || !hasTarget || target.Get() != go) return 0;
        if (complete) Goto(loops < 0 ? delay + static_cast<double>(duration) : INFINITY);
        killed = true;
        return 1;
    }
    virtual bool Moves(GameObject* go) const { return !Finished() && hasTarget && target.Get() == go; }

protected:
    // Reads start values; false when there is nothing to tween any more.
    virtual bool Begin() { return true; }
    virtual void Apply(float /*eased*/, int /*loop*/, bool /*done*/) {}

    Transform* T() const {
        GameObject* go = target.Get();
        return go ? &go->transform() : nullptr;
    }
};

namespace {

class MoveCore : public TweenCore {
public:
    Vec3 from, to;
    bool local = false;
    bool Begin() override {
        from = local ? T()->LocalPosition() : T()->Position();
        return true;
    }
    void Apply(float e, int, bool) override {
        Vec3 p = from + (to - from) * e;
        if (local)
            T()->SetLocalPosition(p);
        else
            T()->SetPosition(p);
    }
};

// Moves by an offset given in the object's own axes, turned into world axes once at the start;
// rotating the object later doesn't bend the path.
class MoveByCore : public TweenCore {
public:
    Vec3 offset;
    Vec3 delta;
    float last = 0;
    bool Begin() override {
        // Rotation is in degrees. At 90 degrees an offset of (2, 0, 0) becomes a delta of (0, 2,
        // 0); z passes through unchanged.
        float rad = T()->Rotation() * std::numbers::pi_v<float> / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        delta = {offset.x * cs - offset.y * sn, offset.x * sn + offset.y * cs, offset.z};
        return true;
    }
    // Applied as increments so other moves of the same object add up.
    void Apply(float e, int, bool) override {
        // Going from eased 0.25 to 0.6 adds 0.35 of delta. When a loop restarts, e drops and the
        // negative step carries the object back by what this tween had added.
        T()->SetPosition(T()->Position() + delta * (e - last));
        last = e;
    }
};

class ScaleCore : public TweenCore {
public:
    Vec3 from, to;
    bool Begin() override {
        from = T()->LocalScale();
        return true;
    }
    void Apply(float e, int, bool) override { T()->SetLocalScale(from + (to - from) * e); }
};

// Takes a world angle but animates the local one.
class RotateCore : public TweenCore {
public:
    float worldTo = 0;
    float from = 0, to = 0;
    bool Begin() override {
        GameObject* parent = target.Get()->Parent();
        from = T()->LocalRotation();
        // World 90 under a parent at 30 gives a local target of 60. The parent's angle is read
        // once, so if it turns meanwhile the final world angle shifts with it. The difference
        // isn't wrapped to the shorter way: from 350 to 10 sweeps back through 340 degrees.
        to = worldTo - (parent ? parent->transform().Rotation() : 0.0f);
        return true;
    }
    void Apply(float e, int, bool) override { T()->SetLocalRotation(from + (to - from) * e); }
};

class ValueCore : public TweenCore {
public:
    float from = 0, to = 0;
    std::function<void(float)> fn;
    void Apply(float e, int, bool) override {
        if (fn) fn(from + (to - from) * e);
    }
};

// Shared ownership lets a running fade keep using a hook after it has been unregistered.
struct HookEntry {
    int id;
    std::shared_ptr<FadeHook> hook;
};

// Built on first use with the three built-in hooks. Their ids are negative while registered ones
// count up from 1, so an id handed out by RegisterFadeHook can't remove a built-in.
std::vector<HookEntry>& Hooks() {
    static std::vector<HookEntry> hooks = [] {
        std::vector<HookEntry> h;
        // The argument is a null pointer that serves only to carry the renderer type into the
        // lambda.
        auto colorHook = [](auto* sample) {
            using T = std::remove_pointer_t<decltype(sample)>;
            auto hook = std::make_shared<FadeHook>();
            hook->get = [](Component* c, float* a) {
                auto* r = dynamic_cast<T*>(c);
                if (r) *a = r->color.a;
                return r != nullptr;
            };
            // The unchecked cast relies on get having accepted the component first; FadeCore
            // stores a hook only for components where it did.
            hook->set = [](Component* c, float a) { static_cast<T*>(c)->color.a = a; };
            return hook;
        };
        h.push_back({-1, colorHook(static_cast<SpriteRenderer*>(nullptr))});
        h.push_back({-2, colorHook(static_cast<MeshRenderer*>(nullptr))});
        h.push_back({-3, colorHook(static_cast<TextMesh*>(nullptr))});
        return h;
    }();
    return hooks;
}

int g_nextHookId = 1;

// Fades a whole object tree to one alpha, each component starting from its own current value.
class FadeCore : public TweenCore {
public:
    float to = 0;
    struct Item {
        Ref<Component> component;
        std::shared_ptr<FadeHook> hook;
        float from;
    };
    std::vector<Item> items;

    bool Begin() override {
        std::vector<Component*> all;
        target.Get()->GetComponentsInChildren<Component>(all, true);
        const auto& hooks = Hooks();
        for (Component* c : all) {
            // Searched from newest to oldest, stopping at the first hook that accepts, so a
            // registered hook overrides a built-in for the same component and no component is
            // faded twice.
            for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
                float a = 1;
                if (it->hook->get && it->hook->get(c, &a)) {
                    items.push_back({Ref<Component>(c), it->hook, a});
                    break;
                }
            }
        }
        return true;
    }
    void Apply(float e, int, bool) override {
        // Components destroyed during the fade are skipped; the rest go on. Those added after
        // Begin aren't in the list.
        for (auto& it : items)
            if (Component* c = it.component.Get()) it.hook->set(c, Lerp(it.from, to, e));
    }
};

}  // namespace

// Plays children along one timeline. Its own progress, scaled by end, becomes the position sent to
// them, so loops, delay and easing set on the sequence act on the whole group.
class SequenceCore : public TweenCore {
public:
    struct Child {
        double start;
        std::shared_ptr<TweenCore> core;
    };
    std::vector<Child> children;
    // Timeline length in double; duration mirrors it as a float and must be updated with it, since
    // Goto works from duration.
    double end = 0;
    // Start of the latest tween added, which is where Join places the next one.
    double lastStart = 0;
    int currentLoop = 0;

    // Linear keeps timeline time equal to real time; another curve would speed up and slow down
    // all children together.
    SequenceCore() { ease = Ease::Linear; }

    void Add(double start, std::shared_ptr<TweenCore> c) {
        if (!c || c.get() == this) return;
        if (c->owned) {
            Log::Warning("tween is already in a sequence; not added again");
            return;
        }
        if (c->begun && !c->completed) Log::Warning("tween added to a sequence after it started");
        if (c->loops < 0) {
            Log::Warning("an endless tween plays once inside a sequence");
            // An endless child would make end infinite, and nothing could be appended after it.
            c->loops = 1;
        }
        c->owned = true;
        // The list stays sorted by start, and upper_bound puts equal starts after existing ones,
        // so children sharing a time run in the order they were added.
        auto at = std::upper_bound(children.begin(), children.end(), start,
                                   [](double s, const Child& ch) { return s < ch.start; });
        children.insert(at, Child{start, c});
        // Measured now: a delay, duration or loop count changed on the child later doesn't move
        // end. Appending spans 2 and 1 gives end 3 and lastStart 2; joining a span of 3 then
        // starts at 2 and makes end 5.
        end = std::max(end, start + c->Span());
        duration = static_cast<float>(end);
        lastStart = start;
    }
    // Leaves lastStart alone, so a Join after an interval still pairs with the last tween, not
    // with the gap.
    void Extend(double seconds) {
        end += seconds;
        duration = static_cast<float>(end);
    }

    // If the sequence itself is bound to the object, it stops as a whole and counts as one.
    // Otherwise just the children bound to that object are stopped, and the others play on.
    int KillFor(GameObject* go, bool complete) override {
        int n = TweenCore::KillFor(go, complete);
        if (n) return n;
        for (auto& ch : children) n += ch.core->KillFor(go, complete);
        return n;
    }
    bool Moves(GameObject* go) const override {
        if (TweenCore::Moves(go)) return true;
        if (Finished()) return false;
        for (auto& ch : children)
            if (ch.core->Moves(go)) return true;
        return false;
    }

protected:
    void Apply(float e, int loop, bool done) override {
        if (loop != currentLoop) {
            // Finish the last round (its callbacks run), then play again.
            GotoAll(INFINITY);
            // Reopens the children so Goto accepts them again and their callbacks run in the new
            // round. Killed ones stay killed. A step that skips several loops doesn't replay the
            // rounds between.
            for (auto& ch : children) ch.core->completed = false;
            currentLoop = loop;
        }
        // The last step goes to infinity rather than to end, so rounding in the float progress
        // can't leave a child just short of completion.
        GotoAll(done ? INFINITY : static_cast<double>(e) * end);
    }

private:
    void GotoAll(double pos) {
        // By index: a callback may add to this sequence.
        for (size_t i = 0; i < children.size() && !killed; ++i) {
            // A copy, because a callback that adds to the sequence can reallocate the list while
            // this child is still running.
            auto core = children[i].core;
            double start = children[i].start;
            if (pos >= start) core->Goto(pos - start);
        }
    }
};

}  // namespace detail

using detail::TweenCore;

namespace {

// An object's own world comes first; without an object the current world is used. Null when there
// is none.
TweenSystem* SystemFor(GameObject* go) {
    World* w = go ? go->world() : World::Current();
    return w ? &w->System<TweenSystem>() : nullptr;
}

// Registers before the zero-duration shortcut and returns a handle to the same core. Negative
// durations become 0.
template <typename Core>
Tween Launch(std::shared_ptr<Core> core, GameObject* target, float seconds, Ease ease) {
    core->duration = std::max(0.0f, seconds);
    core->ease = ease;
    if (target) {
        core->hasTarget = true;
        core->target = target;
    }
    if (TweenSystem* s = SystemFor(target)) {
        s->Add(core);
    } else {
        Log::Error("tween made without a world; it will not run");
    }
    if (core->duration <= 0) core->ApplyNow();
    return Tween(core);
}

// Gives the caller a handle that is already finished, so chained setters work and nothing runs. It
// isn't registered with a system.
std::shared_ptr<TweenCore> NoTarget(const char* what) {
    Log::Error(std::string(what) + ": no target object");
    auto dead = std::make_shared<TweenCore>();
    dead->killed = true;
    return dead;
}

}  // namespace

// ---- Tween handle ----------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (core_) {
        // A count of 0 becomes 1; negative counts repeat until the tween is killed or its target
        // is gone.
        core_->loops = count == 0 ? 1 : count;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (core_) core_->unscaled = ignore;
    return *this;
}
// Changes which object the tween's life and Kill(target) are tied to, and which one the object
// tweens write to. It stays in the system it was launched in.
Tween& Tween::SetTarget(GameObject* target) {
    if (core_) {
        core_->hasTarget = target != nullptr;
        core_->target = target;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}

// Killing a child leaves its slot in the sequence: the timeline keeps its length and later
// children their start times.
void Tween::Kill(bool complete) {
    if (!core_ || core_->Finished()) return;
    if (complete) core_->Goto(core_->loops < 0 ? core_->delay + static_cast<double>(core_->duration) : INFINITY);
    core_->killed = true;
}

bool Tween::IsActive() const { return core_ && !core_->Finished(); }
bool Tween::IsComplete() const { return core_ && core_->completed; }
float Tween::Duration() const { return core_ ? core_->duration : 0; }
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->position) : 0; }

// ---- Sequence --------------------------------------------------------------

Sequence Sequence::Create(GameObject* owner) {
    auto core = std::make_shared<detail::SequenceCore>();
    if (owner) {
        core->hasTarget = true;
        core->target = owner;
    }
    if (TweenSystem* s = SystemFor(owner))
        s->Add(core);
    else
        Log::Error("sequence made without a world; it will not run");
    return Sequence(core);
}

namespace {
// Unchecked cast: the core behind a Sequence handle must be a SequenceCore, as Create makes it.
detail::SequenceCore* Seq(const std::shared_ptr<TweenCore>& c) { return static_cast<detail::SequenceCore*>(c.get()); }
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (core_) Seq(core_)->Add(Seq(core_)->end, tween.Core());
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    if (core_) Seq(core_)->Add(Seq(core_)->lastStart, tween.Core());
    return *this;
}
Sequence& Sequence::Insert(float at, Tween tween) {
    if (core_) Seq(core_)->Add(std::max(0.0f, at), tween.Core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (core_) Seq(core_)->Extend(std::max(0.0f, seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (!core_) return *this;
    return InsertCallback(static_cast<float>(Seq(core_)->end), std::move(fn));
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (!core_) return *this;
    // A callback is a bare tween of zero length whose completion is the call. It is handed
    // straight to the sequence and not to the system, and fires again in each round.
    auto cb = std::make_shared<TweenCore>();
    cb->onComplete = std::move(fn);
    double lastStart = Seq(core_)->lastStart;
    Seq(core_)->Add(std::max(0.0f, at), cb);
    Seq(core_)->lastStart = lastStart;  // Join stays with the last tween
    return *this;
}

// ---- Tweens ----------------------------------------------------------------

Tween Tweens::Move(GameObject* target, Vec3 to, float seconds) {
    if (!target) return Tween(NoTarget("Move"));
    auto c = std::make_shared<detail::MoveCore>();
    c->to = to;
    return Launch(c, target, seconds, Ease::OutSine);
}

Tween Tweens::MoveLocal(GameObject* target, Vec3 to, float seconds) {
    if (!target) return Tween(NoTarget("MoveLocal"));
    auto c = std::make_shared<detail::MoveCore>();
    c->to = to;
    c->local = true;
    return Launch(c, target, seconds, Ease::OutQuad);
}

Tween Tweens::MoveBy(GameObject* target, Vec3 offset, float seconds) {
    if (!target) return Tween(NoTarget("MoveBy"));
    auto c = std::make_shared<detail::MoveByCore>();
    c->offset = offset;
    return Launch(c, target, seconds, Ease::OutSine);
}

Tween Tweens::Scale(GameObject* target, Vec3 to, float seconds) {
    if (!target) return Tween(NoTarget("Scale"));
    auto c = std::make_shared<detail::ScaleCore>();
    c->to = to;
    return Launch(c, target, seconds, Ease::OutSine);
}

Tween Tweens::Rotate(GameObject* target, float degrees, float seconds) {
    if (!target) return Tween(NoTarget("Rotate"));
    auto c = std::make_shared<detail::RotateCore>();
    c->worldTo = degrees;
    return Launch(c, target, seconds, Ease::OutSine);
}

Tween Tweens::Fade(GameObject* tree, float alpha, float seconds) {
    if (!tree) return Tween(NoTarget("Fade"));
    auto c = std::make_shared<detail::FadeCore>();
    c->to = alpha;
    return Launch(c, tree, seconds, Ease::OutSine);
}

// Has no target, so it runs in the current world and Kill(target) doesn't reach it unless
// SetTarget binds it to an object.
Tween Tweens::Value(float from, float to, float seconds, std::function<void(float)> onValue) {
    auto c = std::make_shared<detail::ValueCore>();
    c->from = from;
    c->to = to;
    c->fn = std::move(onValue);
    return Launch(c, nullptr, seconds, Ease::OutQuad);
}

int Tweens::Kill(GameObject* target, bool complete) {
    TweenSystem* s = target ? SystemFor(target) : nullptr;
    return s ? s->Kill(target, complete) : 0;
}

bool Tweens::IsTweening(GameObject* target) {
    TweenSystem* s = target ? SystemFor(target) : nullptr;
    return s && s->IsTweening(target);
}

int Tweens::RegisterFadeHook(FadeHook hook) {
    int id = detail::g_nextHookId++;
    detail::Hooks().push_back({id, std::make_shared<FadeHook>(std::move(hook))});
    return id;
}

void Tweens::UnregisterFadeHook(int id) {
    auto& h = detail::Hooks();
    h.erase(std::remove_if(h.begin(), h.end(), [id](auto& e) { return e.id == id; }), h.end());
}

// ---- TweenSystem -----------------------------------------------------------

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Current() {
    World* w = World::Current();
    return w ? &w->System<TweenSystem>() : nullptr;
}

// Tweens made by callbacks during a tick wait in a second list, so active_ isn't resized under the
// loop; they get their first time step on the next Tick.
void TweenSystem::Add(std::shared_ptr<TweenCore> core) {
    (ticking_ ? added_ : active_).push_back(std::move(core));
}

void TweenSystem::Tick() { Tick(Time::deltaTime, Time::unscaledDeltaTime); }

void TweenSystem::Tick(float dt, float unscaledDt) {
    ticking_ = true;
    for (size_t i = 0; i < active_.size(); ++i) {
        std::shared_ptr<TweenCore> c = active_[i];  // kept alive through its callbacks
        // Checked per tween inside the loop because an earlier callback in the same tick may have
        // killed it or moved it into a sequence.
        if (c->owned || c->Finished()) continue;
        c->elapsed += c->unscaled ? unscaledDt : dt;
        c->Goto(c->elapsed);
    }
    ticking_ = false;
    std::erase_if(active_, [](const auto& c) { return c->owned || c->Finished(); });
    for (auto& c : added_) active_.push_back(std::move(c));
    added_.clear();
}

int TweenSystem::Kill(GameObject* target, bool complete) {
    int n = 0;
    // Copies: completing a tween runs callbacks that may start others.
    auto lists = {active_, added_};
    for (const auto& list : lists)
        for (const auto& c : list)
            if (!c->owned) n += c->KillFor(target, complete);
    return n;
}

void TweenSystem::KillAll(bool complete) {
    // Works on a snapshot, so tweens started by completion callbacks survive. The Finished test
    // below covers those that such callbacks ended.
    auto all = active_;
    all.insert(all.end(), added_.begin(), added_.end());
    for (auto& c : all) {
        if (c->owned || c->Finished()) continue;
        Tween(c).Kill(complete);
    }
}

// Also true for tweens still waiting out a delay and for sequence children whose turn hasn't come.
bool TweenSystem::IsTweening(GameObject* target) const {
    for (const auto* list : {&active_, &added_})
        for (const auto& c : *list)
            if (!c->owned && c->Moves(target)) return true;
    return false;
}

// A sequence counts as one however many children it holds.
size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&active_, &added_})
        for (const auto& c : *list) n += !c->owned && !c->Finished();
    return n;
}

}  // namespace engine
