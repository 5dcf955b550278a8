// HttpClient: asynchronous HTTP GET (http and https only) over libcurl's
// multi interface. Get() starts a transfer and returns a shared request
// handle; Poll(), called once a frame by the app, moves every transfer on
// without blocking; a routine waits for `request->Done()`.
//
// Every failure comes back as text in Error(), never as an exception: bad
// address or scheme (refused at once, nothing is sent), connection, TLS,
// time-out, too many redirects, a body over the size cap, and a status
// outside 2xx ("HTTP 404", with Status() and Body() still available).
// TLS certificates and host names are always verified. Header values are
// never logged, since they may carry secrets, and never sent past a
// redirect to another origin (scheme, host and port): there the request
// goes on without its headers.
//
// Not offered: other methods than GET, uploads, cookies, response headers,
// streaming to disk. One thread only (the one that calls Poll).
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};  // the whole transfer, redirects included
    std::size_t maxBodyBytes = std::size_t{16} << 20;
    int maxRedirects = 5;
};

// Request headers as (name, value) pairs, sent in order.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    const std::string& Url() const { return url_; }
    bool Done() const { return done_; }
    // Done without an error: a 2xx answer received whole.
    bool Ok() const { return done_ && error_.empty(); }
    // HTTP status of the last answer; 0 when none arrived.
    int Status() const { return status_; }
    const std::vector<std::uint8_t>& Body() const { return body_; }
    std::string_view Text() const { return {reinterpret_cast<const char*>(body_.data()), body_.size()}; }
    // Empty while pending and on success.
    const std::string& Error() const { return error_; }

private:
    friend class HttpClient;
    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::vector<std::uint8_t> body_;
    std::string error_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class HttpClient {
public:
    HttpClient();
    // Pending requests end as "cancelled".
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetDefaults(const HttpOptions& options) { defaults_ = options; }
    const HttpOptions& Defaults() const { return defaults_; }

    // Never null. A request refused up front is already Done() with its error.
    HttpRequestPtr Get(std::string_view url, const HttpHeaders& headers = {},
                       const std::optional<HttpOptions>& options = std::nullopt);
    // Advances all transfers without blocking. A transfer whose handle nobody
    // else holds any more is dropped.
    void Poll();
    // Polls until every transfer is done or the time is up; true when all are done.
    bool WaitAll(std::chrono::milliseconds timeout);
    // Ends a pending request with the error "cancelled".
    void Cancel(const HttpRequestPtr& request);
    std::size_t Pending() const { return transfers_.size(); }

    // Process-wide client set by the app; null until then.
    static HttpClient* Default();
    static void SetDefault(HttpClient* client);

private:
    struct Transfer;
    void Finish(void* easy, int code);
    bool FollowRedirect(Transfer& t, std::string& error);
    void Remove(void* easy, const std::string& error);

    void* multi_ = nullptr;
    HttpOptions defaults_;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
