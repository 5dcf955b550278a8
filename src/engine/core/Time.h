// Frame time. Game time is scaled by timeScale; a fixed step (for tests and
// scripted runs) replaces the measured frame time. The clocks add up in
// double: a float sum rounds every frame's step once hours have passed
// (after an hour a 1/60 s step is already 0.4 % short), and waits would
// take frames more than they ask.
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    static float time;               // scaled game seconds since start
    static double timeAsDouble;      // the same, unrounded: for waits and deadlines
    static float deltaTime;          // scaled seconds of this frame
    static float unscaledTime;
    static double unscaledTimeAsDouble;
    static float unscaledDeltaTime;
    static float timeScale;
    static int64_t frameCount;
    static int targetFrameRate;      // -1: as fast as vsync allows
    static double realtimeSinceStartup;

    // Called by the app at the start of every frame.
    static void BeginFrame(float measuredDelta);
    static void SetFixedDelta(float seconds) { fixedDelta_ = seconds; }
    static float FixedDelta() { return fixedDelta_; }
    static void Reset();

private:
    static float fixedDelta_;  // 0: use measured time
};

}  // namespace engine
