// The browser client: the same interface over the page's fetch (the
// transfers themselves live in web/library.js). Same limits as the desktop
// one: http and https only, connect and total time-outs, the size cap, and
// request headers never sent on past a redirect.
#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/net/HttpChecks.h"
#include "engine/net/HttpClient.h"

extern "C" {
// Returns the id that the calls below take. The headers are one "name:value" per line.
int pr_fetch_start(const char* url, const char* headers, int connectMs, int totalMs, double maxBytes);
int pr_fetch_done(int id);
int pr_fetch_status(int id);
int pr_fetch_body_size(int id);
// The target must have room for pr_fetch_body_size(id) bytes.
void pr_fetch_body_copy(int id, void* into);
// Null when an answer arrived; otherwise a string the caller must free.
char* pr_fetch_error(int id);
void pr_fetch_drop(int id);
}

namespace engine {

// Has no destructor of its own: the page's side of the transfer is released by pr_fetch_drop in
// Remove.
struct HttpClient::Transfer {
    int id = 0;
    HttpRequestPtr request;
    std::string logUrl;
};

namespace {

// The map's keys are void* for both clients. Here the pointer is just the id in disguise and must
// not be dereferenced.
void* Key(int id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

// Scheme and host checked here; the rest of the address is the browser's to parse.
bool CheckUrl(const std::string& url, std::string& logUrl, std::string& error) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        error = "invalid address: no scheme";
        return false;
    }
    const std::string scheme = http::LowerAscii(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") {
        error = "unsupported address scheme '" + scheme + "' (only http and https)";
        return false;
    }
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3 || url[colon + 3] == '/') {
        error = "invalid address: no host";
        return false;
    }
    // The length 5 keeps the NUL in the set. A NUL inside the address would cut it short when it
    // is passed on as a C string.
    if (url.find_first_of(std::string_view(" \r\n\t\0", 5)) != std::string::npos) {
        error = "invalid address: bad character";
        return false;
    }
    logUrl = http::LogAddress(url);
    return true;
}

}  // namespace

HttpClient::HttpClient() {}

// Remove also drops each running fetch on the page's side.
HttpClient::~HttpClient() {
    while (!transfers_.empty()) Remove(transfers_.begin()->first, "cancelled");
    if (Default() == this) SetDefault(nullptr);
}

// All checks come before pr_fetch_start, so a refused request sends nothing and is returned
// already done.
HttpRequestPtr HttpClient::Get(std::string_view url, const HttpHeaders& headers,
                               const std::optional<HttpOptions>& options) {
    auto request = std::make_shared<HttpRequest>(std::string(url));
    const HttpOptions& o = options ? *options : defaults_;
    auto Fail = [](const HttpRequestPtr& r, std::string error) {
        r->error_ = std::move(error);
        r->done_ = true;
    };
    auto t = std::make_unique<Transfer>();
    std::string error;
    if (!CheckUrl(request->url_, t->logUrl, error)) {
        Fail(request, error);
        return request;
    }
    if (std::string bad = http::HeadersError(headers); !bad.empty()) {
        Fail(request, std::move(bad));
        return request;
    }
    std::string lines;
    // The line format is unambiguous only because HeadersError has run: no name holds a ':' and no
    // value a line break.
    for (auto& [name, value] : headers) lines += name + ":" + value + "\n";
    // Clamped so the count fits an int: 0 or less becomes 1 ms, and the top is 1073741824 ms.
    auto ms = [](std::chrono::milliseconds d) { return static_cast<int>(std::clamp<long long>(d.count(), 1, 1LL << 30)); };
    t->id = pr_fetch_start(request->url_.c_str(), lines.c_str(), ms(o.connectTimeout), ms(o.totalTimeout),
                           static_cast<double>(o.maxBodyBytes));
    t->request = request;
    // Taken before t is moved into the map.
    void* key = Key(t->id);
    transfers_.emplace(key, std::move(t));
    return request;
}

// The fetches advance by themselves; this only asks which are done. Keys are gathered first, as
// Remove and Finish erase from the map. An abandoned transfer is dropped even if it has finished,
// without reading or logging its result.
void HttpClient::Poll() {
    std::vector<std::pair<void*, int>> done;
    std::vector<void*> abandoned;
    for (auto& [key, t] : transfers_) {
        if (t->request.use_count() == 1) abandoned.push_back(key);
        else if (pr_fetch_done(t->id)) done.emplace_back(key, t->id);
    }
    for (void* key : abandoned) Remove(key, "cancelled");
    for (auto& [key, id] : done) Finish(key, id);
}

void HttpClient::Finish(void* key, int id) {
    auto it = transfers_.find(key);
    if (it == transfers_.end()) return;
    Transfer& t = *it->second;
    HttpRequest& r = *t.request;
    // Set before the error is looked at, so a failed request also carries the status the page
    // reports.
    r.status_ = pr_fetch_status(id);
    std::string error;
    if (char* e = pr_fetch_error(id)) {
        error = e;
        std::free(e);
    } else {
        // The buffer is sized first, then filled by the page. A non-2xx answer keeps its body and
        // gets an error as well.
        r.body_.resize(static_cast<size_t>(pr_fetch_body_size(id)));
        if (!r.body_.empty()) pr_fetch_body_copy(id, r.body_.data());
        if (r.status_ < 200 || r.status_ > 299) error = "HTTP " + std::to_string(r.status_);
    }
    if (!error.empty()) Log::Warning("HTTP GET " + t.logUrl + " failed: " + error);
    // Last, because it drops the page's copy of the answer and destroys the Transfer that t refers
    // to.
    Remove(key, error);
}

// The browser follows redirects itself (see web/library.js).
bool HttpClient::FollowRedirect(Transfer&, std::string&) { return false; }

// The one way out for stored transfers, finished or not. Dropping the id releases the page's side,
// so Finish must have copied the body by then.
void HttpClient::Remove(void* key, const std::string& error) {
    auto it = transfers_.find(key);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    pr_fetch_drop(t->id);
    t->request->error_ = error;
    t->request->done_ = true;
}

void HttpClient::Cancel(const HttpRequestPtr& request) {
    for (auto& [key, t] : transfers_) {
        if (t->request == request) {
            // Erases the current element, so the loop must not go on.
            Remove(key, "cancelled");
            return;
        }
    }
}

// The page cannot wait: fetch answers only between frames.
bool HttpClient::WaitAll(std::chrono::milliseconds) {
    // One poll and no waiting, whatever time-out is given. False means transfers are still
    // pending, not that the time is up.
    Poll();
    return transfers_.empty();
}

}  // namespace engine
#endif
