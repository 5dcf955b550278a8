// The desktop client (libcurl); the browser build has HttpClientWeb.cpp.
#ifndef __EMSCRIPTEN__
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Where curl's write callback puts the body; stops at the cap.
struct BodySink {
    std::vector<std::uint8_t> body;
    std::size_t cap = 0;
    bool overCap = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t n = size * count;
    if (sink->body.size() + n > sink->cap) {
        sink->overCap = true;
        return 0;  // makes curl abort the transfer
    }
    sink->body.insert(sink->body.end(), data, data + n);
    return n;
}

}  // namespace

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequestPtr request;
    std::string origin;  // scheme://host:port the headers were meant for
    std::string url;     // the address being fetched (after redirects)
    int redirectsLeft = 0;
    std::chrono::steady_clock::time_point deadline;
    BodySink sink;
    std::string logUrl;  // without credentials or query, safe to log
    char errbuf[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

HttpClient* g_default = nullptr;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Checks the address; fills the scheme-and-host form used in log lines.
bool CheckUrl(const std::string& url, std::string& logUrl, std::string& error) {
    CURLU* u = curl_url();
    if (!u) {
        error = "out of memory";
        return false;
    }
    bool ok = false;
    CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
    char* scheme = nullptr;
    if (rc != CURLUE_OK) {
        error = std::string("invalid address: ") + curl_url_strerror(rc);
    } else if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
        error = "invalid address: no scheme";
    } else {
        std::string s = Lower(scheme);
        if (s != "http" && s != "https") {
            error = "unsupported address scheme '" + s + "' (only http and https)";
        } else {
            ok = true;
            char* host = nullptr;
            char* port = nullptr;
            char* path = nullptr;
            curl_url_get(u, CURLUPART_HOST, &host, 0);
            curl_url_get(u, CURLUPART_PORT, &port, 0);
            curl_url_get(u, CURLUPART_PATH, &path, 0);
            logUrl = s + "://" + (host ? host : "") + (port ? std::string(":") + port : "") + (path ? path : "");
            curl_free(host);
            curl_free(port);
            curl_free(path);
        }
    }
    curl_free(scheme);
    curl_url_cleanup(u);
    return ok;
}

// "scheme://host:port" with the default port filled in; empty when unparsable.
std::string OriginOf(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return {};
    std::string origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = Lower(scheme) + "://" + Lower(host) + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

bool ValidHeaderName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c <= ' ' || c == ':' || c >= 0x7f) return false;
    }
    return true;
}

bool ValidHeaderValue(const std::string& value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("HTTP: cannot start the transfer engine");
}

HttpClient::~HttpClient() {
    while (!transfers_.empty()) Remove(transfers_.begin()->first, "cancelled");
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (g_default == this) g_default = nullptr;
}

HttpClient* HttpClient::Default() { return g_default; }
void HttpClient::SetDefault(HttpClient* client) { g_default = client; }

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
    for (auto& [name, value] : headers) {
        if (!ValidHeaderName(name) || !ValidHeaderValue(value)) {
            Fail(request, "invalid request header '" + (ValidHeaderName(name) ? name : std::string("?")) + "'");
            return request;
        }
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* next = curl_slist_append(t->headers, line.c_str());
        if (!next) {
            Fail(request, "out of memory");
            return request;
        }
        t->headers = next;
    }
    if (!multi_ || !(t->easy = curl_easy_init())) {
        Fail(request, "cannot start a transfer");
        return request;
    }
    t->request = request;
    t->sink.cap = o.maxBodyBytes;
    t->url = request->url_;
    t->origin = OriginOf(request->url_);
    t->redirectsLeft = o.maxRedirects;
    t->deadline = std::chrono::steady_clock::now() + o.totalTimeout;

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by curl, which would send the
    // request headers (secrets among them) to whatever host it is sent to.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the cap then counts decoded bytes
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pixelrooms");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->sink);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        Fail(request, "cannot start a transfer");
        return request;
    }
    transfers_.emplace(e, std::move(t));
    return request;
}

void HttpClient::Poll() {
    if (!multi_ || transfers_.empty()) return;
    auto* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
    }
    // Nobody is waiting for these any more.
    std::vector<void*> abandoned;
    for (auto& [easy, t] : transfers_) {
        if (t->request.use_count() == 1) abandoned.push_back(easy);
    }
    for (void* easy : abandoned) Remove(easy, "cancelled");
}

void HttpClient::Finish(void* easy, int code) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    Transfer& t = *it->second;
    HttpRequest& r = *t.request;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status_ = static_cast<int>(status);

    std::string error;
    auto result = static_cast<CURLcode>(code);
    if (t.sink.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        error = "response larger than " + std::to_string(t.sink.cap) + " bytes";
    } else if (result != CURLE_OK) {
        error = t.errbuf[0] ? t.errbuf : curl_easy_strerror(result);
    } else {
        // The same transfer goes on at the new address.
        if (status >= 300 && status <= 399 && FollowRedirect(t, error)) return;
        if (error.empty()) {
            // A non-2xx answer is an error, but its body may still explain it.
            r.body_ = std::move(t.sink.body);
            if (status < 200 || status > 299) error = "HTTP " + std::to_string(status);
        }
    }
    if (!error.empty()) Log::Warning("HTTP GET " + t.logUrl + " failed: " + error);
    Remove(easy, error);
}

bool HttpClient::FollowRedirect(Transfer& t, std::string& error) {
    char* location = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
    std::string next = location;
    std::string logUrl;
    if (t.redirectsLeft <= 0) {
        error = "too many redirects";
        return false;
    }
    if (!CheckUrl(next, logUrl, error)) {
        error = "redirect refused: " + error;
        return false;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        error = "timed out";
        return false;
    }
    --t.redirectsLeft;
    auto* m = static_cast<CURLM*>(multi_);
    curl_multi_remove_handle(m, t.easy);
    if (t.headers && OriginOf(next) != t.origin) {
        // Another host, scheme or port: the request's headers stay behind.
        Log::Info("HTTP GET " + t.logUrl + " redirected to another origin (" + logUrl + "); request headers dropped");
        curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
    t.url = std::move(next);
    t.logUrl = std::move(logUrl);
    t.sink.body.clear();
    t.sink.overCap = false;
    t.errbuf[0] = 0;
    curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, left.count())));
    if (curl_multi_add_handle(m, t.easy) != CURLM_OK) {
        error = "cannot start a transfer";
        // Not in the multi handle any more; Remove's remove_handle is harmless.
        return false;
    }
    return true;
}

void HttpClient::Remove(void* easy, const std::string& error) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    t->request->error_ = error;
    t->request->done_ = true;
}

void HttpClient::Cancel(const HttpRequestPtr& request) {
    for (auto& [easy, t] : transfers_) {
        if (t->request == request) {
            Remove(easy, "cancelled");
            return;
        }
    }
}

bool HttpClient::WaitAll(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Poll();
        if (transfers_.empty()) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        int wait = static_cast<int>(std::min<long long>(left.count(), 100));
        curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, wait, nullptr);
    }
}

}  // namespace engine
#endif
