#include "services/FirebaseController.h"

#include "engine/core/Log.h"
#include "services/Analytics.h"

void FirebaseController::LogEvent(const std::string& nameEvent) {
    if (!Instance()) return;
    std::string error;
    if (!analytics::AppendEventLine(analytics::kFirstServiceFile, nameEvent, &error))
        engine::Log::Warning("DEBUG - LogEvent error = " + error);
}
