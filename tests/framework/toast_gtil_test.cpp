// The Debian build of cpp-httplib is compiled with these; the header must see them too.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/CUtils.h"
#include "framework/GTil.h"
#include "framework/Toast.h"

using namespace engine;

namespace {
// Advances one frame by hand. Replies are polled before the routines run, so a routine waiting for
// one can go on in the same frame. The toast test sets no default client, hence the null check.
void Step(World& w) {
    Time::BeginFrame(0.05f);
    w.RunStarts();
    w.RunUpdate();
    if (auto* h = HttpClient::Default()) h->Poll();
    w.RunRoutines();
    w.RunLateUpdate();
    w.RunEndOfFrame();
    w.FlushDestroys();
}
}  // namespace

TEST(Toast, QueuedMessagesShowOneAfterAnotherWithASecondBetween) {
    Time::Reset();
    // A fixed step makes the timing independent of the machine: twenty calls of Step() are one
    // second.
    Time::SetFixedDelta(0.05f);
    World world;
    world.MakeCurrent();
    auto* root = GameObject::Create("Toast");
    auto* bg = GameObject::Create("Background", root);
    auto* bgRect = bg->AddComponent<RectTransform>();
    auto* label = GameObject::Create("Message", bg);
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();
    auto* toast = root->AddComponent<Toast>();
    toast->backgroundTransform = bgRect;
    toast->messageTransform = text;
    EXPECT_FALSE(bg->ActiveSelf());  // hidden when created

    Toast::ShowMessage("first", 1.5f);
    Toast::ShowMessage("second", 1.0f);
    // The first message appears at once, without a frame being stepped, while the second waits in
    // the queue.
    EXPECT_EQ(text->text, "first");
    EXPECT_TRUE(bg->ActiveSelf());
    float secondShownAt = -1;
    // Gives up after 120 frames, or 6 s; secondShownAt then stays at -1 and the check below fails.
    for (int i = 0; i < 120 && secondShownAt < 0; ++i) {
        Step(world);
        if (text->text == "second") secondShownAt = Time::time;
    }
    // 1.5 s on screen, then 1 s of hiding before the next one.
    EXPECT_NEAR(secondShownAt, 2.5f, 0.11f);
    // Another 3 s cover the second message's 1 s on screen and the second of hiding after it.
    for (int i = 0; i < 60; ++i) Step(world);
    EXPECT_FALSE(toast->isShowing);
    EXPECT_FALSE(bg->ActiveSelf());
    // The fixed step is static and would otherwise carry over into later tests.
    Time::SetFixedDelta(0);
}

TEST(GTil, StoresTheReportIdOfTheConfiguredAddressOnly) {
    httplib::Server server;
    std::string answer = R"({"reportId": "r-42"})";
    // The handler captures answer by reference, so assigning to it between runs changes what the
    // server sends next.
    server.Get("/id.json", [&](const httplib::Request&, httplib::Response& res) { res.set_content(answer, "application/json"); });
    server.set_keep_alive_max_count(1);
    server.set_read_timeout(0, 200000);
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpClient http;
    HttpClient::SetDefault(&http);
    PrefStore store;
    PrefStore::SetDefault(&store);
    Time::Reset();
    Time::SetFixedDelta(0.05f);

    // Each run builds a new world, so the ScreenFade component starts afresh and the request is
    // made again.
    auto run = [&] {
        World world;
        world.MakeCurrent();
        GameObject::Create("Fade")->AddComponent<ScreenFade>();
        // Steps two frames at most, and stops sooner once a request is pending.
        for (int i = 0; i < 200 && http.Pending() == 0 && i < 2; ++i) Step(world);
        for (int i = 0; i < 400; ++i) {
            Step(world);
            // Done when no request is pending and no routine is left; 400 frames is the limit. The
            // short sleep gives the server's thread real time to answer, since game time does not
            // wait for it.
            if (http.Pending() == 0 && world.RoutineCount() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };

    Settings::Set(GTil::kSettingKey, "");
    run();
    EXPECT_FALSE(store.HasKey("ri"));

    Settings::Set(GTil::kSettingKey, "http://127.0.0.1:" + std::to_string(port) + "/id.json");
    run();
    EXPECT_EQ(store.GetString("ri"), "r-42");

    answer = "not json";
    // Without this the "r-42" of the run before would still be there and hide whether the bad
    // answer was stored.
    store.DeleteKey("ri");
    run();
    EXPECT_FALSE(store.HasKey("ri"));

    // Nested 100 000 levels: refused whole, and the start goes on.
    answer = R"({"reportId":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    {
        LogCapture log;
        run();
        EXPECT_FALSE(store.HasKey("ri"));
        EXPECT_TRUE(log.Contains("report id: the answer nests too deeply")) << log.Text();
    }
    answer = R"({"reportId": {"shard": [1, 2]}})";
    run();
    // An id that is an object is kept as compact JSON text, without the spaces of the answer.
    EXPECT_EQ(store.GetString("ri"), R"({"shard":[1,2]})");

    // The defaults point at local objects, so they are cleared before those go out of scope.
    Settings::Set(GTil::kSettingKey, "");
    PrefStore::SetDefault(nullptr);
    HttpClient::SetDefault(nullptr);
    // The serving thread returns from listening only after stop(), so joining first would hang.
    server.stop();
    serving.join();
    Time::SetFixedDelta(0);
}
