// Service start-up in the start scene and the first analytics service.
//
// Before its first frame (only where checkOnStart is set: the start scene)
// it checks the services' dependencies (our stand-in answers "Available"
// unless the setting services_unavailable is 1), has ConfigController load
// the configuration and then loads the game scene; when the check fails the
// game starts with the local defaults. It also listens to the push service:
// the registration token is reported as the event "push_token".
// Events go to analytics_events.jsonl in the data folder.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "services/sdk/Push.h"

class FirebaseController : public Singleton<FirebaseController> {
public:
    FirebaseController() { wantsUpdate = false; }

    static constexpr const char* kUnavailableSetting = "services_unavailable";
    static constexpr std::size_t kTokenPartLength = 100;

    enum class DependencyStatus { Available, UnavailableOther };
    struct App {
        std::string name = "[DEFAULT]";
    };

    bool checkOnStart = false;
    std::optional<App> app;  // kept after a good dependency check

    void Start() override;
    void OnDestroy() override;

    void InitConfig();
    void ConfigIsInit();

    // Reports an event without parameters; nothing without a live instance
    // (the accessor logs that). A failed report is logged and ignored.
    static void LogEvent(const std::string& nameEvent);
    static void LogEvent(const std::string& nameEvent, const std::string& parameterName,
                         const std::string& parameterValue);

    void OnTokenReceived(const std::string& sender, const std::string& token);
    void OnMessageReceived(const std::string& sender, const sdk::PushMessage& e);

    static const char* StatusName(DependencyStatus status);

private:
    void CheckAndFixDependencies();
    void OnDependencies(DependencyStatus status);

    engine::Event<>::Id configListener_ = 0;
    engine::Event<std::string, std::string>::Id tokenListener_ = 0;
    engine::Event<std::string, sdk::PushMessage>::Id messageListener_ = 0;
};
