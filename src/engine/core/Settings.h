// Settings: string values by key from a settings file ("key = value" lines,
// '#' comments) and from the environment (PIXELROOMS_<KEY>, upper-cased,
// which wins). Keys, tokens and addresses live here, never in code.
#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

class Settings {
public:
    // Returns false and logs when the file cannot be read or has a bad line.
    static bool LoadFile(const std::string& path);
    static void Set(const std::string& key, const std::string& value);
    static std::optional<std::string> Find(const std::string& key);
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static int GetInt(const std::string& key, int fallback);
    static double GetDouble(const std::string& key, double fallback);
    static bool GetBool(const std::string& key, bool fallback);
    static void Clear();
    // Parses "key = value" text; on a bad line returns false with the line number in error.
    static bool Parse(const std::string& text, std::map<std::string, std::string>& out, std::string& error);
};

}  // namespace engine
