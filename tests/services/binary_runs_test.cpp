// The game binary from its start scene, driven by scripts: the remote
// configuration a new player gets, the kept values after a failed fetch, and
// one journey checked against the analytics catalogue (its script, screenshots
// and event files are kept in <build>/services_journey/).
#include <sstream>

#include "../game/GameSceneFixture.h"
#include "ConfigServer.h"
#include "engine/storage/PrefStore.h"
#include "services/Analytics.h"
#include "support/FirstStart.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

constexpr char kAdjustToken[] = "z9y8x7w6v5u4";
constexpr char kTenjinKey[] = "Z9Y8X7W6V5U4T3S2R1Q0P9O8N7M6L5K4";

struct Outcome {
    GameRun run;
    int bombs = -1, buckets = -1;
};

class BinaryRuns : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
        runDir = dataDir + "/run";
        fs::create_directories(runDir);
    }
    // One start of the binary on runDir with these settings and this script.
    Outcome RunGame(const std::map<std::string, std::string>& settings, const std::string& script = "wait 0.5\nquit\n",
                    bool quickAdverts = true) {
        const std::string settingsPath = dataDir + "/settings.txt";
        {
            std::ofstream out(settingsPath);
            for (const auto& [k, v] : settings) out << k << " = " << v << "\n";
        }
        std::ofstream(dataDir + "/run.script") << script;
        Outcome o;
        o.run = RunGameBinary("--headless --data-dir " + runDir + " --settings " + settingsPath + " --script " +
                              dataDir + "/run.script", quickAdverts);
        engine::PrefStore prefs;
        if (prefs.Open(runDir + "/prefs.sqlite")) {
            o.bombs = prefs.GetInt("Bomb", -1);
            o.buckets = prefs.GetInt("Buckets", -1);
        }
        return o;
    }
    static std::string Summary(int timeout, int inLevel, int bombs, int buckets) {
        return "DEBUG:\ninterstitialTimeOut = " + std::to_string(timeout) + "\ninLevelInterstitial = " +
               std::to_string(inLevel) + "\nboosterBombStart = " + std::to_string(bombs) +
               "\nboosterPainStart = " + std::to_string(buckets);
    }
    // A new player on the same device: the save goes, the data folder's other files stay.
    void NewPlayer() {
        for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) fs::remove(runDir + "/" + f);
    }

    ConfigServer server;
    std::string runDir;
};

std::vector<nlohmann::json> Lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<std::string> EventNames(const std::string& path) {
    std::vector<std::string> out;
    for (auto& l : Lines(path))
        if (l.contains("event")) out.push_back(l["event"]);
    return out;
}

// The names of `expected` appear in `sent` in this order (others may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& sent, const std::vector<std::string>& expected) {
    auto at = sent.begin();
    for (const std::string& name : expected) {
        at = std::find(at, sent.end(), name);
        if (at == sent.end()) {
            std::string all;
            for (auto& s : sent) all += s + " ";
            return ::testing::AssertionFailure() << "\"" << name << "\" missing or out of order in: " << all;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(BinaryRuns, ANewPlayerGetsTheRemoteStartStocksOrTheDefaultsAndFailedFetchesKeepTheLastGoodValues) {
    server.Set(ConfigServer::Mode::Ok, R"({"booster_bomb_start":9,"booster_pain_start":7})");
    Outcome o = RunGame({{"remote_config_url", server.Url()}});
    ASSERT_EQ(o.run.status, 0) << o.run.output;
    EXPECT_EQ(o.bombs, 9);
    EXPECT_EQ(o.buckets, 7);
    EXPECT_NE(o.run.output.find(Summary(30, 1, 9, 7)), std::string::npos) << o.run.output;

    // The server fails now: a new player still gets the last good values.
    for (ConfigServer::Mode failure : {ConfigServer::Mode::Error, ConfigServer::Mode::Broken}) {
        NewPlayer();
        server.Set(failure);
        o = RunGame({{"remote_config_url", server.Url()}});
        ASSERT_EQ(o.run.status, 0) << o.run.output;
        EXPECT_EQ(o.bombs, 9);
        EXPECT_EQ(o.buckets, 7);
        EXPECT_NE(o.run.output.find("remote configuration fetch failed"), std::string::npos);
    }

    // No server ever: the local defaults.
    fs::remove_all(runDir);
    fs::create_directories(runDir);
    o = RunGame({{"remote_config_url", ConfigServer::DeadUrl()}});
    ASSERT_EQ(o.run.status, 0) << o.run.output;
    EXPECT_EQ(o.bombs, 5);
    EXPECT_EQ(o.buckets, 5);
    EXPECT_NE(o.run.output.find(Summary(30, 1, 5, 5)), std::string::npos) << o.run.output;

    // A remote 0 turns the breaks off for the run.
    server.Set(ConfigServer::Mode::Ok, R"({"in_level_interstital":0})");
    o = RunGame({{"remote_config_url", server.Url()}});
    EXPECT_NE(o.run.output.find(Summary(30, 0, 5, 5)), std::string::npos) << o.run.output;
}

// First start, tutorial turn, a booster bought, a picture finished, an
// advert watched, the map. Each list is what the catalogue says this journey
// sends to that service, in order (other events may come between). The
// tutorial window's "tutorial_start" and "tutorial_finished" or
// "tutorial_close_before_finished" belong after "image_start_1" once the
// window exists; the daily bonus, rate prompt and offer windows are not on
// this road.
TEST_F(BinaryRuns, AJourneySendsTheCatalogueEventsInOrderAndNoSecretAnywhere) {
    OpenPicture(1);
    std::ostringstream taps;
    std::vector<Tile*> tiles(TheBoard()->tiles.begin(), TheBoard()->tiles.end());
    std::stable_sort(tiles.begin(), tiles.end(), [](Tile* a, Tile* b) { return a->number < b->number; });
    for (Tile* t : tiles) {
        const engine::Vec2 p = CanvasPointOf(t);
        taps << "tap " << p.x << " " << p.y << "\n";
    }
    const std::string out = std::string(PR_BINARY_DIR) + "/services_journey";
    fs::create_directories(out);
    std::ostringstream s;
    s << kAfterFirstStart << "screenshot " << out << "/01_first_start.png\n"
      << "click canvasHome/List/Grid/Item_1\nframes 3\nwait 1.2\n"
      << "click canvasMain/Boosters/bombButton\nwait 0.4\nscreenshot " << out << "/02_booster_window.png\n"
      << "click canvasRewardWindow/RewardWindow/substrate/Panel/Row_2/goldButton\nframes 2\n"
      << "click canvasMain/Boosters/bombButton\nframes 2\n"  // puts the bomb away again
      << taps.str() << "wait 0.6\nscreenshot " << out << "/03_complete.png\n"
      // The doubled gold's advert fills the window; its close button comes after the countdown.
      << "click canvasMain/completeDialog/Buttons/buttonWinRewardLevel\nwait 0.5\nscreenshot " << out
      << "/04_advert.png\nwait 2\nscreenshot " << out << "/05_advert_close.png\n"
      << "click canvasAdvert/Card/closeButton\nwait 1.5\n"
      << "click canvasHome/mapButton\nwait 3\nscreenshot " << out << "/06_map.png\nquit\n";
    {
        engine::PrefStore seed;
        ASSERT_TRUE(seed.Open(runDir + "/prefs.sqlite"));
        seed.SetInt("Gold", 100);
        seed.SetInt("Bomb", 0);
        // Past the tutorial and the daily bonus's first offering: their windows would cover the journey.
        seed.SetInt("TutorialEnd", 1);
        seed.SetInt("CompleteFirst", 1);
        seed.Save();
    }
    std::ofstream(out + "/journey.script") << s.str();
    // A player's rewarded advert (a shorter countdown); interstitials stay quick.
    Outcome o = RunGame({{"adjust_app_token", kAdjustToken},
                         {"tenjin_key", kTenjinKey},
                         {"ads_reward_duration", "2"},
                         {"ads_interstitial_duration", "1"},
                         {"ads_interstitial_close_after", "0"}},
                        s.str(), false);
    ASSERT_EQ(o.run.status, 0) << o.run.output;
    // Kept with the screenshots, to read what the run sent.
    for (const char* f : {analytics::kFirstServiceFile, analytics::kSecondServiceFile, analytics::kAttributionFile})
        fs::copy_file(runDir + "/" + f, out + "/" + f, fs::copy_options::overwrite_existing);

    const std::string first = runDir + "/" + analytics::kFirstServiceFile;
    const std::string second = runDir + "/" + analytics::kSecondServiceFile;
    const std::vector<std::string> both = {"picture_1_start",
                                           "image_start_1",
                                           "booster_bomb_for_gold",
                                           "image_end_item_status_Room_1_1",
                                           "image_finished_1",
                                           "next_level_button",
                                           "show_video_ad"};
    std::vector<std::string> firstOnly = {"push_token"};
    firstOnly.insert(firstOnly.end(), both.begin(), both.end());
    std::vector<std::string> secondOnly = {"game_start"};
    secondOnly.insert(secondOnly.end(), both.begin(), both.end());
    secondOnly.push_back("revenue_action");  // the rewarded advert's impression
    EXPECT_TRUE(InOrder(EventNames(first), firstOnly));
    EXPECT_TRUE(InOrder(EventNames(second), secondOnly));
    for (const char* secondOnlyEvent : {"game_start", "revenue_action"}) {
        auto names = EventNames(first);
        EXPECT_EQ(std::count(names.begin(), names.end(), secondOnlyEvent), 0) << secondOnlyEvent;
    }
    // The advert was on screen until its close button was pressed (the map came after).
    EXPECT_NE(o.run.output.find("advert on screen: Rewarded"), std::string::npos) << o.run.output;
    for (const char* shot : {"04_advert.png", "05_advert_close.png", "06_map.png"})
        EXPECT_TRUE(fs::exists(out + "/" + shot)) << shot;
    auto names = EventNames(second);
    EXPECT_EQ(std::count(names.begin(), names.end(), "push_token"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "game_start"), 1);

    // Every impression: a revenue report and an attribution record.
    const auto impressions = std::count(names.begin(), names.end(), "revenue_action");
    EXPECT_GE(impressions, 2);  // the banner and the rewarded advert
    EXPECT_EQ(static_cast<long>(Lines(runDir + "/" + analytics::kSecondServiceRevenueFile).size()), impressions);
    auto adjust = Lines(runDir + "/" + analytics::kAttributionFile);
    ASSERT_FALSE(adjust.empty());
    EXPECT_EQ(adjust[0]["kind"], "start");
    EXPECT_EQ(static_cast<long>(adjust.size()) - 1, impressions);
    EXPECT_EQ(Lines(runDir + "/" + analytics::kSecondAttributionFile).size(), 1u);

    // No secret in the output or in any file the run left.
    for (const char* secret : {kAdjustToken, kTenjinKey}) {
        EXPECT_EQ(o.run.output.find(secret), std::string::npos) << secret;
        for (const auto& e : fs::recursive_directory_iterator(runDir)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find(secret), std::string::npos) << e.path();
        }
    }
}
