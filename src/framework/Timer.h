// Delayed call: runs a task after a delay of game time on a routine of the
// owner. A delay of 0 still waits for a following frame; the call is lost if
// the owner is disabled or destroyed first.
#pragma once
#include <functional>

#include "engine/core/Component.h"

class Timer {
public:
    using Task = std::function<void()>;
    static void Schedule(engine::Component* owner, float delay, Task task);
    // The component that ran the last Schedule.
    static engine::Ref<engine::Component> behaviour;
};
