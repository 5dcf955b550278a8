// Adverts for tests: a player's interstitial counts 5 s down and a rewarded
// advert 15 s, and both then wait for their close button. Runs that are not
// about the advert itself take a 1-second countdown that closes by itself.
#pragma once
#include <map>
#include <string>

inline const std::map<std::string, std::string>& QuickAdvertSettings() {
    static const std::map<std::string, std::string> settings = {{"ads_interstitial_duration", "1"},
                                                                {"ads_interstitial_close_after", "0"},
                                                                {"ads_reward_duration", "1"},
                                                                {"ads_reward_close_after", "0"}};
    return settings;
}

// The same as environment assignments for a command line ("PIXELROOMS_ADS_... = 1 ...").
inline std::string QuickAdvertEnvironment() {
    std::string out;
    for (const auto& [key, value] : QuickAdvertSettings()) {
        std::string name = "PIXELROOMS_";
        for (char c : key) name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        out += name + "=" + value + " ";
    }
    return out;
}
