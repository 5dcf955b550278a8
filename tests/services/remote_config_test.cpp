// The remote configuration against a real server on 127.0.0.1: what each
// kind of answer leaves in the four tuning values, and the values kept from
// the last good fetch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>

#include "ConfigServer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/DataFolder.h"
#include "services/ConfigController.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Plays server answers through whole starts of the configuration and compares the four settings
// each start ends with. Start builds its own client and controller every time, so the one thing
// carried from start to start is remote_config.json in the test's temporary folder. That makes the
// order of starts matter: the first test deletes the file before each case, while the second
// leaves it in place to see what later starts make of it.
struct Values {
    int timeout, inLevel, bomb, pain;
    bool operator==(const Values&) const = default;
};
// Found by gtest through the argument's namespace, so a mismatch prints as "30,1,9,5" instead of
// raw bytes.
std::ostream& operator<<(std::ostream& o, const Values& v) {
    return o << v.timeout << "," << v.inLevel << "," << v.bomb << "," << v.pain;
}

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/remote_config_XXXXXX";
        dir = mkdtemp(tmpl);
        engine::DataFolder::SetPath(dir);
    }
    void TearDown() override {
        engine::DataFolder::SetPath("");
        fs::remove_all(dir);
    }
    // One start of the configuration: defaults, fetch of url, activation, apply.
    Values Start(const std::string& url, bool* fetchOk = nullptr) {
        // Declared before config, so it is destroyed after it: the remote configuration was handed
        // this client's address.
        engine::HttpClient client;
        ConfigController config;
        config.RegisterDefaults();
        config.Remote().StartFetch(&client, url);
        // The fetch advances through Poll. 2000 rounds of 5 ms give it at least 10 seconds, after
        // which the loop ends instead of hanging the test.
        for (int guard = 0; !config.Remote().FetchDone() && guard < 2000; ++guard) {
            client.Poll();
            std::this_thread::sleep_for(5ms);
        }
        if (fetchOk) *fetchOk = config.Remote().FetchOk();
        // Runs after a failed fetch too, because that is the path on which the kept values or the
        // defaults must turn up. The four fields are read only once ApplyRemoteSettings has run.
        config.Remote().Activate();
        config.ApplyRemoteSettings();
        return {config.interstitialTimeOut, config.inLevelInterstitial, config.boosterBombStart,
                config.boosterPainStart};
    }

    ConfigServer server;
    std::string dir;
};

}  // namespace

TEST_F(RemoteConfigTest, EachKindOfAnswerLeavesTheValuesItShould) {
    const Values defaults{30, 1, 5, 5};
    // The integer limits, traced: "9223372036854775807" fits 64 bits but not 32, and
    // "99999999999999999999" fits neither, so both keys keep their defaults of 1 and 5 while the 4
    // beside them applies. The spelling "in_level_interstital" is the one the configuration reads,
    // as the good answer turns that value from 1 to 0.
    struct Case {
        const char* name;
        ConfigServer::Mode mode;
        std::string document;
        bool dead;
        bool fetchOk;
        Values values;
        const char* logs;
    } cases[] = {
        {"good answer", ConfigServer::Mode::Ok,
         R"({"interstitial_timeout":45,"in_level_interstital":0,"booster_bomb_start":9,"booster_pain_start":"7"})",
         false, true, {45, 0, 9, 7}, "boosterPainStart = 7"},
        {"keys left out keep their defaults", ConfigServer::Mode::Ok, R"({"booster_bomb_start":9})", false, true,
         {30, 1, 9, 5}, "boosterBombStart = 9"},
        {"error status", ConfigServer::Mode::Error, "", false, false, defaults, "boosterBombStart = 5"},
        {"slow answer", ConfigServer::Mode::Slow, R"({"booster_bomb_start":9})", false, false, defaults, ""},
        {"broken JSON", ConfigServer::Mode::Broken, "", false, false, defaults, ""},
        {"not an object", ConfigServer::Mode::Ok, "[9, 7]", false, false, defaults, ""},
        {"no server", ConfigServer::Mode::Ok, "", true, false, defaults, ""},
        // A bad value keeps its key's default; the other keys still apply.
        {"not an integer", ConfigServer::Mode::Ok,
         R"({"interstitial_timeout":20,"in_level_interstital":"often","booster_bomb_start":9})", false, true,
         {20, 1, 9, 5}, "DEBUG: Error convert data from config: the value of \"in_level_interstital\""},
        {"a fraction among good keys", ConfigServer::Mode::Ok,
         R"({"interstitial_timeout":30,"in_level_interstital":1.5,"booster_bomb_start":5,"booster_pain_start":5})",
         false, true, {30, 1, 5, 5}, "the value of \"in_level_interstital\" is not an integer: 1.5"},
        {"a text too big for 64 bits", ConfigServer::Mode::Ok,
         R"({"in_level_interstital":"9223372036854775807","booster_bomb_start":"99999999999999999999","booster_pain_start":4})",
         false, true, {30, 1, 5, 4}, "the value of \"booster_bomb_start\" does not fit in 32 bits"},
        {"too big for 32 bits", ConfigServer::Mode::Ok, R"({"booster_pain_start":5000000000,"booster_bomb_start":3})",
         false, true, {30, 1, 3, 5}, "does not fit in 32 bits"},
        {"an object as a value", ConfigServer::Mode::Ok, R"({"booster_bomb_start":{"a":[1]},"booster_pain_start":2})",
         false, true, {30, 1, 5, 2}, "is not an integer: an object"},
        {"nested too deeply", ConfigServer::Mode::Ok,
         std::string(32000, '[') + std::string(32000, ']'), false, false, defaults, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a failing case would pick up the values kept by an earlier good one: "error
        // status" would show the 9 bombs of the case before it instead of 5.
        fs::remove(fs::path(dir) / "remote_config.json");
        server.Set(c.mode, c.document, 4000ms);
        engine::LogCapture log;
        bool ok = false;
        // Start also fills ok, so this has to come before the check of ok.
        EXPECT_EQ(Start(c.dead ? ConfigServer::DeadUrl() : server.Url(), &ok), c.values);
        EXPECT_EQ(ok, c.fetchOk);
        EXPECT_TRUE(log.Contains(c.logs)) << log.Text();
        // The summary always names all four values in use.
        EXPECT_TRUE(log.Contains("DEBUG:\ninterstitialTimeOut = ")) << log.Text();
        EXPECT_TRUE(log.Contains("\nboosterPainStart = ")) << log.Text();
        // The file must exist exactly when the fetch succeeded; a refused document may not leave
        // one behind.
        EXPECT_EQ(fs::exists(fs::path(dir) / "remote_config.json"), c.fetchOk);
        // Only the good values are kept for the next start without a network.
        if (c.fetchOk) {
            std::ifstream in(fs::path(dir) / "remote_config.json");
            const auto kept = nlohmann::json::parse(in)["values"];
            for (const auto& [key, value] : kept.items()) {
                // Accepted values may be kept as text, such as the "7" of the good answer, so both
                // forms are brought to plain characters for one check.
                const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
                long long n = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
                EXPECT_TRUE(value.is_number_integer() || value.is_string()) << key;
                // The whole text has to be consumed, and the number must survive a cast to 32
                // bits: 5000000000 would come back as 705032704 and fail.
                EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size() && n == int32_t(n)) << key << ": " << text;
            }
            // With nobody answering, the same values can come only from the kept file.
            EXPECT_EQ(Start(ConfigServer::DeadUrl()), c.values);
        }
    }
}

TEST_F(RemoteConfigTest, AFailedFetchUsesTheValuesOfTheLastGoodOne) {
    server.Set(ConfigServer::Mode::Ok, R"({"booster_bomb_start":9,"booster_pain_start":7})");
    EXPECT_EQ(Start(server.Url()), (Values{30, 1, 9, 7}));
    // Two failures in a row also show that a failed fetch does not wipe or overwrite the kept
    // file.
    for (ConfigServer::Mode failure : {ConfigServer::Mode::Error, ConfigServer::Mode::Broken}) {
        server.Set(failure);
        EXPECT_EQ(Start(server.Url()), (Values{30, 1, 9, 7}));
    }
    EXPECT_EQ(Start(""), (Values{30, 1, 9, 7}));  // no address at all

    // A newer good answer replaces the kept values whole.
    server.Set(ConfigServer::Mode::Ok, R"({"booster_bomb_start":2})");
    // The 7 of the earlier answer is gone: the new document lacks booster_pain_start, so that
    // value returns to its default of 5 and is not merged from the old file.
    EXPECT_EQ(Start(server.Url()), (Values{30, 1, 2, 5}));
    server.Set(ConfigServer::Mode::Error);
    EXPECT_EQ(Start(server.Url()), (Values{30, 1, 2, 5}));

    // A damaged kept file is reported and the defaults serve.
    std::ofstream(fs::path(dir) / "remote_config.json") << "{\"values\": {\"booster_bo";
    engine::LogCapture log;
    // The server is still set to fail, so this start has to turn to the damaged file.
    EXPECT_EQ(Start(server.Url()), (Values{30, 1, 5, 5}));
    EXPECT_TRUE(log.Contains("kept remote configuration is damaged")) << log.Text();

    // Kept values nested 150 000 levels deep, or a bad kept value: refused, the rest serves.
    struct Kept {
        std::string text;
        Values values;
    } kept[] = {
        {R"({"values":{"booster_bomb_start":)" + std::string(150000, '[') + std::string(150000, ']') + "}}",
         {30, 1, 5, 5}},
        {R"({"values":{"booster_bomb_start":"lots","booster_pain_start":8}})", {30, 1, 5, 8}},
    };
    for (const Kept& k : kept) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Start reads it. Opening it also truncates what the previous case left.
        std::ofstream(fs::path(dir) / "remote_config.json") << k.text;
        EXPECT_EQ(Start(""), k.values);
    }
}
