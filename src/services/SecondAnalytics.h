// The second analytics service: events by name (the service itself comes with
// the services work).
#pragma once
#include <string>

class SecondAnalytics {
public:
    static void ReportEvent(const std::string& name);
};
