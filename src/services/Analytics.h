// Event reports. Each analytics or attribution service appends what it
// receives as one JSON object a line to its own file in the data folder:
//   {"event":"image_start_3","time":1718000000.25,"frame":412}
//   {"event":"push_token","params":{"push_token_0":"...","push_token_1":""},...}
// A failed write is logged and the game goes on; nothing is kept for later.
// The formats of every file are listed in README.md.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace analytics {

// The second service's report, then FirebaseController::LogEvent.
void SendToBoth(const std::string& name);

// Appends one event line (with "params" when given) to the data-folder file;
// false (with the reason) when it cannot.
bool AppendEventLine(const std::string& fileName, const std::string& name, std::string* error = nullptr);
bool AppendEventLine(const std::string& fileName, const std::string& name, const nlohmann::json& params,
                     std::string* error = nullptr);
// Appends `line` with "time" and "frame" added.
bool AppendJsonLine(const std::string& fileName, nlohmann::json line, std::string* error = nullptr);

inline constexpr const char* kFirstServiceFile = "analytics_events.jsonl";
inline constexpr const char* kSecondServiceFile = "analytics2_events.jsonl";
inline constexpr const char* kSecondServiceRevenueFile = "analytics2_revenue.jsonl";
inline constexpr const char* kAttributionFile = "adjust_events.jsonl";
inline constexpr const char* kSecondAttributionFile = "tenjin_events.jsonl";

}  // namespace analytics
