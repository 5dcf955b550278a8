// The completion view and leaving the painting screen: counting, the next
// buttons, replay (asked first, keeping what was earned), the level test and what follows on the map.
#include "LoopFixture.h"
#include "camera/Zoom.h"
#include "catalogue/LibraryItem.h"
#include "engine/ui/Text.h"
#include "economy/DailyController.h"
#include "economy/FinishNowWindow.h"
#include "engine/ui/Selectable.h"
#include "engine/assets/Image.h"
#include "economy/GameRateWindow.h"
#include "economy/GoldController.h"
#include "economy/TutorialController.h"
#include "engine/core/Settings.h"
#include "services/AdManager.h"

namespace {
const std::string kDialog = "canvasMain/completeDialog";
// Ends in a slash so that a button's name can be appended directly; kDialog has none, so its
// children are written with a leading slash.
const std::string kButtons = kDialog + "/Buttons/";
}  // namespace

// Finishes pictures by really painting them, so the completion runs as it does in play, and
// reaches the advert limits through AdManager's own fields.
class CompletionTest : public LoopTest {
protected:
    // Opens picture n, paints it to the end and waits for the completion view.
    void Complete(int n) {
        OpenPicture(n);
        // PaintAll skips tiles that are already painted, so this finishes a board whatever its
        // stored progress was.
        PaintAll();
        // The first test finds the view closed at 0.25 s and open at 0.35 s after the last tile. A
        // shorter wait here would let callers click buttons that are not up yet.
        Wait(0.35f);
    }
    // A missing board, a board without tiles or one still flagged complete counts as failure.
    // Without that check the loop would find no painted tile on an empty board and report success.
    bool BoardUnpainted() {
        Board* b = TheBoard();
        if (!b || b->tiles.empty() || b->isGameComplete) return false;
        for (Tile* t : b->tiles)
            if (t->isPainted) return false;
        return true;
    }
    // Interstitials allowed at once (tutorial done, countdown over).
    void AllowInterstitials() {
        // Three separate conditions hold an interstitial back, so all three are set. A test that
        // expects a second one has to raise canShowInterstitial again.
        TutorialController::Instance()->needTutor = false;
        AdManager::Instance()->canShowInterstitial = true;
        AdManager::Instance()->timeBeforeInterstitialGo = false;
    }
    // A running total, so a test that shows several compares it with the value read beforehand.
    int Interstitials() { return AdManager::Instance()->interstitial.presentCount; }
};

TEST_F(CompletionTest, TheLastTileOpensTheViewAfterAFifthOfASecondAndCountsTheCompletion) {
    OpenPicture(1);
    PaintAll();
    EXPECT_FALSE(Shown(kDialog));
    Wait(0.25f);
    EXPECT_FALSE(Shown(kDialog));
    // The completion is counted when the view opens, not when the last tile is painted: still 0
    // after 0.25 s, 1 after 0.35 s.
    EXPECT_EQ(Prefs().GetInt("count_finish_image", 0), 0);
    Wait(0.1f);
    EXPECT_TRUE(Shown(kDialog));
    EXPECT_TRUE(Shown("canvasMain/dialogOverlay"));
    EXPECT_TRUE(Shown("SalutWin"));
    EXPECT_FALSE(Shown("canvasMain/TopBar/buttonBack"));
    EXPECT_EQ(Prefs().GetInt("count_finish_image", 0), 1);
    EXPECT_TRUE(Sent("image_finished_1"));
    // The finished picture is shown from twice as far out as the widest view the board allows
    // while painting.
    EXPECT_FLOAT_EQ(BoardCam()->orthographicSize, 2 * TheBoard()->maxOrthographicSize);
    // A picture completed just now: the next buttons, the advert one while an advert is ready.
    EXPECT_TRUE(Shown(kButtons + "buttonWinLevel"));
    // Whether an advert is ready depends on the service, so the button is compared with its answer
    // and not with a fixed value.
    EXPECT_EQ(Shown(kButtons + "buttonWinRewardLevel"), AdManager::Instance()->CanShowReward());
    EXPECT_FALSE(Shown(kButtons + "restartLevelButton"));
    EXPECT_FALSE(Shown(kButtons + "backFromCompleteLevelButton"));

    // Read before the click because the click itself pays the 10 gold.
    const int gold = GoldController::Instance()->GetGold();
    Click(kButtons + "buttonWinLevel");
    EXPECT_EQ(GoldController::Instance()->GetGold(), gold + 10);
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("canvasMain"));
    EXPECT_FALSE(Shown("SalutWin"));
    EXPECT_TRUE(Sent("next_level_button_reward"));

    // Opening it again shows the view at once, with restart and back, and counts nothing.
    OpenPicture(1);
    EXPECT_TRUE(Shown(kDialog));
    EXPECT_FALSE(Shown(kButtons + "buttonWinLevel"));
    EXPECT_FALSE(Shown(kButtons + "buttonWinRewardLevel"));
    EXPECT_TRUE(Shown(kButtons + "restartLevelButton"));
    EXPECT_TRUE(Shown(kButtons + "backFromCompleteLevelButton"));
    EXPECT_EQ(Prefs().GetInt("count_finish_image", 0), 1);
    auto events = Events();
    // The number in the event name is the completion count, not the picture's number. Had the
    // reopening been counted, it would have been sent as image_finished_2.
    EXPECT_EQ(std::count(events.begin(), events.end(), "image_finished_2"), 0);
    Click(kButtons + "backFromCompleteLevelButton");
    EXPECT_TRUE(Shown("canvasHome"));
}

// Finished by hand while the finish-now offer was out: the view has nothing
// over it, and its dim reads the same over the board and where the palette was.
TEST_F(CompletionTest, TheViewSendsTheFinishNowOfferAwayAndDimsEvenly) {
    OpenPicture(1);
    Wait(0.5f);
    FinishNowWindow* offer = FinishNowWindow::Instance();
    offer->OpenWindow();
    Wait(0.4f);
    ASSERT_TRUE(offer->IsOffered());
    PaintAll();
    Wait(1);
    ASSERT_TRUE(Shown(kDialog));
    EXPECT_FALSE(offer->IsOffered());
    const engine::Vec3 parked = offer->startSubstratePosition;
    const engine::Vec3 at = offer->substrate->gameObject()->transform().LocalPosition();
    EXPECT_NEAR(at.x, parked.x, 0.5f);
    EXPECT_FALSE(Shown("canvasMain/BottomButtons"));

    Find("SalutWin")->SetActive(false);  // its sparks fly anywhere
    Frames(1);
    Screenshot("completion_dim");
    const engine::ImageResult shot =
        engine::LoadImageFile(std::string(PR_BINARY_DIR) + "/loop/completion_dim.png");
    ASSERT_TRUE(shot.ok) << shot.error;
    const engine::Image& img = shot.image;
    // The left edge: nothing but the dim over the board above and over the palette's place below.
    const engine::Color32 board = img.GetPixel(4, img.Height() * 3 / 4);
    const engine::Color32 palette = img.GetPixel(4, img.Height() - 10);
    EXPECT_EQ(palette.r, board.r);
    EXPECT_EQ(palette.g, board.g);
    EXPECT_EQ(palette.b, board.b);

    // Replayed, the board has its palette again.
    Click(kDialog + "/replayButton");
    Click("canvasReplay/background/substrate/replayButton");
    Wait(0.35f);
    EXPECT_TRUE(Shown("canvasMain/BottomButtons"));
}

TEST_F(CompletionTest, ReplayAsksFirstAndKeepsWhatWasEarned) {
    const std::string ask = "canvasReplay/background";
    const int gold = GoldController::Instance()->GetGold();
    Complete(1);
    ASSERT_TRUE(Shown(kDialog));

    // Asked first; saying no leaves the view and its reward as they were.
    Click(kDialog + "/replayButton");
    Wait(0.35f);
    ASSERT_TRUE(Shown(ask));
    EXPECT_TRUE(Shown(kDialog));
    Click(ask + "/substrate/cancelButton");
    Wait(0.35f);
    EXPECT_FALSE(Shown(ask));
    EXPECT_TRUE(Shown(kButtons + "buttonWinLevel"));
    EXPECT_EQ(GoldController::Instance()->GetGold(), gold);

    // Yes: the +10 not yet taken is paid, the board starts from scratch, the picture stays finished.
    Click(kDialog + "/replayButton");
    Click(ask + "/substrate/replayButton");
    EXPECT_EQ(GoldController::Instance()->GetGold(), gold + 10);
    Wait(0.35f);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_TRUE(BoardUnpainted());
    EXPECT_TRUE(Shown("canvasMain/TopBar/buttonBack"));
    EXPECT_EQ(Status(LevelKey::Room_1, 1), "complete");
    EXPECT_EQ(Flow()->GetCountCompleteLevels(), 1);
    EXPECT_NE(Prefs().GetString("mywork_items").find("Room_1_1"), std::string::npos);

    // Half painted and left: it still counts as finished; opened again, the replay goes on.
    PaintAllBut(static_cast<int>(TheBoard()->tiles.size()) / 2);
    Flow()->OnMainBackClick(true);
    Frames(2);
    EXPECT_EQ(Status(LevelKey::Room_1, 1), "complete");
    EXPECT_EQ(Find("canvasHome/List/Grid/Item_1")->GetComponent<LibraryItem>()->itemStatus, "complete");
    OpenPicture(1);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_FALSE(TheBoard()->isGameComplete);
    EXPECT_FALSE(BoardUnpainted());
    EXPECT_TRUE(Shown("canvasMain/TopBar/buttonBack"));

    // Finished again: the view of a complete picture, nothing counted or paid twice.
    PaintAll();
    Wait(0.35f);
    ASSERT_TRUE(Shown(kDialog));
    EXPECT_FALSE(Shown(kButtons + "buttonWinLevel"));
    EXPECT_FALSE(Shown(kButtons + "buttonWinRewardLevel"));
    EXPECT_TRUE(Shown(kButtons + "restartLevelButton"));
    EXPECT_EQ(Prefs().GetInt("count_finish_image", 0), 1);
    EXPECT_FALSE(Prefs().HasKey("replay_Room_1_1"));
    EXPECT_FALSE(Prefs().HasKey("replay_progress_Room_1_1"));
    Click(kButtons + "backFromCompleteLevelButton");
    EXPECT_EQ(GoldController::Instance()->GetGold(), gold + 10);

    // "Paint again" on a complete picture asks too, and also keeps it finished.
    OpenPicture(1);
    Click(kButtons + "restartLevelButton");
    Wait(0.35f);
    ASSERT_TRUE(Shown(ask));
    Click(ask + "/substrate/replayButton");
    Wait(0.35f);
    EXPECT_TRUE(BoardUnpainted());
    EXPECT_EQ(Status(LevelKey::Room_1, 1), "complete");
    EXPECT_EQ(GoldController::Instance()->GetGold(), gold + 10);

    // The slid-away view comes back in its place for the next completion.
    PaintAll();
    Wait(0.35f);
    ASSERT_TRUE(Shown(kDialog));
    const engine::Rect r = Find(kDialog)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(r.y, 0);
    EXPECT_LT(r.y + r.h, 1280);
}

// However the view of a picture finished just now is left, its +10 is paid
// once (x2 pays its 20 with the advert instead); a lost focus pays nothing.
TEST_F(CompletionTest, TheViewsGoldIsPaidOnceHoweverTheViewIsLeft) {
    struct Case {
        const char* how;
        int paid;
    } cases[] = {{"escape", 10}, {"focus", 10}, {"quit", 10}, {"x2", 20}};
    int picture = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Complete(picture++);
        ASSERT_TRUE(Shown(kDialog));
        const int gold = GoldController::Instance()->GetGold();
        const std::string how = c.how;
        if (how == "escape") {
            Run("key escape\n");
        } else if (how == "focus") {
            app.GetWorld().BroadcastPause(true);
            app.GetWorld().BroadcastPause(false);
            EXPECT_EQ(GoldController::Instance()->GetGold(), gold);
            Click(kButtons + "buttonWinLevel");
        } else if (how == "quit") {
            Run("quit\n", false);
            Stop();
            Start();
        } else {
            ASSERT_TRUE(Shown(kButtons + "buttonWinRewardLevel"));
            Click(kButtons + "buttonWinRewardLevel");
            Wait(1.5f);  // the advert counts down and closes
        }
        EXPECT_EQ(GoldController::Instance()->GetGold(), gold + c.paid);
        EXPECT_EQ(Prefs().GetInt("Gold", 0), gold + c.paid);
        // The next case starts on a quiet home screen (no daily bonus or advert over it).
        Stop();
        Start();
    }
}

TEST_F(CompletionTest, TheLevelBarIsBackWithItsNewCountsAfterNextAndAfterX2) {
    const std::string bar = "canvasHome/levelProgress";
    const int n = Flow()->GetCountLevels();
    struct Case {
        const char* button;
        int done;
    } cases[] = {{"buttonWinRewardLevel", 1}, {"buttonWinLevel", 2}};  // x2 while the start's advert is ready
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Complete(c.done);
        ASSERT_TRUE(Shown(kButtons + c.button));
        Click(kButtons + c.button);
        ASSERT_TRUE(Shown("canvasHome"));
        EXPECT_TRUE(Shown(bar));
        EXPECT_EQ(Find(bar + "/Text")->GetComponent<engine::Text>()->text,
                  "Done " + std::to_string(c.done) + " / Left " + std::to_string(n - c.done));
    }
}

TEST_F(CompletionTest, AfterNextTheGridShowsTheNextUnfinishedPicture) {
    MarkComplete(LevelKey::Room_1, 7, 2);
    Flow()->ClickStartButton();
    Frames(2);
    Complete(1);
    Click(kButtons + "buttonWinLevel");
    Frames(3);
    const engine::Rect view = Find("canvasHome/List")->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect next = Find("canvasHome/List/Grid/Item_9")->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GE(next.y, view.y - 1);
    EXPECT_LE(next.y + next.h, view.y + view.h + 1);
}

TEST_F(CompletionTest, TheNextLevelOpensWhenAtMostFivePicturesAreLeftAfterACompletion) {
    AllowInterstitials();
    struct Case {
        int missingAfter;
        bool opens;
    } cases[] = {{6, false}, {5, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missingAfter);
        // Marks outlive a case, so all 18 are removed first. With 6 to be missing, 18 - 6 = 12
        // pictures are then marked and Room_2 stays shut; with 5 missing, 13 are marked and it
        // opens.
        for (int i = 1; i <= 18; ++i) Prefs().DeleteKey("item_status_Room_1_" + std::to_string(i));
        MarkComplete(LevelKey::Room_1, 18 - c.missingAfter);
        // The second case opens Room_2, so both its record and its stored value are put back.
        // Otherwise the third case would pass without opening anything.
        Record(LevelKey::Room_2).State = StateLevel::Disable;
        Prefs().SetInt("Room_2", 0);
        const int shown = Interstitials();
        // Calls the flow directly instead of painting a board for each case. The next level opens
        // within the call, before any time passes, while the interstitial is looked for after the
        // wait.
        Flow()->OnComplete(0.3f, false);
        EXPECT_FALSE(Flow()->isLevelComplete);
        EXPECT_EQ(Record(LevelKey::Room_2).State, c.opens ? StateLevel::Active : StateLevel::Disable);
        EXPECT_EQ(Prefs().GetInt("Room_2"), c.opens ? 1 : 0);
        Wait(0.35f);
        EXPECT_EQ(Interstitials(), shown + 1);
        // Allowed again so that the next case can also expect exactly one more.
        AdManager::Instance()->canShowInterstitial = true;
    }
}

TEST_F(CompletionTest, TheLastPictureOfALevelCompletesItWhenThePlayerLeaves) {
    MarkComplete(LevelKey::Room_1, 17, 2);
    // Pieces of the next room painted earlier (from my work).
    MarkComplete(LevelKey::Room_2, 1, 4);
    MarkComplete(LevelKey::Room_2, 1, 6);
    OpenPicture(1);
    AllowInterstitials();
    PaintAll();
    Wait(0.35f);
    EXPECT_TRUE(Flow()->isLevelComplete);
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_EQ(Record(LevelKey::Room_2).State, StateLevel::Disable);

    Click(kButtons + "buttonWinLevel");
    EXPECT_EQ(Record(LevelKey::Room_1).State, StateLevel::Complete);
    EXPECT_EQ(Map()->GetCurrentLevelKey(), LevelKey::Room_2);
    EXPECT_EQ(Prefs().GetString("CurrentLevel"), "Room_2");
    EXPECT_FALSE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("canvasMain"));
    Wait(0.95f);
    EXPECT_FALSE(Zoom::Instance->isZoomNow);
    Wait(0.1f);
    EXPECT_TRUE(Zoom::Instance->isZoomNow);
    EXPECT_EQ(Zoom::Instance->needZoomValue, 8.5f);

    EXPECT_FALSE(Shown("canvasCompleteLevel/background"));
    Wait(1.0f);
    EXPECT_TRUE(Shown("canvasCompleteLevel/background"));
    EXPECT_FALSE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("canvasCompleteLevel/background/Panel/nextLevelButton"));
    Wait(1.55f);
    ASSERT_TRUE(Shown("canvasCompleteLevel/background/Panel/nextLevelButton"));
    EXPECT_TRUE(Shown("canvasCompleteLevel/background/Panel/completeImage"));
    Screenshot("level_complete_window");

    Click("canvasCompleteLevel/background/Panel/nextLevelButton");
    EXPECT_FALSE(Shown("canvasHome"));
    Wait(0.25f);
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("canvasCompleteLevel/background"));
    EXPECT_FALSE(Flow()->isLevelComplete);
    EXPECT_TRUE(Shown("Rooms/Room_2"));
    ASSERT_TRUE(Flow()->currentLevelSpriteData);
    EXPECT_EQ(Flow()->currentLevelSpriteData->LevelKey, LevelKey::Room_2);
    EXPECT_TRUE(Sent("picture_1_end"));
    // The map flies to the next room (4 s and the fade), then its intro plays.
    EXPECT_TRUE(Shown("canvasMap/background"));
    Wait(4.5f);
    EXPECT_FALSE(Shown("canvasMap/background"));
    EXPECT_TRUE(Sent("picture_2_start"));
    // The intro takes the finished room apart and ends with the player's pieces.
    Wait(2.5f);
    auto* room2 = Map()->levels[static_cast<size_t>(LevelKey::Room_2)];
    auto alpha = [&](const std::string& name) {
        engine::GameObject** part = room2->PartField(name);
        engine::GameObject* o = part ? *part : room2->GetObjectByName(name);
        return o ? Tamsel::Levels::Level::AlphaOf(o) : -1.f;
    };
    for (const char* shown : {"4", "6", "el_4_2", "el_6_2"}) EXPECT_EQ(alpha(shown), 1.f) << shown;
    for (const char* hidden : {"1", "5", "17", "el_12_2"}) EXPECT_EQ(alpha(hidden), 0.f) << hidden;
}

TEST_F(CompletionTest, LeavingACompletePictureOffersTheRatePromptOrTheDailyBonus) {
    // A build with a store page to rate on; without one the prompt never comes (the rate tests).
    engine::Settings::Set("store_url", "https://example.org/pixelrooms");
    struct Unset {
        ~Unset() { engine::Settings::Set("store_url", ""); }
    } unset;
    auto* rate = GameRateWindow::Instance();
    auto& prefs = Prefs();
    // The second finished picture of the level: the rate prompt, 1.2 s after
    // the reveal of its piece (which nothing may cover).
    MarkComplete(LevelKey::Room_1, 1, 2);
    Complete(1);
    Click(kButtons + "buttonWinLevel");
    Wait(RevealStage::kHold + 1.1f);
    EXPECT_FALSE(rate->IsOpen());
    Wait(0.15f);
    EXPECT_TRUE(rate->IsOpen());
    EXPECT_EQ(prefs.GetInt("CountRateShow", 0), 1);
    Wait(1.0f);
    EXPECT_FALSE(prefs.HasKey("CompleteFirst"));
    rate->Hide();
    Wait(0.35f);

    // The third: the daily bonus, 2 s after the reveal.
    Complete(3);
    Click(kButtons + "buttonWinLevel");
    Wait(RevealStage::kHold + 1.9f);
    EXPECT_FALSE(prefs.HasKey("CompleteFirst"));
    Wait(0.15f);
    EXPECT_TRUE(prefs.HasKey("CompleteFirst"));
    EXPECT_TRUE(Shown("canvasDaily/background"));
    EXPECT_EQ(prefs.GetInt("CountRateShow", 0), 1);
    Run("wait 0.3\nclick canvasDaily/substrate/Panel/closeButton\nwait 0.4\n");

    // An unfinished picture left: neither.
    OpenPicture(4);
    Run("key escape\n");
    Wait(2.5f);
    EXPECT_FALSE(Shown("canvasDaily/background"));
    EXPECT_EQ(prefs.GetInt("CountRateShow", 0), 1);
}

TEST_F(CompletionTest, AFailedSaveLosesNothing) {
    OpenPicture(1);
    // A file where the data folder was: every save of the completion fails.
    std::filesystem::remove_all(dataDir);
    // A plain file at this path means the folder cannot be used for saving. The picture was opened
    // before, so only the saves of the completion are affected.
    std::ofstream(dataDir) << "not a folder";
    engine::LogCapture log;
    PaintAll();
    Wait(0.35f);
    ASSERT_TRUE(Shown(kDialog));
    EXPECT_TRUE(log.Contains("cannot save preferences")) << log.Text();
    EXPECT_TRUE(Prefs().HasUnsavedChanges());

    // Back again: the next save writes what the failed ones kept.
    std::filesystem::remove(dataDir);
    std::filesystem::create_directories(dataDir);
    const int gold = GoldController::Instance()->GetGold();
    // Leaving pays the gold and saves, and that one save also writes the status and the count the
    // failed saves left in memory.
    Click(kButtons + "buttonWinLevel");
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
    // After a restart the values come from the disk, which proves they were written and not merely
    // remembered.
    Stop();
    Start();
    EXPECT_EQ(Prefs().GetString("item_status_Room_1_1"), "complete");
    EXPECT_EQ(Prefs().GetInt("count_finish_image", 0), 1);
    EXPECT_EQ(Prefs().GetString("mywork_items"), "Room_1_1");
    EXPECT_EQ(GoldController::Instance()->GetGold(), gold + 10);
}
