// The app from its start scene: the service start-up, the remote values the
// game scene then uses, the dependency check and the push token.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ConfigServer.h"
#include "economy/BombController.h"
#include "economy/BreakTimeWindow.h"
#include "economy/BucketController.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolder.h"
#include "framework/CUtils.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "scenes/Scenes.h"
#include "services/Analytics.h"
#include "services/ConfigController.h"
#include "services/FirebaseController.h"
#include "services/sdk/Push.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole app headless from its start scene to the game scene, then checks what the
// services left in the controllers, the saved preferences, the log and the event files. Settings
// and files in the data folder steer a start, so a test puts them in place before calling Start.
// Stop takes down the app and the global state around it, which lets one test start several times.
// The data folder outlives Stop, so a test either wipes it between starts or relies on what was
// kept there.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/start_up_XXXXXX";
        dataDir = mkdtemp(tmpl);
    }
    void TearDown() override {
        // Comes first so the app is down before its folder is deleted, including when an ASSERT
        // ended the test early.
        Stop();
        // Settings are global and Stop leaves them alone, so a value such as services_unavailable
        // would otherwise reach the next test.
        engine::Settings::Clear();
        fs::remove_all(dataDir);
    }
    // Starts the app at the start scene and runs it until the game scene is up.
    void Start(int frames = 600) {
        RegisterGameScenes();
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = dataDir;
        o.assetsDir = std::string(PR_SOURCE_DIR) + "/assets";
        o.fixedDt = 1.0f / 60.0f;
        std::string error;
        ASSERT_TRUE(app.Init(o, &error)) << error;
        // Set only after Init succeeded. A failed ASSERT above returns from Start alone, not from
        // the test, and Stop then has nothing to shut down.
        running = true;
        // Ends when the game controller appears or the frames run out, which is not reported here;
        // a test that needs the game scene asserts the instance itself.
        for (int i = 0; i < frames && !GameController::instance; ++i) {
            app.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the server answers in real time
        }
        app.Frame();
        app.Frame();
    }
    void Stop() {
        // Makes a second call harmless, as when TearDown follows a test that has already stopped
        // the app.
        if (!running) return;
        app.Shutdown();
        engine::Input::Reset();
        GameState::Reset();
        running = false;
    }
    // Reads one JSON document per line. A missing file gives an empty list, while a malformed line
    // makes parse throw and fails the test.
    std::vector<nlohmann::json> Lines(const char* file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(engine::DataFolder::FilePath(file));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<nlohmann::json> PushEvents(const char* file = analytics::kFirstServiceFile) {
        std::vector<nlohmann::json> out;
        for (auto& l : Lines(file))
            if (l.at("event") == "push_token") out.push_back(l);
        return out;
    }

    engine::App app;
    bool running = false;
    std::string dataDir;
    ConfigServer server;
};

}  // namespace

TEST_F(StartUpTest, TheGameSceneStartsWithTheRemoteValuesOrTheDefaults) {
    // The expected values follow the document below: booster_bomb_start 9 gives 9 bombs,
    // booster_pain_start 7 gives 7 buckets, and in_level_interstital 0 turns the breaks off.
    // Without an address the defaults give 5, 5 and breaks on.
    struct Case {
        const char* name;
        bool withServer;
        int bombs, buckets;
        bool breaks;
    } cases[] = {{"remote values", true, 9, 7, false}, {"no address", false, 5, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kept remote values and the saved booster counts live here, so the first case's 9 and
        // 7 would otherwise carry over into the second.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::Settings::Clear();
        server.Set(ConfigServer::Mode::Ok,
                   R"({"interstitial_timeout":12,"in_level_interstital":0,"booster_bomb_start":9,"booster_pain_start":7})");
        // The server is ready to answer 9 and 7 in both cases; only the missing address keeps the
        // second case on its defaults.
        if (c.withServer) engine::Settings::Set("remote_config_url", server.Url());
        engine::LogCapture log;
        Start();
        ASSERT_TRUE(GameController::instance) << log.Text();
        EXPECT_EQ(app.GetWorld().Find("canvasStart"), nullptr);  // the title screen went with its scene
        EXPECT_EQ(BombController::Instance()->counterBomb, c.bombs);
        EXPECT_EQ(BucketController::Instance()->counterBucket, c.buckets);
        // The fallback of -1 matches no expected count, so a key that was never saved fails the
        // check.
        EXPECT_EQ(CUtils::Prefs().GetInt("Bomb", -1), c.bombs);
        EXPECT_EQ(CUtils::Prefs().GetInt("Buckets", -1), c.buckets);
        EXPECT_EQ(BreakTimeWindow::Instance()->isNeedBreakTime, c.breaks);
        // The controllers of the start scene survived; the game scene's copies went.
        auto* config = ConfigController::Instance();
        ASSERT_TRUE(config);
        EXPECT_FALSE(config->initOnAwake);
        EXPECT_TRUE(FirebaseController::Instance()->app.has_value());
        EXPECT_TRUE(log.Contains("DEBUG - dependencyStatus = Available"));
        Stop();
    }
}

TEST_F(StartUpTest, WhenTheServicesAreUnavailableTheGameStartsWithTheLocalDefaults) {
    server.Set(ConfigServer::Mode::Ok, R"({"booster_bomb_start":9})");
    // The address is valid and the server would answer 9, so the 5 bombs and the zero hits below
    // come from the unavailable services alone.
    engine::Settings::Set("remote_config_url", server.Url());
    engine::Settings::Set("services_unavailable", "1");
    engine::LogCapture log;
    Start();
    ASSERT_TRUE(GameController::instance) << log.Text();
    EXPECT_TRUE(log.Contains("DEBUG - dependencyStatus = UnavailableOther")) << log.Text();
    EXPECT_TRUE(log.Contains("Could not resolve all service dependencies")) << log.Text();
    EXPECT_EQ(server.Hits(), 0);
    EXPECT_EQ(BombController::Instance()->counterBomb, 5);
    EXPECT_FALSE(FirebaseController::Instance()->app.has_value());
}

TEST_F(StartUpTest, ThePushTokenIsSentInTwoPartsToTheFirstServiceOnly) {
    struct Case {
        // A token is cut after 100 characters: 152 gives 100 and 52, 90 gives 90 and nothing, and
        // 100 sits exactly on the edge. The second part must be present even when empty, since
        // at() throws on a missing key.
        std::size_t length;
        std::size_t part1;
    } cases[] = {{152, 52}, {90, 0}, {100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The event file grows across starts, so an earlier case's event would break the count of
        // one.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::string token;
        for (std::size_t i = 0; i < c.length; ++i) token.push_back("abcXYZ019:-_"[i % 12]);
        engine::Settings::Set("push_token", token);
        engine::LogCapture log;
        Start();
        auto events = PushEvents();
        ASSERT_EQ(events.size(), 1u);
        const auto& params = events[0].at("params");
        EXPECT_EQ(params.at("push_token_0").get<std::string>(), token.substr(0, std::min<std::size_t>(100, c.length)));
        EXPECT_EQ(params.at("push_token_1").get<std::string>().size(), c.part1);
        EXPECT_EQ(params.at("push_token_0").get<std::string>() + params.at("push_token_1").get<std::string>(), token);
        EXPECT_TRUE(PushEvents(analytics::kSecondServiceFile).empty());
        EXPECT_TRUE(log.Contains("DEBUG - Received Registration Token: "));
        // Looking for the first 40 characters also catches a log line that shows only the
        // beginning of the token.
        EXPECT_FALSE(log.Contains(token.substr(0, 40))) << "the token reached the log";
        Stop();
    }
}

TEST_F(StartUpTest, WithoutASettingARandomTokenIsMadeOnceAndKept) {
    Start();
    Stop();
    // Starts again on the same data folder, so the token kept by the first run is there to be
    // found.
    Start();
    auto events = PushEvents();
    ASSERT_EQ(events.size(), 2u);
    const std::string first = events[0]["params"]["push_token_0"].get<std::string>() +
                              events[0]["params"]["push_token_1"].get<std::string>();
    EXPECT_EQ(first.size(), 152u);
    EXPECT_EQ(events[1]["params"], events[0]["params"]);
    // Another install makes another token.
    EXPECT_NE(sdk::Push::NewToken(), first);

    engine::LogCapture log;
    // Delivered while the app of the second start is still running, so its message handling is in
    // place.
    sdk::Push::Get().Deliver({"sender-1", {{"offer", "gift"}}});
    EXPECT_TRUE(log.Contains("DEBUG - Received a new message from: push  {\"offer\":\"gift\"} ")) << log.Text();
}

TEST_F(StartUpTest, AnOversizedOrBinaryKeptTokenIsReplacedNotReported) {
    struct Case {
        const char* what;
        // The binary case passes its length of 9 because the zero byte would end the text early.
        // Its literal is split before "def" because those letters are hex digits and would be read
        // as part of the \x01 escape.
        std::string kept;
    } cases[] = {
        {"100 MB", std::string(100u << 20, 'a')},
        {"a few hundred characters too long", std::string(600, 'a')},
        {"binary", std::string("abc\0\xff\x01" "def", 9)},
        {"spaces", "one token with spaces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::ofstream(fs::path(dataDir) / sdk::Push::kTokenFile, std::ios::binary) << c.kept;
        engine::LogCapture log;
        Start();
        auto events = PushEvents();
        ASSERT_EQ(events.size(), 1u);
        const std::string sent = events[0]["params"]["push_token_0"].get<std::string>() +
                                 events[0]["params"]["push_token_1"].get<std::string>();
        EXPECT_EQ(sent.size(), sdk::Push::kTokenLength);
        // The 100 MB case would break this bound if the kept text had been sent on as it was.
        EXPECT_LT(fs::file_size(engine::DataFolder::FilePath(analytics::kFirstServiceFile)), 4096u);
        // The file on disk must be replaced as well, not just the token in memory; it holds one
        // byte more than the token.
        EXPECT_EQ(fs::file_size(fs::path(dataDir) / sdk::Push::kTokenFile), sdk::Push::kTokenLength + 1);
        EXPECT_TRUE(log.Contains("kept push token unusable")) << log.Text();
        Stop();
    }
}

TEST_F(StartUpTest, TheGameScenesFadeFetchesTheReportIdWhenAnAddressIsSet) {
    Start();
    // A baseline: with no address set the key stays absent, so its later appearance is due to the
    // setting.
    EXPECT_FALSE(CUtils::Prefs().HasKey("ri"));
    Stop();
    engine::Settings::Set("report_id_url", server.Url("/report"));
    Start();
    // The answer may arrive after Start has returned, so up to 300 more frames run, with at least
    // 0.6 seconds of sleep between them.
    for (int i = 0; i < 300 && !CUtils::Prefs().HasKey("ri"); ++i) {
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(CUtils::Prefs().GetString("ri"), "r-42");
}
