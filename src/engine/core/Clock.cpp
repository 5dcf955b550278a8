/*
 * Adds the adjustable offset to the system time and asks the system how far local time is ahead of
 * UTC at a given moment.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

double Clock::NowUtc() {
    auto now = std::chrono::system_clock::now();
    return std::chrono::duration<double>(now.time_since_epoch()).count() + offset_;
}

double Clock::LocalOffsetAt(double utcSeconds) {
    if (!std::isfinite(utcSeconds)) return 0;
    // Floor, so -0.5 becomes -1, not 0.
    std::time_t t = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<double>(local.tm_gmtoff);
}

}  // namespace engine
