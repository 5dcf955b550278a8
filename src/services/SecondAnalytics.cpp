#include "services/SecondAnalytics.h"

#include "engine/core/Log.h"
#include "services/Analytics.h"

void SecondAnalytics::ReportEvent(const std::string& name) {
    std::string error;
    if (!analytics::AppendEventLine(analytics::kSecondServiceFile, name, &error))
        engine::Log::Warning("DEBUG - ReportEvent error = " + error);
}
