/*
 * Merges "key = value" text into one process-wide string map and answers typed lookups from it.
 * LoadFile parses into a separate map and copies it in after the whole text is accepted, so a bad
 * line leaves the current values untouched. The getters share Find, which asks the environment
 * before the map; they return the caller's fallback when a value is absent, and the numeric and
 * bool ones also when it does not parse.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> v;
    return v;
}
// Strips "\r" too, so files with CRLF line ends parse the same. Blank input gives "".
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

bool Settings::Parse(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first '=', so "a = b=c" gives key "a" and value "b=c". "a =" is valid and
        // stores an empty value.
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(n) + ": expected key = value";
            return false;
        }
        std::string key = Trim(t.substr(0, eq));
        if (key.empty()) {
            error = "line " + std::to_string(n) + ": empty key";
            return false;
        }
        out[key] = Trim(t.substr(eq + 1));
    }
    return true;
}

bool Settings::LoadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFile(path, bytes, &error, std::size_t{1} << 20)) {
        Log::Error("Cannot read settings file: " + error);
        return false;
    }
    std::map<std::string, std::string> parsed;
    if (!Parse(std::string(bytes.begin(), bytes.end()), parsed, error)) {
        Log::Error("Settings file " + path + ", " + error);
        return false;
    }
    // Overwrites matching keys and keeps the others, so files can be layered with the last one
    // winning.
    for (auto& [k, v] : parsed) Values()[k] = v;
    return true;
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

std::optional<std::string> Settings::Find(const std::string& key) {
    std::string env = "PIXELROOMS_";
    // Characters that are not alphanumeric become '_': "net.port" reads PIXELROOMS_NET_PORT, as
    // "net_port" would. The unsigned char casts matter because the cctype functions are undefined
    // for negative values.
    for (char c : key) env.push_back(std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_');
    if (const char* v = std::getenv(env.c_str())) return std::string(v);
    auto it = Values().find(key);
    if (it == Values().end()) return std::nullopt;
    return it->second;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    auto v = Find(key);
    return v ? *v : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) {
    auto v = Find(key);
    if (!v) return fallback;
    char* end = nullptr;
    long x = std::strtol(v->c_str(), &end, 10);
    // The whole text must be consumed: "12" gives 12, "12px" the fallback. Empty text also leaves
    // end at the terminator, hence its own test.
    return (end && *end == 0 && !v->empty()) ? static_cast<int>(x) : fallback;
}

double Settings::GetDouble(const std::string& key, double fallback) {
    auto v = Find(key);
    if (!v) return fallback;
    char* end = nullptr;
    double x = std::strtod(v->c_str(), &end);
    return (end && *end == 0 && !v->empty()) ? x : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    auto v = Find(key);
    if (!v) return fallback;
    // Matching is case-sensitive, so "TRUE" yields the fallback.
    if (*v == "1" || *v == "true" || *v == "yes" || *v == "on") return true;
    if (*v == "0" || *v == "false" || *v == "no" || *v == "off") return false;
    return fallback;
}

void Settings::Clear() { Values().clear(); }

}  // namespace engine
