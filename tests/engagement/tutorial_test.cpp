// The tutorial: shown to a new player a second after a picture opens,
// paged by Next and by swipes, finished or closed early, never again after.
#include "EngagementFixture.h"

namespace {
board_kit::Picture Small() { return board_kit::MakePicture({"rrgg", "rrgg", "bbyy", "bbyy"}); }
}  // namespace

class TutorialTest : public EngagementTest {
protected:
    void SetUp() override {
        seenTutorial = false;
        EngagementTest::SetUp();
    }
    // A new player's first picture, the tutorial up.
    void OpenWithTutorial() {
        ClearEvents();
        OpenMade(Small());
        Wait(1.1f);
        ASSERT_TRUE(TutorWin()->IsShown());
        Wait(0.3f);
    }
    // A press and release moving by (dx, dy) world units of the main camera, from the screen centre.
    void Swipe(float dx, float dy) {
        engine::Camera* cam = engine::Camera::Main();
        const float unitsPerWorld = 1280.0f / (2 * cam->orthographicSize);
        const float x = 360, y = 640;
        std::ostringstream s;
        s << "drag " << x << " " << y << " " << x + dx * unitsPerWorld << " " << y - dy * unitsPerWorld << " 0.1\n";
        Run(s.str());
    }
    std::string Panel() { return "canvasTutorial/substrate/Panel"; }
    void Next() { Click(Panel() + "/nextButton"); }
};

TEST_F(TutorialTest, ANewPlayerSeesItASecondAfterThePictureAndFinishesItOnTheLastPage) {
    ClearEvents();
    OpenMade(Small());
    Wait(0.8f);
    EXPECT_FALSE(Shown("canvasTutorial/background"));
    // Interstitials wait while it is due.
    AllowInterstitialsNow();
    Tutorial()->needTutor = true;
    CUtils::ShowInterstitialAd();
    EXPECT_EQ(Ads()->interstitial.presentCount, 0);
    Wait(0.3f);
    EXPECT_TRUE(Shown("canvasTutorial/background"));
    EXPECT_FALSE(Tutorial()->GetNeedTutor());
    Wait(0.35f);  // the panel slides in

    const char* pictures[] = {"Tutor_1", "Tutor_2", "Tutor_3", "Tutor_4"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(TutorWin()->counterTutor, page);
        EXPECT_EQ(TutorWin()->tutorImage->lastTrigger, pictures[page]);
        EXPECT_EQ(TutorWin()->tutorText->text, TutorWin()->tutorInfo[page]);
        EXPECT_EQ(TutorWin()->nextButtonText->text, page == 3 ? "Close" : "Next");
        for (int m = 0; m < 4; ++m)
            EXPECT_FLOAT_EQ(TutorWin()->labels[m]->gameObject()->transform().LocalScale().x, m == page ? 1.2f : 1.0f);
        Next();
    }
    Wait(0.4f);
    EXPECT_FALSE(Shown("canvasTutorial/background"));
    ExpectEvents({"tutorial_start", "tutorial_finished"});
    EXPECT_EQ(SavedInt("TutorialEnd"), 1);
    // Never again, this run or the next.
    Tutorial()->OpenLevel();
    Stop();
    Start();
    EXPECT_FALSE(Tutorial()->GetNeedTutor());
}

TEST_F(TutorialTest, SwipesPageWithinTheFourPagesAndNeverEndIt) {
    OpenWithTutorial();
    const struct {
        float dx, dy;
        int page;  // after the swipe
    } swipes[] = {
        {0.5f, 0, 0},      // right on page 1: nothing
        {-0.19f, 0, 0},    // too short
        {-0.5f, 0, 1},     // left: next
        {0, 0.5f, 2},      // straight up counts as left
        {0.5f, 0, 1},      // right: back
        {-0.5f, 0, 2}, {-0.5f, 0, 3},
        {-0.5f, 0, 3},     // left on page 4: nothing
    };
    for (const auto& s : swipes) {
        Swipe(s.dx, s.dy);
        EXPECT_EQ(TutorWin()->counterTutor, s.page) << s.dx << "," << s.dy;
    }
    EXPECT_TRUE(TutorWin()->IsShown());
    EXPECT_EQ(TutorWin()->nextButtonText->text, "Close");
    Next();
    ExpectEvents({"tutorial_start", "tutorial_finished"});
}

// Swipes are measured through the board camera, so it must hold still
// under the window, also for a picture smaller than the closest zoom.
TEST_F(TutorialTest, TheBoardCameraHoldsStillUnderIt) {
    OpenWithTutorial();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_EQ(cam, BoardCam());
    const float size = cam->orthographicSize;
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        EXPECT_EQ(cam->orthographicSize, size) << "frame " << frame;
    }
}

TEST_F(TutorialTest, TheCloseButtonEndsItEarlyEvenOnTheLastPage) {
    OpenWithTutorial();
    for (int i = 0; i < 3; ++i) Next();
    Click(Panel() + "/closeButton");
    Wait(0.4f);
    EXPECT_FALSE(Shown("canvasTutorial/background"));
    ExpectEvents({"tutorial_start", "tutorial_close_before_finished"});
    EXPECT_EQ(SavedInt("TutorialEnd"), 1);
}

TEST_F(TutorialTest, QuittingWithTheWindowUpLeavesItDueAtTheNextStart) {
    OpenWithTutorial();
    Stop();
    Start();
    EXPECT_TRUE(Tutorial()->GetNeedTutor());
}
