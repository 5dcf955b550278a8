// End to end: the game binary with scripts. A new player's first picture
// shows the tutorial (paged by swipes, closed from the last page), the
// finish-now offer after two minutes finishes the picture by an advert, a
// break comes at three minutes with its interstitial and gold, leaving the
// finished picture offers the daily bonus; the gift is taken from the home
// screen. Later runs with the clock moved a day open the next day each time,
// day 7 then day 1. The rate prompt comes back with a don't-show-again
// button. Screenshots are kept in <build>/engagement_e2e/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/storage/PrefStore.h"
#include "services/Analytics.h"
#include "support/FirstStart.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

class EngagementE2E : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/engagement_e2e_XXXXXX";
        dataDir = mkdtemp(tmpl);
        out = std::string(PR_BINARY_DIR) + "/engagement_e2e";
        fs::create_directories(out);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // Runs a script (and optional settings) on this test's data folder.
    GameRun Play(const std::string& name, const std::string& script, const std::string& size = "720x1280",
                 const std::string& settings = "", const std::string& extra = "") {
        const std::string scriptPath = dataDir + "/" + name + ".script";
        std::ofstream(scriptPath) << script;
        std::string args = "--headless --size " + size + " --data-dir " + dataDir + " --script " + scriptPath + " " +
                           extra;
        if (!settings.empty()) {
            const std::string settingsPath = dataDir + "/" + name + ".settings";
            std::ofstream(settingsPath) << settings;
            args += " --settings " + settingsPath;
        }
        GameRun r = RunGameBinary(args);
        EXPECT_EQ(r.status, 0) << r.output;
        return r;
    }

    void Seed(const std::vector<std::pair<std::string, std::string>>& texts, const std::vector<std::pair<std::string, int>>& ints) {
        engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open(dataDir + "/prefs.sqlite"));
        for (const auto& [k, v] : texts) prefs.SetString(k, v);
        for (const auto& [k, v] : ints) prefs.SetInt(k, v);
        ASSERT_TRUE(prefs.Save());
    }
    int Int(const std::string& key, int fallback = -1) {
        engine::PrefStore prefs;
        if (!prefs.Open(dataDir + "/prefs.sqlite")) return -2;
        return prefs.GetInt(key, fallback);
    }
    bool Has(const std::string& key) {
        engine::PrefStore prefs;
        return prefs.Open(dataDir + "/prefs.sqlite") && prefs.HasKey(key);
    }

    // Event names one analytics file holds, in order.
    std::vector<std::string> Events(const char* file) {
        std::vector<std::string> names;
        std::ifstream in(dataDir + "/" + file);
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("event"));
        return names;
    }
    // Both services got these events in this order, other events between them allowed.
    void ExpectInOrder(const std::vector<std::string>& wanted) {
        for (const char* file : {analytics::kFirstServiceFile, analytics::kSecondServiceFile}) {
            SCOPED_TRACE(file);
            const auto all = Events(file);
            size_t at = 0;
            for (const auto& name : all)
                if (at < wanted.size() && name == wanted[at]) ++at;
            EXPECT_EQ(at, wanted.size()) << "missing from " << (at < wanted.size() ? wanted[at] : "");
        }
    }
    int Count(const std::string& name) {
        int n = 0;
        for (const auto& e : Events(analytics::kFirstServiceFile)) n += e == name;
        return n;
    }
    void ExpectShot(const std::string& file) {
        const engine::ImageResult img = engine::LoadImageFile(out + "/" + file);
        EXPECT_TRUE(img.ok) << file << ": " << img.error;
    }

    std::string dataDir, out;
};

std::string Shot(const std::string& out, const std::string& name) { return "screenshot " + out + "/" + name + "\n"; }

TEST_F(EngagementE2E, AFirstPictureBringsTheTutorialTheOffersABreakAndTheDailyBonus) {
    for (const std::string size : {"720x1280", "1280x720"}) {
        SCOPED_TRACE(size);
        TearDown();
        SetUp();
        const std::string o = out;
        const std::string p = size + "_";
        std::ostringstream s;
        // The first start flies the map to the first room; then the level tab.
        s << "wait 6\nclick canvasHome/Footer/Tab_0\nframes 2\nclick canvasHome/List/Grid/Item_1\nwait 1.5\n" << Shot(o, p + "01_tutorial_page1.png");
        // A left swipe goes on, a right swipe comes back; Next goes on to the "Close" page.
        s << "drag 560 640 160 640 0.2\nwait 0.3\n" << Shot(o, p + "02_tutorial_page2.png");
        s << "drag 160 640 560 640 0.2\nwait 0.3\n";
        s << "click canvasTutorial/substrate/Panel/nextButton\nclick canvasTutorial/substrate/Panel/nextButton\n";
        s << "click canvasTutorial/substrate/Panel/nextButton\nwait 0.3\n" << Shot(o, p + "03_tutorial_page4.png");
        s << "click canvasTutorial/substrate/Panel/nextButton\nwait 0.5\n";
        // Two minutes after opening: the finish-now offer, taken.
        s << "wait 118.5\n" << Shot(o, p + "04_finish_now.png");
        s << "click canvasMain/FinishNow/substrate\nwait 6\n" << Shot(o, p + "05_finished.png");
        // Three minutes after opening: the break, 4 3 2 1 0, then an interstitial and 10 gold.
        s << "wait 54\n" << Shot(o, p + "06_break.png");
        // Home: the room reveals the piece (1.5 s), then the daily bonus opens 2 s on.
        s << "wait 5\nclick canvasMain/completeDialog/Buttons/buttonWinLevel\nwait 3.8\n";
        s << Shot(o, p + "07_daily_day1.png");
        s << "click canvasDaily/substrate/Panel/claimButton\nwait 0.5\n";
        s << "click canvasHome/giftButton\nwait 0.5\n" << Shot(o, p + "08_gift.png");
        s << "click canvasGift/background/substrate/Panel/getPresentButton\nwait 1\nquit\n";
        // A coarser frame keeps three minutes of game time quick.
        Play("first", s.str(), size, "", "--fixed-dt 0.05");

        ExpectInOrder({"tutorial_start", "tutorial_finished", "finish_picture_reward", "show_video_ad",
                       "image_finished_1", "break_time_inter_2", "daily_bonus_1_claim", "gift_claim_reward"});
        EXPECT_EQ(Count("tutorial_start"), 1);
        EXPECT_EQ(Count("tutorial_close_before_finished"), 0);
        EXPECT_EQ(Int("TutorialEnd"), 1);
        EXPECT_EQ(Int("CompleteFirst"), 1);
        EXPECT_EQ(Int("NumberDay"), 1);
        EXPECT_TRUE(Has("TimeDaily"));
        for (const char* shot : {"01_tutorial_page1.png", "02_tutorial_page2.png", "03_tutorial_page4.png",
                                 "04_finish_now.png", "05_finished.png", "06_break.png", "07_daily_day1.png",
                                 "08_gift.png"})
            ExpectShot(p + shot);
    }
}

TEST_F(EngagementE2E, TheTutorialClosedEarlyIsDoneToo) {
    Play("early", std::string(kAfterFirstStart) + "click canvasHome/List/Grid/Item_2\nwait 1.5\n"
                  "click canvasTutorial/substrate/Panel/nextButton\n"
                  "click canvasTutorial/substrate/Panel/closeButton\nwait 0.5\nquit\n");
    ExpectInOrder({"tutorial_start", "tutorial_close_before_finished"});
    EXPECT_EQ(Count("tutorial_finished"), 0);
    EXPECT_EQ(Int("TutorialEnd"), 1);
    // The next start has no tutorial.
    Play("again", "wait 0.3\nclick canvasHome/Footer/Tab_0\nframes 2\nclick canvasHome/List/Grid/Item_2\nwait 1.5\nquit\n");
    EXPECT_EQ(Count("tutorial_start"), 1);
}

TEST_F(EngagementE2E, EachDayTheClockMovesOpensTheNextDayAndDaySevenWrapsToDayOne) {
    // Claimed day 1 a moment ago.
    Seed({}, {{"TutorialEnd", 1}, {"firstStart", 1}, {"CompleteFirst", 1}});
    Play("claim1", "wait 0.2\nquit\n");  // nothing due yet: no claim
    EXPECT_FALSE(Has("TimeDaily"));
    // A first claim through the first offering's key path is what a player
    // gets; here the day's state is made directly and the clock moves on.
    Seed({}, {{"NumberDay", 1}});
    {
        engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open(dataDir + "/prefs.sqlite"));
        prefs.SetString("TimeDaily", "-8584659172854775808");  // 2025-01-01, long ago
        ASSERT_TRUE(prefs.Save());
    }
    const std::string claim = "click canvasDaily/substrate/Panel/claimButton\nwait 0.5\n";
    // Day 2 is due at once (long ago); the next ones each need the clock a day on.
    Play("day2", "wait 0.5\n" + claim + "quit\n");
    EXPECT_EQ(Int("NumberDay"), 2);
    // Less than a day later: nothing.
    Play("same_day", "wait 0.5\nquit\n", "720x1280", "clock_offset = 50000\n");
    EXPECT_EQ(Int("NumberDay"), 2);
    for (int day = 3; day <= 7; ++day) {
        SCOPED_TRACE(day);
        const std::string offset = std::to_string(86400LL * (day - 2) + 60);
        std::string script = "wait 0.5\n";
        if (day == 7) script += Shot(out, "09_daily_day7.png");
        Play("day" + std::to_string(day), script + claim + "quit\n", day == 7 ? "1280x720" : "720x1280",
             "clock_offset = " + offset + "\n");
        EXPECT_EQ(Int("NumberDay"), day == 7 ? 0 : day);
    }
    // The script command moves the clock too: day 1 again, with the small frame.
    Play("day1_again", "clock +450000\nwait 0.5\n" + Shot(out, "10_daily_day1_again.png") + claim + "quit\n",
         "720x1280", "clock_offset = 86400\n");
    EXPECT_EQ(Int("NumberDay"), 1);
    // The clock put back three days: no window, nothing lost.
    Play("backwards", "wait 0.5\nquit\n", "720x1280", "clock_offset = -259200\n");
    EXPECT_EQ(Int("NumberDay"), 1);

    ExpectInOrder({"daily_bonus_2_claim", "daily_bonus_3_claim", "daily_bonus_4_claim", "daily_bonus_5_claim",
                   "daily_bonus_6_claim", "daily_bonus_7_claim", "daily_bonus_1_claim"});
    EXPECT_EQ(Count("daily_bonus_1_claim"), 1);
    ExpectShot("09_daily_day7.png");
    ExpectShot("10_daily_day1_again.png");
}

TEST_F(EngagementE2E, TheRatePromptComesAtTwoPicturesAndOffersDontShowAgainTheSecondTime) {
    Seed({{"item_status_Room_1_1", "complete"}, {"item_status_Room_1_2", "complete"}},
         {{"TutorialEnd", 1}, {"firstStart", 1}});
    // Leaving a finished picture with two of the level finished: the prompt after 1.2 s.
    const std::string leave = "click canvasHome/List/Grid/Item_1\nwait 0.5\nkey escape\nwait 1.6\n";
    for (const std::string size : {"720x1280", "1280x720"}) {
        Play("rate_" + size,
             "wait 0.3\nclick canvasHome/Footer/Tab_0\nframes 2\n" + leave + Shot(out, size + "_11_rate_first.png") + "click canvasRate/background/substrate/Panel/laterButton\n" +
                 "wait 0.5\n" + leave + Shot(out, size + "_12_rate_second.png") +
                 "click canvasRate/background/substrate/Panel/dontShowAgainButton\nwait 0.5\n" + leave + "quit\n",
             size, "store_url = https://example.org/pixelrooms\n");
        if (size == "720x1280") {
            EXPECT_EQ(Int("CountRateShow"), 2);
            EXPECT_EQ(Int("DontShowAgain"), 1);
            EXPECT_EQ(Count("rate_window_shown"), 2);
            // Opted out: the daily bonus's first offering waits as well.
            EXPECT_FALSE(Has("CompleteFirst"));
            // Start again without the opt-out for the landscape look.
            Seed({}, {{"DontShowAgain", 0}, {"CountRateShow", 0}});
        }
    }
    for (const char* shot : {"720x1280_11_rate_first.png", "720x1280_12_rate_second.png",
                             "1280x720_11_rate_first.png", "1280x720_12_rate_second.png"})
        ExpectShot(shot);
}

}  // namespace
