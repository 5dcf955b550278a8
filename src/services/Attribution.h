// The two attribution services: AdjustManager (installs and ad revenue) and
// TenjinController (started once the ad SDK is ready). Their token and key
// are settings (adjust_app_token, tenjin_key); a value of the wrong shape
// leaves the service off. Neither value is ever logged or written: the sink
// files (adjust_events.jsonl, tenjin_events.jsonl) hold only what the
// services were asked to do.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/Singleton.h"
#include "services/SimulatedAd.h"

namespace services {
// True when value is exactly `length` characters, each a digit or a letter
// of the given case.
bool IsTokenShaped(std::string_view value, std::size_t length, bool upperCase);
}  // namespace services

namespace Core::Managers {

class AdjustManager : public Singleton<AdjustManager> {
public:
    AdjustManager() { wantsUpdate = false; }

    static constexpr const char* kTokenSetting = "adjust_app_token";
    static constexpr std::size_t kTokenLength = 12;
    // The single-precision 1.1, widened: what the revenue record is scaled by.
    static constexpr double kRevenueFactor = static_cast<double>(1.1f);

    // The application token, from the settings.
    static std::string APP_TOKEN();

    bool started = false;

    // Starts the service in production with the most detailed logging.
    void Start() override;
    // One ad revenue record for an advert impression.
    void SendEventAdRevenue(const AdImpression& impression);
};

}  // namespace Core::Managers

class TenjinController : public Singleton<TenjinController> {
public:
    TenjinController() { wantsUpdate = false; }

    static constexpr const char* kKeySetting = "tenjin_key";
    static constexpr std::size_t kKeyLength = 32;
    static std::string KEY();

    struct Handle {
        bool optedIn = false;
        std::string appStore;
        bool connected = false;
    };
    std::optional<Handle> instance;  // the service handle once started
    bool isInit = false;
    int connectCount = 0;

    // Gets the handle, opts in, sets the store and connects; once only.
    void Init();
};
