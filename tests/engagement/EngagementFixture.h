// The real game scene with handles on the daily bonus, the offer windows,
// the tutorial and the rate prompt.
#pragma once
#include "economy/BreakTimeWindow.h"
#include "economy/DailyController.h"
#include "economy/DailyWindow.h"
#include "economy/EconomyFixture.h"
#include "economy/FinishNowWindow.h"
#include "economy/GameRateWindow.h"
#include "economy/RandomPresentWindow.h"
#include "economy/TutorialController.h"
#include "economy/TutorialWindow.h"
#include "engine/core/Clock.h"
#include "services/sdk/RatePrompt.h"

class EngagementTest : public EconomyTest {
protected:
    void TearDown() override {
        EconomyTest::TearDown();
        engine::Clock::SetOffset(0);
    }

    Tamsel::Daily::DailyController* Daily() { return Tamsel::Daily::DailyController::Instance(); }
    Tamsel::Daily::DailyWindow* DailyWin() { return Daily()->dailyWindow; }
    TutorialController* Tutorial() { return TutorialController::Instance(); }
    TutorialWindow* TutorWin() { return Tutorial()->tutorWindow; }
    GameRateWindow* Rate() { return GameRateWindow::Instance(); }
    RandomPresentWindow* Gift() {
        auto* g = Find("canvasGift");
        return g ? g->GetComponent<RandomPresentWindow>() : nullptr;
    }

    // Starts again on the same data folder with the wall clock moved.
    void RestartAt(double offsetSeconds) {
        Stop();
        SetSetting("clock_offset", std::to_string(offsetSeconds));
        Start();
    }
    // Restarts as a player who never saw the tutorial.
    void BecomeNewPlayer() {
        Prefs().DeleteKey(TutorialController::TUTORIAL_KEY);
        ASSERT_TRUE(Prefs().Save());
        Stop();
        Start();
    }
    // Interstitials allowed at once (tutorial done, countdown over).
    void AllowInterstitialsNow() {
        Tutorial()->needTutor = false;
        Ads()->canShowInterstitial = true;
        Ads()->timeBeforeInterstitialGo = false;
    }
    // Game events of one service, without the advert revenue reports that
    // every impression adds.
    static std::vector<std::string> Events(const char* file = analytics::kFirstServiceFile) {
        std::vector<std::string> out;
        for (auto& e : EconomyTest::Events(file))
            if (e != "revenue_action") out.push_back(e);
        return out;
    }
    static void ExpectEvents(const std::vector<std::string>& names) {
        EXPECT_EQ(Events(analytics::kFirstServiceFile), names);
        EXPECT_EQ(Events(analytics::kSecondServiceFile), names);
    }
    void AdvertReady(bool ready) { SetSetting("ads_reward_ready", ready ? "1" : "0"); }
};
