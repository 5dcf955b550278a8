// Small shared helpers of the game: string lists, preference helpers
// (booleans stored as 1/0, doubles stored as text) and wall-clock action
// timers ("<action>_time").
#pragma once
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/storage/PrefStore.h"

class CUtils {
public:
    // The game's preference store (set up by the app).
    static engine::PrefStore& Prefs();

    // Joins the items' text forms with split between items, never after the last.
    template <typename T>
    static std::string BuildStringFromCollection(const std::vector<T>& values, char split) {
        std::string out;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) out.push_back(split);
            out += ToText(values[i]);
        }
        return out;
    }
    // Splits at every separator, skips empty pieces and converts the rest.
    template <typename T>
    static std::vector<T> BuildListFromString(std::string_view values, char split) {
        std::vector<T> out;
        size_t start = 0;
        while (start <= values.size()) {
            size_t end = values.find(split, start);
            if (end == std::string_view::npos) end = values.size();
            std::string_view piece = values.substr(start, end - start);
            if (!piece.empty()) {
                if (auto v = FromText<T>(piece)) out.push_back(*v);
            }
            start = end + 1;
        }
        return out;
    }

    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);

    static std::string DoubleToString(double target);
    static double StringToDouble(const std::string& target);
    static void SetDouble(const std::string& key, double value);
    static double GetDouble(const std::string& key, double defaultValue = 0);

    // Seconds since 1970-01-01 00:00, both ends in the device's local time;
    // the movable engine::Clock (script "clock", setting clock_offset).
    static double GetCurrentTime();
    static double GetCurrentTimeInDays();
    static double GetCurrentTimeInMills();
    // Tests move the clock; nullopt restores the real one.
    static void SetClockOverride(std::optional<double> localSeconds);

    // The only way the game asks for adverts: an interstitial at a natural
    // pause (shown when the tutorial is not due and the advertising manager
    // allows one), the banner while a picture is painted. They reach the
    // advertising manager, so they are defined with it (services/).
    static void ShowInterstitialAd();
    static void ShowBannerAd();
    static void CloseBannerAd();

    static void SetActionTime(const std::string& action);
    static void SetActionTime(const std::string& action, double time);
    static double GetActionTime(const std::string& action);
    static double GetActionDeltaTime(const std::string& action);
    static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime = false);

private:
    static std::string ToText(const std::string& v) { return v; }
    static std::string ToText(const char* v) { return v ? v : ""; }
    template <typename T>
    static std::string ToText(const T& v) {
        if constexpr (std::is_floating_point_v<T>) {
            return DoubleToString(static_cast<double>(v));
        } else {
            std::ostringstream s;
            s << v;
            return s.str();
        }
    }
    template <typename T>
    static std::optional<T> FromText(std::string_view piece) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(piece);
        } else if constexpr (std::is_integral_v<T>) {
            T v{};
            auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
            if (ec != std::errc() || p != piece.data() + piece.size()) return std::nullopt;
            return v;
        } else {
            T v{};
            std::istringstream s{std::string(piece)};
            if (!(s >> v)) return std::nullopt;
            return v;
        }
    }
};
