// Frame-stepped routines as C++20 coroutines.
//
//   Routine Blink(SpriteRenderer* s) {
//       for (;;) { s->enabled = !s->enabled; co_await Wait(0.5f); }
//   }
//   component->StartRoutine(Blink(s));
//
// A routine belongs to the component that started it and stops when that
// component is disabled or destroyed. It runs at once up to its first
// suspension, then is resumed by the world each frame once its wait is over.
// A routine may co_await another Routine, which then runs to its end first.
// Waits: Wait(game seconds, at least one frame), WaitRealtime(seconds),
// NextFrame(), EndOfFrame() (after rendering), Until(predicate).
// With g++ 12 prefer `while (!ready) co_await NextFrame();` to Until with a
// capturing lambda: such a temporary inside co_await can be destroyed twice.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Routine {
public:
    enum class WaitKind { None, Frame, Time, Realtime, Predicate, EndOfFrame };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        int64_t frame = 0;       // resume only on a frame after this one
        double until = 0;        // game or real seconds
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> parent;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                if (parent) {
                    parent.promise().child = {};
                    return parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a Routine runs it as a child of the awaiting routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept {
        handle_.promise().parent = parent;
        parent.promise().child = handle_;
        parent.promise().wait = WaitKind::None;
        handle_.resume();  // runs until its first wait, like a started routine
    }
    void await_resume() noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. Each records its wait on the innermost routine.
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float seconds) { return {Routine::WaitKind::Time, seconds, {}}; }
inline WaitAwaiter WaitRealtime(float seconds) { return {Routine::WaitKind::Realtime, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {Routine::WaitKind::Frame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {Routine::WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter Until(std::function<bool()> predicate) {
    return {Routine::WaitKind::Predicate, 0, std::move(predicate)};
}

using RoutineId = uint64_t;

}  // namespace engine
