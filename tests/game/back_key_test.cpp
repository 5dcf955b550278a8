// The back key on the home screen: each press closes the topmost open
// window as its close button would and the game keeps running; with nothing
// open it quits, and what the player did is saved. On the painting screen
// it closes the windows over the picture first, then leaves the picture.
#include <functional>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "economy/DailyController.h"
#include "economy/DailyWindow.h"
#include "economy/BucketController.h"
#include "economy/FinishNowWindow.h"
#include "economy/RewardWindow.h"
#include "export/KeepWindow.h"
#include "feedback/SettingsWindow.h"
#include "engine/ui/Canvas.h"
#include "map/MapWindow.h"

namespace {

// Open as the player sees it: the window's dim is up (it stays for the slide out).
bool Up(engine::GameObject* dim) { return dim && dim->ActiveInHierarchy(); }

}  // namespace

TEST_F(GameSceneTest, BackKeyClosesTheTopWindowFirstAndQuitsOnlyWithNoneOpen) {
    auto settings = [&] { return Find("canvasSettings")->GetComponent<SettingsWindow>(); };
    auto keys = [&] { return Find("canvasKeys")->GetComponent<SettingsWindow>(); };
    auto map = [&]() -> engine::GameObject* {
        for (size_t i = 0; i < app.GetWorld().RootCount(); ++i)
            if (auto* w = app.GetWorld().Root(i)->GetComponentInChildren<Tamsel::Map::MapWindow>())
                return w->background->gameObject();
        return nullptr;
    };
    auto daily = [&] { return Tamsel::Daily::DailyController::Instance()->dailyWindow; };
    ASSERT_TRUE(settings() && keys() && map() && daily() && KeepWindow::instance);

    struct Case {
        const char* what;
        std::function<void()> open;
        // The windows it opened, the topmost last: each press closes the last one still open.
        std::vector<std::function<engine::GameObject*()>> dims;
    };
    const Case cases[] = {
        {"settings", [&] { Run("click canvasHome/settingsButton\nwait 0.5\n"); },
         {[&] { return settings()->background; }}},
        {"keys over settings",
         [&] { Run("click canvasHome/settingsButton\nwait 0.5\nclick canvasSettings/background/substrate/keysButton\nwait 0.5\n"); },
         {[&] { return settings()->background; }, [&] { return keys()->background; }}},
        {"map", [&] { Run("click canvasHome/mapButton\nwait 0.5\n"); }, {map}},
        {"keep window", [&] { KeepWindow::instance->Open({"Room_1_1", nullptr, nullptr}), Frames(30); },
         {[&] { return KeepWindow::instance->background; }}},
        // Opened last but drawn under the settings panel: the panel goes first.
        {"daily bonus under settings",
         [&] { Run("click canvasHome/settingsButton\nwait 0.5\n"), Tamsel::Daily::DailyController::Instance()->ShowDaily(), Run("wait 0.5\n"); },
         {[&] { return daily()->background; }, [&] { return settings()->background; }}},
        {"photo editor",
         [&] {
             Run("click canvasHome/Footer/Tab_2\nframes 1\nclick canvasHome/Create/createListItems/Grid/CreateCell\n"
                 "frames 2\npick " PR_SOURCE_DIR "/assets/levels/Room_1/color/1.png\nframes 2\n");
         },
         {[&] { return Find("canvasHome/Create/createScreen"); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        for (auto& dim : c.dims) ASSERT_TRUE(Up(dim())) << "opened";
        for (size_t left = c.dims.size(); left-- > 0;) {
            Run("key escape\nwait 0.5\n");
            ASSERT_FALSE(app.Quitting()) << "a press with a window open does not quit";
            EXPECT_FALSE(Up(c.dims[left]())) << "the top window closed";
            for (size_t below = 0; below < left; ++below) EXPECT_TRUE(Up(c.dims[below]())) << "the one under it stays";
        }
        EXPECT_TRUE(Shown("canvasHome"));
    }

    // Nothing open: the press quits through the app, which saves on the way out.
    Prefs().SetInt("Gold", 777);
    Run("key escape\n");
    EXPECT_TRUE(app.Quitting());
    Stop();
    engine::PrefStore saved;
    ASSERT_TRUE(saved.Open(dataDir + "/prefs.sqlite"));
    EXPECT_EQ(saved.GetInt("Gold", 0), 777);
    Start();  // for the fixture's own stop
}

TEST_F(GameSceneTest, BackKeyOnThePaintingScreenClosesTheShopAndTheOfferBeforeLeavingThePicture) {
    OpenPicture(1);
    Run("wait 0.5\n");
    BucketController::Instance()->counterBucket = 0;
    auto* shop = RewardWindow::Instance();
    auto* offer = FinishNowWindow::Instance();
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool()> isOpen;
    } cases[] = {
        {"shop of an empty bucket", [&] { Run("click canvasMain/Boosters/bucketButton\nwait 0.5\n"); },
         [&] { return shop->IsOpen(); }},
        {"finish-now offer", [&] { offer->OpenWindow(), Run("wait 0.5\n"); }, [&] { return offer->IsOffered(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(c.isOpen());
        Run("key escape\nwait 0.5\n");
        EXPECT_FALSE(c.isOpen());
        EXPECT_TRUE(Shown("canvasMain"));
        EXPECT_TRUE(TheBoard()->gameObject()->ActiveInHierarchy());
    }
    // Nothing open: the key leaves the picture for the home screen.
    Run("key escape\nframes 2\n");
    EXPECT_FALSE(Shown("canvasMain"));
    EXPECT_TRUE(Shown("canvasHome"));
}
