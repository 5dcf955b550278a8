// The level chain: records, the opening rule, completing levels, the map
// window's buttons and the keys that carry it all across restarts.
#include "LoopFixture.h"
#include "engine/ui/Text.h"
#include "map/BuyMapLevelWindow.h"
#include "map/MapWindow.h"

namespace {
using Tamsel::Map::EnumName;
}  // namespace

TEST_F(LoopTest, FirstStartOpensOnlyTheFirstLevelAndShowsItsRoom) {
    for (int i = 0; i < Tamsel::Map::kLevelCount; ++i) {
        const auto key = static_cast<LevelKey>(i);
        // States are stored as numbers: 0 for Disable and 1 for Active here, 2 for Complete
        // further down. The default of -1 proves that locked levels are written as 0 and not just
        // left out.
        EXPECT_EQ(Prefs().GetInt(EnumName(key), -1), i == 0 ? 1 : 0) << EnumName(key);
        // The number of a level key is also its record's Id, so keys can be made from the loop
        // index.
        EXPECT_EQ(Record(key).Id, i);
        EXPECT_EQ(Record(key).State, i == 0 ? StateLevel::Active : StateLevel::Disable);
        EXPECT_EQ(Shown("Rooms/" + EnumName(key)), i == 0) << EnumName(key);
    }
    EXPECT_EQ(Prefs().GetString("CurrentLevel"), "Room_1");
    ASSERT_TRUE(Map()->currentLevel);
    EXPECT_EQ(Map()->currentLevel->levelKey, LevelKey::Room_1);
    EXPECT_FALSE(Map()->LevelIsComplete());
}

// The boundary lies between the first two cases: 12 of 18 finished leaves 6 and Room_2 stays
// locked, 13 leaves 5 and it opens.
TEST_F(LoopTest, OpeningTheMapOpensASuccessorOnceFiveOrFewerPicturesAreLeft) {
    // Room_1 has 18 pictures.
    ASSERT_EQ(Flow()->GetCountColorImages(LevelKey::Room_1), 18);
    struct Case {
        int complete;
        StateLevel before, after;
    } cases[] = {
        {12, StateLevel::Disable, StateLevel::Disable},
        {13, StateLevel::Disable, StateLevel::Active},
        {18, StateLevel::Disable, StateLevel::Active},
        {13, StateLevel::Complete, StateLevel::Active},  // a complete successor opens again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        // The cases share one running app, so statuses of the case before must go first. Without
        // this, the last case would still have 18 finished pictures instead of 13.
        for (int i = 1; i <= 18; ++i) Prefs().DeleteKey("item_status_Room_1_" + std::to_string(i));
        MarkComplete(LevelKey::Room_1, c.complete);
        // The state lives both in the record in memory and in the prefs, so a case has to set both
        // to start from a consistent level.
        Record(LevelKey::Room_2).State = c.before;
        Prefs().SetInt("Room_2", static_cast<int>(c.before));
        Prefs().Save();
        Click("canvasHome/mapButton");
        EXPECT_TRUE(Shown("canvasMap/background"));
        EXPECT_EQ(Record(LevelKey::Room_2).State, c.after);
        EXPECT_EQ(Prefs().GetInt("Room_2"), static_cast<int>(c.after));
        // Opening the map must also save the new state; a changed value that is still unsaved
        // fails here.
        EXPECT_FALSE(Prefs().HasUnsavedChanges());
        Screenshot("map_window");
        // Locked levels show their overlay and lock; open ones take taps.
        EXPECT_EQ(Shown("canvasMap/background/substrate/Viewport/scrollView/Map/Level_2/lockObject"), c.after == StateLevel::Disable);
        EXPECT_EQ(Shown("canvasMap/background/substrate/Viewport/scrollView/Map/Level_2/lockButton"), c.after == StateLevel::Disable);
        // The map is closed again because the next case starts from the button on the home screen.
        Click("canvasMap/background/substrate/closeButton");
        EXPECT_FALSE(Shown("canvasMap/background"));
    }
    // Only the direct successor opens: even with Room_1 finished, Room_3 stays locked.
    EXPECT_EQ(Record(LevelKey::Room_3).State, StateLevel::Disable);
}

TEST_F(LoopTest, CompletingLevelsMovesTheCurrentLevelOnAndStopsAtTheLast) {
    // Works on the current level: marks it complete, makes the next one active and current, and
    // stores both changes.
    Map()->CompleteLevel();
    EXPECT_EQ(Record(LevelKey::Room_1).State, StateLevel::Complete);
    EXPECT_EQ(Map()->GetCurrentLevelKey(), LevelKey::Room_2);
    EXPECT_EQ(Map()->currentLevel->levelKey, LevelKey::Room_2);
    EXPECT_EQ(Record(LevelKey::Room_2).State, StateLevel::Active);
    EXPECT_EQ(Prefs().GetString("CurrentLevel"), "Room_2");
    EXPECT_EQ(Prefs().GetInt("Room_1"), 2);
    // The question is now about Room_2, which has only just opened, so the answer is false
    // although Room_1 is complete.
    EXPECT_FALSE(Map()->LevelIsComplete());
    EXPECT_TRUE(Sent("picture_1_end"));
    // The shown room switches only when the game flow says so.
    EXPECT_TRUE(Shown("Rooms/Room_1"));
    Map()->EnableCurrentLevel();
    EXPECT_TRUE(Shown("Rooms/Room_2"));
    EXPECT_FALSE(Shown("Rooms/Room_1"));

    // Six calls finish Room_2 to Room_7. The last one finds no successor, so Room_7 stays current,
    // now complete, which is the one case where LevelIsComplete holds after a completion here.
    for (int i = 2; i <= 7; ++i) Map()->CompleteLevel();
    EXPECT_EQ(Map()->GetCurrentLevelKey(), LevelKey::Room_7);
    EXPECT_TRUE(Map()->LevelIsComplete());
    EXPECT_EQ(Prefs().GetString("CurrentLevel"), "Room_7");
    EXPECT_TRUE(Sent("picture_7_end"));
    auto second = Events(analytics::kSecondServiceFile);
    // The event must reach the second service exactly once, so a repeated send fails as well as a
    // missing one.
    EXPECT_EQ(std::count(second.begin(), second.end(), "picture_7_end"), 1);

    // The restart shows that the end of the chain is rebuilt from the store and isn't just kept in
    // memory.
    Stop();
    Start();
    EXPECT_EQ(Map()->GetCurrentLevelKey(), LevelKey::Room_7);
    EXPECT_TRUE(Map()->LevelIsComplete());
    EXPECT_EQ(Record(LevelKey::Room_3).State, StateLevel::Complete);
}

TEST_F(LoopTest, ChoosingALevelOnTheMapShowsItsPicturesFromAnyTabAndIsNotStored) {
    Map()->CompleteLevel();
    Map()->CompleteLevel();  // Room_3 is current and stored
    Click("canvasHome/Footer/Tab_2");  // the map is opened from the create tab
    Click("canvasHome/mapButton");
    // The level is scrolled into view before it is clicked, and the frame after it lets the window
    // take up the new position.
    Map()->mapWindow->ScrollTo(LevelKey::Room_2);
    Frames(1);
    Click("canvasMap/background/substrate/Viewport/scrollView/Map/Level_2");
    EXPECT_EQ(Map()->GetCurrentLevelKey(), LevelKey::Room_2);
    EXPECT_TRUE(Shown("Rooms/Room_2"));
    EXPECT_FALSE(Shown("canvasMap/background"));
    EXPECT_FALSE(Shown("canvasHome/mapButton"));
    // The home grid shows the chosen level's pictures, on their tab.
    EXPECT_EQ(Flow()->currentTab, 0);
    EXPECT_TRUE(Shown("canvasHome/List/Grid/Item_1"));
    EXPECT_FALSE(Shown("canvasHome/Create"));
    ASSERT_TRUE(Flow()->currentLevelSpriteData);
    EXPECT_EQ(Flow()->currentLevelSpriteData->LevelKey, LevelKey::Room_2);
    // The choice changes the level in memory only. The store keeps Room_3, which is why the
    // restart below comes back to it and not to Room_2.
    EXPECT_EQ(Prefs().GetString("CurrentLevel"), "Room_3");

    Stop();
    Start();
    EXPECT_EQ(Map()->GetCurrentLevelKey(), LevelKey::Room_3);
}

TEST_F(LoopTest, ALockedLevelTellsHowManyPicturesOfTheCurrentOneAreLeft) {
    // Room_1 has 18 pictures, so 8 finished leave the 10 named in the message. The count is that
    // of the current level, though the lock tapped belongs to Room_3.
    MarkComplete(LevelKey::Room_1, 8);
    Click("canvasHome/mapButton");
    Map()->mapWindow->ScrollTo(LevelKey::Room_3);  // the map opens on the current level
    Frames(1);
    Click("canvasMap/background/substrate/Viewport/scrollView/Map/Level_3/lockButton");
    EXPECT_EQ(BuyMapLevelWindow::Instance()->descriptionText->text,
              "To unlock Coffee House level you should finish all pictures form Living Room level (10 left)");
}

TEST_F(LoopTest, OpenAllLevelsIsStoredAndAppliedAgainAtEveryStart) {
    Map()->CompleteLevel();  // Room_1 complete, Room_2 current
    Map()->OpenAllLevels();
    // Opening them all also turns the completed Room_1 back to Active, so completion is not kept.
    for (const auto& data : Map()->mapDatas) EXPECT_EQ(data.State, StateLevel::Active) << EnumName(data.LevelKey);
    EXPECT_EQ(Prefs().GetInt("OpenAllLevels"), 1);

    // Plants a state that contradicts the stored flag. After the restart Room_1 must be Active and
    // not Complete, so the flag wins over a level's own state.
    Prefs().SetInt("Room_1", 2);
    Prefs().Save();
    Stop();
    Start();
    for (const auto& data : Map()->mapDatas) EXPECT_EQ(data.State, StateLevel::Active) << EnumName(data.LevelKey);
}

TEST_F(LoopTest, NamesOfLevelsAndTheDeveloperPaintingOfALevel) {
    EXPECT_EQ(Tamsel::Map::MapController::GetNameLevel(LevelKey::Room_1), "Living Room");
    EXPECT_EQ(Tamsel::Map::MapController::GetNameLevel(LevelKey::Room_7), "Witch house");
    {
        engine::LogCapture log;
        // FlyingShip is a valid key without a display name: the lookup returns an empty string and
        // logs the key.
        EXPECT_EQ(Tamsel::Map::MapController::GetNameLevel(LevelKey::FlyingShip), "");
        EXPECT_TRUE(log.Contains("Not have name for key FlyingShip"));
    }
    MarkComplete(LevelKey::Room_1, 1);
    // Picture 1 loses its finished status while the others gain theirs, so one picture is left to
    // paint. The range isn't cut to the level's 18 pictures: number 100 is written too.
    Map()->TestPaitedCurrentLevel();
    EXPECT_FALSE(Prefs().HasKey("item_status_Room_1_1"));
    EXPECT_EQ(Status(LevelKey::Room_1, 2), "complete");
    EXPECT_EQ(Status(LevelKey::Room_1, 100), "complete");
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
}

TEST_F(LoopTest, StoredLevelDataThatMakesNoSenseIsReportedAndPlayGoesOn) {
    Prefs().SetString("CurrentLevel", "Room_99");
    // Known states run from 0 to 2, so 7 matches none of them.
    Prefs().SetInt("Room_2", 7);
    Prefs().Save();
    Stop();
    // The capture has to exist before Start, because the bad values are reported while the app
    // loads them.
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("CurrentLevel names no level: Room_99")) << log.Text();
    EXPECT_TRUE(log.Contains("Level Room_2 has the unknown state 7")) << log.Text();
    // Each bad value has its own fallback: an unknown level name leads to Room_1, an unknown state
    // to a locked level.
    EXPECT_EQ(Map()->GetCurrentLevelKey(), LevelKey::Room_1);
    EXPECT_EQ(Record(LevelKey::Room_2).State, StateLevel::Disable);
    // Counts the pictures of the current level, so 18 shows that Room_1 was really loaded after
    // the fallback.
    EXPECT_EQ(Flow()->GetCountLevels(), 18);
}
