/*
 * Delays a task by starting a routine on the owner that waits and then calls it.
 */
#include "framework/Timer.h"

#include "engine/core/Log.h"

engine::Ref<engine::Component> Timer::behaviour;

namespace {
engine::Routine Delayed(float delay, Timer::Task task) {
    co_await engine::Wait(delay);
    // Calling an empty std::function would throw, so an empty task is skipped.
    if (task) task();
}
}  // namespace

void Timer::Schedule(engine::Component* owner, float delay, Task task) {
    if (!owner) {
        engine::Log::Error("Timer.Schedule without an owner");
        return;
    }
    behaviour = owner;
    owner->StartRoutine(Delayed(delay, std::move(task)));
}
