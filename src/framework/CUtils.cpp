/*
 * Stores typed values in the preferences and measures the time since named actions. Doubles pass
 * through text on their way in and out, action times included. The action methods take their time
 * from GetCurrentTime, so a clock override moves them all together.
 */
#include "framework/CUtils.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace {
std::optional<double> g_clock;
}

engine::PrefStore& CUtils::Prefs() {
    if (auto* p = engine::PrefStore::Default()) return *p;
    // Without the app (unit tests of pure rules) an in-memory store serves.
    static engine::PrefStore memory;
    // Being static, the store is shared by all calls and keeps its values until the process ends.
    return memory;
}

void CUtils::SetBool(const std::string& key, bool value) { Prefs().SetInt(key, value ? 1 : 0); }

bool CUtils::GetBool(const std::string& key, bool defaultValue) {
    return Prefs().GetInt(key, defaultValue ? 1 : 0) == 1;
}

std::string CUtils::DoubleToString(double target) {
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale: 0.1 becomes "0.1".
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, target);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

double CUtils::StringToDouble(const std::string& target) {
    if (target.empty()) return 0;
    double v = 0;
    auto [p, ec] = std::from_chars(target.data(), target.data() + target.size(), v);
    // The whole text must be a number: "12abc" stops early at "a" and gives 0, not 12.
    if (ec != std::errc() || p != target.data() + target.size()) {
        engine::Log::Warning("Not a number: " + target);
        return 0;
    }
    return v;
}

void CUtils::SetDouble(const std::string& key, double value) { Prefs().SetString(key, DoubleToString(value)); }

double CUtils::GetDouble(const std::string& key, double defaultValue) {
    return StringToDouble(Prefs().GetString(key, DoubleToString(defaultValue)));
}

double CUtils::GetCurrentTime() {
    if (g_clock) return *g_clock;
    const double utc = engine::Clock::NowUtc();
    return utc + engine::Clock::LocalOffsetAt(utc);
}

// As the seconds are local, the whole part changes at local midnight.
double CUtils::GetCurrentTimeInDays() { return GetCurrentTime() / 86400.0; }
double CUtils::GetCurrentTimeInMills() { return GetCurrentTime() * 1000.0; }
void CUtils::SetClockOverride(std::optional<double> localSeconds) { g_clock = localSeconds; }

void CUtils::SetActionTime(const std::string& action) { SetActionTime(action, GetCurrentTime()); }

void CUtils::SetActionTime(const std::string& action, double time) {
    Prefs().SetString(action + "_time", DoubleToString(time));
    // Saved here, whereas SetBool and SetDouble leave saving to their caller.
    Prefs().Save();
}

double CUtils::GetActionTime(const std::string& action) {
    std::string key = action + "_time";
    if (!Prefs().HasKey(key)) return 0;
    return StringToDouble(Prefs().GetString(key));
}

double CUtils::GetActionDeltaTime(const std::string& action) {
    // An action never recorded gives 0, not the whole time since 1970.
    if (!Prefs().HasKey(action + "_time")) return 0;
    return GetCurrentTime() - GetActionTime(action);
}

bool CUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
    if (Prefs().HasKey(action + "_time")) {
        double delta = GetCurrentTime() - GetActionTime(action);
        // Only whole seconds count: after 59.9 s a wait of 60 is not over. A true answer leaves
        // the stored time alone, so the caller must call SetActionTime to begin the next wait.
        return static_cast<long long>(std::trunc(delta)) >= time;
    }
    if (availableFirstTime) return true;
    // The first question starts the wait, so a later call can succeed.
    SetActionTime(action);
    return false;
}
