/*
 * Fetches a JSON object of values, makes it active and answers integer reads from it, with
 * registered defaults behind it. A fetch leaves its outcome in fetchOk_ and fetched_, and the
 * active values do not change until Activate is called. Activate either takes the fetched object
 * and writes it to disk or goes back to the copy on disk. SetDefaults may come at any time before
 * the reads, since defaults are looked up only in GetLong.
 */
#include "services/sdk/RemoteConfig.h"

#include <charconv>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sdk {

void RemoteConfig::StartFetch(engine::HttpClient* client, const std::string& url) {
    // Clearing the old outcome first means a failed fetch can't leave an earlier answer behind for
    // Activate.
    request_.reset();
    fetched_ = nullptr;
    fetchOk_ = false;
    fetchError_.clear();
    fetching_ = true;
    if (url.empty()) return Fail("no remote configuration address");
    if (!client) return Fail("no HTTP client");
    engine::HttpOptions options = client->Defaults();
    // A shorter connect limit of the client is kept: 1000 ms stays 1000, while 10000 is cut to
    // 3000. The options are a copy, so other requests keep their own limits.
    options.connectTimeout = std::min(options.connectTimeout, kFetchTimeout);
    options.totalTimeout = kFetchTimeout;
    options.maxBodyBytes = kMaxAnswerBytes;
    request_ = client->Get(url, {}, options);
}

void RemoteConfig::Fail(std::string why) {
    fetching_ = false;
    fetchOk_ = false;
    fetchError_ = std::move(why);
    request_.reset();
}

bool RemoteConfig::FetchDone() {
    if (!fetching_) return true;
    if (!request_ || !request_->Done()) return false;
    // Moving the request into a local releases it on every return, yet keeps it alive while its
    // error or text is read.
    auto request = std::move(request_);
    if (!request->Ok()) {
        Fail(request->Error());
        return true;
    }
    // The false turns exceptions off, so a broken answer comes back as a discarded value.
    auto doc = nlohmann::json::parse(request->Text(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Fail("the answer is not a JSON object");
        return true;
    }
    fetched_ = std::move(doc);
    fetching_ = false;
    fetchOk_ = true;
    return true;
}

void RemoteConfig::Activate() {
    if (!fetchOk_ || !fetched_.is_object()) {
        LoadKept();
        return;
    }
    active_ = fetched_;
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json kept = {{"values", active_}, {"activated_at", now}};
    std::string error;
    if (!engine::DataFolder::WriteFileAtomic(engine::DataFolder::FilePath(kStoreFile), kept.dump() + "\n", &error))
        engine::Log::Warning("DEBUG - remote configuration not kept: " + error);
}

void RemoteConfig::LoadKept() {
    // Starting from an empty object lets each early return below leave the defaults in charge.
    active_ = nlohmann::json::object();
    const std::string path = engine::DataFolder::FilePath(kStoreFile);
    if (!engine::DataFolder::Exists(path)) return;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::DataFolder::ReadFile(path, bytes, &error)) {
        engine::Log::Warning("DEBUG - kept remote configuration unreadable: " + error);
        return;
    }
    auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // The order matters: the type and the key are checked before doc["values"] is read, as
    // indexing a non-object with a key throws.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        engine::Log::Warning("DEBUG - kept remote configuration is damaged; the local defaults serve");
        return;
    }
    active_ = doc["values"];
}

bool RemoteConfig::GetLong(const std::string& key, std::int64_t& out, std::string* error) const {
    auto it = active_.find(key);
    if (it == active_.end()) {
        auto d = defaults_.find(key);
        // Defaults serve only keys that are absent. A key that is present with a bad value fails
        // instead, and out is left untouched.
        if (d == defaults_.end()) {
            if (error) *error = "no value and no default for \"" + key + "\"";
            return false;
        }
        out = d->second;
        return true;
    }
    const nlohmann::json& v = *it;
    if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so 9223372036854775808 would turn
        // negative in the cast below; 9223372036854775807 still passes.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            if (error) *error = "the value of \"" + key + "\" is out of range: " + v.dump();
            return false;
        }
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        std::int64_t n = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole text must be used up: "12" gives 12, but "12abc" stops at the a and is
        // refused, as are "" and " 5".
        if (!s.empty() && ec == std::errc() && p == s.data() + s.size()) {
            out = n;
            return true;
        }
    }
    if (error) *error = "the value of \"" + key + "\" is not an integer: " + v.dump();
    return false;
}

}  // namespace sdk
