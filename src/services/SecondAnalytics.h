// The second analytics service: events by name. Until a real service is
// wired in, events go to analytics2_events.jsonl in the data folder.
#pragma once
#include <string>

class SecondAnalytics {
public:
    static void ReportEvent(const std::string& name);
};
