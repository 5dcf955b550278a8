// The painting rule and its bookkeeping, completion, saving, the snapshot,
// deleting progress and the pause hook.
#include <gtest/gtest.h>

#include <filesystem>

#include "BoardFixture.h"
#include "board/BoardRules.h"
#include "engine/assets/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

using namespace board_test;
using engine::Color32;

namespace {

// Scan order: 0 (0,0) r=1, 1 (0,1) g=2, 2 (1,0) g=2, 3 (1,1) r=1.
const std::vector<std::string> kTwoColours = {"gr", "rg"};

// Snapshots lie in the scene's data directory beside prefs.sqlite, one PNG per picture key. The
// same key ends the preference names, as in item_status_Room_1_1.
std::string SnapshotPath(BoardScene& s, const std::string& key = "Room_1_1") { return s.dataDir + "/" + key + ".png"; }

// What the store file holds (what survives a crash right now).
std::string StoredString(BoardScene& s, const std::string& key) {
    // A second store opened on the same file sees what has reached the disk. Asking s.Prefs()
    // instead could be answered by a value not yet written out.
    engine::PrefStore disk;
    disk.Open(s.dataDir + "/prefs.sqlite");
    // The marker keeps a missing key apart from a key that holds an empty string.
    return disk.HasKey(key) ? disk.GetString(key) : "<absent>";
}

}  // namespace

// Paint() acts on a tile only when its number is the selected one. A refused tile must leave no
// trace: not in its own flags, the meshes, the counts or, after leaving, the store.
TEST(BoardPaint, ATileOfAnotherNumberStaysAsItIs) {
    BoardScene s;
    s.Open(MakePicture(kTwoColours));
    GameState::selectedNumber = 1;
    Board& b = *s.board;
    // A copy, not a reference, because the colours are compared after the call.
    const auto mainBefore = b.mainMesh->colors;
    // The version is compared instead of the colours, so an upload that wrote the same colours
    // again would show up too.
    const uint32_t coverVersion = b.coverMesh->ColorsVersion();
    Tile* other = b.tiles[1];  // number 2
    other->Paint();
    EXPECT_FALSE(other->isPainted);
    EXPECT_TRUE(other->shown);
    EXPECT_FALSE(b.hasTilePainted);
    EXPECT_EQ(b.mainMesh->colors, mainBefore);
    EXPECT_EQ(b.coverMesh->ColorsVersion(), coverVersion);
    EXPECT_EQ(b.GetCountNotPaintedTiles(2), 2);
    s.Leave();
    // hasTilePainted is still false, so leaving has nothing to save and creates no status key.
    EXPECT_FALSE(s.Prefs().HasKey("item_status_Room_1_1"));
}

TEST(BoardPaint, PaintingATileChangesOnlyItsQuadAndItsRecords) {
    BoardScene s;
    s.Open(MakePicture({"rgr", "grg", "rgr"}));
    GameState::selectedNumber = 1;
    Board& b = *s.board;
    Tile* t = b.tiles[2];  // (0, 2) r = number 1
    ASSERT_EQ(t->number, 1);
    const auto mainBefore = b.mainMesh->colors;
    const auto coverBefore = b.coverMesh->colors;
    // Four vertices per highlighted tile. The count is taken before painting because Paint()
    // shrinks this mesh at once.
    const size_t highlighted = b.highlightMesh->vertices.size();

    t->Paint();
    EXPECT_TRUE(t->isPainted);
    EXPECT_FALSE(t->shown);
    EXPECT_TRUE(b.hasTilePainted);
    EXPECT_EQ(b.tileStatus[2], 1);
    // The picture has five r tiles: two in each outer row and one in the middle row. Painting one
    // leaves four.
    EXPECT_EQ(b.GetCountNotPaintedTiles(1), 4);
    EXPECT_EQ(b.paintedTiles.back(), t);
    EXPECT_EQ(std::count(b.GetNotPaintedTiles().begin(), b.GetNotPaintedTiles().end(), t), 0);
    for (size_t i = 0; i < b.mainMesh->colors.size(); ++i) {
        // Vertex colours lie four to a tile in scan order, so tile 2 owns entries 8 to 11 and i /
        // 4 is the tile's index. Each other entry must equal the copy taken before.
        const bool mine = i / 4 == 2;
        EXPECT_EQ(b.mainMesh->colors[i], mine ? Color32::From(t->color) : mainBefore[i]) << i;
        EXPECT_EQ(b.coverMesh->colors[i], mine ? Color32{} : coverBefore[i]) << i;
    }
    // Its highlight quad is gone at once, the others stay.
    EXPECT_EQ(b.highlightMesh->vertices.size(), highlighted - 4);
    // Each quad takes six indices. With 20 vertices before, 16 are left, which makes 16 / 4 * 6 =
    // 24 indices.
    EXPECT_EQ(b.highlightMesh->triangles.size(), (highlighted - 4) / 4 * 6);
    EXPECT_FALSE(b.beingHighlights.Contains(t));
    std::vector<engine::Vec3> expected;
    // Highlight quads are drawn at 0.95 of a tile around its centre. On a tile 0.1 wide that spans
    // 0.0025 to 0.0975 from the tile's corner.
    for (Tile* h : b.beingHighlights.Items()) board_rules::AppendQuad(expected, h->x, h->y, 0.95f);
    auto key = [](const engine::Vec3& v) { return std::pair{v.x, v.y}; };
    std::vector<std::pair<float, float>> got, want;
    for (auto& v : b.highlightMesh->vertices) got.push_back(key(v));
    for (auto& v : expected) want.push_back(key(v));
    // Both lists are sorted because the order of quads in the mesh need not match the order of
    // beingHighlights. The check is that the same corners are present; depth is left out of the
    // key.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    t->Paint();  // painted already: nothing more
    EXPECT_EQ(b.GetCountNotPaintedTiles(1), 4);
}

// Scan order runs up each column, so tile 0 is r, tile 1 is g, tile 2 is b and tile 3 is r.
// Finishing 2 must move the selection back to 1, not on to 3.
TEST(BoardPaint, FinishingANumberSelectsTheSmallestUnfinishedAndHighlightsIt) {
    BoardScene s;
    // Numbers: r=1 (2 tiles), g=2 (1 tile), b=3 (1 tile).
    s.Open(MakePicture({"gr", "rb"}));
    Board& b = *s.board;
    GameState::selectedNumber = 2;
    s.TileAt(0, 1)->Paint();  // the only g
    EXPECT_EQ(b.GetCountNotPaintedTiles(2), 0);
    EXPECT_EQ(s.bottomButtons->numButtons[1]->valueSlider, 1);  // its bar grew by the tile
    EXPECT_EQ(GameState::selectedNumber, 1);
    // Buttons are indexed from 0 and numbers from 1, so number 1 belongs to numButtons[0]. The
    // selection marker is moved under the selected button in the object tree.
    EXPECT_TRUE(s.bottomButtons->selectionTr->gameObject()->IsChildOf(s.bottomButtons->numButtons[0]->gameObject()));
    // Number 1 is the smallest with tiles left.
    EXPECT_EQ(b.beingHighlights.Count(), 2u);
    for (Tile* t : b.beingHighlights.Items()) {
        EXPECT_EQ(t->number, 1);
        // Highlighted tiles are raised to z = -1; the others rest at 0.
        EXPECT_FLOAT_EQ(t->Position().z, -1);
    }
    EXPECT_EQ(b.highlightMesh->vertices.size(), 8u);
}

TEST(BoardPaint, PaintingTheLastTileCompletesThePicture) {
    BoardScene s;
    s.Open(MakeFullPicture(16, 2));  // big enough for the zoom limits
    Board& b = *s.board;
    s.Frame();
    // Kept from before completion, as the zoom limit and the zoom-out are later measured against
    // the fitted view.
    const float fit = b.maxOrthographicSize;
    // Written as i + 1 < size() so that the last tile is left over and an empty list could not
    // wrap the unsigned subtraction.
    for (size_t i = 0; i + 1 < b.tiles.size(); ++i) {
        // The selection must match before each Paint(), as the colours alternate through the
        // picture and a tile of another number would be refused.
        GameState::selectedNumber = b.tiles[i]->number;
        b.tiles[i]->Paint();
    }
    EXPECT_FALSE(b.isGameComplete);
    EXPECT_EQ(GameState::selectedNumber, b.tiles.back()->number);  // the selection moved on by itself
    // No selection is set here: the tile can be painted because finishing the other number, or
    // staying on this one, already left its number selected.
    b.tiles.back()->Paint();

    EXPECT_TRUE(b.isGameComplete);
    EXPECT_EQ(b.GetSelectedNumber(), -1);
    EXPECT_FALSE(s.bottomButtons->selectionTr->gameObject()->ActiveSelf());
    EXPECT_FALSE(s.setup.eventSurface->ActiveSelf());
    // Read from the disk without a call to SaveProgress(), so completion itself must have written
    // it.
    EXPECT_EQ(StoredString(s, "item_status_Room_1_1"), "complete");  // saved at once
    EXPECT_EQ(s.Prefs().GetString("mywork_items"), "Room_1_1");
    EXPECT_FLOAT_EQ(s.cameraZoom->ZoomMax, 2 * fit);

    // The zoom-out tween drives the wheel zoom's value; the camera glides back.
    s.boardCam->transform().SetPosition({1, 1, -10});
    // Thirty frames give the zoom-out and the camera's return time to end before their final
    // values are checked.
    s.Frame(30);
    EXPECT_FLOAT_EQ(s.cameraZoom->Zoom, 2 * fit);
    EXPECT_NEAR(s.boardCam->transform().Position().y, b.boardCamOriginalPosition.y, 1e-4f);

    // A complete picture saves nothing more.
    s.Leave();
    EXPECT_FALSE(s.Prefs().HasKey("game_progress_Room_1_1"));
    EXPECT_FALSE(std::filesystem::exists(SnapshotPath(s)));
}

TEST(BoardSave, SavingWritesStatusProgressMyWorkAndSnapshot) {
    BoardScene s;
    // An entry of another picture is seeded to show that saving appends to the list, with |
    // between keys, and does not replace it.
    s.Prefs().SetString("mywork_items", "Room_2_4");
    const Picture p = MakePicture(kTwoColours);
    s.Open(p);
    Board& b = *s.board;
    GameState::selectedNumber = 1;
    b.tiles[0]->Paint();
    GameState::selectedNumber = 2;
    b.tiles[2]->Paint();
    b.SaveProgress();
    b.SaveProgress();  // twice: the picture joins my work once

    EXPECT_EQ(StoredString(s, "item_status_Room_1_1"), "painting");
    // One digit per tile in scan order: tiles 0 and 2 are painted, so the string is 1010.
    EXPECT_EQ(StoredString(s, "game_progress_Room_1_1"), "1010");
    EXPECT_EQ(StoredString(s, "mywork_items"), "Room_2_4|Room_1_1");

    auto snap = engine::LoadImageFile(SnapshotPath(s));
    ASSERT_TRUE(snap.ok) << snap.error;
    ASSERT_EQ(snap.image.Width(), 2);
    ASSERT_EQ(snap.image.Height(), 2);
    for (const Tile* t : b.tiles) {
        const Color32 want = Color32::From(t->isPainted ? t->color : t->gray);
        // Image rows run downwards while board rows run upwards, hence 1 - y for a picture two
        // pixels high. Tile 1 at (0, 1) is found at pixel (0, 0). Unpainted tiles are saved in
        // their grey.
        EXPECT_EQ(snap.image.GetPixel(t->x, 1 - t->y), want) << t->index;
    }

    // Reopening restores exactly what was saved.
    s.Leave();
    s.Open(p);
    EXPECT_TRUE(s.board->tiles[0]->isPainted);
    EXPECT_FALSE(s.board->tiles[1]->isPainted);
    EXPECT_TRUE(s.board->tiles[2]->isPainted);
    EXPECT_FALSE(s.board->tiles[3]->isPainted);
}

TEST(BoardSave, SnapshotLeavesNonTilesTransparentAndDropsExtraProgress) {
    BoardScene s;
    s.Prefs().SetString("game_progress_Room_1_1", "0000111");  // 2 tiles: the rest is not theirs
    s.Open(MakePicture({"r.", "wr"}));
    GameState::selectedNumber = 1;
    s.board->tiles[0]->Paint();
    s.board->SaveProgress();
    // The seven stored digits shrink to one per tile. Tile 0 is the r at the top left and tile 1
    // the r at the bottom right, so painting the first gives 10.
    EXPECT_EQ(StoredString(s, "game_progress_Room_1_1"), "10");
    auto snap = engine::LoadImageFile(SnapshotPath(s));
    ASSERT_TRUE(snap.ok) << snap.error;
    EXPECT_EQ(snap.image.GetPixel(1, 0), (Color32{0, 0, 0, 0}));  // transparent pixel
    EXPECT_EQ(snap.image.GetPixel(0, 1), (Color32{0, 0, 0, 0}));  // white pixel
}

TEST(BoardSave, LeavingWithoutPaintingWritesNothing) {
    BoardScene s;
    s.Prefs().SetString("item_status_Room_1_1", "painting");
    s.Prefs().SetString("game_progress_Room_1_1", "0100");
    s.Prefs().Save();
    s.Open(MakePicture(kTwoColours));
    s.Frame(3);
    s.app.GetWorld().BroadcastPause(true);
    s.Leave();
    EXPECT_EQ(s.Prefs().GetString("game_progress_Room_1_1"), "0100");
    // A save would write back the same 0100, so the progress string alone could not reveal it. The
    // my-work key and the snapshot would both be created by a save, and their absence shows that
    // neither the pause nor leaving made one.
    EXPECT_FALSE(s.Prefs().HasKey("mywork_items"));
    EXPECT_FALSE(std::filesystem::exists(SnapshotPath(s)));
}

TEST(BoardSave, PausingSavesAsLeavingDoes) {
    BoardScene s;
    s.Open(MakePicture(kTwoColours));
    GameState::selectedNumber = 1;
    s.board->tiles[3]->Paint();
    // The pause must write to the disk by itself, since the app may be ended while paused and
    // never reach the normal leaving path.
    s.app.GetWorld().BroadcastPause(true);
    EXPECT_EQ(StoredString(s, "item_status_Room_1_1"), "painting");
    EXPECT_EQ(StoredString(s, "game_progress_Room_1_1"), "0001");
    EXPECT_TRUE(std::filesystem::exists(SnapshotPath(s)));
    // The file is removed so that a save on resume would be noticed by its coming back.
    std::filesystem::remove(SnapshotPath(s));
    s.app.GetWorld().BroadcastPause(false);  // resume does nothing
    EXPECT_FALSE(std::filesystem::exists(SnapshotPath(s)));
}

TEST(BoardSave, AnUnwritableSnapshotIsLoggedAndTheKeysAreStillSaved) {
    BoardScene s;
    // A directory at the snapshot's path makes writing the PNG fail while the store beside it
    // stays writable.
    std::filesystem::create_directories(SnapshotPath(s));  // a folder where the file should go
    s.Open(MakePicture(kTwoColours));
    GameState::selectedNumber = 1;
    s.board->tiles[0]->Paint();
    engine::LogCapture log;
    s.board->SaveProgress();
    EXPECT_TRUE(log.Contains("Snapshot")) << log.Text();
    // The failed image must not stop the save: status and progress still reach the disk.
    EXPECT_EQ(StoredString(s, "item_status_Room_1_1"), "painting");
    EXPECT_EQ(StoredString(s, "game_progress_Room_1_1"), "1000");
}

TEST(BoardSave, DeletingProgressRemovesBothKeysAndKeepsTheSnapshot) {
    BoardScene s;
    s.Open(MakePicture(kTwoColours));
    GameState::selectedNumber = 1;
    s.board->tiles[0]->Paint();
    s.board->SaveProgress();
    // Deletion must reach the store file as well, which is why the checks below go through
    // StoredString().
    s.board->DeleteProgress();
    EXPECT_EQ(StoredString(s, "item_status_Room_1_1"), "<absent>");
    EXPECT_EQ(StoredString(s, "game_progress_Room_1_1"), "<absent>");
    EXPECT_TRUE(std::filesystem::exists(SnapshotPath(s)));
}
