// End to end, as a desktop player meets the painting screen: the game binary
// runs one script at 720 x 1280 and at 1280 x 720 (tile taps made from the
// real board at that size). It picks palette numbers by mouse and by key,
// closes the booster shop with Escape, paints a picture to the end, takes
// Next, then paints it again after "Paint again" (asked first) and leaves.
// Screenshots stay in <build>/desktop_e2e/<size>/.

#include <sstream>

#include "LoopFixture.h"
#include "engine/assets/Image.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

struct Size {
    int w, h;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

const std::string kNumber = "canvasMain/BottomButtons/Scroll/Content/Page_";

std::string Number(int n) { return kNumber + std::to_string(n) + "/Number_" + std::to_string(n); }

void Seed(const std::string& dir) {
    engine::PrefStore seed;
    ASSERT_TRUE(seed.Open(dir + "/prefs.sqlite"));
    seed.SetInt("firstStart", 1);
    // Past the tutorial, the daily bonus's first offering and the zoom lesson: they would cover the run.
    seed.SetInt("TutorialEnd", 1);
    seed.SetInt("CompleteFirst", 1);
    seed.SetInt("lesson", 1);
    seed.SetInt("Buckets", 0);
    seed.Save();
}

// Pixels of the palette bar (the bottom 120 canvas units, centre 720 of them).
engine::Image PaletteOf(const engine::Image& shot, float scale) {
    const int side = static_cast<int>(720 * scale), high = static_cast<int>(120 * scale);
    const int x0 = (shot.Width() - side) / 2, y0 = shot.Height() - high;
    engine::Image out(side, high);
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < side; ++x) out.SetPixel(x, y, shot.GetPixel(x0 + x, y0 + y));
    return out;
}

int DifferentPixels(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const engine::Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++n;
        }
    return n;
}

}  // namespace

class DesktopEndToEnd : public LoopTest, public ::testing::WithParamInterface<Size> {};

TEST_P(DesktopEndToEnd, ReplayKeepsTheWorkEscapeClosesTheShopAndAPickLooksTheSameByMouseAndKey) {
    if (!fs::exists(PR_GAME_EXE)) GTEST_SKIP() << "the game binary is not built: " << PR_GAME_EXE;
    const Size size = GetParam();
    const std::string out = std::string(PR_BINARY_DIR) + "/desktop_e2e/" + size.Name();
    fs::remove_all(out);
    fs::create_directories(out);

    // Taps of every tile at this size, number by number, from the real board.
    Stop();
    Start(size.w, size.h);
    OpenPicture(1);
    std::ostringstream taps;
    std::vector<Tile*> tiles(TheBoard()->tiles.begin(), TheBoard()->tiles.end());
    std::stable_sort(tiles.begin(), tiles.end(), [](Tile* a, Tile* b) { return a->number < b->number; });
    for (Tile* t : tiles) taps << TapAt(CanvasPointOf(t));
    const float scale = app.CanvasScale();
    Stop();

    const std::string dialog = "canvasMain/completeDialog";
    const std::string yes = "canvasReplay/background/substrate/replayButton";
    std::ostringstream s;
    s << "frames 3\nclick canvasHome/Footer/Tab_0\nframes 2\n";
    s << "click canvasHome/List/Grid/Item_1\nframes 3\nwait 0.5\n";
    // The same pick by mouse and by key.
    s << "click " << Number(2) << "\nwait 0.3\nscreenshot " << out << "/01_pick_mouse.png\n";
    s << "click " << Number(1) << "\nwait 0.3\nkey 2\nwait 0.3\nscreenshot " << out << "/02_pick_key.png\n";
    s << "key 3\nwait 0.3\nscreenshot " << out << "/03_pick_dark.png\nkey 1\nwait 0.3\n";
    // No buckets: the shop opens; Escape closes it and the picture stays.
    s << "click canvasMain/Boosters/bucketButton\nwait 0.5\nscreenshot " << out << "/04_shop.png\n";
    s << "key escape\nwait 0.5\nscreenshot " << out << "/05_shop_closed.png\n";
    s << taps.str() << "wait 0.5\nscreenshot " << out << "/06_complete.png\n";
    // The fireworks stay under a window opened over the view.
    s << "click " << dialog << "/keepButton\nwait 0.5\nscreenshot " << out << "/06_keep.png\n";
    s << "click canvasKeep/background/substrate/closeButton\nwait 0.5\n";
    s << "click " << dialog << "/Buttons/buttonWinLevel\nwait 1\nscreenshot " << out << "/07_home_after_next.png\n";
    s << "wait 3\nclick canvasHome/List/Grid/Item_1\nframes 3\nwait 0.5\n";
    s << "click " << dialog << "/Buttons/restartLevelButton\nwait 0.5\nscreenshot " << out << "/08_asked.png\n";
    s << "click " << yes << "\nwait 0.5\nscreenshot " << out << "/09_replay_board.png\n";
    s << "key escape\nwait 1.5\nscreenshot " << out << "/10_home_after_replay.png\nquit\n";
    std::ofstream(out + "/run.script") << s.str();

    const std::string runData = dataDir + "/run_" + size.Name();
    fs::create_directories(runData);
    Seed(runData);
    const GameRun run = RunGameBinary("--headless --size " + size.Name() + " --data-dir " + runData +
                                      " --script " + out + "/run.script");
    ASSERT_EQ(run.status, 0) << run.output;

    {
        engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open(runData + "/prefs.sqlite"));
        // Finished once, paid once; painting it again took nothing away.
        EXPECT_EQ(prefs.GetString("item_status_Room_1_1"), "complete");
        EXPECT_EQ(prefs.GetInt("count_finish_image", 0), 1);
        EXPECT_EQ(prefs.GetInt("Gold", 0), 40 + 10);
        EXPECT_EQ(prefs.GetInt("replay_Room_1_1", 0), 1);
        EXPECT_NE(prefs.GetString("mywork_items").find("Room_1_1"), std::string::npos);
    }

    auto load = [&](const char* name) {
        engine::ImageResult img = engine::LoadImageFile(out + "/" + name + ".png");
        EXPECT_TRUE(img.ok) << name << ": " << img.error;
        return std::move(img.image);
    };
    const engine::Image mouse = load("01_pick_mouse"), key = load("02_pick_key");
    ASSERT_EQ(mouse.Width(), size.w);
    EXPECT_EQ(DifferentPixels(PaletteOf(mouse, scale), PaletteOf(key, scale)), 0);
    for (const char* name : {"03_pick_dark", "04_shop", "05_shop_closed", "06_complete", "06_keep", "07_home_after_next",
                             "08_asked", "09_replay_board", "10_home_after_replay"})
        EXPECT_EQ(load(name).Width(), size.w) << name;
    Start();  // TearDown stops an app
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopEndToEnd, ::testing::Values(Size{720, 1280}, Size{1280, 720}),
                         [](const auto& run) { return run.param.Name(); });
