// Event reports. Each analytics service appends what it receives as one
// JSON line to its own file in the data folder:
//   {"event":"image_start_3","time":1718000000.25,"frame":412}
// A failed write is logged and the game goes on; nothing is kept for later.
#pragma once
#include <string>

namespace analytics {

// The second service's report, then FirebaseController::LogEvent.
void SendToBoth(const std::string& name);

// Appends one event line to the data-folder file; false (logged) when it cannot.
bool AppendEventLine(const std::string& fileName, const std::string& name, std::string* error = nullptr);

inline constexpr const char* kFirstServiceFile = "analytics_events.jsonl";
inline constexpr const char* kSecondServiceFile = "analytics2_events.jsonl";

}  // namespace analytics
