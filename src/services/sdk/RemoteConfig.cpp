/*
 * Fetches a JSON object over HTTP and serves its integer values by key, with registered defaults
 * behind them. StartFetch() begins a request, FetchDone() is polled until it has parsed the answer
 * into fetched_, and Activate() filters that into active_ and writes it to the data folder. Reads
 * through GetLong() see only active_ and the defaults, so a finished fetch changes nothing until
 * Activate() is called. After a failed fetch, Activate() loads the kept file instead.
 */
#include "services/sdk/RemoteConfig.h"

#include <charconv>
#include <chrono>
#include <vector>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

// The integer a value holds (a JSON integer or a text of one) if it fits in
// 32 bits; else false with the reason.
bool IntegerOf(const std::string& key, const nlohmann::json& v, std::int64_t& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "the value of \"" + key + "\" " + why;
        return false;
    };
    // Only plain values are shown in the reason: an object or array could be anything.
    auto shown = [&] { return v.is_structured() ? std::string(v.is_object() ? "an object" : "an array") : v.dump(); };
    std::int64_t n = 0;
    // Unsigned values come first because is_number_integer() is true for them too. Without the
    // check before the conversion, 18446744073709551615 would turn into -1 and pass the range test
    // below.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            return fail("does not fit in 32 bits: " + v.dump());
        n = v.get<std::int64_t>();
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars stops at the first character it can't use, so "12a" leaves p at the 'a' and
        // is refused. For a number too long for 64 bits, p still ends up past the digits, so the
        // next line gives the reason.
        if (s.empty() || p != s.data() + s.size()) return fail("is not an integer: " + v.dump());
        if (ec == std::errc::result_out_of_range) return fail("does not fit in 32 bits: " + v.dump());
        if (ec != std::errc()) return fail("is not an integer: " + v.dump());
    } else {
        return fail("is not an integer: " + shown());
    }
    // Catches what fits in 64 bits but not in 32: -2147483648 passes, -2147483649 does not. On any
    // failure out is left as it was.
    if (n < INT32_MIN || n > INT32_MAX) return fail("does not fit in 32 bits: " + std::to_string(n));
    out = n;
    return true;
}

// The keys of values whose value is a usable integer; each other key is
// left out (so its default serves) with one log line.
nlohmann::json UsableValues(const nlohmann::json& values) {
    // Starting from an object, not null, means that a result without usable values is stored as {}
    // and still passes the is_object() test in LoadKept().
    nlohmann::json out = nlohmann::json::object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        std::int64_t n = 0;
        std::string error;
        if (IntegerOf(it.key(), it.value(), n, &error))
            out[it.key()] = it.value();
        else
            engine::Log::Info("DEBUG: Error convert data from config: " + error + "; its default serves");
    }
    return out;
}

}  // namespace

void RemoteConfig::StartFetch(engine::HttpClient* client, const std::string& url) {
    // The earlier request and its result are dropped first, so that a start that fails at once
    // can't leave old values for Activate() to take.
    request_.reset();
    fetched_ = nullptr;
    fetchOk_ = false;
    fetchError_.clear();
    fetching_ = true;
    if (url.empty()) return Fail("no remote configuration address");
    if (!client) return Fail("no HTTP client");
    engine::HttpOptions options = client->Defaults();
    // A shorter connect timeout from the client's defaults is kept; a longer one is cut to the
    // limit for the whole fetch.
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
    // Also true before the first StartFetch(), so this alone does not mean that values arrived;
    // FetchOk() tells that.
    if (!fetching_) return true;
    if (!request_ || !request_->Done()) return false;
    // Moving the request into a local empties the member on every path from here, while the
    // answer's text stays alive for the parsing below.
    auto request = std::move(request_);
    if (!request->Ok()) {
        Fail(request->Error());
        return true;
    }
    if (!engine::JsonDepthWithin(request->Text())) {
        Fail("the answer nests too deeply");
        return true;
    }
    // The last argument turns exceptions off; malformed text gives a discarded value, which the
    // next test catches.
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
    active_ = UsableValues(fetched_);
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The filtered values are stored, not the raw answer. The time is in seconds since the epoch,
    // and LoadKept() does not read it.
    nlohmann::json kept = {{"values", active_}, {"activated_at", now}};
    std::string error;
    if (!engine::DataFolder::WriteFileAtomic(engine::DataFolder::FilePath(kStoreFile), kept.dump() + "\n", &error))
        engine::Log::Warning("DEBUG - remote configuration not kept: " + error);
}

void RemoteConfig::LoadKept() {
    // Cleared before anything can fail, so each early return leaves an empty object and GetLong()
    // falls back to the defaults.
    active_ = nlohmann::json::object();
    const std::string path = engine::DataFolder::FilePath(kStoreFile);
    if (!engine::DataFolder::Exists(path)) return;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::DataFolder::ReadFile(path, bytes, &error)) {
        engine::Log::Warning("DEBUG - kept remote configuration unreadable: " + error);
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    nlohmann::json doc;
    // Text that nests too deeply is not parsed. doc then stays null and is reported as damaged
    // below.
    if (engine::JsonDepthWithin(text)) doc = nlohmann::json::parse(text, nullptr, false);
    auto values = doc.is_object() ? doc.find("values") : doc.end();
    if (!doc.is_object() || values == doc.end() || !values->is_object()) {
        engine::Log::Warning("DEBUG - kept remote configuration is damaged; the local defaults serve");
        return;
    }
    // Filtered again, since the file may have changed on disk after it was written.
    active_ = UsableValues(*values);
}

bool RemoteConfig::GetLong(const std::string& key, std::int64_t& out, std::string* error) const {
    auto it = active_.find(key);
    if (it == active_.end()) {
        auto d = defaults_.find(key);
        if (d == defaults_.end()) {
            if (error) *error = "no value and no default for \"" + key + "\"";
            return false;
        }
        out = d->second;
        return true;
    }
    return IntegerOf(key, *it, out, error);
}

}  // namespace sdk
