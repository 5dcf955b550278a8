// The finish-now offer, the break-time window and the gift window.
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "framework/Motion.h"
#include "EngagementFixture.h"

namespace {
// Four rows of four letters, each letter filling a 2x2 block, so the whole picture is sixteen
// cells.
board_kit::Picture Small() { return board_kit::MakePicture({"rrgg", "rrgg", "bbyy", "bbyy"}); }
}  // namespace

class OffersTest : public EngagementTest {
protected:
    FinishNowWindow* FinishNow() { return FinishNowWindow::Instance(); }
    BreakTimeWindow* Break() { return BreakTimeWindow::Instance(); }
    // A picture opened the way the grid opens one: both countdowns start.
    void OpenCounting() {
        OpenMade(Small());
        FinishNow()->StartTimer();
        Break()->StartTimer();
    }
    // Horizontal place of the sliding panel. Tests compare it with a value read while the panel is
    // parked, so no fixed coordinate is written down.
    float PanelX() { return Find("canvasMain/FinishNow/substrate")->transform().LocalPosition().x; }
};

TEST_F(OffersTest, FinishNowWaitsForAReadyAdvertThenFinishesThePictureForIt) {
    // The waits below add up to 240.5 s, past the three-minute mark, so a break would otherwise
    // open in the middle of this test.
    Break()->isNeedBreakTime = false;
    AdvertReady(false);
    OpenCounting();
    // Read before the offer opens, because it is the base for both the slid-in position and the
    // return after the click.
    const float parked = PanelX();
    Wait(120.1f);
    // No advert at two minutes: the countdown starts over.
    EXPECT_TRUE(FinishNow()->timesIsOn);
    // About 0.1 s of the new two minutes has run, so a value just under 120 tells a restart from a
    // countdown stuck at zero.
    EXPECT_GT(FinishNow()->currentTime, 119);
    EXPECT_FALSE(Shown("canvasMain/FinishNow"));
    AdvertReady(true);
    // The second countdown ends about 240 s after opening and the waits reach 240.5 s, which
    // leaves roughly half a second for the slide to end.
    Wait(120.4f);
    EXPECT_FALSE(FinishNow()->timesIsOn);
    EXPECT_TRUE(Shown("canvasMain/FinishNow"));
    EXPECT_NEAR(PanelX(), parked + FinishNow()->slideInX, 0.5f);
    // In full view on the screen, and clear of the picture (its tiles' square).
    {
        const engine::Rect panel =
            Find("canvasMain/FinishNow/substrate")->GetComponent<engine::RectTransform>()->ScreenRect();
        Board* b = TheBoard();
        const engine::Vec3 corner = b->transform().Position();
        const engine::Vec2 p0 = BoardCam()->WorldToScreenPoint(corner);
        const engine::Vec2 p1 = BoardCam()->WorldToScreenPoint(corner + engine::Vec3{b->boardSize, b->boardSize, 0});
        // Min and max make the edges independent of which projected corner lies higher or further
        // left. Screen y grows downwards, so the smaller y is the top.
        const float top = std::min(p0.y, p1.y), left = std::min(p0.x, p1.x), right = std::max(p0.x, p1.x);
        EXPECT_GE(panel.x, 0);
        EXPECT_LE(panel.x + panel.w, 720);
        // The panel may sit above, right of or left of the board; a place below it does not count
        // as clear.
        EXPECT_TRUE(panel.y + panel.h <= top || panel.x >= right || panel.x + panel.w <= left)
            << "panel " << panel.x << "," << panel.y << " " << panel.w << "x" << panel.h << " board top " << top;
    }

    ClearEvents();
    Click("canvasMain/FinishNow/substrate");
    Wait(0.4f);
    EXPECT_NEAR(PanelX(), parked, 0.5f);
    // Polls up to 600 frames and stops as soon as the picture is complete; the check after the
    // loop reports a run that never got there.
    for (int i = 0; i < 600 && !TheBoard()->isGameComplete; ++i) Frames(1);
    EXPECT_TRUE(TheBoard()->isGameComplete);
    EXPECT_EQ(Bomb()->counterBomb, 5);  // no bomb spent
    // Stops the test before the two lookups below could read past the end of a short list.
    ASSERT_GE(Events().size(), 2u);
    EXPECT_EQ(Events()[0], "finish_picture_reward");
    EXPECT_EQ(Events()[1], "show_video_ad");
}

TEST_F(OffersTest, FinishNowWithoutAReadyAdvertKeepsThePanel) {
    OpenCounting();
    FinishNow()->OpenWindow();
    Wait(0.4f);
    // Readiness is withdrawn after the panel has opened, so it is the click that meets the missing
    // advert.
    AdvertReady(false);
    ClearEvents();
    Click("canvasMain/FinishNow/substrate");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Ads()->reward.presentCount, 0);
    // Leaving the board slides it back.
    Leave();
    EXPECT_FALSE(FinishNow()->timesIsOn);
}

TEST_F(OffersTest, ABreakCountsDownFourToZeroThenAsksForAnInterstitialAndGrantsTenGold) {
    FinishNow()->StopTimer();
    OpenCounting();
    // OpenCounting has just started this countdown again, so it is switched off here; at 120 s its
    // offer would fall inside the 179.9 s wait.
    FinishNow()->timesIsOn = false;
    ASSERT_TRUE(Break()->isNeedBreakTime);  // on by default
    const int gold = Gold()->GetGold();
    Wait(179.9f);
    EXPECT_FALSE(Shown("canvasBreakTime/background"));
    AllowInterstitialsNow();
    // Cleared just before the break opens, so the exact event list below holds what the break
    // itself causes.
    ClearEvents();
    Wait(0.2f);
    EXPECT_TRUE(Shown("canvasBreakTime/background"));
    // The first reading comes about 0.1 s after opening and the rest follow at one-second steps,
    // near 1.1, 2.1, 3.1 and 4.1 s, clear of the moments when the number changes.
    std::vector<std::string> seen{TextOf("canvasBreakTime/substrate/Panel/timerText")};
    for (int i = 0; i < 4; ++i) {
        Wait(1.0f);
        seen.push_back(TextOf("canvasBreakTime/substrate/Panel/timerText"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_EQ(Gold()->GetGold(), gold + 10);
    ExpectEvents({"show_interstitial", "show_video_ad", "break_time_inter_2"});
    Wait(1.0f);  // the panel leaves under the advert card
    EXPECT_FALSE(Shown("canvasBreakTime/background"));
    // The next break comes 240 s after this one opened.
    EXPECT_GT(Break()->currentTime, 230);
}

// From the break's last second until its advert card is up, every frame
// shows the panel or the card, never the dim alone or the bare board.
TEST_F(OffersTest, TheBreakPanelStaysUntilItsAdvertCardIsUp) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "motion");
        // Each pass gets a fresh scene, so nothing left from the first break affects the second.
        Stop();
        Start();
        motion::SetReduced(reduced);
        FinishNow()->StopTimer();
        OpenCounting();
        FinishNow()->timesIsOn = false;
        AllowInterstitialsNow();
        // Set after OpenCounting, which starts the countdown; this replaces nearly three minutes
        // of waiting.
        Break()->currentTime = 0.1f;
        Wait(0.2f);
        ASSERT_TRUE(Shown("canvasBreakTime/background"));
        // The break is about 3.6 s old after this, inside the second that shows "1", so the loop
        // begins before the count ends.
        Wait(3.5f);
        ASSERT_EQ(TextOf("canvasBreakTime/substrate/Panel/timerText"), "1");
        auto* panel = engine::RectTransform::Of(Find("canvasBreakTime/substrate/Panel"));
        const float screenH = static_cast<float>(app.Device()->Height());
        // `ended` holds the frame at which the text first reads "0" and stays -1 until then;
        // `gaps` counts frames with neither panel nor card.
        int gaps = 0, frame = 0, ended = -1;
        for (; frame < 180 && !Shown("canvasAdvert/Card"); ++frame) {
            Frames(1);
            if (ended < 0 && TextOf("canvasBreakTime/substrate/Panel/timerText") == "0") ended = frame;
            const engine::Rect r = panel->ScreenRect();
            // The background can still be shown while the panel has slid off, which is the
            // dim-alone case, so the panel's top and bottom must also lie within the screen.
            const bool panelInView = Shown("canvasBreakTime/background") && r.y >= 0 && r.y + r.h <= screenH;
            if (!panelInView && !Shown("canvasAdvert/Card")) ++gaps;
            if (frame == ended + 9) {  // after the count's end, before the card is up
                std::string error;
                const std::string dir = std::string(PR_BINARY_DIR) + "/engagement";
                std::filesystem::create_directories(dir);
                EXPECT_TRUE(app.SaveScreenshotNow(dir + (reduced ? "/break_end_reduced.png" : "/break_end.png"), &error));
            }
        }
        EXPECT_TRUE(Shown("canvasAdvert/Card"));
        EXPECT_EQ(gaps, 0) << "frames with neither the panel nor the advert card";
        Wait(3);  // the quick advert closes by itself
        EXPECT_FALSE(Shown("canvasAdvert/Card"));
        EXPECT_FALSE(Shown("canvasBreakTime/background"));
        // Put back so that tests running after this one have motion again.
        motion::SetReduced(false);
    }
}

TEST_F(OffersTest, NoBreakWhenTheyAreOffOrNoInterstitialIsLoaded) {
    OpenCounting();
    FinishNow()->timesIsOn = false;
    Break()->isNeedBreakTime = false;
    Break()->currentTime = 0.5f;  // the three minutes all but over
    Wait(1);
    EXPECT_FALSE(Shown("canvasBreakTime/background"));
    Break()->isNeedBreakTime = true;
    // Begins a new countdown for the second case, where breaks are on and the missing interstitial
    // alone must hold the window back.
    Break()->StartTimer();
    Break()->currentTime = 0.5f;
    SetSetting("ads_interstitial_ready", "0");
    Wait(1);
    EXPECT_FALSE(Shown("canvasBreakTime/background"));
    // The countdown ran out after 0.5 s and began again at 180, so about 179.5 is left: a refused
    // break waits the full three minutes again.
    EXPECT_GT(Break()->currentTime, 179);
}

TEST_F(OffersTest, TheGiftGrantsItsDrawnPresentForAnAdvertOrNothingWithout) {
    const struct {
        TypePresentReward type;
        const char* label;
    } kinds[] = {{TypePresentReward::Bomb, "+2"}, {TypePresentReward::Bucket, "+2"}, {TypePresentReward::Gold, "+30"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind.type));
        // Draw until this kind comes up.
        for (unsigned seed = 0; seed < 50; ++seed) {
            // A fixed seed before each opening makes the draw repeatable. A wrong present is
            // closed and given time to leave before the next try; the right one ends the loop with
            // its window still open for the claim.
            Gift()->Seed(seed);
            Run("click canvasHome/giftButton\nwait 0.35\n");
            if (Gift()->typePresentReward == kind.type) break;
            Gift()->HideWindow();
            Wait(0.35f);
        }
        // Reached without a match if none of the 50 seeds drew this kind, and then the checks
        // below would mean nothing.
        ASSERT_EQ(Gift()->typePresentReward, kind.type);
        EXPECT_EQ(TextOf("canvasGift/background/substrate/Panel/Count"), kind.label);
        const int gold = Gold()->GetGold(), bombs = Bomb()->counterBomb, buckets = Bucket()->counterBucket;
        ClearEvents();
        Run("click canvasGift/background/substrate/Panel/getPresentButton\nwait 1\n");
        // The three balances are compared for every kind, so a bomb present must add 2 bombs and
        // leave gold and buckets unchanged.
        EXPECT_EQ(Gold()->GetGold() - gold, kind.type == TypePresentReward::Gold ? 30 : 0);
        EXPECT_EQ(Bomb()->counterBomb - bombs, kind.type == TypePresentReward::Bomb ? 2 : 0);
        EXPECT_EQ(Bucket()->counterBucket - buckets, kind.type == TypePresentReward::Bucket ? 2 : 0);
        if (kind.type == TypePresentReward::Bucket) {
            EXPECT_TRUE(Bucket()->isSelectedBucket);
        }
        ExpectEvents({"show_video_ad", "gift_claim_reward"});
        EXPECT_FALSE(Shown("canvasGift/background"));
    }
    // Without an advert the window just closes.
    AdvertReady(false);
    const int gold = Gold()->GetGold();
    ClearEvents();
    Run("click canvasHome/giftButton\nwait 0.35\nclick canvasGift/background/substrate/Panel/getPresentButton\nwait 0.4\n");
    EXPECT_FALSE(Shown("canvasGift/background"));
    EXPECT_EQ(Gold()->GetGold(), gold);
    EXPECT_TRUE(Events().empty());
}
