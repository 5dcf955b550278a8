// A real HTTP server on 127.0.0.1 in the test process, standing in for the
// remote picture list and its image host:
//   GET /list        the document, only with the right "secret-key" header
//                    (403 otherwise); or, by mode, an error, an empty body,
//                    broken JSON or a late answer
//   GET /img/<name>  an image set by the test (404 when unknown)
// Every request is counted by path.
#pragma once
// The Debian build of cpp-httplib is compiled with these; the header must see them too.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Image.h"

// Test code fills this server through setters while HTTP handlers read the same fields on the
// library's threads, so one mutex guards the shared state. The constructor registers both routes
// before it starts listening, and returns only once the server accepts requests. A list request is
// counted, has its key checked, and is then answered by the current mode; an image request is
// counted, looked up by name and answered after the image delay. Entry() and Document() build list
// text whose image links lead back to the image route. The destructor ends pending delays before
// it joins the listening thread.
class PictureServer {
public:
    enum class Mode { Ok, Error, Empty, Broken, Slow };

    explicit PictureServer(std::string key) : key_(std::move(key)) {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy from the environment must not see test traffic
        server_.Get("/list", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the lock is taken: Count() locks the same non-recursive mutex, so
            // calling it below would deadlock. Refused requests are counted too.
            Count("/list");
            std::lock_guard lock(mutex_);
            // Kept before the comparison, so LastKey() also shows a key that was refused.
            lastKey_ = req.get_header_value("secret-key");
            if (lastKey_ != key_) {
                res.status = 403;
                res.set_content("forbidden", "text/plain");
                return;
            }
            // The mode matters only after the key has matched; a wrong key gets 403 in every mode.
            switch (mode_) {
                case Mode::Ok: res.set_content(document_, "application/json"); break;
                case Mode::Error:
                    res.status = 500;
                    res.set_content("server trouble", "text/plain");
                    break;
                case Mode::Empty: res.status = 200; break;
                case Mode::Broken: res.set_content("{\"items\": [{\"itemName\": ", "application/json"); break;
                case Mode::Slow: {
                    const auto until = std::chrono::steady_clock::now() + delay_;
                    // The wait runs unlocked so that setters, counters and other requests are not
                    // held up. The end time was computed from delay_ while still locked.
                    mutex_.unlock();
                    while (!stopping_ && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    // Locked again before document_ is read, and because the lock_guard unlocks
                    // once more on return. A document set during the wait is the one sent.
                    mutex_.lock();
                    res.set_content(document_, "application/json");
                    break;
                }
            }
        });
        server_.Get(R"(/img/([A-Za-z0-9_.\-]+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            Count("/img/" + name);
            std::string body;
            std::chrono::milliseconds delay;
            {
                // Body and delay are copied under the lock, so the wait and the reply below need
                // no lock and several images can be delayed side by side.
                std::lock_guard lock(mutex_);
                auto it = images_.find(name);
                if (it == images_.end()) {
                    res.status = 404;
                    return;
                }
                body = it->second;
                delay = imageDelay_;
            }
            const auto until = std::chrono::steady_clock::now() + delay;
            while (!stopping_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(body, "image/png");
        });
        // Binding happens before the thread starts, so port_ is already set when handlers or Url()
        // use it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        // Set before stop(), so a handler in a delay loop leaves at its next 5 ms check instead of
        // holding up the join for the whole delay.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    bool Running() const { return port_ > 0; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // The delay affects only Slow. Leaving it out resets it to zero.
    void SetMode(Mode mode, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        std::lock_guard lock(mutex_);
        mode_ = mode;
        delay_ = delay;
    }
    // Every image answers this late.
    void SetImageDelay(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        imageDelay_ = delay;
    }
    void SetDocument(std::string text) {
        std::lock_guard lock(mutex_);
        document_ = std::move(text);
    }
    // Takes the bytes as they are, so a test can also serve something that is no valid PNG. An
    // existing name is replaced.
    void SetImage(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        images_[name] = std::move(bytes);
    }
    void SetImage(const std::string& name, const engine::Image& image) {
        auto png = engine::EncodePng(image);
        SetImage(name, std::string(png.bytes.begin(), png.bytes.end()));
    }
    // Needs the exact path, such as "/img/kite_gray.png". A path never requested gives 0.
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    int TotalImageHits() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : hits_)
            if (path.starts_with("/img/")) n += count;
        return n;
    }
    std::string LastKey() {
        std::lock_guard lock(mutex_);
        return lastKey_;
    }

    // One document entry; the images live on this server under /img/.
    std::string Entry(const std::string& name, bool videoToUnlock = false) const {
        // The name goes into the JSON unescaped and into the image path, so it must keep to the
        // characters the image route accepts.
        return std::string("{\"itemName\":\"") + name + "\",\"colorImageUrl\":\"" + Url("/img/" + name + "_color.png") +
               "\",\"grayImageUrl\":\"" + Url("/img/" + name + "_gray.png") +
               "\",\"videoToUnlock\":" + (videoToUnlock ? "true" : "false") + "}";
    }
    static std::string Document(const std::vector<std::string>& entries) {
        std::string out = "{\"items\":[";
        // A comma precedes each entry but the first; no entries give a valid empty list.
        for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
        return out + "]}";
    }

private:
    void Count(const std::string& path) {
        std::lock_guard lock(mutex_);
        ++hits_[path];
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because the delay loops read it without the mutex.
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::string key_;
    std::string lastKey_;
    Mode mode_ = Mode::Ok;
    std::chrono::milliseconds delay_{0};
    std::chrono::milliseconds imageDelay_{0};
    // A test that sets no document gets a valid list without pictures.
    std::string document_ = "{\"items\":[]}";
    std::map<std::string, std::string> images_;
    std::map<std::string, int> hits_;
};
