// The Debian build of cpp-httplib is compiled with these; the header must see them too.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// One server, running on its own thread, serves the whole suite, while each test gets a fresh
// client. No request or setting can carry over from one test to another.
class HttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy from the environment must not see test traffic
        // Static, and set to true by the teardown, so it is cleared here before any handler can
        // read it.
        stopping_ = false;
        server_ = new httplib::Server;
        httplib::Server& s = *server_;
        // Sends the received header back as the body, which lets a test see exactly what the
        // client transmitted.
        s.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Secret-Key"), "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        // Waits in 5 ms steps and not in one long sleep, so that the teardown can end a handler
        // whose client has long gone. The request must carry `ms`, as std::stoi throws on an empty
        // string.
        s.Get("/slow", [](const httplib::Request& req, httplib::Response& res) {
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(req.get_param_value("ms")));
            while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
            res.set_content("late", "text/plain");
        });
        // 2 MiB with a known length: the client can learn from the response header that the body
        // is too large.
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 << 20, 'b'), "application/octet-stream");
        });
        // The same 2 MiB as 32 chunks of 64 KiB, with no length announced. Here a size limit can
        // only take effect by counting the bytes as they arrive.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= (2u << 20) || stopping_) {
                    sink.done();
                    return true;
                }
                std::string chunk(64 << 10, 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/header"); });
        // Redirects to the address given in ?to= (another host name or port).
        s.Get("/away", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"));
        });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // The system picks a free port. Binding happens before the thread starts, so `port_` is
        // valid for every test, and the loop below waits until the server really accepts requests.
        port_ = s.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = new std::thread([] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(1ms);
    }

    static void TearDownTestSuite() {
        // The order matters: the flag releases handlers still waiting in /slow, stop() ends the
        // listening loop, and only after join() is the server no longer in use and can be deleted.
        stopping_ = true;
        server_->stop();
        thread_->join();
        delete thread_;
        delete server_;
    }

    static std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Runs one request to its end and returns the handle whether it succeeded or not; callers
    // check Ok(). Without `options` the client's own defaults apply.
    HttpRequestPtr Fetch(const std::string& path, const HttpHeaders& headers = {},
                         std::optional<HttpOptions> options = std::nullopt) {
        auto r = client.Get(Url(path), headers, options);
        EXPECT_TRUE(client.WaitAll(10s));
        return r;
    }

    HttpClient client;

    static inline httplib::Server* server_ = nullptr;
    static inline std::thread* thread_ = nullptr;
    static inline int port_ = 0;
    // Atomic because the test thread writes it while the server's handler threads read it.
    static inline std::atomic<bool> stopping_{false};
};

// A port with nobody listening.
int ClosedPort() {
    // The port is left at 0, so bind picks a free one, and getsockname reads back which. The
    // socket never listens and is closed again, so a connection to that port is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST_F(HttpTest, ParallelRequestsEachGetTheirOwnAnswer) {
    std::vector<HttpRequestPtr> requests;
    for (int i = 0; i < 12; ++i) {
        // Numbers 0, 3, 6 and 9 go through /redirect and the rest directly, so some answers take
        // an extra round trip and the order of completion can differ from the order of the calls.
        requests.push_back(client.Get(Url(i % 3 ? "/header" : "/redirect"), {{"X-Secret-Key", "key-" + std::to_string(i)}}));
    }
    // Nothing has been polled yet, so all twelve still count as pending.
    EXPECT_EQ(client.Pending(), 12u);
    ASSERT_TRUE(client.WaitAll(10s));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(requests[i]->Ok()) << requests[i]->Error();
        EXPECT_EQ(requests[i]->Status(), 200);
        // Each request sent its own key, so a mix-up between parallel transfers would show here.
        EXPECT_EQ(requests[i]->Text(), "key-" + std::to_string(i));
    }
}

TEST_F(HttpTest, EmptyBodyIsASuccess) {
    auto r = Fetch("/empty");
    EXPECT_TRUE(r->Ok()) << r->Error();
    EXPECT_EQ(r->Status(), 200);
    EXPECT_TRUE(r->Body().empty());
}

TEST_F(HttpTest, FailuresComeBackAsText) {
    HttpOptions quick;
    quick.totalTimeout = 300ms;
    HttpOptions small;
    // 1048576 bytes, half of what /big and /big-chunked send.
    small.maxBodyBytes = 1 << 20;
    struct Case {
        std::string url;
        std::optional<HttpOptions> options;
        // Only a part is compared, as the rest may come from the transfer library. "onnect" leaves
        // out the first letter, so it matches with a capital or a small c.
        const char* error;  // part of the expected error text
        // The last status received: 0 if no answer came at all, 200 if the body was cut off after
        // a good header, 302 if the client stopped at a redirect.
        int status;
        // An HTTP error keeps its body for the caller, while a body that went over the limit is
        // dropped completely.
        const char* body;
    } cases[] = {
        {Url("/missing"), {}, "HTTP 404", 404, "not here"},
        {Url("/slow?ms=3000"), quick, "timed out", 0, ""},
        {Url("/big"), small, "larger than 1048576 bytes", 200, ""},
        {Url("/big-chunked"), small, "larger than 1048576 bytes", 200, ""},
        {Url("/loop"), {}, "redirects", 302, ""},
        {Url("/to-ftp"), {}, "ftp", 302, ""},
        {Url("/to-file"), {}, "file", 302, ""},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", {}, "onnect", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = client.Get(c.url, {}, c.options);
        ASSERT_TRUE(client.WaitAll(10s));
        EXPECT_TRUE(r->Done());
        EXPECT_FALSE(r->Ok());
        EXPECT_NE(r->Error().find(c.error), std::string::npos) << r->Error();
        EXPECT_EQ(r->Status(), c.status);
        EXPECT_EQ(r->Text(), c.body);
    }
}

TEST_F(HttpTest, OtherSchemesAndBadAddressesAreRefusedWithoutATransfer) {
    struct Case {
        const char* url;
        const char* error;
    } cases[] = {
        {"file:///etc/passwd", "unsupported address scheme 'file'"},
        {"ftp://127.0.0.1/x", "unsupported address scheme 'ftp'"},
        {"FTP://127.0.0.1/x", "unsupported address scheme 'ftp'"},
        {"gopher://127.0.0.1/", "unsupported address scheme 'gopher'"},
        {"no scheme at all", "invalid address"},
        {"", "invalid address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = client.Get(c.url);
        // There is no WaitAll() before this: the refusal happens inside Get(), and the request
        // never joins the pending ones. The scheme is reported in lower case, so "FTP" gives
        // 'ftp'.
        EXPECT_TRUE(r->Done());
        EXPECT_EQ(client.Pending(), 0u);
        EXPECT_NE(r->Error().find(c.error), std::string::npos) << r->Error();
    }
    // Scheme case does not matter for http itself.
    auto r = client.Get("HTTP://127.0.0.1:" + std::to_string(port_) + "/header", {{"X-Secret-Key", "up"}});
    ASSERT_TRUE(client.WaitAll(10s));
    EXPECT_EQ(r->Text(), "up");
}

TEST_F(HttpTest, HeaderValuesNeverReachTheLog) {
    LogCapture log;
    // One secret is in the query and one in a header; neither may appear in the log of the failed
    // request.
    auto r = Fetch("/missing?token=query-secret", {{"X-Secret-Key", "s3cr3t-value"}});
    EXPECT_EQ(r->Error(), "HTTP 404");
    // The line break would smuggle a second header into the request. The error names the header
    // but must not repeat its value.
    auto bad = client.Get(Url("/header"), {{"X-Secret-Key", "evil\r\nX-Injected: s3cr3t-value"}});
    EXPECT_TRUE(bad->Done());
    EXPECT_NE(bad->Error().find("invalid request header 'X-Secret-Key'"), std::string::npos) << bad->Error();
    EXPECT_EQ(bad->Error().find("s3cr3t"), std::string::npos);

    // Shows that the failure really was logged. Without it the two checks below would also pass on
    // an empty log.
    EXPECT_TRUE(log.Contains("HTTP 404")) << log.Text();
    EXPECT_FALSE(log.Contains("s3cr3t")) << log.Text();
    EXPECT_FALSE(log.Contains("query-secret")) << log.Text();
}

TEST_F(HttpTest, PollNeverWaitsForTheServer) {
    auto r = client.Get(Url("/slow?ms=400"));
    client.Poll();
    client.Poll();
    // The server holds its answer back for 400 ms, so a Poll() that waited for it would have
    // finished the request by now.
    EXPECT_FALSE(r->Done());
    ASSERT_TRUE(client.WaitAll(10s));
    EXPECT_TRUE(r->Ok()) << r->Error();
    EXPECT_EQ(r->Text(), "late");
}

TEST_F(HttpTest, CancelledAndAbandonedRequestsEnd) {
    auto kept = client.Get(Url("/slow?ms=2000"));
    client.Get(Url("/slow?ms=2000"));  // handle dropped at once
    client.Poll();
    // Poll() notices that nobody holds the second handle any more and gives that request up, so
    // one of two remains.
    EXPECT_EQ(client.Pending(), 1u);
    client.Cancel(kept);
    // Cancel() finishes the request at once, without another Poll().
    EXPECT_TRUE(kept->Done());
    EXPECT_EQ(kept->Error(), "cancelled");
    EXPECT_EQ(client.Pending(), 0u);

    // Declared outside the block so that the handle outlives its client. The client's destructor
    // has to finish the request, or its owner would wait for ever.
    HttpRequestPtr pending;
    {
        HttpClient shortLived;
        pending = shortLived.Get(Url("/slow?ms=2000"));
    }
    EXPECT_TRUE(pending->Done());
    EXPECT_EQ(pending->Error(), "cancelled");
}

// An https server whose certificate nobody vouches for must be refused.
TEST(HttpsTest, UntrustedCertificateIsRefused) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until an hour from now, so the dates cannot be the reason for the
    // refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // The issuer is the certificate's own subject and it is signed with its own key, so no known
    // authority stands behind it.
    X509_set_issuer_name(cert, name);
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    httplib::SSLServer server(cert, key);
    // The server's TLS context holds its own references to both, so the local ones can be released
    // here.
    X509_free(cert);
    EVP_PKEY_free(key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });

    HttpClient client;
    auto r = client.Get("https://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_TRUE(client.WaitAll(10s));
    // The thread uses the local `server`, so it is stopped and joined before any check and before
    // the server goes out of scope.
    server.stop();
    t.join();
    EXPECT_FALSE(r->Ok());
    // The text has to mention the certificate; a server that merely could not be reached would
    // fail this check.
    EXPECT_NE(r->Error().find("certificate"), std::string::npos) << r->Error();
    EXPECT_TRUE(r->Body().empty());
}

// Percent-encodes a target so that it fits into one query value. In the two-hop case the inner
// "?to=" would otherwise mix with the outer query.
std::string Escaped(const std::string& text) {
    std::string out;
    // Unsigned, because std::isalnum is undefined for negative values and a negative char would
    // print as more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-') {
            out += static_cast<char>(c);
        } else {
            // Room for '%', two digits and the closing zero: ':' becomes "%3A".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The list request's secret header follows a redirect on the same origin
// only; another host or port gets the request without any of its headers.
TEST_F(HttpTest, RequestHeadersNeverFollowARedirectToAnotherOrigin) {
    httplib::Server other;
    // Counted on the server's threads and read by the test, hence atomic.
    std::atomic<int> secretsSeen{0}, hits{0};
    other.Get("/header", [&](const httplib::Request& req, httplib::Response& res) {
        ++hits;
        if (req.has_header("X-Secret-Key")) ++secretsSeen;
        // The prefix tells which server answered, so "other:" alone means that the request arrived
        // there without the header.
        res.set_content("other:" + req.get_header_value("X-Secret-Key"), "text/plain");
    });
    const int otherPort = other.bind_to_any_port("127.0.0.1");
    ASSERT_GT(otherPort, 0);
    std::thread serving([&] { other.listen_after_bind(); });
    while (!other.is_running()) std::this_thread::sleep_for(1ms);

    struct Case {
        std::string target;  // where /away sends the request
        const char* body;    // what the last server answers
    } cases[] = {
        {Url("/header"), "s3cr3t"},                                                  // same origin: kept
        {"/header", "s3cr3t"},                                                       // relative: kept
        {"http://localhost:" + std::to_string(port_) + "/header", ""},               // another host name
        {"http://127.0.0.1:" + std::to_string(otherPort) + "/header", "other:"},     // another port
        {Url("/away?to=http://127.0.0.1:" + std::to_string(otherPort) + "/header"), "other:"},  // two hops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto r = Fetch("/away?to=" + Escaped(c.target), {{"X-Secret-Key", "s3cr3t"}});
        EXPECT_TRUE(r->Ok()) << r->Error();
        EXPECT_EQ(r->Status(), 200);
        EXPECT_EQ(r->Text(), c.body);
    }
    // Only the last two cases reach the second server. The localhost case returns to the first one
    // under another name and gets an empty body, as the header was dropped on the way.
    EXPECT_EQ(hits.load(), 2);
    EXPECT_EQ(secretsSeen.load(), 0);
    other.stop();
    serving.join();
}

}  // namespace
