/*
 * Advances the clocks once per frame: BeginFrame picks one step, adds it to the double totals and
 * derives the float copies from those.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

float Time::time = 0;
double Time::timeAsDouble = 0;
float Time::deltaTime = 0;
float Time::unscaledTime = 0;
double Time::unscaledTimeAsDouble = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
int64_t Time::frameCount = 0;
int Time::targetFrameRate = -1;
double Time::realtimeSinceStartup = 0;
float Time::fixedDelta_ = 0;

void Time::BeginFrame(float measuredDelta) {
    // A long stall (debugger, window drag) must not make the game jump.
    float dt = fixedDelta_ > 0 ? fixedDelta_ : std::clamp(measuredDelta, 0.0f, 0.1f);
    unscaledDeltaTime = dt;
    unscaledTimeAsDouble += dt;
    unscaledTime = static_cast<float>(unscaledTimeAsDouble);
    // With timeScale 0.5, a 0.02 s step adds 0.01 s of game time; at 0, game time stands still.
    deltaTime = dt * timeScale;
    timeAsDouble += deltaTime;
    time = static_cast<float>(timeAsDouble);
    // Adds the raw measurement, neither clamped nor fixed: a 3 s stall counts in full here.
    realtimeSinceStartup += measuredDelta;
    ++frameCount;
}

// Leaves fixedDelta_ and targetFrameRate alone, so a fixed step set earlier still applies.
void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = 0;
    timeAsDouble = unscaledTimeAsDouble = 0;
    timeScale = 1;
    frameCount = 0;
    realtimeSinceStartup = 0;
}

}  // namespace engine
