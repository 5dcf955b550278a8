// The home screen: the level grid with its thumbnails and marks, gold-priced
// and advert-locked pictures, the column rule, the footer tabs and the
// my-work and create grids.
#include "CatalogueFixture.h"
#include "catalogue/FooterButton.h"
#include "economy/GoldController.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Toast.h"
#include "services/AdManager.h"

using catalogue_test::MakePicture;
using catalogue_test::SaveInDataFolder;

namespace {

// A null object counts as not visible, so a negative check also holds for an object that is not in
// the scene, while a positive one needs it to exist and be active.
bool Visible(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

// The toast shows the message, or the log has it when the scene has no toast.
bool ToastOrLog(const engine::LogCapture& log, const std::string& message) {
    // The message may be on screen already or still wait its turn behind another one, so the shown
    // text and the queue are both searched.
    if (Toast::instance) {
        if (Toast::instance->messageTransform && Toast::instance->messageTransform->text == message) return true;
        for (const auto& t : Toast::instance->queue)
            if (t.msg == message) return true;
    }
    // Also reached when there is a toast that does not hold the message, so a log line is enough
    // in either case.
    return log.Contains(message);
}

}  // namespace

class HomeGridTest : public CatalogueTest {
protected:
    // Takes the 1-based picture number and gives null when the level grid has no such cell. Call
    // it again after a Restart or a rebuilt grid rather than keep the pointer, since the cells are
    // replaced.
    LibraryItem* Item(int n) {
        auto* g = Find("canvasHome/List/Grid/Item_" + std::to_string(n));
        return g ? g->GetComponent<LibraryItem>() : nullptr;
    }
    // Builds the scene anew over the same data folder, so what the cells show afterwards comes
    // from the stored prefs and picture files and not from objects of the earlier run.
    void Restart() {
        Stop();
        Start();
    }
    // 40 is what a missing key reads as, so a result of 0 means that 0 was really stored.
    int Gold() { return Prefs().GetInt("Gold", 40); }
    // Writes a picture to look at; nothing compares it. A failed assertion in here leaves only
    // this helper, and the calling test goes on.
    void CaptureScreen(const std::string& name) {
        const std::string dir = std::string(PR_BINARY_DIR) + "/catalogue";
        std::filesystem::create_directories(dir);
        std::string error;
        ASSERT_TRUE(app.SaveScreenshotNow(dir + "/" + name + ".png", &error)) << error;
    }
};

// The prefs and the snapshot file are put in place first and the app is restarted, so the cells
// are built from stored state alone. ColorImages counts from 0, so index 2 is picture 3, and the
// snapshot is made as wide as that picture.
TEST_F(HomeGridTest, LevelGridOfRoom1ShowsEachPictureAsThePlayerLeftIt) {
    // Picture 2 finished, 3 in progress with a snapshot, 4 in progress without one.
    auto snapshot = MakePicture(Flow()->currentLevelSpriteData->ColorImages[2]->texture->Width(), 9).color;
    // The file name is the room and the picture number, the same key that follows item_status_ in
    // the prefs.
    ASSERT_TRUE(SaveInDataFolder("Room_1_3.png", snapshot));
    Prefs().SetString("item_status_Room_1_2", "complete");
    Prefs().SetString("item_status_Room_1_3", "painting");
    Prefs().SetString("item_status_Room_1_4", "painting");
    Prefs().Save();
    Restart();

    EXPECT_TRUE(Visible(Find("canvasHome/List")));
    EXPECT_FALSE(Visible(Find("canvasHome/MyWork")));
    EXPECT_FALSE(Visible(Find("canvasHome/Create")));
    // Read after the restart, so that the sprites compared below belong to the scene now running.
    const auto& data = *Flow()->currentLevelSpriteData;
    ASSERT_EQ(Flow()->allItems.size(), 18u);
    auto* grid = Find("canvasHome/List/Grid");
    ASSERT_EQ(grid->ChildCount(), 18u);
    for (int n = 1; n <= 18; ++n) {
        SCOPED_TRACE(n);
        LibraryItem* item = Item(n);
        ASSERT_TRUE(item);
        EXPECT_EQ(grid->Child(static_cast<size_t>(n - 1)), item->gameObject());  // in picture order
        EXPECT_EQ(item->mapName, "Room_1");
        EXPECT_EQ(item->initialized, true);
        // The multiples of 7 among the 18 pictures.
        const bool priced = n == 7 || n == 14;
        const bool advert = n == 5 || n == 12;  // the scene's advert pictures
        EXPECT_EQ(item->IsPriceLevel, priced);
        EXPECT_EQ(item->videoToUnlock, advert);
        EXPECT_EQ(Visible(item->priceSubstrate), priced);
        EXPECT_EQ(Visible(item->adLocked), advert);
        EXPECT_EQ(Visible(item->completeImage), n == 2);
        // A finished picture shows the level's own colour sprite and an untouched one its grey
        // sprite, so the pointers are compared. A snapshot is loaded from its file into another
        // sprite, so there the pixels are compared.
        if (n == 2)
            EXPECT_EQ(item->image->sprite, data.ColorImages[1]);
        else if (n == 3)
            EXPECT_TRUE(item->image->sprite && item->image->sprite != item->grayImage &&
                        item->image->sprite->texture->Pixels() == snapshot);
        else
            EXPECT_EQ(item->image->sprite, data.GrayImages[static_cast<size_t>(n - 1)]);  // 4: no snapshot yet
        EXPECT_EQ(item->image->rectTransform()->Size(), (engine::Vec2{270, 270}));
    }
    EXPECT_EQ(Item(7)->priceText->text, "100");
    // Of the two pictures in progress, 3 and 4, the later one is firstItem, even though it has no
    // snapshot.
    EXPECT_EQ(Flow()->firstItem, Item(4));
    EXPECT_EQ(Flow()->allItemsNames.size(), 18u);
}

// Each case swaps in a level made up here, lets the flow rebuild the grid and collects the numbers
// of the priced cells. The count runs over places in the level, not over the cells built: with
// picture 7 missing, 14 is still the next priced one, and 30 pictures give 29 cells.
TEST_F(HomeGridTest, EverySeventhPictureCostsGoldUnlessAnAdvertUnlocksIt) {
    struct Case {
        int pictures;
        // Picture numbers from 1, like missing and priced.
        std::vector<int> adLevels;
        int missing;  // 1-based picture without sprites, 0 = none
        std::vector<int> priced;
    };
    const Case cases[] = {
        {30, {}, 0, {7, 14, 21, 28}},
        {50, {}, 0, {7, 14, 21, 28, 35, 42, 49}},
        {30, {14}, 0, {7, 21, 28}},  // the advert wins; the count goes on
        {30, {}, 7, {14, 21, 28}},   // a missing picture keeps its place
        {6, {}, 0, {}},
    };
    // A reference to the flow's own member, not a copy, so it follows whatever level the flow
    // holds.
    const auto& real = Flow()->currentLevelSpriteData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        LevelSpritesData level;
        level.LevelKey = Tamsel::Map::LevelKey::Room_1;
        level.AdLevels = c.adLevels;
        for (int i = 0; i < c.pictures; ++i) {
            const bool gone = i + 1 == c.missing;
            // The first 18 images are used over and over to fill a longer level: picture 19 (i =
            // 18) gets the image of picture 1.
            auto color = gone ? nullptr : real->ColorImages[static_cast<size_t>(i) % 18];
            // Copied because the name is changed next. Naming the shared sprite would rename
            // picture 1 as soon as picture 19 is made.
            auto sprite = color ? std::make_shared<engine::Sprite>(*color) : nullptr;
            if (sprite) sprite->name = std::to_string(i + 1);
            level.ColorImages.push_back(sprite);
            level.GrayImages.push_back(gone ? nullptr : real->GrayImages[static_cast<size_t>(i) % 18]);
        }
        Flow()->levelsSpriteData = {level};
        // Fills allItems before it returns, so the items can be read without running a frame. The
        // grid's child count is right only after the next frame.
        Flow()->ClickStartButton();
        std::vector<int> priced;
        for (auto* item : Flow()->allItems) {
            if (item->IsPriceLevel) priced.push_back(std::stoi(item->itemName));
            EXPECT_FALSE(item->IsPriceLevel && item->videoToUnlock);
        }
        EXPECT_EQ(priced, c.priced);
        EXPECT_EQ(Flow()->allItems.size(), static_cast<size_t>(c.pictures - (c.missing ? 1 : 0)));
        Frames(1);  // the old cells go at the end of the frame
        EXPECT_EQ(Grid()->ChildCount(), Flow()->allItems.size());
    }
}

// Tries the price from both sides: 99 gold is one too few and must change nothing, and exactly 100
// is enough and leaves 0.
TEST_F(HomeGridTest, APriceCellOpensOnlyWhenThePlayerHasTheGold) {
    Prefs().SetInt("Gold", 99);
    Item(7)->OnClick();
    Frames(2);
    EXPECT_FALSE(Visible(Find("mainScreenObjects")));
    EXPECT_EQ(Gold(), 99);
    // The key is IsBuy, the room and the picture number with nothing between the last two: Room_1
    // and 7, not a room 17.
    EXPECT_FALSE(Prefs().HasKey("IsBuyRoom_17"));

    Prefs().SetInt("Gold", 100);
    Item(7)->OnClick();
    Frames(2);
    EXPECT_TRUE(Visible(Find("mainScreenObjects")));
    // The board's key carries the room, Room_1_7, while statusIteamkey below holds the bare 7 for
    // a picture of the level.
    EXPECT_EQ(GameState::libraryItemName, "Room_1_7");
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Prefs().GetInt("IsBuyRoom_17"), 1);
    EXPECT_EQ(Prefs().GetString("statusIteamkey"), "7");

    // Paid once: no tag and no charge any more, also after a restart.
    Run("key escape\n");
    EXPECT_FALSE(Visible(Item(7)->priceSubstrate));
    Restart();
    EXPECT_FALSE(Visible(Item(7)->priceSubstrate));
    // The player has no gold left by now, so the cell can open only because the purchase was
    // remembered.
    Item(7)->OnClick();
    Frames(2);
    EXPECT_TRUE(Visible(Find("mainScreenObjects")));
    EXPECT_EQ(Gold(), 0);
}

// Goes from no advert, to a rewarded one, to what is left after a restart. Picture 5 takes the
// whole way through the advert manager; picture 12 is handed its reward directly, to look at the
// storing alone.
TEST_F(HomeGridTest, AnAdvertUnlocksAPictureForGood) {
    ASSERT_TRUE(AdManager::HasInstance());
    {
        engine::LogCapture log;
        // Makes the reward advert unavailable for the first click, which must give the message and
        // leave the picture locked and closed.
        engine::Settings::Set("ads_reward_ready", "0");
        Item(5)->OnClick();
        Frames(30);
        EXPECT_TRUE(ToastOrLog(log, "Ad is not available at the moment"));
        EXPECT_FALSE(Visible(Find("mainScreenObjects")));
        EXPECT_TRUE(Item(5)->videoToUnlock);
        engine::Settings::Set("ads_reward_ready", "1");
    }
    Frames(60 * 6);  // a failed load retries after a few seconds
    // Stops here if the advert has not loaded again; otherwise the next click would fail further
    // down as a picture that did not open.
    ASSERT_TRUE(AdManager::Instance()->CanShowReward());
    Item(5)->OnClick();
    EXPECT_FALSE(Visible(Find("mainScreenObjects")));  // not before the reward
    Run("wait 2\n");
    EXPECT_TRUE(Visible(Find("mainScreenObjects")));
    EXPECT_EQ(GameState::libraryItemName, "Room_1_5");
    // Here the number comes before the room, the other way round from the IsBuy key.
    EXPECT_TRUE(CUtils::GetBool("adUnlocked_5Room_1"));
    // The cell must have taken its handler off again. One left behind would also react to the
    // reward of the next advert, shown for some other picture.
    EXPECT_EQ(AdManager::Instance()->ShowRewardEvent.Count(), 0u);

    Run("key escape\n");
    EXPECT_FALSE(Visible(Item(5)->adLocked));

    // The unlock is stored at once, not with the next save of the board.
    Item(12)->HandleVideoRewarded();
    {
        // A second store opened on the same file sees only what was written to disk, while Prefs()
        // could also answer from the running app's own state.
        engine::PrefStore stored;
        ASSERT_TRUE(stored.Open(dataDir + "/prefs.sqlite"));
        EXPECT_EQ(stored.GetInt("adUnlocked_12Room_1"), 1);
    }
    Frames(2);
    Run("key escape\n");
    // Takes back the unlock of 12 alone, so after the restart 5 must be open through its own
    // stored key and 12 locked again.
    Prefs().DeleteKey("adUnlocked_12Room_1");
    Prefs().Save();
    Restart();
    EXPECT_FALSE(Item(5)->videoToUnlock);
    EXPECT_FALSE(Visible(Item(5)->adLocked));
    EXPECT_TRUE(Visible(Item(12)->adLocked));  // the other one is still locked
    engine::Settings::Clear();
}

// Changes the screen size under the running scene and calls UpdateGridUI directly, so no restart
// is needed between the shapes.
TEST_F(HomeGridTest, ColumnsFollowTheScreenShape) {
    struct Case {
        float w, h;
        int columns;
    };
    // 540 x 1170 is narrower than 9:16: the canvas stays 720 wide. At 768 x 1024 a third
    // column of 300 would not fit the 920 the grid has, so it stays at two.
    for (const Case c : {Case{1080, 1920, 2}, Case{720, 1280, 2}, Case{540, 960, 2}, Case{540, 1170, 2},
                         Case{768, 1024, 2}, Case{1000, 1000, 3}, Case{1920, 1080, 6}, Case{1280, 720, 6}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::RenderSystem::Current()->SetScreenSize({c.w, c.h});
        Flow()->UpdateGridUI();
        EXPECT_EQ(Flow()->column, c.columns);
        // The canvas is 1280 high and at least 720 wide. 768 x 1024 gives 0.75 * 1280 = 960, 1000
        // x 1000 gives 1280, and 540 x 1170 would give about 591 and is held at 720.
        const float refWidth = std::max(c.w / c.h * 1280, 720.0f);
        auto* level = Grid()->GetComponent<engine::GridLayoutGroup>();
        // Spacing lies only between columns, so two columns lose one gap and six lose five. This
        // cellSize is the share of the width; the layout's own cells stay 300 x 400, as checked
        // below.
        EXPECT_NEAR(Flow()->cellSize, (refWidth - level->spacing.x * (c.columns - 1)) / c.columns, 1e-3);
        for (const char* path : {"canvasHome/List/Grid", "canvasHome/MyWork/List/Grid",
                                 "canvasHome/Create/createListItems/Grid"}) {
            auto* grid = Find(path)->GetComponent<engine::GridLayoutGroup>();
            EXPECT_EQ(grid->constraintCount, c.columns) << path;
            EXPECT_EQ(grid->cellSize, (engine::Vec2{300, 400})) << path;
        }
        // The picture takes nine tenths of its share of the width, but no more than 270, which is
        // nine tenths of the fixed 300 cell.
        const float side = std::min(Flow()->cellSize * 0.9f, 270.0f);
        EXPECT_NEAR(Item(1)->image->rectTransform()->Size().x, side, 1e-3);
    }
}

TEST_F(HomeGridTest, FooterTabsShowOneTabAtATime) {
    const char* contents[] = {"canvasHome/List", "canvasHome/MyWork", "canvasHome/Create"};
    // Ends on 0, so coming back to the level grid is tried as well as leaving it.
    for (int tab : {1, 2, 0}) {
        SCOPED_TRACE(tab);
        Run("click canvasHome/Footer/Tab_" + std::to_string(tab) + "\n");
        EXPECT_EQ(Flow()->currentTab, tab);
        // All three contents and buttons are checked after each click, so a tab left open or a
        // button left lit by the click before is noticed.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Shown(contents[k]), k == tab) << contents[k];
            FooterButton* button = Flow()->footerbuttons[static_cast<size_t>(k)];
            EXPECT_EQ(button->icon->sprite, k == tab ? button->iconOn : button->iconOff);
            EXPECT_EQ(button->text->color, k == tab ? button->colorOn : button->colorOff);
        }
    }
    Run("click canvasHome/Footer/Tab_2\n");
    EXPECT_TRUE(Shown("canvasHome/Create/createListItems"));
}

TEST_F(HomeGridTest, MyWorkListsEveryPaintedPictureWhateverRoomIsCurrentEachUnderItsOwnKey) {
    // Two rooms' pictures, a picture from a photo and a server picture; a
    // bare name (an older list), a picture whose files are gone and one
    // without a painting are left out.
    auto photo = MakePicture(12, 3), server = MakePicture(16, 4), snap = MakePicture(16, 6);
    // Pictures from photos and from the server have their two images under colorImage_ and
    // grayImage_ plus the picture's name. The snapshot further down is named by the room, an
    // underscore and that name, hence Room_1_Room_1_cat.
    ASSERT_TRUE(SaveInDataFolder("colorImage_Room_1c1.png", photo.color));
    ASSERT_TRUE(SaveInDataFolder("grayImage_Room_1c1.png", photo.gray));
    ASSERT_TRUE(SaveInDataFolder("colorImage_Room_1_cat.png", server.color));
    ASSERT_TRUE(SaveInDataFolder("grayImage_Room_1_cat.png", server.gray));
    ASSERT_TRUE(SaveInDataFolder("Room_1_Room_1_cat.png", snap.color));
    // The grey version, so that this snapshot cannot be mistaken for the server picture's, which
    // is saved in colour.
    ASSERT_TRUE(SaveInDataFolder("Room_2_5.png", snap.gray));
    // Seven entries, of which four get a cell. The bare 3 has no room, Room_1_ghost has a status
    // but no images, and Room_1_9 is given no status below.
    Prefs().SetString("mywork_items", "Room_1_3|Room_2_5|3|Room_1_Room_1c1|Room_1_Room_1_cat|Room_1_ghost|Room_1_9");
    for (const char* key : {"Room_1_3", "Room_1_Room_1c1"}) Prefs().SetString(std::string("item_status_") + key, "complete");
    for (const char* key : {"Room_2_5", "Room_1_Room_1_cat", "Room_1_ghost"})
        Prefs().SetString(std::string("item_status_") + key, "painting");
    Prefs().Save();

    // Cells of the current room drop the room from their name and the others keep it: Room_1_3 is
    // Item_3 while Room_1 is current and Item_Room_1_3 while Room_2 is.
    struct Room {
        const char* current;
        std::vector<std::string> cells;
    } rooms[] = {
        {"Room_1", {"Item_3", "Item_Room_2_5", "Item_Room_1c1", "Item_Room_1_cat"}},
        {"Room_2", {"Item_Room_1_3", "Item_5", "Item_Room_1_Room_1c1", "Item_Room_1_Room_1_cat"}},
    };
    // In the same order as each room's cells, so one index serves both. The keys do not change
    // with the current room, only the cell names do.
    const std::vector<std::string> keys = {"Room_1_3", "Room_2_5", "Room_1_Room_1c1", "Room_1_Room_1_cat"};
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.current);
        if (std::string(room.current) == "Room_2") {
            Prefs().SetString("CurrentLevel", "Room_2");
            Prefs().SetInt("Room_2", 1);
            Prefs().Save();
            Restart();
        }
        Run("click canvasHome/Footer/Tab_1\n");
        auto* grid = Find("canvasHome/MyWork/List/Grid");
        ASSERT_EQ(ChildNames(grid), room.cells);
        EXPECT_FALSE(Visible(Find("canvasHome/MyWork/nowork")));
        for (size_t i = 0; i < room.cells.size(); ++i) {
            SCOPED_TRACE(room.cells[i]);
            auto* cell = grid->FindChild(room.cells[i])->GetComponent<LibraryItem>();
            ASSERT_TRUE(cell->image->sprite);  // no cell without its picture
            if (keys[i] == "Room_2_5") EXPECT_EQ(cell->image->sprite->texture->Pixels(), snap.gray);  // the snapshot
            if (keys[i] == "Room_1_Room_1_cat") EXPECT_EQ(cell->image->sprite->texture->Pixels(), snap.color);
            if (keys[i] == "Room_1_3") EXPECT_TRUE(Visible(cell->completeImage));
        }
        if (std::string(room.current) == "Room_1") {
            // Index 1 is Room_2 and index 4 its picture 5: the cell must take its colour image
            // from its own room, not from the current one.
            const auto& room2 = Flow()->levelsSpriteData[1];
            EXPECT_EQ(grid->FindChild("Item_Room_2_5")->GetComponent<LibraryItem>()->colorImage, room2.ColorImages[4]);
            CaptureScreen("mywork_720x1280");
        }
        // Each opens its own picture.
        for (size_t i = 0; i < room.cells.size(); ++i) {
            SCOPED_TRACE(room.cells[i]);
            // Opening a picture leaves the home screen, so each round goes back to the tab before
            // it clicks the next cell.
            Run("click canvasHome/Footer/Tab_1\nclick canvasHome/MyWork/List/Grid/" + room.cells[i] + "\nframes 2\n");
            EXPECT_EQ(GameState::libraryItemName, keys[i]);
            EXPECT_TRUE(Shown("mainScreenObjects"));
            Run("key escape\n");
        }
    }
    Stop();
    Start(1280, 720);
    Run("click canvasHome/Footer/Tab_1\n");
    EXPECT_EQ(Find("canvasHome/MyWork/List/Grid")->ChildCount(), 4u);
    CaptureScreen("mywork_1280x720");

    // One picture: it and an empty placeholder.
    Prefs().SetString("mywork_items", "Room_1_3");
    Flow()->OnMyWorkClick();
    // No frame is needed first, because ChildNames leaves out the old cells that wait to be
    // destroyed; ChildCount could still include them. Room_2 is still current, so the name keeps
    // its room.
    EXPECT_EQ(ChildNames(Find("canvasHome/MyWork/List/Grid")), (std::vector<std::string>{"Item_Room_1_3", "Empty"}));
}

TEST_F(HomeGridTest, EmptyTabsSayWhatGoesThereAndLeadToThePictures) {
    // A first start lands on my work: nothing painted yet.
    Stop();
    // Done after Stop, while no app has the database open. The -wal file can hold changes not yet
    // moved into the main file, so the three have to go together.
    for (const char* file : {"/prefs.sqlite", "/prefs.sqlite-wal", "/prefs.sqlite-shm"})
        std::filesystem::remove(dataDir + file);
    Start(0, 0, false);
    ASSERT_EQ(Flow()->currentTab, 1);
    EXPECT_TRUE(Visible(Find("canvasHome/MyWork/nowork")));
    EXPECT_EQ(Find("canvasHome/MyWork/nowork/Text")->GetComponent<engine::Text>()->text, "Pictures you paint show here");
    Run("wait 6\n");  // past the first start's map flight and the room's intro
    CaptureScreen("empty_mywork_720x1280");
    Run("click canvasHome/MyWork/nowork/toPictures\n");
    EXPECT_EQ(Flow()->currentTab, 0);
    EXPECT_TRUE(Shown("canvasHome/List"));

    Run("click canvasHome/Footer/Tab_2\n");
    EXPECT_TRUE(Visible(Find("canvasHome/Create/createListItems/nocreate")));
    CaptureScreen("empty_create_720x1280");
    Run("click canvasHome/Create/createListItems/nocreate/toPictures\n");
    EXPECT_EQ(Flow()->currentTab, 0);

    // Something painted: the placeholder goes.
    Prefs().SetString("mywork_items", "Room_1_2");
    // The list entry alone would not do: a picture without a status gets no cell in my work.
    Prefs().SetString("item_status_Room_1_2", "painting");
    Run("click canvasHome/Footer/Tab_1\n");
    EXPECT_FALSE(Visible(Find("canvasHome/MyWork/nowork")));

    Stop();
    Start(1280, 720);
    Prefs().SetString("mywork_items", "");
    Run("click canvasHome/Footer/Tab_1\n");
    EXPECT_TRUE(Visible(Find("canvasHome/MyWork/nowork")));
    CaptureScreen("empty_mywork_1280x720");
}

// The fixed cell stays first, and an empty placeholder stands beside it only while there is no
// picture to list.
TEST_F(HomeGridTest, CreateTabListsThePicturesMadeFromPhotosAfterItsFixedCell) {
    Run("click canvasHome/Footer/Tab_2\n");
    auto* grid = Find("canvasHome/Create/createListItems/Grid");
    EXPECT_EQ(ChildNames(grid), (std::vector<std::string>{"CreateCell", "Empty"}));

    auto made = MakePicture(20, 5);
    ASSERT_TRUE(SaveInDataFolder("colorImage_Room_1c1.png", made.color));
    ASSERT_TRUE(SaveInDataFolder("grayImage_Room_1c1.png", made.gray));
    // The list holds the picture's name alone, while the status key below puts the current room in
    // front of it.
    Prefs().SetString("mycreate_items", "Room_1c1|Room_2c2");  // the second one's files are gone
    Prefs().SetString("item_status_Room_1_Room_1c1", "complete");
    Run("click canvasHome/Footer/Tab_2\n");
    // Unlike my work, this grid keeps a cell for a picture whose files are gone; it just has no
    // sprites.
    EXPECT_EQ(ChildNames(grid), (std::vector<std::string>{"CreateCell", "Item_Room_1c1", "Item_Room_2c2"}));
    auto* first = grid->FindChild("Item_Room_1c1")->GetComponent<LibraryItem>();
    ASSERT_TRUE(first->colorImage);
    EXPECT_EQ(first->image->sprite, first->colorImage);
    EXPECT_TRUE(Visible(first->completeImage));
    auto* second = grid->FindChild("Item_Room_2c2")->GetComponent<LibraryItem>();
    EXPECT_FALSE(second->colorImage);
    EXPECT_FALSE(second->image->sprite);

    // A created picture opens under the map's current level.
    Prefs().SetString("item_status_Room_1_Room_1c1", "painting");
    first->OnClick();
    Frames(2);
    EXPECT_EQ(GameState::libraryItemName, "Room_1_Room_1c1");
    EXPECT_TRUE(Visible(Find("mainScreenObjects")));
}

// The second MarkPainted must not add the picture again. It is added under its bare name, 2,
// behind the entry already there, and MarkUnPainted takes out just that entry, deletes the stored
// status and puts the grey image back.
TEST_F(HomeGridTest, MarkPaintedAndUnPaintedKeepTheMyWorkList) {
    LibraryItem* item = Item(2);
    Prefs().SetString("mywork_items", "Room_1_5");
    item->MarkPainted();
    item->MarkPainted();
    EXPECT_EQ(Prefs().GetString("mywork_items"), "Room_1_5|2");
    EXPECT_EQ(item->image->sprite, item->colorImage);

    Prefs().SetString("item_status_Room_1_2", "complete");
    item->MarkUnPainted();
    EXPECT_EQ(Prefs().GetString("mywork_items"), "Room_1_5");
    EXPECT_FALSE(Prefs().HasKey("item_status_Room_1_2"));
    EXPECT_EQ(item->image->sprite, item->grayImage);
}
