/*
 * Runs the start-up from the dependency check to loading the game scene, and handles event logging
 * and push messages. Either check result leads to ConfigController, whose OnInit calls
 * ConfigIsInit to load the scene; a failed check just uses local defaults instead of a fetch. Push
 * listeners are attached after that step, whatever the result. The LogEvent overloads append to
 * the first service's file.
 */
#include "services/FirebaseController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "services/Analytics.h"
#include "services/ConfigController.h"

namespace {
constexpr int kGameScene = 1;
}

const char* FirebaseController::StatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

void FirebaseController::Start() {
    // With checkOnStart off, nothing here begins until CheckAndFixDependencies is called from
    // elsewhere.
    if (checkOnStart) CheckAndFixDependencies();
}

void FirebaseController::CheckAndFixDependencies() {
    // Our stand-in knows at once; nothing here may assume the answer waits.
    OnDependencies(engine::Settings::GetBool(kUnavailableSetting, false) ? DependencyStatus::UnavailableOther
                                                                          : DependencyStatus::Available);
}

void FirebaseController::OnDependencies(DependencyStatus status) {
    engine::Log::Info(std::string("DEBUG - dependencyStatus = ") + StatusName(status));
    if (status == DependencyStatus::Available) {
        app = App{};
        // The configuration may finish inside this call, so the scene load can be requested before
        // the push setup below has run.
        InitConfig();
    } else {
        engine::Log::Error(std::string("Could not resolve all service dependencies: ") + StatusName(status));
        // Rather than never leaving the start scene: the game with its local defaults.
        if (auto* config = ConfigController::Instance()) {
            // Added first, because UseLocalDefaults raises OnInit before it returns.
            configListener_ = config->OnInit.Add([this] { ConfigIsInit(); });
            config->UseLocalDefaults();
        }
    }
    auto& push = sdk::Push::Get();
    // Dropping the earlier registrations first keeps one listener per event if the dependency
    // check runs again.
    push.TokenReceived.Remove(tokenListener_);
    push.MessageReceived.Remove(messageListener_);
    tokenListener_ = push.TokenReceived.Add([this](std::string s, std::string t) { OnTokenReceived(s, t); });
    messageListener_ = push.MessageReceived.Add([this](std::string s, sdk::PushMessage m) { OnMessageReceived(s, m); });
    // Started after both listeners are in place, so a token delivered during the start is not
    // missed.
    push.Start(this);
}

// The push lambdas capture this, so they must be removed before the object goes away.
void FirebaseController::OnDestroy() {
    auto& push = sdk::Push::Get();
    push.TokenReceived.Remove(tokenListener_);
    push.MessageReceived.Remove(messageListener_);
}

void FirebaseController::InitConfig() {
    auto* config = ConfigController::Instance();
    if (!config) return;
    // Init can complete synchronously when no address is set, so the listener has to be there
    // beforehand.
    configListener_ = config->OnInit.Add([this] { ConfigIsInit(); });
    config->Init();
}

void FirebaseController::ConfigIsInit() {
    // Removed before loading, so one registration leads to one scene load.
    if (auto* config = ConfigController::Instance()) config->OnInit.Remove(configListener_);
    if (auto* w = world()) w->LoadScene(kGameScene);
}

void FirebaseController::LogEvent(const std::string& nameEvent) {
    // Without a controller instance the event is dropped silently; a failed write, by contrast,
    // gives a warning.
    if (!Instance()) return;
    std::string error;
    if (!analytics::AppendEventLine(analytics::kFirstServiceFile, nameEvent, &error))
        engine::Log::Warning("DEBUG - LogEvent error = " + error);
}

// The parameter value is stored as text: a parameter "level" with value "3" is written as
// "params":{"level":"3"}, not as a number.
void FirebaseController::LogEvent(const std::string& nameEvent, const std::string& parameterName,
                                  const std::string& parameterValue) {
    if (!Instance()) return;
    std::string error;
    if (!analytics::AppendEventLine(analytics::kFirstServiceFile, nameEvent, {{parameterName, parameterValue}},
                                    &error))
        engine::Log::Warning("DEBUG - LogEvent error = " + error);
}

void FirebaseController::OnTokenReceived(const std::string&, const std::string& token) {
    engine::Log::Info("DEBUG - Received Registration Token: ");
    const std::string part0 = token.substr(0, kTokenPartLength);
    // The token is split in two at kTokenPartLength: were that 100, a token of 163 characters
    // would give parts of 100 and 63. The size test matters because substr throws when its start
    // lies beyond the end; a short token gives an empty second part.
    const std::string part1 = token.size() > kTokenPartLength ? token.substr(kTokenPartLength) : std::string();
    std::string error;
    // Straight to the first service, not through LogEvent.
    if (!analytics::AppendEventLine(analytics::kFirstServiceFile, "push_token",
                                    {{"push_token_0", part0}, {"push_token_1", part1}}, &error))
        engine::Log::Warning("DEBUG - ERROR  " + error);
}

void FirebaseController::OnMessageReceived(const std::string& sender, const sdk::PushMessage& e) {
    // Messages are only logged. The replace handler below keeps invalid UTF-8 in the data from
    // throwing.
    nlohmann::json data(e.data);
    engine::Log::Info("DEBUG - Received a new message from: " + sender + "  " +
                      data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " ");
}
