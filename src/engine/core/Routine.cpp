/*
 * Logs exceptions that escape a routine's body, and records on a suspending routine's promise what
 * it waits for.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Returning normally sends the coroutine on to final_suspend, so a parent awaiting it resumes as
// if the child had finished.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Time::frameCount;
    switch (kind) {
        // Counts from the clock set by BeginFrame: at 10.0, Wait(0.5f) gives 10.5.
        case Routine::WaitKind::Time: p.until = Time::timeAsDouble + seconds; break;
        case Routine::WaitKind::Realtime: p.until = Time::unscaledTimeAsDouble + seconds; break;
        case Routine::WaitKind::Predicate: p.predicate = std::move(predicate); break;
        default: break;
    }
}

}  // namespace engine
