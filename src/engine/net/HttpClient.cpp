// The desktop client (libcurl); the browser build has HttpClientWeb.cpp.
#ifndef __EMSCRIPTEN__
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/SharedLib.h"
#include "engine/net/HttpChecks.h"

namespace engine {

namespace {

// libcurl is opened on the first request: linked to the binary, it and the
// TLS, Kerberos and LDAP libraries it pulls in cost every start-up some
// 15 ms of loading and binding, and most runs send nothing.
#define PR_CURL_FUNCTIONS(X)                                                                                   \
    X(global_init) X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) \
    X(multi_info_read) X(multi_poll) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo)              \
    X(easy_strerror) X(slist_append) X(slist_free_all) X(url) X(url_set) X(url_get) X(url_cleanup)           \
    X(url_strerror) X(free)

// One pointer per entry of the list above, typed from curl's own header. A curl function used
// below has to be in that list, or it has no field here and is not bound.
struct CurlLib {
#define PR_CURL_FIELD(name) decltype(&::curl_##name) name = nullptr;
    PR_CURL_FUNCTIONS(PR_CURL_FIELD)
#undef PR_CURL_FIELD
};

// Set once the library is bound; every use below comes after a load.
const CurlLib* g_curl = nullptr;

// The library with curl_global_init done, or null with the reason.
const CurlLib* LoadCurl(std::string& why) {
    // The load is tried once per process. A failure is kept in the static string, so each later
    // request gets the same reason without another attempt.
    static std::once_flag once;
    static CurlLib lib;
    static std::string failure;
    std::call_once(once, [] {
        SharedLib so;
        bool ok = so.Open({"libcurl.so.4", "libcurl-gnutls.so.4"}, failure);
// After the first failed bind the && skips the rest, so the reason reported is that of the first
// missing function.
#define PR_CURL_BIND(name) ok = ok && so.Bind(lib.name, "curl_" #name, failure);
        PR_CURL_FUNCTIONS(PR_CURL_BIND)
#undef PR_CURL_BIND
        if (ok && lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            ok = false;
            failure = "curl_global_init failed";
        }
        // Published only when every function is bound and the global init succeeded, so a non-null
        // g_curl is complete.
        if (ok) g_curl = &lib;
    });
    if (!g_curl) why = failure;
    return g_curl;
}

// Where curl's write callback puts the body; stops at the cap.
struct BodySink {
    std::vector<std::uint8_t> body;
    std::size_t cap = 0;
    // Tells Finish that the abort came from the cap, as curl itself reports just a write error.
    bool overCap = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t n = size * count;
    // A body of exactly cap bytes passes. With cap 10 and 8 bytes stored, a chunk of 2 is taken; a
    // chunk of 3 is refused whole and ends the transfer.
    if (sink->body.size() + n > sink->cap) {
        sink->overCap = true;
        return 0;  // makes curl abort the transfer
    }
    sink->body.insert(sink->body.end(), data, data + n);
    return n;
}

}  // namespace

// Everything one request needs while it runs. Curl holds raw pointers to the header list, the sink
// and the error buffer, so a Transfer stays at one heap address from Get until Remove.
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

    // The easy handle goes first because it still points at the header list. Requests refused
    // early have no easy handle and perhaps no headers; freeing a null list does nothing.
    ~Transfer() {
        if (easy) g_curl->easy_cleanup(easy);
        g_curl->slist_free_all(headers);
    }
};

namespace {

// Checks the address; fills the scheme-and-host form used in log lines.
bool CheckUrl(const std::string& url, std::string& logUrl, std::string& error) {
    CURLU* u = g_curl->url();
    if (!u) {
        error = "out of memory";
        return false;
    }
    bool ok = false;
    // With no flags curl does not guess a missing scheme, and it refuses schemes it does not know.
    // Those it does know, such as ftp, get as far as the http/https test below.
    CURLUcode rc = g_curl->url_set(u, CURLUPART_URL, url.c_str(), 0);
    char* scheme = nullptr;
    if (rc != CURLUE_OK) {
        error = std::string("invalid address: ") + g_curl->url_strerror(rc);
    } else if (g_curl->url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
        error = "invalid address: no scheme";
    } else {
        std::string s = http::LowerAscii(scheme);
        if (s != "http" && s != "https") {
            error = "unsupported address scheme '" + s + "' (only http and https)";
        } else {
            ok = true;
            logUrl = http::LogAddress(url);
        }
    }
    // Still null when parsing failed, which curl's free accepts. Both frees run on every path
    // after the handle was made.
    g_curl->free(scheme);
    g_curl->url_cleanup(u);
    return ok;
}

// "scheme://host:port" with the default port filled in; empty when unparsable.
std::string OriginOf(const std::string& url) {
    CURLU* u = g_curl->url();
    if (!u) return {};
    std::string origin;
    if (g_curl->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        // CURLU_DEFAULT_PORT makes an https address without a port end in ":443", so it compares
        // equal to one that spells the port out. Scheme and host are lowercased for the same
        // reason.
        if (g_curl->url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            g_curl->url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            g_curl->url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = http::LowerAscii(scheme) + "://" + http::LowerAscii(host) + ":" + port;
        g_curl->free(scheme);
        g_curl->free(host);
        g_curl->free(port);
    }
    g_curl->url_cleanup(u);
    return origin;
}

}  // namespace

// The transfer engine starts with the first request (LoadCurl).
HttpClient::HttpClient() = default;

// Transfers are removed before the multi handle is cleaned up, as each easy handle must leave it
// first. If no request got as far as creating multi_, the library may not be loaded and g_curl is
// not touched.
HttpClient::~HttpClient() {
    while (!transfers_.empty()) Remove(transfers_.begin()->first, "cancelled");
    if (multi_) g_curl->multi_cleanup(static_cast<CURLM*>(multi_));
    if (Default() == this) SetDefault(nullptr);
}

// Each early return hands back a request that is already done and was never put in transfers_. The
// half-built Transfer then frees whatever it had gathered.
HttpRequestPtr HttpClient::Get(std::string_view url, const HttpHeaders& headers,
                               const std::optional<HttpOptions>& options) {
    auto request = std::make_shared<HttpRequest>(std::string(url));
    const HttpOptions& o = options ? *options : defaults_;
    auto Fail = [](const HttpRequestPtr& r, std::string error) {
        r->error_ = std::move(error);
        r->done_ = true;
    };

    std::string error;
    // Must come before the Transfer is made: CheckUrl and even the Transfer's destructor call
    // through g_curl.
    if (!LoadCurl(error)) {
        Fail(request, "HTTP is not available (" + error + ")");
        return request;
    }
    if (!multi_ && !(multi_ = g_curl->multi_init())) {
        Fail(request, "cannot start the transfer engine");
        return request;
    }
    auto t = std::make_unique<Transfer>();
    if (!CheckUrl(request->url_, t->logUrl, error)) {
        Fail(request, error);
        return request;
    }
    if (std::string bad = http::HeadersError(headers); !bad.empty()) {
        Fail(request, std::move(bad));
        return request;
    }
    for (auto& [name, value] : headers) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure slist_append returns null and leaves the old list intact. Going through
        // `next` keeps t->headers valid, so the Transfer can still free it.
        curl_slist* next = g_curl->slist_append(t->headers, line.c_str());
        if (!next) {
            Fail(request, "out of memory");
            return request;
        }
        t->headers = next;
    }
    if (!multi_ || !(t->easy = g_curl->easy_init())) {
        Fail(request, "cannot start a transfer");
        return request;
    }
    t->request = request;
    t->sink.cap = o.maxBodyBytes;
    t->url = request->url_;
    t->origin = OriginOf(request->url_);
    t->redirectsLeft = o.maxRedirects;
    // A fixed point in time, from which FollowRedirect works out what is left for the next
    // address.
    t->deadline = std::chrono::steady_clock::now() + o.totalTimeout;

    CURL* e = t->easy;
    g_curl->easy_setopt(e, CURLOPT_URL, t->url.c_str());
    g_curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by curl, which would send the
    // request headers (secrets among them) to whatever host it is sent to.
    g_curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    g_curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    g_curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
    // Stops a transfer early when the server announces too large a size. OnBody covers bodies of
    // unannounced size and those that grow when decoded.
    g_curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    g_curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    g_curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its time-outs, which would act on the whole process.
    g_curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    g_curl->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the cap then counts decoded bytes
    g_curl->easy_setopt(e, CURLOPT_USERAGENT, "pixelrooms");
    // Curl does not copy the list, so it has to live as long as the handle uses it.
    g_curl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    g_curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    g_curl->easy_setopt(e, CURLOPT_WRITEDATA, &t->sink);
    g_curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);

    if (g_curl->multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        Fail(request, "cannot start a transfer");
        return request;
    }
    // Keyed by the easy handle, which is what curl's completion messages carry. Moving the
    // unique_ptr leaves the Transfer, and so curl's pointers into it, in place.
    transfers_.emplace(e, std::move(t));
    return request;
}

void HttpClient::Poll() {
    if (!multi_ || transfers_.empty()) return;
    auto* m = static_cast<CURLM*>(multi_);
    int running = 0;
    g_curl->multi_perform(m, &running);
    int left = 0;
    // Handle and result are read out of the message before Finish runs, because the message does
    // not survive the removal of its handle. A redirected transfer is added again in this loop and
    // moves on at the next Poll.
    while (CURLMsg* msg = g_curl->multi_info_read(m, &left)) {
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
    }
    // Nobody is waiting for these any more.
    std::vector<void*> abandoned;
    // A use count of 1 means only the Transfer holds the request. The keys are gathered first,
    // since Remove erases from the map being walked.
    for (auto& [easy, t] : transfers_) {
        if (t->request.use_count() == 1) abandoned.push_back(easy);
    }
    for (void* easy : abandoned) Remove(easy, "cancelled");
}

// Turns curl's result into the request's status, body and error. Either the transfer goes on at a
// new address, or it ends in Remove.
void HttpClient::Finish(void* easy, int code) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    Transfer& t = *it->second;
    HttpRequest& r = *t.request;
    long status = 0;
    g_curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status_ = static_cast<int>(status);

    std::string error;
    auto result = static_cast<CURLcode>(code);
    // Tested before the general case, because an abort by OnBody also arrives as a curl error and
    // would get a vaguer text.
    if (t.sink.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        error = "response larger than " + std::to_string(t.sink.cap) + " bytes";
    } else if (result != CURLE_OK) {
        // The buffer holds the more detailed message, but curl may leave it empty.
        error = t.errbuf[0] ? t.errbuf : g_curl->easy_strerror(result);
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
    // Comes last, as it destroys the Transfer that t refers to.
    Remove(easy, error);
}

// Reuses the same easy handle for the next address. True means it is running again; on false,
// Finish ends the request, with the text in error if there is one.
bool HttpClient::FollowRedirect(Transfer& t, std::string& error) {
    char* location = nullptr;
    if (g_curl->easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
    // Copied because the string belongs to the easy handle, which is about to be reused.
    std::string next = location;
    std::string logUrl;
    // With maxRedirects 5, five redirects are followed and the sixth fails; with 0 the first one
    // does.
    if (t.redirectsLeft <= 0) {
        error = "too many redirects";
        return false;
    }
    if (!CheckUrl(next, logUrl, error)) {
        error = "redirect refused: " + error;
        return false;
    }
    // The total time spans all addresses: with 30000 ms allowed and 12000 used, the next one gets
    // 18000.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        error = "timed out";
        return false;
    }
    --t.redirectsLeft;
    auto* m = static_cast<CURLM*>(multi_);
    // A finished handle has to leave the multi handle and be added again to start another
    // transfer.
    g_curl->multi_remove_handle(m, t.easy);
    // Compared with the first origin, not the previous one. Once dropped, the headers do not come
    // back, even if a later redirect returns to the first origin.
    if (t.headers && OriginOf(next) != t.origin) {
        // Another host, scheme or port: the request's headers stay behind.
        Log::Info("HTTP GET " + t.logUrl + " redirected to another origin (" + logUrl + "); request headers dropped");
        // Curl is told to forget the list before it is freed, or the handle would keep a dangling
        // pointer.
        g_curl->easy_setopt(t.easy, CURLOPT_HTTPHEADER, nullptr);
        g_curl->slist_free_all(t.headers);
        t.headers = nullptr;
    }
    t.url = std::move(next);
    t.logUrl = std::move(logUrl);
    // Body and error text of the redirect answer are thrown away, so the cap counts only the next
    // answer's bytes.
    t.sink.body.clear();
    t.sink.overCap = false;
    t.errbuf[0] = 0;
    g_curl->easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    // Curl reads 0 as no time-out at all, so the value is kept at 1 or more.
    g_curl->easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, left.count())));
    if (g_curl->multi_add_handle(m, t.easy) != CURLM_OK) {
        error = "cannot start a transfer";
        // Not in the multi handle any more; Remove's remove_handle is harmless.
        return false;
    }
    return true;
}

// Every stored transfer leaves through here, whether finished, cancelled or abandoned. An unknown
// key does nothing. The easy handle leaves the multi handle before the Transfer's destructor
// cleans it up at the end of the scope.
void HttpClient::Remove(void* easy, const std::string& error) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    g_curl->multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    t->request->error_ = error;
    t->request->done_ = true;
}

void HttpClient::Cancel(const HttpRequestPtr& request) {
    for (auto& [easy, t] : transfers_) {
        if (t->request == request) {
            // Returns at once, since Remove has erased the element the loop stands on. A request
            // that is already done is not in the map and keeps its result.
            Remove(easy, "cancelled");
            return;
        }
    }
}

bool HttpClient::WaitAll(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Runs at least once, even with a time-out of zero. When time runs out the transfers are
        // left pending, and later polls can still finish them.
        Poll();
        if (transfers_.empty()) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Sleeps until there is network activity, 100 ms at most: an idle wait of 250 ms goes 100,
        // 100, 50. Reaching this means a transfer is pending, so multi_ exists.
        int wait = static_cast<int>(std::min<long long>(left.count(), 100));
        g_curl->multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, wait, nullptr);
    }
}

}  // namespace engine
#endif
