/*
 * Records what two attribution services are asked to do, provided their token or key has the right
 * shape. AdjustManager checks its token in Start and afterwards accepts revenue records;
 * TenjinController connects in Init, which AdManager calls once its mediation object is
 * initialised. Both write through Append, so a failed write costs one record and a warning.
 */
#include "services/Attribution.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "services/Analytics.h"

namespace services {
// The length is compared first, so an empty value fails for any non-zero length. With length 4 and
// lower case, "ab12" passes while "Ab12" and "ab123" do not.
bool IsTokenShaped(std::string_view value, std::size_t length, bool upperCase) {
    if (value.size() != length) return false;
    for (char c : value) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        const auto u = static_cast<unsigned char>(c);
        const bool letter = upperCase ? std::isupper(u) : std::islower(u);
        if (!std::isdigit(u) && !letter) return false;
    }
    return true;
}
}  // namespace services

namespace {
void Append(const char* file, nlohmann::json line) {
    std::string error;
    if (!analytics::AppendJsonLine(file, std::move(line), &error))
        engine::Log::Warning("DEBUG - attribution report error = " + error);
}
}  // namespace

namespace Core::Managers {

std::string AdjustManager::APP_TOKEN() { return engine::Settings::Get(kTokenSetting); }

// An unset token fails the same shape test as a malformed one; only the warning differs. In both
// cases started stays false.
void AdjustManager::Start() {
    const std::string token = APP_TOKEN();
    if (!services::IsTokenShaped(token, kTokenLength, false)) {
        // Only the shape is named: the value itself stays out of the log.
        engine::Log::Warning(token.empty() ? "DEBUG - adjust_app_token is not set: attribution is off"
                                           : "DEBUG - adjust_app_token is not 12 lower-case letters and digits: "
                                             "attribution is off");
        return;
    }
    started = true;
    Append(analytics::kAttributionFile, {{"kind", "start"}, {"environment", "production"}, {"log_level", "verbose"}});
}

void AdjustManager::SendEventAdRevenue(const AdImpression& impression) {
    // Impressions that arrive before a successful Start are dropped, not queued.
    if (!started) return;
    Append(analytics::kAttributionFile, {{"kind", "ad_revenue"},
                                         {"source", "publisher_sdk"},
                                         {"revenue", impression.revenue * kRevenueFactor},
                                         {"currency", "USD"},
                                         {"network", impression.network},
                                         {"unit", impression.unitId},
                                         {"placement", AdFormatName(impression.format)}});
}

}  // namespace Core::Managers

std::string TenjinController::KEY() { return engine::Settings::Get(kKeySetting); }

void TenjinController::Init() {
    // Set only after a successful pass, so a rejected key leaves the way open for a later call,
    // which reads the setting again.
    if (isInit) return;
    const std::string key = KEY();
    if (!services::IsTokenShaped(key, kKeyLength, true)) {
        engine::Log::Warning(key.empty() ? "DEBUG - tenjin_key is not set: attribution is off"
                                         : "DEBUG - tenjin_key is not 32 upper-case letters and digits: "
                                           "attribution is off");
        return;
    }
    Handle handle;
    handle.optedIn = true;
    handle.appStore = "GooglePlay";
    handle.connected = true;
    // Stored only once filled in, so an engaged optional means that the connection was made.
    instance = handle;
    ++connectCount;
    Append(analytics::kSecondAttributionFile,
           {{"kind", "connect"}, {"opt_in", handle.optedIn}, {"app_store", handle.appStore}});
    isInit = true;
}
