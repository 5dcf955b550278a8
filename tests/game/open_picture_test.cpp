// Opening a picture from the home list, leaving it and the game flow's start-up.
#include "GameSceneFixture.h"

#include "economy/BreakTimeWindow.h"
#include "economy/FinishNowWindow.h"
#include "economy/TutorialController.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UIImage.h"
#include "feedback/Music.h"
#include "map/MapController.h"

namespace {

LibraryItem* ItemNamed(GameController* flow, const std::string& name) {
    for (auto* item : flow->allItems)
        if (item->itemName == name) return item;
    return nullptr;
}

}  // namespace

TEST_F(GameSceneTest, HomeListsEveryPictureOfTheCurrentLevelInOrder) {
    ASSERT_TRUE(Flow());
    ASSERT_TRUE(Flow()->currentLevelSpriteData);
    const auto& data = *Flow()->currentLevelSpriteData;
    EXPECT_EQ(data.LevelKey, Tamsel::Map::LevelKey::Room_1);
    ASSERT_EQ(Flow()->GetCountLevels(), 18);
    ASSERT_EQ(Flow()->allItems.size(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(Flow()->allItems[i]->itemName, std::to_string(i + 1));
        EXPECT_EQ(Flow()->allItems[i]->colorImage, data.ColorImages[i]);
        EXPECT_EQ(Flow()->allItems[i]->grayImage, data.GrayImages[i]);
    }
    // Every level of the game has its pictures, named 1..N.
    ASSERT_EQ(Flow()->levelsSpriteData.size(), 7u);
    for (const auto& level : Flow()->levelsSpriteData) {
        ASSERT_FALSE(level.ColorImages.empty()) << Tamsel::Map::EnumName(level.LevelKey);
        EXPECT_EQ(level.ColorImages.size(), level.GrayImages.size());
        EXPECT_EQ(level.ColorImages.back()->name, std::to_string(level.ColorImages.size()));
    }
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("canvasMain"));
    EXPECT_FALSE(Shown("mainScreenObjects"));
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
}

TEST_F(GameSceneTest, OpeningAPictureShowsTheBoardOnTheFollowingFrame) {
    LibraryItem* item = ItemNamed(Flow(), "3");
    ASSERT_TRUE(item);
    Flow()->OnLibraryItemClicked(item);

    // The record is filled at once, the screens change a frame later.
    EXPECT_EQ(GameState::libraryItemName, "Room_1_3");
    EXPECT_EQ(GameState::colorImage, item->colorImage);
    EXPECT_EQ(GameState::grayImage, item->grayImage);
    EXPECT_EQ(Flow()->currentLibraryItem, item);
    EXPECT_TRUE(FinishNowWindow::Instance()->timesIsOn);
    EXPECT_EQ(FinishNowWindow::Instance()->currentTime, 120);
    EXPECT_TRUE(BreakTimeWindow::Instance()->timesIsOn);
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("mainScreenObjects"));

    Frames(1);
    EXPECT_FALSE(Shown("canvasHome"));
    EXPECT_TRUE(Shown("canvasMain"));
    EXPECT_TRUE(Shown("mainScreenObjects"));
    EXPECT_TRUE(Flow()->CanHideGoldView);
    ASSERT_TRUE(TheBoard());
    EXPECT_FALSE(TheBoard()->tiles.empty());
    EXPECT_GT(TheBoard()->maxOrthographicSize, 0);
    EXPECT_EQ(BoardCam()->orthographicSize, TheBoard()->maxOrthographicSize);

    // The tutorial is asked one second after the board shows (and, the
    // fixture's player having seen it, stays closed).
    TutorialController::Instance()->needTutor = true;
    Run("wait 0.9\n");
    EXPECT_TRUE(TutorialController::Instance()->needTutor);
    Run("wait 0.2\n");
    EXPECT_FALSE(TutorialController::Instance()->needTutor);
}

TEST_F(GameSceneTest, PictureKeyTakesTheMapsCurrentLevel) {
    // Opened from another level's set while the map shows Room_3.
    auto* map = Tamsel::Map::MapController::Instance();
    map->currenetLevelData = &map->mapDatas[static_cast<size_t>(Tamsel::Map::LevelKey::Room_3)];
    Flow()->OnLibraryItemClicked(ItemNamed(Flow(), "5"));
    EXPECT_EQ(GameState::libraryItemName, "Room_3_5");
}

TEST_F(GameSceneTest, PictureThatIsNotSquareOrWhoseGreyDiffersNeverOpens) {
    struct Case {
        const char* what;
        int colorW, colorH, grayW, grayH;
    } cases[] = {
        {"not square", 8, 6, 8, 6},
        {"grey of another size", 8, 8, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryItem* item = ItemNamed(Flow(), "2");
        auto savedColor = item->colorImage, savedGray = item->grayImage;
        auto color = engine::Texture::Create(c.colorW, c.colorH);
        auto gray = engine::Texture::Create(c.grayW, c.grayH);
        for (int x = 0; x < c.colorW; ++x) color->SetPixel(x, 0, {200, 10, 10, 255});
        item->colorImage = engine::Sprite::Create(color);
        item->grayImage = engine::Sprite::Create(gray);

        engine::LogCapture log;
        Flow()->OnLibraryItemClicked(item);
        Frames(3);
        EXPECT_TRUE(log.Contains("Room_1_2 cannot be opened")) << log.Text();
        EXPECT_TRUE(Shown("canvasHome"));
        EXPECT_FALSE(Shown("mainScreenObjects"));
        EXPECT_EQ(GameState::libraryItemName, "");
        EXPECT_FALSE(FinishNowWindow::Instance()->timesIsOn);
        item->colorImage = savedColor;
        item->grayImage = savedGray;
    }
    EXPECT_FALSE(Prefs().HasKey("item_status_Room_1_2"));
}

TEST_F(GameSceneTest, LeavingSavesProgressAndReopeningRestoresIt) {
    OpenPicture(1);
    Board* board = TheBoard();
    ASSERT_TRUE(board);
    // Paint two tiles of the selected number through real taps.
    std::vector<Tile*> targets;
    for (Tile* t : board->tiles)
        if (t->number == GameState::selectedNumber && targets.size() < 2) targets.push_back(t);
    ASSERT_EQ(targets.size(), 2u);
    const int first = targets[0]->index, second = targets[1]->index;
    Run(TapAt(CanvasPointOf(targets[0])) + TapAt(CanvasPointOf(targets[1])));
    ASSERT_TRUE(board->tiles[first]->isPainted);
    ASSERT_TRUE(board->tiles[second]->isPainted);

    Run("key escape\n");
    EXPECT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(Shown("canvasMain"));
    EXPECT_FALSE(Shown("mainScreenObjects"));
    EXPECT_FALSE(Flow()->CanHideGoldView);
    EXPECT_FALSE(FinishNowWindow::Instance()->timesIsOn);
    EXPECT_FALSE(app.Quitting());
    EXPECT_EQ(Prefs().GetString("item_status_Room_1_1"), "painting");
    const std::string progress = Prefs().GetString("game_progress_Room_1_1");
    ASSERT_EQ(progress.size(), board->tiles.size());
    EXPECT_EQ(std::count(progress.begin(), progress.end(), '1'), 2);
    EXPECT_EQ(progress[static_cast<size_t>(first)], '1');
    EXPECT_EQ(progress[static_cast<size_t>(second)], '1');
    EXPECT_TRUE(engine::DataFolder::Exists(engine::DataFolder::FilePath("Room_1_1.png")));
    // The list shows the snapshot now instead of the grey picture.
    LibraryItem* item = ItemNamed(Flow(), "1");
    ASSERT_TRUE(item->image->sprite);
    EXPECT_NE(item->image->sprite, item->grayImage);

    // After a restart of the game too.
    Stop();
    Start();
    OpenPicture(1);
    board = TheBoard();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->tiles[first]->isPainted);
    EXPECT_TRUE(board->tiles[second]->isPainted);
    EXPECT_EQ(board->paintedTiles.size(), 2u);
    EXPECT_EQ(BoardCam()->orthographicSize, board->maxOrthographicSize);
}

TEST_F(GameSceneTest, BackKeyOnHomeQuitsOnlyOnAFreshPress) {
    OpenPicture(1);
    // The press that leaves the board does not also quit.
    Run("key escape\n");
    ASSERT_TRUE(Shown("canvasHome"));
    EXPECT_FALSE(app.Quitting());

    // A key held down without a new press is not a request to quit.
    engine::Input::InjectKey(engine::Key::Escape, true);
    Frames(5);
    EXPECT_FALSE(app.Quitting());
    engine::Input::InjectKey(engine::Key::Escape, false);
    Frames(1);

    Run("key escape\n");
    EXPECT_TRUE(app.Quitting());
}

TEST_F(GameSceneTest, StartRemembersTheFirstStartAndHidesADoneLesson) {
    EXPECT_EQ(Prefs().GetInt("firstStart", 0), 1);
    EXPECT_TRUE(Find("canvasMain/lessonBlock")->ActiveSelf());
    Prefs().SetInt("lesson", 1);
    Prefs().Save();
    Stop();
    Start();
    EXPECT_FALSE(Find("canvasMain/lessonBlock")->ActiveSelf());
    EXPECT_EQ(Prefs().GetInt("firstStart", 0), 1);
}

TEST_F(GameSceneTest, MusicChangesAtMostOnceAMinute) {
    ASSERT_TRUE(Music::instance);
    // Start played the first track of the rotation.
    EXPECT_EQ(Music::instance->currentType, Music::Type::MainMusic1);
    const int plays = Music::instance->playCount;
    Flow()->ChangeGameMusic();
    Flow()->ChangeGameMusic();
    EXPECT_EQ(Music::instance->playCount, plays);

    const Music::Type expected[] = {Music::Type::MainMusic2, Music::Type::MainMusic3, Music::Type::MainMusic1};
    for (Music::Type type : expected) {
        Flow()->lastChangeTime = engine::Time::time - 61;
        Flow()->ChangeGameMusic();
        Flow()->ChangeGameMusic();
        EXPECT_EQ(Music::instance->currentType, type);
    }
    EXPECT_EQ(Music::instance->playCount, plays + 3);
}

TEST_F(GameSceneTest, CompletedCountReadsTheStatusOfEachPictureOfTheLevel) {
    Prefs().SetString("item_status_Room_1_2", "complete");
    Prefs().SetString("item_status_Room_1_5", "complete");
    Prefs().SetString("item_status_Room_1_3", "painting");
    Prefs().SetString("item_status_Room_2_1", "complete");  // another level
    Prefs().SetString("item_status_Room_1_19", "complete");  // beyond the level's pictures
    EXPECT_EQ(Flow()->GetCountCompleteLevels(), 2);
    EXPECT_EQ(Flow()->GetCountLevels(), 18);

    // The first picture that is not complete opens.
    Flow()->allItems.erase(Flow()->allItems.begin());  // picture 1 aside
    Flow()->OpenRandomLevel();
    EXPECT_EQ(GameState::libraryItemName, "Room_1_3");
}

// The room behind the home screen is drawn by its own camera over the board
// camera: it must be off once a picture is open, however the opening came
// (a tap in the frame, or a call between frames such as an advert's reward).
TEST_F(GameSceneTest, TheRoomCameraIsOffWhileAPictureIsPainted) {
    engine::Camera* roomCam = Find("mapCam")->GetComponent<engine::Camera>();
    ASSERT_TRUE(roomCam);
    Frames(2);
    ASSERT_TRUE(roomCam->Enabled()) << "the home screen shows the room";

    OpenPicture(1);
    EXPECT_FALSE(roomCam->Enabled());
    Run("click canvasMain/TopBar/buttonBack\nwait 0.5\n");
    EXPECT_TRUE(roomCam->Enabled());

    Flow()->OnLibraryItemClicked(ItemNamed(Flow(), "1"));
    Frames(3);
    EXPECT_TRUE(Shown("canvasMain"));
    EXPECT_FALSE(roomCam->Enabled());
}
