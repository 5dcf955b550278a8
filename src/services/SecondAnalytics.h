// The second analytics service: events by name, events with named values
// and ad revenue amounts. Events go to analytics2_events.jsonl, revenue to
// analytics2_revenue.jsonl in the data folder.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

class SecondAnalytics {
public:
    static void ReportEvent(const std::string& name);
    static void ReportEvent(const std::string& name, const nlohmann::json& values);
    static void ReportAdRevenue(double amount, const std::string& currency);
};
