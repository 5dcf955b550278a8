// A real HTTP server on 127.0.0.1 in the test process standing in for the
// remote configuration: GET /config answers the document, or by mode an
// error status, broken JSON or a late answer (requests are counted);
// GET /report answers a report-id document.
#pragma once
// The Debian build of cpp-httplib is compiled with these; the header must see them too.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class ConfigServer {
public:
    enum class Mode { Ok, Error, Broken, Slow };

    ConfigServer() {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy from the environment must not see test traffic
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::unique_lock lock(mutex_);
            switch (mode_) {
                case Mode::Ok: res.set_content(document_, "application/json"); break;
                case Mode::Error:
                    res.status = 503;
                    res.set_content("down for maintenance", "text/plain");
                    break;
                case Mode::Broken: res.set_content("{\"booster_bomb_start\": 9,", "application/json"); break;
                case Mode::Slow: {
                    const auto until = std::chrono::steady_clock::now() + delay_;
                    const std::string doc = document_;
                    lock.unlock();
                    while (!stopping_ && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    res.set_content(doc, "application/json");
                    break;
                }
            }
        });
        // The report-id document the screen fade asks for.
        server_.Get("/report", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"reportId":"r-42"})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ConfigServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    std::string Url(const std::string& path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Set(Mode mode, std::string document = "{}", std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        std::lock_guard lock(mutex_);
        mode_ = mode;
        document_ = std::move(document);
        delay_ = delay;
    }
    int Hits() const { return hits_; }

    // An address where nothing listens.
    static std::string DeadUrl() {
        // A port the system just handed out and took back: nothing listens there.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        int port = 9;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        if (fd >= 0) ::close(fd);
        return "http://127.0.0.1:" + std::to_string(port) + "/config";
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    Mode mode_ = Mode::Ok;
    std::string document_ = "{}";
    std::chrono::milliseconds delay_{0};
};
