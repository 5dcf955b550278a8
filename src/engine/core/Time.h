// Frame time. Game time is scaled by timeScale; a fixed step (for tests and
// scripted runs) replaces the measured frame time.
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    static float time;               // scaled game seconds since start
    static float deltaTime;          // scaled seconds of this frame
    static float unscaledTime;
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
