// Our remote configuration service: registered defaults, a fetch, an
// activation and integer reads.
//
// The fetch is an HTTP GET of the setting remote_config_url (none: defaults
// only), answered by one JSON object of key -> value, for example
//   {"interstitial_timeout": 30, "in_level_interstital": 1,
//    "booster_bomb_start": 5, "booster_pain_start": 5}
// Values may be JSON integers or texts holding an integer, within 32 bits;
// each other value is left out with a log line, so its key's default serves
// while the good keys still apply, and only good values are kept. An answer
// nested more than a few dozen levels deep is refused. A fetch that does
// not end within kFetchTimeout, answers outside 2xx or is not a JSON object
// fails; activation then keeps the values of the last good activation,
// which live in the data folder (remote_config.json, written atomically) so
// they outlast the app.
//
// The caller drives the fetch: StartFetch, then FetchDone once a frame
// (after the HTTP client's poll) until it answers true.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/HttpClient.h"

namespace sdk {

class RemoteConfig {
public:
    static constexpr const char* kUrlSetting = "remote_config_url";
    static constexpr const char* kStoreFile = "remote_config.json";
    static constexpr std::chrono::milliseconds kFetchTimeout{3000};
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

    void SetDefaults(std::map<std::string, std::int64_t> defaults) { defaults_ = std::move(defaults); }

    // Starts a fetch; without a client or an address it fails at once.
    void StartFetch(engine::HttpClient* client, const std::string& url);
    // True once the fetch is over, successfully or not.
    bool FetchDone();
    bool FetchOk() const { return fetchOk_; }
    // Why the last fetch failed (empty after a good one). Never holds the address.
    const std::string& FetchError() const { return fetchError_; }

    // A good fetch's values become the active ones and are kept; after a
    // failed fetch the kept values of the last good one are active.
    void Activate();

    // The active value of key, else its default. False with a reason when
    // the value is not an integer or the key is unknown.
    bool GetLong(const std::string& key, std::int64_t& out, std::string* error = nullptr) const;

    const nlohmann::json& Active() const { return active_; }

private:
    void Fail(std::string why);
    void LoadKept();

    std::map<std::string, std::int64_t> defaults_;
    engine::HttpRequestPtr request_;
    bool fetching_ = false;
    bool fetchOk_ = false;
    std::string fetchError_;
    nlohmann::json fetched_;
    nlohmann::json active_ = nlohmann::json::object();
};

}  // namespace sdk
