// Tweens: moves, scales, rotations, fades and value changes over time, and
// sequences of them. A tween holds its target object by a weak handle: when
// the object is destroyed the tween stops quietly (no OnComplete).
//
// Two families with their own default ease (set another with SetEase):
//   first family, Ease::OutSine:  Tweens::Move, MoveBy, Scale, Rotate, Fade
//   second family, Ease::OutQuad: Tweens::MoveLocal, Tweens::Value, and
//                                 Sequence (its children keep their own
//                                 eases; the sequence's timeline is linear
//                                 unless SetEase is called on it)
//
// Timing: a tween starts on the first TweenSystem::Tick after it is made
// (tweens made inside a tick wait for the next one); it reads its start
// values when its delay is over. Game time (Time::deltaTime) by default,
// real time with SetIgnoreTimeScale(). A duration of 0 applies the end value
// at once, when the tween is made; OnComplete still runs at the next tick.
//
//   Tweens::Move(panel, {0, 2, 0}, 0.3f).OnComplete([=] { background->SetActive(false); });
//   Sequence::Create().AppendInterval(0.3f).OnComplete(ShowEffect);
//   Tweens::Value(0, 0.9f, 1.5f, [s](float v) { s->SetValue(v); }).SetTarget(s->gameObject());
//
// Fading an object tree changes the alpha of every component in it that a
// fade hook handles (SpriteRenderer, MeshRenderer and TextMesh colours are
// built in). Other modules add hooks for their own types, see
// Tweens::RegisterFadeHook.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart,  // jump back to the start
    Yoyo,     // play back and forth (simple tweens only; sequences restart)
};

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // Seconds before it starts (and reads its start values).
    Tween& SetDelay(float seconds);
    // count < 0 loops for ever (not inside a sequence).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Binds the tween's life to an object (move/scale/... have their target).
    Tween& SetTarget(GameObject* target);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    // Stops it. With complete, it first jumps to its end (OnComplete runs).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Not finished, not killed, and its target (if any) still alive.
    bool IsActive() const;
    bool IsComplete() const;
    // One loop, without the delay.
    float Duration() const;
    // Seconds played, the delay included.
    float Elapsed() const;
    explicit operator bool() const { return core_ != nullptr; }
    bool operator==(const Tween& o) const { return core_ == o.core_; }

    const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks. Tweens given to a sequence
// are driven by it (do not keep ticking on their own).
class Sequence : public Tween {
public:
    Sequence() = default;
    // In the world of `owner`'s object (or World::Current()); bound to owner if given.
    static Sequence Create(GameObject* owner = nullptr);

    // At the current end.
    Sequence& Append(Tween tween);
    // At the start of the last appended (or inserted) tween.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { Tween::SetLoops(count, type); return *this; }
    Sequence& SetIgnoreTimeScale(bool ignore = true) { Tween::SetIgnoreTimeScale(ignore); return *this; }
    Sequence& SetTarget(GameObject* target) { Tween::SetTarget(target); return *this; }
    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// Tells Fade how to read and write the alpha of a component type.
struct FadeHook {
    // Returns true when the hook handles c, with its current alpha in *alpha.
    std::function<bool(Component* c, float* alpha)> get;
    std::function<void(Component* c, float alpha)> set;
};

class Tweens {
public:
    // First family (OutSine).
    static Tween Move(GameObject* target, Vec3 worldTo, float seconds);
    // Adds offset to the position along the object's own (rotated) axes.
    static Tween MoveBy(GameObject* target, Vec3 offset, float seconds);
    static Tween Scale(GameObject* target, Vec3 localScaleTo, float seconds);
    static Tween Scale(GameObject* target, float localScaleTo, float seconds) {
        return Scale(target, Vec3{localScaleTo, localScaleTo, localScaleTo}, seconds);
    }
    // To a world z rotation in degrees (no wrap-around: 0 -> 180 turns half a turn).
    static Tween Rotate(GameObject* target, float worldDegrees, float seconds);
    // Alpha of the object and all its children (inactive ones included),
    // each from its own current alpha.
    static Tween Fade(GameObject* tree, float alpha, float seconds);

    // Second family (OutQuad).
    static Tween MoveLocal(GameObject* target, Vec3 localTo, float seconds);
    static Tween Value(float from, float to, float seconds, std::function<void(float)> onValue);

    // Kills the tweens of the object (those inside sequences too). Returns how many.
    static int Kill(GameObject* target, bool complete = false);
    static bool IsTweening(GameObject* target);

    // Returns an id for UnregisterFadeHook. Hooks are tried newest first.
    static int RegisterFadeHook(FadeHook hook);
    static void UnregisterFadeHook(int id);
};

// Per-world list of running tweens. The app calls Tick() once a frame after
// the routines (World::RunRoutines) and before late update.
class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The system of World::Current(); nullptr without a world.
    static TweenSystem* Current();

    // Advances with Time::deltaTime / Time::unscaledDeltaTime.
    void Tick();
    void Tick(float deltaTime, float unscaledDeltaTime);

    int Kill(GameObject* target, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(GameObject* target) const;
    // Running top-level tweens and sequences.
    size_t ActiveCount() const;

    void Add(std::shared_ptr<detail::TweenCore> core);

private:
    std::vector<std::shared_ptr<detail::TweenCore>> active_;
    std::vector<std::shared_ptr<detail::TweenCore>> added_;  // made during Tick
    bool ticking_ = false;
};

}  // namespace engine
