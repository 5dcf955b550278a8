/*
 * Each report is appended to one of two local files, events to one and revenue to the other,
 * through the shared analytics writers. No state is kept between calls, and a failed write becomes
 * a warning in the log, so callers never learn of it.
 */
#include "services/SecondAnalytics.h"

#include "engine/core/Log.h"
#include "services/Analytics.h"

void SecondAnalytics::ReportEvent(const std::string& name) {
    std::string error;
    if (!analytics::AppendEventLine(analytics::kSecondServiceFile, name, &error))
        engine::Log::Warning("DEBUG - ReportEvent error = " + error);
}

void SecondAnalytics::ReportEvent(const std::string& name, const nlohmann::json& values) {
    std::string error;
    if (!analytics::AppendEventLine(analytics::kSecondServiceFile, name, values, &error))
        engine::Log::Warning("DEBUG - ReportEvent error = " + error);
}

void SecondAnalytics::ReportAdRevenue(double amount, const std::string& currency) {
    std::string error;
    if (!analytics::AppendJsonLine(analytics::kSecondServiceRevenueFile,
                                   {{"ad_revenue", amount}, {"currency", currency}}, &error))
        engine::Log::Warning("DEBUG - ReportAdRevenue error = " + error);
}
