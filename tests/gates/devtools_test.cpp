// The developer tools: the cheat panel behind five taps and its buttons,
// the log console behind the debug_log setting, and ExampleClass.
#include "GatesFixture.h"
#include "devtools/DebugController.h"
#include "devtools/ExampleClass.h"
#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/GoldController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {
const std::string kOpen = "canvasSettings/background/substrate/openCheatButton";
const std::string kPanel = "canvasCheat/cheatPanel";
// Ends in a slash so that a button's name can be appended directly.
const std::string kButtons = "canvasCheat/cheatPanel/substrate/";
}  // namespace

// The second round shows that the tap count restarts: its first four taps must leave the panel
// closed, which a count carried over from the first round could break.
TEST_F(GatesTest, TheFifthTapOpensTheCheatPanelAndTheCountStartsAgainAfterwards) {
    Click("canvasHome/settingsButton");
    Wait(0.35f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Tap(kOpen, 4);
        EXPECT_FALSE(Shown(kPanel));
        Tap(kOpen, 1);
        EXPECT_TRUE(Shown(kPanel));
        Click(kButtons + "closeCheatPanelButton");
        EXPECT_FALSE(Shown(kPanel));
    }
}

TEST_F(GatesTest, TheCheatButtonsGiveStocksArmTheTestBombPaintTheRoomAndOpenEveryLevel) {
    Click("canvasHome/settingsButton");
    Wait(0.35f);
    Tap(kOpen, 5);
    ASSERT_TRUE(Shown(kPanel));
    // Stocks are read first so that the checks measure what the button adds, whatever the player
    // starts with.
    const int gold = GoldController::Instance()->GetGold();
    const int bombs = BombController::Instance()->counterBomb;
    const int buckets = BucketController::Instance()->counterBucket;
    Click(kButtons + "getBoostersButton");
    EXPECT_EQ(GoldController::Instance()->GetGold(), gold + 10000);
    EXPECT_EQ(BombController::Instance()->counterBomb, bombs + 1000);
    EXPECT_EQ(BucketController::Instance()->counterBucket, buckets + 1000);
    // Read with no frame in between, so the button itself has to write the new gold amount to the
    // preferences.
    EXPECT_EQ(Prefs().GetInt("Gold", 0), gold + 10000);

    Click(kButtons + "bigBacketButton");
    EXPECT_TRUE(TheBoard()->isTestBomb);  // armed from the home screen, before any picture

    // Picture 1 is finished beforehand to show that the next button reopens it by removing its
    // status key, while the others become complete.
    MarkComplete(LevelKey::Room_1, 1);
    Click(kButtons + "paintedMapButton");
    EXPECT_FALSE(Prefs().HasKey("item_status_Room_1_1"));
    EXPECT_EQ(Status(LevelKey::Room_1, 2), "complete");
    EXPECT_EQ(Status(LevelKey::Room_1, 100), "complete");
    // The button must also have saved its changes, with nothing left waiting for a later save.
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
    Frames(2);
    EXPECT_EQ(TextAt("canvasHome/levelProgress/Text"), "Done 17 / Left 1");  // the grid shows it at once

    Click(kButtons + "openAllLevelsButton");
    for (const auto& data : Map()->mapDatas) EXPECT_EQ(data.State, StateLevel::Active) << EnumName(data.LevelKey);
    EXPECT_EQ(Prefs().GetInt("OpenAllLevels", 0), 1);
}

// Tries both console calls and the engine's own log, since each could bring text into the console.
TEST_F(GatesTest, WithoutDebugLogTheConsoleStaysHiddenAndEmpty) {
    auto* debug = DebugController::Instance();
    ASSERT_TRUE(debug);
    EXPECT_FALSE(debug->isNeedLog);
    DebugController::LogText("hello");
    DebugController::LogErrorText("boom");
    engine::Log::Error("a game error");
    Frames(1);
    EXPECT_EQ(debug->message, "");
    EXPECT_FALSE(Shown("canvasDebug/viewDebug"));
}

TEST_F(GatesTest, WithDebugLogTheConsoleShowsLinesErrorsInRedAndATapHidesIt) {
    // Set before the restart so that the new app starts with it. The fixture's TearDown clears it
    // again, keeping it out of other tests.
    engine::Settings::Set("debug_log", "1");
    Stop();
    Start();
    // Fetched after the restart, as an earlier pointer would belong to the stopped app.
    auto* debug = DebugController::Instance();
    ASSERT_TRUE(debug && debug->isNeedLog);
    // Drops lines logged during start-up so that the exact comparison below holds.
    debug->message.clear();
    DebugController::LogText("hello");
    DebugController::LogErrorText("boom");
    // A line break comes before each entry, not after it, so the text begins with one.
    EXPECT_EQ(debug->message, "\nhello\n<color=red>boom</color>");
    EXPECT_EQ(TextAt("canvasDebug/viewDebug/debugText"), debug->message);
    EXPECT_TRUE(Shown("canvasDebug/viewDebug"));

    // The game's own log lines arrive too; their markup cannot open a tag.
    engine::Log::Error("Not <b>found");
    // Angle brackets in a logged message become round ones, so <b> arrives as (b) and the
    // console's own red tag stays intact. A search is used because other log lines may have
    // arrived too.
    EXPECT_NE(debug->message.find("\n<color=red>Not (b)found</color>"), std::string::npos);
    Frames(2);
    Screenshot("debug_console");

    Click("canvasDebug/viewDebug");
    EXPECT_FALSE(Shown("canvasDebug/viewDebug"));
    // Hiding lasts until the next line: new text brings the console back.
    DebugController::LogText("again");
    EXPECT_TRUE(Shown("canvasDebug/viewDebug"));

    // The console shows the newest lines only; message keeps them all.
    for (int i = 0; i < 100; ++i) DebugController::LogText("line " + std::to_string(i));
    const std::string shown = TextAt("canvasDebug/viewDebug/debugText");
    // As each entry starts with a line break, counting breaks counts the entries shown. The 100
    // lines added are meant to overfill the view.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), DebugController::kShownLines);
    EXPECT_NE(shown.find("line 99"), std::string::npos);
    EXPECT_NE(debug->message.find("\nhello"), std::string::npos);
}

TEST_F(GatesTest, ExampleClassColoursEveryVertexOfItsMesh) {
    auto* object = engine::GameObject::Create("Example");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Create();
    renderer->mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // One colour per vertex, starting as black, so red can only come from the component.
    renderer->mesh->colors.assign(3, engine::Color32{0, 0, 0, 255});
    renderer->mesh->triangles = {0, 1, 2};
    object->AddComponent<ExampleClass>()->color = {1, 0, 0, 1};
    Frames(1);
    // The component's float channels arrive as bytes: 1 becomes 255 and 0 stays 0.
    for (const auto& c : renderer->mesh->colors) EXPECT_EQ(c, (engine::Color32{255, 0, 0, 255}));
}
