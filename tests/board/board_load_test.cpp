// Loading a picture onto the board: tiles, numbering, meshes, progress
// restore, complete pictures, refused pictures and the tile pool.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "BoardFixture.h"
#include "board/BoardRules.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace board_test;
using engine::Color32;

namespace {

// Rows top first. Scan order is column by column from the left, each column
// from the bottom up:
//   x=0: b(0,0) g(0,2) r(0,3); x=1: r(1,1) n(1,2); x=2: r(2,0) g(2,1) r(2,2); x=3: b(3,3)
const std::vector<std::string> kScanPicture = {
    "r.wb",
    "gnr.",
    ".rgw",
    "b.r.",
};

// Gives null when the board has no such child, which is how a test sees that the tile meshes are
// gone after leaving.
engine::GameObject* BoardChild(BoardScene& s, const char* name) { return s.board->gameObject()->FindChild(name); }

}  // namespace

TEST(BoardLoad, TilesFollowScanOrderAndNumbersFollowFirstAppearance) {
    BoardScene s;
    s.Open(MakePicture(kScanPicture));
    Board& b = *s.board;

    struct Expect {
        int x, y, number;
    };
    // Numbers are handed out as colours first turn up: b is 1, g is 2, r is 3 and the near-white n
    // is 4. The white pixels at (2,3) and (3,1) and the transparent ones leave gaps in the
    // coordinates but not in the tile index.
    const Expect expected[] = {{0, 0, 1}, {0, 2, 2}, {0, 3, 3}, {1, 1, 3}, {1, 2, 4},
                               {2, 0, 3}, {2, 1, 2}, {2, 2, 3}, {3, 3, 1}};
    // The sizes must agree before the loop, which reads the table by tile index.
    ASSERT_EQ(b.tiles.size(), std::size(expected));
    for (size_t i = 0; i < b.tiles.size(); ++i) {
        const Tile* t = b.tiles[i];
        EXPECT_EQ(t->index, static_cast<int>(i));
        EXPECT_EQ(t->x, expected[i].x) << i;
        EXPECT_EQ(t->y, expected[i].y) << i;
        EXPECT_EQ(t->number, expected[i].number) << i;
        EXPECT_EQ(b.NumberAt(t->x, t->y), expected[i].number) << i;
        // Tiles are 0.1 wide and placed by their centre, so tile (2, 1) lies at (0.25, 0.15) in
        // board space. z is left out because highlighted tiles are moved along it.
        const engine::Vec3 local = b.transform().InverseTransformPoint(t->Position());
        EXPECT_NEAR(local.x, (t->x + 0.5f) * 0.1f, 1e-6f);
        EXPECT_NEAR(local.y, (t->y + 0.5f) * 0.1f, 1e-6f);
        EXPECT_TRUE(t->shown);
    }
    ASSERT_EQ(b.colors.size(), 4u);
    EXPECT_EQ(Color32::From(b.colors[0]), PaletteColor('b'));
    EXPECT_EQ(Color32::From(b.colors[3]), PaletteColor('n'));
    ASSERT_EQ(b.dataTiles.size(), 4u);
    // Tiles for each number, in number order: two b, two g, four r and one n, nine in all.
    const int counts[] = {2, 2, 4, 1};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(b.GetDataTiles(n)->NotPainted, counts[n - 1]);
        EXPECT_EQ(b.GetDataTiles(n)->Painted, 0);
        EXPECT_EQ(b.GetCountNotPaintedTiles(n), counts[n - 1]);
    }
    // Numbers start at 1, and one past the last colour gives null rather than an empty entry.
    EXPECT_EQ(b.GetDataTiles(5), nullptr);
    EXPECT_TRUE(b.GetCompletePainting().empty());
    EXPECT_EQ(b.GetSelectedNumber(), 1);
    EXPECT_EQ(s.bottomButtons->selectedNumber, 1);
    EXPECT_TRUE(b.GetNotPaintedTiles() == b.tiles);
    EXPECT_TRUE(b.paintedTiles.empty());
    // The status has one entry for each tile, not for each pixel: 9 here for a picture of 16
    // pixels.
    EXPECT_EQ(b.tileStatus, std::vector<int>(9, 0));

    // The board's centre sits at (0, -1).
    const engine::Vec3 pos = b.transform().Position();
    // The board's origin is its lower left corner. Four tiles of 0.1 make 0.4, so the corner lies
    // 0.2 left of and 0.2 below the centre: (-0.2, -1.2). Tile 0 is centred half a tile higher, at
    // -1.15.
    EXPECT_NEAR(pos.x, -0.2f, 1e-6f);
    EXPECT_NEAR(pos.y, -1.2f, 1e-6f);
    EXPECT_NEAR(b.tiles[0]->Position().y, -1.15f, 1e-5f);
}

TEST(BoardLoad, FourMeshesCarryOneQuadPerTileWithTheLoadColours) {
    BoardScene s;
    s.Open(MakePicture(kScanPicture));
    Board& b = *s.board;
    struct M {
        const char* name;
        int order;
    };
    // The sorting orders put the cover over the main tiles, the highlight over the cover and the
    // error tiles on top. A change to one of them can hide another layer.
    for (M m : {M{"Main Tiles", 0}, M{"Cover Tiles", 1}, M{"Highlight Tiles", 2}, M{"Error Tiles", 4}}) {
        engine::GameObject* o = BoardChild(s, m.name);
        ASSERT_NE(o, nullptr) << m.name;
        EXPECT_EQ(o->GetComponent<engine::MeshRenderer>()->sortingOrder, m.order) << m.name;
    }
    // Nine tiles with four vertices each make 36, and two triangles for each tile make 54 indices.
    ASSERT_EQ(b.mainMesh->vertices.size(), 36u);
    ASSERT_EQ(b.coverMesh->vertices.size(), 36u);
    EXPECT_EQ(b.mainMesh->triangles.size(), 54u);
    EXPECT_TRUE(b.mainMesh->Validate().empty());
    // The error mesh gets no quads at load, unlike the main and cover meshes.
    EXPECT_TRUE(b.errorMesh->vertices.empty());

    // Cover quads are 95 % of a tile around the same centre.
    const Tile* t = b.tiles[4];  // (1, 2)
    // Tile 4 starts at vertex 4 * 4 = 16, its lower left corner; vertex 18 is the opposite corner.
    // In column 1 the main quad starts at 0.1, and the cover quad starts 0.0475 (95 % of half a
    // tile) left of the centre at 0.15.
    EXPECT_NEAR(b.mainMesh->vertices[16].x, 0.1f, 1e-6f);
    EXPECT_NEAR(b.coverMesh->vertices[16].x, 0.15f - 0.0475f, 1e-6f);
    EXPECT_NEAR(b.coverMesh->vertices[18].y, 0.25f + 0.0475f, 1e-6f);

    // An unpainted tile shows the background colour on the main mesh and its own grey on the cover
    // mesh, on all four corners.
    const Color32 back = Color32::From(b.backColor);
    for (size_t k = 0; k < b.tiles.size(); ++k)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(MeshColor(b.mainMesh, int(k), c), back);
            EXPECT_EQ(MeshColor(b.coverMesh, int(k), c), Color32::From(b.tiles[k]->gray));
        }
    // gray = grey pixel moved 30 % towards white.
    const Color32 g = GrayOf(PaletteColor('n'));
    // The grey of n already rounds to 255, so this tile checks the top end of the range. Both
    // sides are compared as bytes to keep float rounding out of it.
    EXPECT_EQ(Color32::From(t->gray), Color32::From(board_rules::CoverGray(g.ToColor())));
    // Number 1 is highlighted: tiles 0 and 8, one unit towards the camera.
    EXPECT_EQ(b.highlightMesh->vertices.size(), 8u);
    // Highlighting moves the tiles themselves and not only their quads; tile 1 has number 2 and
    // stays at z = 0.
    EXPECT_FLOAT_EQ(b.tiles[0]->Position().z, -1);
    EXPECT_FLOAT_EQ(b.tiles[8]->Position().z, -1);
    EXPECT_FLOAT_EQ(b.tiles[1]->Position().z, 0);
}

TEST(BoardLoad, CameraFitsThePictureAboveThePalette) {
    BoardScene s;
    s.Open(MakePicture(kScanPicture));
    Board& b = *s.board;
    const auto info = b.GetBottomInfo();
    EXPECT_FLOAT_EQ(info.width, 120);  // a sixth of the 720-unit canvas
    // One grid for each colour of the picture, not for each tile.
    EXPECT_EQ(info.numGrids, 4);
    // The expected values come from the same rule the board uses, so this checks what the board
    // feeds into it: a canvas height of 1280, a board width of 4 * 0.1 and the 120 units kept free
    // for the palette.
    const auto fit = board_rules::FitCamera(1280, info, 0.4f, s.boardCam->Aspect(), 120);
    EXPECT_FLOAT_EQ(b.maxOrthographicSize, fit.maxOrthographicSize);
    const engine::Vec3 cam = s.boardCam->transform().Position();
    EXPECT_FLOAT_EQ(cam.y, fit.cameraY);
    EXPECT_FLOAT_EQ(cam.x, 0);
    EXPECT_FLOAT_EQ(cam.z, -10);
    // The board remembers where the fit put the camera, not where the camera stood before the
    // load.
    EXPECT_EQ(b.boardCamOriginalPosition, cam);
    EXPECT_TRUE(s.mainCam->Enabled());
    EXPECT_TRUE(s.cameraZoom->Enabled());
    EXPECT_FLOAT_EQ(s.cameraZoom->Zoom, b.maxOrthographicSize);
    EXPECT_FLOAT_EQ(s.cameraZoom->ZoomMax, b.maxOrthographicSize);
    EXPECT_FLOAT_EQ(s.cameraZoom->ZoomMin, 0.8f);
    EXPECT_TRUE(s.setup.eventSurface->ActiveInHierarchy());
}

// Only what the stored string vouches for is painted; whatever it held, the
// picture can be finished, and a malformed string is not carried along.
TEST(BoardLoad, StoredProgressPaintsWhatItVouchesForAndThePictureCanAlwaysBeFinished) {
    // Tiles in scan order: 0 (0,0) r=1, 1 (0,1) g=2, 2 (1,0) g=2, 3 (1,1) r=1.
    const std::vector<std::string> rows = {"gr", "rg"};
    struct Case {
        std::string stored;
        std::vector<int> painted;
        const char* storedAfter;  // what the store holds once the picture is open
        bool complete;            // complete as soon as it opens
    };
    const Case cases[] = {
        {"0110", {0, 1, 1, 0}, "0110", false},
        {"2222", {0, 0, 0, 0}, "0000", false},                 // no '1': nothing vouched for
        {"x01\n", {0, 0, 1, 0}, "0010", false},               // other characters
        {"01", {0, 1, 0, 0}, "0100", false},                   // short: missing positions unpainted
        {"0110" + std::string(100000, '1'), {0, 1, 1, 0}, "0110", false},  // long: the extra is dropped
        {"", {0, 0, 0, 0}, "", false},
        {"1111", {1, 1, 1, 1}, "1111", true},                  // all painted under "painting"
    };
    for (const Case& c : cases) {
        // Cut to eight characters so that the very long case does not flood a failure message; an
        // empty string works here too.
        SCOPED_TRACE(c.stored.substr(0, 8));
        // A new scene for each case starts with an empty store, so one case cannot see what
        // another one saved.
        BoardScene s;
        // Both keys must be stored before Open, because the board reads them while it loads.
        s.Prefs().SetString("item_status_Room_1_1", "painting");
        s.Prefs().SetString("game_progress_Room_1_1", c.stored);
        // The capture has to begin before Open, since the message is logged during the load.
        engine::LogCapture log;
        s.Open(MakePicture(rows));
        Board& b = *s.board;
        ASSERT_EQ(b.tiles.size(), 4u);
        ASSERT_EQ(b.tileStatus.size(), 4u);
        // The message is expected exactly when the load rewrites the stored string. An empty
        // string counts as no progress yet: it stays empty and logs nothing.
        EXPECT_EQ(log.Contains("does not fit the picture"), c.stored != c.storedAfter) << log.Text();
        EXPECT_EQ(s.Prefs().GetString("game_progress_Room_1_1"), c.storedAfter);
        for (size_t i = 0; i < 4; ++i) {
            const Tile* t = b.tiles[i];
            const bool painted = c.painted[i] != 0;
            EXPECT_EQ(t->isPainted, painted) << i;
            EXPECT_EQ(b.tileStatus[i], c.painted[i]) << i;
            EXPECT_EQ(MeshColor(b.mainMesh, int(i)), painted ? Color32::From(t->color) : Color32::From(b.backColor));
            EXPECT_EQ(MeshColor(b.coverMesh, int(i)), painted ? Color32{} : Color32::From(t->gray));
            // A painted tile reports number 0, so its digit is no longer shown, although the tile
            // itself keeps its number.
            EXPECT_EQ(b.NumberAt(t->x, t->y), painted ? 0 : t->number) << i;
        }
        EXPECT_EQ(b.isGameComplete, c.complete);
        // Every tile left can be painted, and the last one completes the picture.
        for (Tile* t : b.tiles) {
            // The selection follows each tile in turn so that Paint accepts it. Tiles that were
            // restored as painted get the call as well and must not upset the counts; in the
            // "1111" case all four calls are of that kind.
            GameState::selectedNumber = t->number;
            t->Paint();
        }
        EXPECT_TRUE(b.isGameComplete);
        EXPECT_EQ(s.Prefs().GetString("item_status_Room_1_1"), "complete");
    }
}

TEST(BoardLoad, AFinishedNumberHasNoEntryAndIsSkippedBySelection) {
    BoardScene s;
    // Progress is restored even though no item status is stored. Positions 1 and 2 are the two g
    // tiles, so number 2 is finished and number 1 is untouched.
    s.Prefs().SetString("game_progress_Room_1_1", "0110");
    s.Open(MakePicture({"gr", "rg"}));
    Board& b = *s.board;
    EXPECT_EQ(b.GetCompletePainting(), std::vector<int>{2});
    EXPECT_EQ(b.GetSelectedNumber(), 1);
    EXPECT_EQ(s.bottomButtons->completeNumers, std::vector<int>{2});
    // The counters of a finished number stay available: both of its tiles have moved from
    // NotPainted to Painted.
    EXPECT_EQ(b.GetDataTiles(2)->Painted, 2);
    EXPECT_EQ(b.GetDataTiles(2)->NotPainted, 0);
    EXPECT_EQ(b.paintedTiles.size(), 2u);
    EXPECT_EQ(b.GetNotPaintedTiles().size(), 2u);
}

TEST(BoardLoad, EverythingPaintedBeforeLeavesNoNumberToSelect) {
    BoardScene all;
    all.Prefs().SetString("game_progress_Room_1_1", "1111");
    all.Open(MakePicture({"gr", "rg"}));
    // With both numbers finished there is nothing to select, which is reported as -1 and leaves
    // the highlight empty.
    EXPECT_EQ(all.board->GetSelectedNumber(), -1);
    EXPECT_EQ(all.board->GetCompletePainting(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(all.board->highlightMesh->vertices.empty());
}

TEST(BoardLoad, APictureWithoutCountedPixelsHasNoTilesNoPagesAndNoSelection) {
    BoardScene s;
    // White and transparent pixels do not become tiles, so this valid square picture ends up with
    // no colours at all.
    s.Open(MakePicture({"w.", ".w"}));
    Board& b = *s.board;
    EXPECT_TRUE(b.tiles.empty());
    EXPECT_TRUE(b.colors.empty());
    EXPECT_EQ(b.GetBottomInfo().numGrids, 0);
    EXPECT_EQ(b.GetSelectedNumber(), -1);
    EXPECT_TRUE(b.mainMesh->vertices.empty());
    // Runs the update and drawing of a board whose meshes are empty.
    s.Frame(2);
}

TEST(BoardLoad, ACompletePictureIsShownWholeWithoutTilesOrCameraControls) {
    BoardScene s;
    // The status alone decides this; no progress string is stored.
    s.Prefs().SetString("item_status_Room_1_1", "complete");
    const Picture p = MakePicture(kScanPicture);
    s.Open(p);
    Board& b = *s.board;
    EXPECT_TRUE(b.isGameComplete);
    EXPECT_TRUE(b.tiles.empty());
    EXPECT_EQ(b.mainObject, nullptr);
    // The colours are still collected from the pixels, so the palette can list all four numbers as
    // finished although no tile exists.
    EXPECT_EQ(b.colors.size(), 4u);
    EXPECT_EQ(b.GetCompletePainting(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(b.GetSelectedNumber(), -1);
    EXPECT_TRUE(s.setup.completeArt->ActiveInHierarchy());
    // Compares the sprite pointers: the board shows the very sprite it was given, not a copy.
    EXPECT_EQ(s.setup.completeArt->GetComponent<engine::SpriteRenderer>()->sprite, p.color);
    EXPECT_FALSE(s.setup.eventSurface->ActiveSelf());
    EXPECT_FALSE(s.mainCam->Enabled());
    EXPECT_FALSE(s.cameraZoom->Enabled());
    // The sprite is 0.04 world units at 100 pixels per unit; no 120 reserve.
    const auto fit = board_rules::FitCamera(1280, b.GetBottomInfo(), 0.04f, s.boardCam->Aspect(), 0);
    EXPECT_FLOAT_EQ(s.boardCam->orthographicSize, fit.maxOrthographicSize);
    EXPECT_FLOAT_EQ(s.boardCam->transform().Position().y, fit.cameraY);
    // The board is not moved to a corner position as it is with tiles: the sprite has its pivot in
    // the middle and is centred by itself.
    EXPECT_EQ(b.transform().Position(), (engine::Vec3{0, 0, 0}));
}

TEST(BoardLoad, PicturesThatAreNotSquareOrOfTwoSizesAreRefused) {
    // This picture is fine by itself, so in the cases that use it only the grey image can be the
    // reason for the refusal.
    const Picture square = MakePicture({"rg", "gr"});
    const Picture wide = MakePicture({"rgb", "grb"});  // 3 x 2: not square
    const Picture big = MakePicture({"rgb", "grb", "bbb"});
    struct Case {
        const char* what;
        Picture p;
    };
    const Case cases[] = {
        {"not square", {wide.color, wide.gray}},
        {"grey of another size", {square.color, big.gray}},
        {"no grey image", {square.color, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardScene s;
        engine::LogCapture log;
        s.Open(c.p);
        s.Frame(2);
        EXPECT_TRUE(log.Contains("Room_1_1 cannot be opened")) << log.Text();
        EXPECT_TRUE(s.board->tiles.empty());
        EXPECT_EQ(s.board->mainObject, nullptr);
        EXPECT_FALSE(s.setup.eventSurface->ActiveSelf());
        // Saving is tried directly and again through Leave. Neither may write a key, or a picture
        // that never opened would count as started.
        s.board->SaveProgress();
        s.Leave();
        EXPECT_FALSE(s.Prefs().HasKey("item_status_Room_1_1"));
        EXPECT_FALSE(s.Prefs().HasKey("game_progress_Room_1_1"));
    }
}

TEST(BoardLoad, LeavingReturnsTilesToThePoolAndTheNextPictureReusesThem) {
    // The pool starts smaller than the picture on purpose, so that both its growth and the later
    // reuse are tested.
    BoardScene s(/*poolAmount=*/6);
    EXPECT_EQ(s.setup.tilePooler->PooledCount(), 6u);
    s.Open(MakePicture(kScanPicture));  // 9 tiles: the pool grows by 3
    // Remembers the tiles by address. They go back to the pool instead of being destroyed, so the
    // pointers can still be read after Leave.
    std::set<Tile*> first(s.board->tiles.begin(), s.board->tiles.end());
    EXPECT_EQ(s.setup.tilePooler->PooledCount(), 0u);
    // One tile goes back painted, which shows that the pool returns it clean.
    s.board->tiles[0]->Paint();
    s.Leave();
    s.Frame();
    EXPECT_EQ(s.setup.tilePooler->PooledCount(), 9u);
    EXPECT_EQ(BoardChild(s, "Main Tiles"), nullptr);
    for (Tile* t : first) {
        EXPECT_FALSE(t->shown);
        EXPECT_FALSE(t->isPainted);
        EXPECT_TRUE(t->pooled);
    }

    // A key of its own keeps the progress just saved for the first picture from being applied to
    // this one.
    s.Open(MakePicture({"rg", "gr"}), "Room_1_2");
    ASSERT_EQ(s.board->tiles.size(), 4u);
    for (Tile* t : s.board->tiles) {
        EXPECT_TRUE(first.count(t)) << "a new tile was made though the pool had some";
        EXPECT_FALSE(t->isPainted);
        EXPECT_TRUE(t->shown);
        EXPECT_FALSE(t->pooled);
        EXPECT_EQ(t->board, s.board);
    }
    // Nine tiles were in the pool and four are in use again, which leaves five.
    EXPECT_EQ(s.setup.tilePooler->PooledCount(), 5u);
    EXPECT_EQ(s.board->mainMesh->vertices.size(), 16u);
}

// What a load leaves on the board, drawn or read later.
struct BoardState {
    std::vector<engine::Vec3> mainVertices, coverVertices;
    std::vector<Color32> mainColors, coverColors;
    std::vector<int> mainTriangles, coverTriangles;
    std::vector<uint8_t> texels;
    // Entry 0 belongs to number 1. Like the other members this is a copy, so a state can be
    // compared after its scene has been destroyed.
    std::vector<std::vector<engine::Vec3>> highlightByNumber;
    std::vector<std::tuple<int, int, int, bool>> tiles;  // x, y, number, painted
};

BoardState StateOf(Board& b) {
    BoardState st{b.mainMesh->vertices, b.coverMesh->vertices, b.mainMesh->colors, b.coverMesh->colors,
                  b.mainMesh->triangles, b.coverMesh->triangles, {}, {}, {}};
    const engine::Image& img = b.boardTexture->Pixels();
    st.texels.assign(img.Data(), img.Data() + img.SizeBytes());
    for (const Tile* t : b.tiles) st.tiles.emplace_back(t->x, t->y, t->number, t->isPainted);
    // A number's tiles as the highlight finds them.
    for (int n = 1; n <= static_cast<int>(b.colors.size()); ++n) {
        // Each call replaces the highlight mesh, so its vertices are copied at once. The board is
        // left with its last number highlighted, which means that taking a state changes the board
        // a little.
        b.Highlight(n);
        st.highlightByNumber.push_back(b.highlightMesh->vertices);
    }
    return st;
}

void ExpectSameState(const BoardState& a, const BoardState& b) {
    // Compares exactly in spite of its name: both boards do the same arithmetic, so even a tiny
    // difference means something was left over. The size check comes first and keeps the loop
    // within both lists.
    auto near = [](const std::vector<engine::Vec3>& u, const std::vector<engine::Vec3>& v) {
        if (u.size() != v.size()) return false;
        for (size_t i = 0; i < u.size(); ++i)
            if (u[i].x != v[i].x || u[i].y != v[i].y || u[i].z != v[i].z) return false;
        return true;
    };
    EXPECT_TRUE(near(a.mainVertices, b.mainVertices));
    EXPECT_TRUE(near(a.coverVertices, b.coverVertices));
    EXPECT_EQ(a.mainColors, b.mainColors);
    EXPECT_EQ(a.coverColors, b.coverColors);
    EXPECT_EQ(a.mainTriangles, b.mainTriangles);
    EXPECT_EQ(a.coverTriangles, b.coverTriangles);
    EXPECT_EQ(a.texels, b.texels);
    EXPECT_EQ(a.tiles, b.tiles);
    ASSERT_EQ(a.highlightByNumber.size(), b.highlightByNumber.size());
    for (size_t n = 0; n < a.highlightByNumber.size(); ++n)
        EXPECT_TRUE(near(a.highlightByNumber[n], b.highlightByNumber[n])) << "number " << n + 1;
}

// The board keeps the last picture's meshes for the next load: nothing of
// the last picture may show through, whatever its size and progress.
TEST(BoardLoad, APictureLoadedAfterAnotherIsTheSameAsOneLoadedFirst) {
    const Picture scan = MakePicture(kScanPicture);
    const Picture small = MakePicture({"rg", "gr"});
    // As large as `small` but with only three tiles, so the mesh sizes differ although the picture
    // sizes do not.
    const Picture holes = MakePicture({"r.", "gb"});
    struct Case {
        const char* name;
        const Picture* before;
        std::string beforeProgress;
        const Picture* picture;
        std::string progress;
    };
    // A progress string has one character for each tile: nine for `scan`, four for `small` and
    // three for `holes`. None of them is all ones, so no picture here opens as complete.
    const Case cases[] = {
        {"smaller", &scan, "110011010", &small, ""},
        {"larger", &small, "1010", &scan, "000000001"},
        {"same size, other pixels", &holes, "101", &small, "0110"},
        {"same picture, painted since", &scan, "", &scan, "101000011"},
        {"same picture, unpainted since", &scan, "110011010", &scan, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block so that it survives the fresh scene, which is shut down
        // before the second scene starts; the two would otherwise share GameState and the
        // controllers.
        BoardState reference;
        {
            BoardScene fresh;
            if (!c.progress.empty()) fresh.Prefs().SetString("game_progress_Room_1_1", c.progress);
            fresh.Open(*c.picture);
            reference = StateOf(*fresh.board);
        }
        BoardScene s;
        s.Prefs().SetString("game_progress_Room_1_1", c.beforeProgress);
        s.Open(*c.before);
        s.Leave();
        s.Frame();
        // Set only after Leave, which saves the earlier picture under this same key and would
        // overwrite it. An empty string here must give the same board as the missing key in the
        // fresh scene.
        s.Prefs().SetString("game_progress_Room_1_1", c.progress);
        s.Open(*c.picture);
        ExpectSameState(StateOf(*s.board), reference);
        EXPECT_TRUE(s.board->mainMesh->Validate().empty());
    }
}

TEST(BoardLoad, ShowingTheBoardAgainWithoutLeavingRebuildsItOnce) {
    // Sixteen tiles cover one load of nine but not two, so a second load that failed to give back
    // the first nine would show in the count below.
    BoardScene s(/*poolAmount=*/16);
    s.Open(MakePicture(kScanPicture));
    GameState::selectedNumber = 1;
    s.board->tiles[0]->Paint();
    // Only hides the screen: unlike Leave, it neither saves nor resets the board, so the next
    // activation meets the old tiles and meshes.
    s.mainScreenObjects->SetActive(false);
    s.mainScreenObjects->SetActive(true);  // the board loads again
    s.Frame();
    // Counts the children by name, because a lookup of a single child would not notice a second
    // set of meshes left by the first load.
    int meshes = 0;
    for (size_t i = 0; i < s.board->gameObject()->ChildCount(); ++i)
        meshes += s.board->gameObject()->Child(i)->Name() == "Main Tiles";
    EXPECT_EQ(meshes, 1);
    EXPECT_EQ(s.board->tiles.size(), 9u);
    // 16 - 9 = 7: the tiles of the first load went back before the second load took its own.
    EXPECT_EQ(s.setup.tilePooler->PooledCount(), 7u);
    EXPECT_FALSE(s.board->tiles[0]->isPainted);  // nothing was saved
}
