// The analytics event files and the interstitial entry point.
#include "LoopFixture.h"
#include "economy/TutorialController.h"
#include "services/AdManager.h"
#include "services/FirebaseController.h"
#include "services/SecondAnalytics.h"

TEST_F(LoopTest, EachServiceAppendsItsEventsAsJsonLines) {
    // A quote and a backslash would break the JSON line if they were written unescaped.
    FirebaseController::LogEvent("quote\"and\\slash");
    SecondAnalytics::ReportEvent("second_only");
    analytics::SendToBoth("both");
    std::ifstream in(engine::DataFolder::FilePath(analytics::kFirstServiceFile));
    std::vector<nlohmann::json> lines;
    // Parsing throws on a malformed or half-written line, so every event must already be complete
    // in the file while the game is still running.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].at("event"), "quote\"and\\slash");
    EXPECT_EQ(lines.back().at("event"), "both");
    // 1.7e9 seconds after 1970 falls in late 2023, so this holds only for wall-clock time, not for
    // seconds since the start.
    EXPECT_GT(lines.back().at("time").get<double>(), 1.7e9);
    EXPECT_EQ(lines.back().at("frame").get<int64_t>(), engine::Time::frameCount);
    auto second = Events(analytics::kSecondServiceFile);
    EXPECT_EQ(second.front(), "game_start");
    EXPECT_EQ(std::count(second.begin(), second.end(), "second_only"), 1);
    auto first = Events();
    EXPECT_EQ(std::count(first.begin(), first.end(), "second_only"), 0);

    // No folder to write to: logged, and the game goes on.
    std::filesystem::remove_all(dataDir);
    // A plain file now has the folder's name, so no event file can be opened below it.
    std::ofstream(dataDir) << "not a folder";
    engine::LogCapture log;
    FirebaseController::LogEvent("lost");
    EXPECT_TRUE(log.Contains("DEBUG - LogEvent error = ")) << log.Text();
    // The folder is put back for whatever still uses it after the test body.
    std::filesystem::remove(dataDir);
    std::filesystem::create_directories(dataDir);
}

// A plain TEST without the loop fixture, so no controller has been set up.
TEST(Analytics, WithoutTheServiceAnEventIsOnlyLogged) {
    engine::LogCapture log;
    FirebaseController::LogEvent("nobody");
    EXPECT_TRUE(log.Contains("FirebaseController  не найден!!!")) << log.Text();
}

TEST_F(LoopTest, InterstitialsWaitForTheTutorialAndTheCountdown) {
    auto* ads = AdManager::Instance();
    ads->canShowInterstitial = true;
    ads->timeBeforeInterstitialGo = false;
    // A new player (the fixture's player has seen the tutorial).
    TutorialController::Instance()->needTutor = true;
    CUtils::ShowInterstitialAd();
    Frames(2);
    EXPECT_EQ(ads->interstitial.presentCount, 0);
    EXPECT_FALSE(Sent("show_interstitial"));

    // The tutorial's turn comes a second after a painting screen shows.
    OpenPicture(1);
    // Just over the one second after which the tutorial takes its turn.
    Wait(1.1f);
    EXPECT_FALSE(TutorialController::Instance()->GetNeedTutor());
    ads->canShowInterstitial = true;
    CUtils::ShowInterstitialAd();
    EXPECT_EQ(ads->interstitial.presentCount, 1);
    auto events = Events();
    auto shown = std::find(events.begin(), events.end(), "show_interstitial");
    ASSERT_NE(shown, events.end());
    // The search starts at show_interstitial, so it also proves the order of the two events.
    EXPECT_NE(std::find(shown, events.end(), "show_video_ad"), events.end());
}
