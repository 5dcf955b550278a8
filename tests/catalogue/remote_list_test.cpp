// The remote picture list against a real server on 127.0.0.1: the key
// header, pictures joining the level grid once their images are in, the
// cache, bad answers, and the grid staying free of duplicates.
#include "CatalogueFixture.h"
#include "engine/ui/Canvas.h"
#include "framework/GameConfig.h"
#include "services/AdManager.h"

namespace {

// A null object counts as not visible, so lookups can be passed in directly. An object under a
// hidden parent is not visible either.
bool Visible(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

}  // namespace

// Starts from a server that offers two pictures, cat and dog, and gives the tests short ways to
// ask what is in the grid and in the saved list. Most tests first wait for Joined, so that their
// counts begin from a settled grid of 20 cells.
class RemoteListTest : public CatalogueTest {
protected:
    // The images and the document are registered here so that the first fetch can already find
    // them. The extra argument on dog marks it as locked behind an advert.
    void BeforeStart() override {
        ServePicture("cat", 1);
        ServePicture("dog", 2);
        server->SetDocument(PictureServer::Document({server->Entry("cat"), server->Entry("dog", true)}));
    }
    // Looks for the cell by name whether or not it can be seen, so it also works while the grid is
    // hidden.
    bool InGrid(const std::string& name) { return Cell(Grid(), "Item_Room_1_" + name) != nullptr; }
    bool Joined() { return InGrid("cat") && InGrid("dog"); }
    // Runs a fetch to its end: the document request, then every image.
    void Fetch() {
        // The count is taken before the request so that the wait below ends on this fetch and not
        // on an earlier one. Pending requests are looked at after that hit, since before it a
        // count of zero could mean that nothing has started.
        const int before = server->Hits("/list");
        Flow()->GetDataFromServer(GameConfig::instance->jsonUrl);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its own checks.
        ASSERT_TRUE(FramesUntil([&] { return server->Hits("/list") > before; }));
        FramesUntil([] { return engine::HttpClient::Default()->Pending() == 0; });
        Frames(3);
    }
    std::string Cache() { return Prefs().GetString("library_items"); }
};

TEST_F(RemoteListTest, ServerPicturesJoinTheLevelGridOnceBothImagesAreIn) {
    ASSERT_TRUE(FramesUntil([&] { return Joined(); }));
    EXPECT_EQ(server->LastKey(), kKey);
    // At the start of the grid, after the built-in pictures in the order of arrival.
    const auto names = ChildNames(Grid());
    // 18 built-in pictures plus 2 from the server. The server ones are added to allItemsNames but
    // not to allItems, which stays at 18.
    ASSERT_EQ(names.size(), 20u);
    // Either order is right: a cell joins when its own two images are in, and the downloads may
    // finish in any order. The name list checked below ends with dog, the last entry of the
    // document.
    EXPECT_TRUE((names[0] == "Item_Room_1_cat" && names[1] == "Item_Room_1_dog") ||
                (names[0] == "Item_Room_1_dog" && names[1] == "Item_Room_1_cat"));
    EXPECT_EQ(names[2], "Item_1");
    EXPECT_EQ(Flow()->allItems.size(), 18u);
    EXPECT_EQ(Flow()->allItemsNames.back(), "dog");

    LibraryItem* cat = Cell(Grid(), "Item_Room_1_cat");
    EXPECT_EQ(cat->itemName, "Room_1_cat");
    EXPECT_EQ(cat->image->sprite, cat->grayImage);
    // MakePicture is called with the number cat was served with, so equal pixels show that the
    // grey image did not get mixed up with the colour one or with dog's.
    EXPECT_EQ(cat->grayImage->texture->Pixels(), catalogue_test::MakePicture(16, 1).gray);
    EXPECT_FALSE(Visible(cat->adLocked));
    EXPECT_TRUE(Visible(Cell(Grid(), "Item_Room_1_dog")->adLocked));
    // The saved list is the document text exactly as the server sent it, not a rewritten form.
    EXPECT_EQ(Cache(), PictureServer::Document({server->Entry("cat"), server->Entry("dog", true)}));
    for (const char* file : {"colorImage_Room_1_cat.png", "grayImage_Room_1_cat.png", "colorImage_Room_1_dog.png",
                             "grayImage_Room_1_dog.png"})
        EXPECT_TRUE(engine::DataFolder::Exists(engine::DataFolder::FilePath(file))) << file;

    // A server picture opens like any other, under the current level.
    cat->OnClick();
    Frames(2);
    // The level prefix is put in front of itemName, which for a server picture already begins with
    // it: "Room_1_" + "Room_1_cat".
    EXPECT_EQ(GameState::libraryItemName, "Room_1_Room_1_cat");
    EXPECT_TRUE(Visible(Find("mainScreenObjects")));
}

TEST_F(RemoteListTest, TheListIsFetchedAgainOnTheLevelTabWithoutDuplicates) {
    ASSERT_TRUE(FramesUntil([&] { return Joined(); }));
    // Both counters are read before the tab change. Afterwards the list count must be one higher
    // and the image count unchanged, meaning the document is asked for again but the pictures are
    // not.
    const int images = server->TotalImageHits();
    const int lists = server->Hits("/list");
    Run("click canvasHome/Footer/Tab_1\nclick canvasHome/Footer/Tab_0\n");
    ASSERT_TRUE(FramesUntil([&] { return server->Hits("/list") == lists + 1; }));
    // Gives a duplicate cell or a needless image request time to appear; checking right after the
    // list request would miss it.
    Frames(30);
    EXPECT_EQ(CountNamed(Grid(), "Item_Room_1_cat"), 1);
    EXPECT_EQ(CountNamed(Grid(), "Item_Room_1_dog"), 1);
    EXPECT_EQ(server->TotalImageHits(), images);

    // Rebuilding the level grid takes the cached entries once, and no old cell stays behind.
    for (int i = 0; i < 3; ++i) {
        Flow()->ClickStartButton();
        Frames(2);
    }
    // Three rebuilds must still give 18 + 2 cells. If old cells or cached entries piled up, the
    // count would grow with each round.
    EXPECT_EQ(ChildNames(Grid()).size(), 20u);
    EXPECT_EQ(CountNamed(Grid(), "Item_Room_1_cat"), 1);
    EXPECT_EQ(Flow()->allItemsNames.size(), 20u);
    EXPECT_EQ(server->TotalImageHits(), images);  // the cached files serve them
    EXPECT_TRUE(Cell(Grid(), "Item_Room_1_cat")->grayImage);
}

TEST_F(RemoteListTest, StillThereOfflineFromTheCache) {
    ASSERT_TRUE(FramesUntil([&] { return Joined(); }));
    // The game is stopped before the server goes, so the first run ends in order. The second run
    // then has nothing but the saved list and the picture files to work from.
    Stop();
    server.reset();  // offline
    engine::LogCapture log;
    Start();
    // A few frames are enough because cached pictures need no download. The failing request is
    // waited for separately below.
    Frames(5);
    EXPECT_TRUE(InGrid("cat"));
    EXPECT_TRUE(InGrid("dog"));
    LibraryItem* cat = Cell(Grid(), "Item_Room_1_cat");
    ASSERT_TRUE(cat->colorImage && cat->grayImage);
    EXPECT_EQ(cat->image->sprite, cat->grayImage);
    // Cached entries go straight into the grid, last; the failed fetch only logs.
    EXPECT_EQ(ChildNames(Grid()).size(), 20u);
    // The result of the wait is not checked here; the expectation after it reports a timeout
    // together with the log text.
    FramesUntil([&] { return log.Contains("Error: GetDataFromServer - "); });
    EXPECT_TRUE(log.Contains("Error: GetDataFromServer - ")) << log.Text();
    EXPECT_FALSE(Cache().empty());
}

TEST_F(RemoteListTest, BadAnswersLeaveTheGridAndTheCacheAlone) {
    ASSERT_TRUE(FramesUntil([&] { return Joined(); }));
    const std::string cached = Cache();
    // Offers a new picture with working images, so any answer wrongly accepted would show up as an
    // owl cell or a changed cache.
    server->SetDocument(PictureServer::Document({server->Entry("owl")}));
    ServePicture("owl", 3);
    // Far below the 2000 ms delay passed to SetMode, so the slow case ends by timeout.
    remote_list::DocumentOptions().totalTimeout = std::chrono::milliseconds(300);
    struct Case {
        const char* why;
        PictureServer::Mode mode;
        std::string key;
        // A null value means that no particular line is required; the test does not insist on
        // silence.
        const char* logged;  // nullptr: nothing
    };
    const Case cases[] = {
        {"wrong key", PictureServer::Mode::Ok, "not-the-key", "Error: GetDataFromServer - HTTP 403"},
        {"no key", PictureServer::Mode::Ok, "", "Error: GetDataFromServer - HTTP 403"},
        {"server error", PictureServer::Mode::Error, kKey, "Error: GetDataFromServer - HTTP 500"},
        {"empty body", PictureServer::Mode::Empty, kKey, nullptr},
        {"broken JSON", PictureServer::Mode::Broken, kKey, "Error: GetDataFromServer - not valid JSON"},
        {"too late", PictureServer::Mode::Slow, kKey, "Error: GetDataFromServer - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::LogCapture log;
        server->SetMode(c.mode, std::chrono::milliseconds(2000));
        // Set before each fetch, since the key is part of what varies between the cases.
        GameConfig::instance->jsonBinSecretKey = c.key;
        Fetch();
        EXPECT_FALSE(InGrid("owl"));
        EXPECT_EQ(ChildNames(Grid()).size(), 20u);
        EXPECT_EQ(Cache(), cached);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        }
        // Skips the case without a key, because an empty text would be found in any log.
        if (!c.key.empty()) {
            EXPECT_FALSE(log.Contains(c.key)) << "the key reached the log";
        }
    }

    // A list without pictures is not cached and changes nothing.
    server->SetMode(PictureServer::Mode::Ok);
    GameConfig::instance->jsonBinSecretKey = kKey;
    server->SetDocument("{\"items\":[]}");
    Fetch();
    EXPECT_EQ(Cache(), cached);
    EXPECT_EQ(ChildNames(Grid()).size(), 20u);
}

TEST_F(RemoteListTest, EntriesAlreadyShownOrUnsafeAreSkipped) {
    ASSERT_TRUE(FramesUntil([&] { return Joined(); }));
    ServePicture("owl", 3);
    ServePicture("3", 4);
    // Built by hand around working image addresses, so the path in the name is the one thing that
    // can get it refused.
    const std::string evil = "{\"itemName\":\"../owl\",\"colorImageUrl\":\"" + server->Url("/img/owl_color.png") +
                             "\",\"grayImageUrl\":\"" + server->Url("/img/owl_gray.png") + "\"}";
    // Of the five entries one new cell may result: cat is already shown, "3" is taken by a
    // built-in picture, index 2 has a bad name and the second owl repeats the first. That makes 20
    // + 1 = 21 cells.
    server->SetDocument(PictureServer::Document(
        {server->Entry("cat"), server->Entry("3"), evil, server->Entry("owl"), server->Entry("owl")}));
    engine::LogCapture log;
    Fetch();
    ASSERT_TRUE(FramesUntil([&] { return InGrid("owl"); }));
    EXPECT_EQ(CountNamed(Grid(), "Item_Room_1_owl"), 1);
    EXPECT_EQ(CountNamed(Grid(), "Item_Room_1_cat"), 1);
    EXPECT_FALSE(InGrid("3"));  // same name as built-in picture 3
    EXPECT_EQ(ChildNames(Grid()).size(), 21u);
    // Entries are counted from zero, so this is the third one. The other rejected ones have valid
    // names and are dropped later, for being already present.
    EXPECT_TRUE(log.Contains("entry 2 skipped")) << log.Text();
    EXPECT_FALSE(engine::DataFolder::Exists(dataDir + "/colorImage_Room_1_...png"));
}

TEST_F(RemoteListTest, AnEntryWhoseImagesNeverLoadStaysOutOfTheGrid) {
    ASSERT_TRUE(FramesUntil([&] { return Joined(); }));
    // The document entry names a grey image as well, which the server does not have, so one of the
    // two downloads fails.
    server->SetImage("half_color.png", catalogue_test::MakePicture(8, 5).color);  // no grey image
    server->SetDocument(PictureServer::Document({server->Entry("half")}));
    Fetch();
    Frames(10);
    EXPECT_FALSE(InGrid("half"));
    auto* holder = Find("canvasHome/Downloading");
    // A new entry's cell waits in this holder until both images are there, and this one never
    // leaves it.
    EXPECT_EQ(ChildNames(holder), (std::vector<std::string>{"Item_Room_1_half"}));
    // The holder may be inactive or fully transparent; either way the player does not see it. The
    // group is looked up only when the holder is active.
    EXPECT_FALSE(Visible(holder) && holder->GetComponent<engine::CanvasGroup>()->alpha > 0);
    // The next level opening clears the holder; the cached entry goes straight
    // into the grid, with the one image it has.
    Flow()->ClickStartButton();
    Frames(2);
    EXPECT_TRUE(ChildNames(holder).empty());
    // The two routes differ here: a freshly fetched entry needs both images to join, while a
    // cached one gets its cell at once. The colour image was stored by the earlier download, and
    // the grey one stays null.
    LibraryItem* half = Cell(Grid(), "Item_Room_1_half");
    ASSERT_TRUE(half);
    EXPECT_TRUE(half->colorImage);
    EXPECT_FALSE(half->grayImage);
}

TEST_F(RemoteListTest, AServerPictureLockedBehindAnAdvertOpensAfterIt) {
    ASSERT_TRUE(FramesUntil([&] { return Joined(); }));
    ASSERT_TRUE(AdManager::HasInstance());
    // Waits up to 8 seconds for a reward advert to be ready, because the click below depends on
    // one being available.
    FramesUntil([] { return AdManager::Instance()->CanShowReward(); }, 8);
    LibraryItem* dog = Cell(Grid(), "Item_Room_1_dog");
    dog->OnClick();
    // Gives the advert time to run and the picture time to open before the state is checked.
    Run("wait 2\n");
    EXPECT_EQ(GameState::libraryItemName, "Room_1_Room_1_dog");
    // The unlock is saved under the cell's itemName followed directly by the level: "Room_1_dog" +
    // "Room_1", with no separator between them.
    EXPECT_TRUE(CUtils::GetBool("adUnlocked_Room_1_dogRoom_1"));
}

TEST_F(RemoteListTest, PicturesArrivingWhileAnotherTabIsShownJoinTheHiddenGrid) {
    // The images come late; the player has gone to the my-work tab meanwhile.
    server->SetImageDelay(std::chrono::milliseconds(300));
    Run("click canvasHome/Footer/Tab_1\n");
    // Makes sure the grid is hidden before the wait; otherwise the test would repeat the ordinary
    // case of joining a visible one.
    ASSERT_FALSE(Visible(Grid()));
    ASSERT_TRUE(FramesUntil([&] { return Joined(); }));
    // No cell may be left waiting in the holder, which shows that the move to the grid does not
    // depend on the grid being visible.
    EXPECT_TRUE(ChildNames(Find("canvasHome/Downloading")).empty());
    server->SetImageDelay(std::chrono::milliseconds(0));
    Run("click canvasHome/Footer/Tab_0\nframes 2\n");
    LibraryItem* cat = Cell(Grid(), "Item_Room_1_cat");
    ASSERT_TRUE(cat);
    EXPECT_TRUE(Visible(cat->gameObject()));
    EXPECT_EQ(cat->image->sprite, cat->grayImage);
    // Returning to the level tab must not add a second cell for a picture that joined while the
    // grid was hidden.
    EXPECT_EQ(CountNamed(Grid(), "Item_Room_1_cat"), 1);
}
