// The wall clock the game reads for days and timers, with an offset that a
// scripted run ("clock +86400") or the setting clock_offset moves, so days
// can pass without touching the machine's clock. The offset may be
// negative: the clock then goes back, which readers must take calmly.
#pragma once

namespace engine {

class Clock {
public:
    // Seconds since 1970-01-01 00:00 UTC, the offset included.
    static double NowUtc();
    // Seconds the local time is ahead of UTC at that UTC moment.
    static double LocalOffsetAt(double utcSeconds);

    static double Offset() { return offset_; }
    static void SetOffset(double seconds) { offset_ = seconds; }
    static void Shift(double seconds) { offset_ += seconds; }

private:
    static inline double offset_ = 0;
};

}  // namespace engine
