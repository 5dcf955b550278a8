// Booster painting on the board: the bucket's pacing, the bomb's disc, the
// finish-now and test paintings, and routines cut short by leaving.
#include <cmath>
#include <set>

#include "EconomyFixture.h"

namespace {

// 32 x 32 with the first `count` pixels (column by column) tiles of
// `numbers` colours in turn; the rest transparent.
board_kit::Picture PictureWithTiles(int count, int numbers) {
    // `numbers` must be 1 to 4: zero would divide by zero, and 5 would reach the string's closing
    // zero.
    const char names[] = "rgby";
    auto color = engine::Texture::Create(32, 32);
    auto gray = engine::Texture::Create(32, 32);
    int k = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y, ++k) {
            const engine::Color32 c = k < count ? board_kit::PaletteColor(names[k % numbers]) : engine::Color32{};
            color->SetPixel(x, y, c);
            gray->SetPixel(x, y, board_kit::GrayOf(c));
        }
    return {engine::Sprite::Create(color), engine::Sprite::Create(gray)};
}

int PaintedOf(Board* board, int number) {
    int n = 0;
    for (const Tile* t : board->tiles) n += t->isPainted && t->number == number;
    return n;
}

int Painted(Board* board) {
    int n = 0;
    for (const Tile* t : board->tiles) n += t->isPainted;
    return n;
}

// Returns null for a hole or a point off the picture, so callers that use the result unchecked
// must name a filled pixel.
Tile* TileAt(Board* board, int x, int y) {
    for (Tile* t : board->tiles)
        if (t->x == x && t->y == y) return t;
    return nullptr;
}

float Distance(const Tile* a, const Tile* b) {
    const engine::Vec3 p = a->Position(), q = b->Position();
    return std::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

TEST_F(EconomyTest, TheBucketPaintsOneNumberAtAPaceSetByTheUnpaintedCount) {
    struct Case {
        int tiles;      // the tapped one included
        int atOnce;     // painted within the tap
        int perFrame;   // then on each frame
    };
    // 1000 left after the tap: a wait before every tile; 1001: one per five.
    for (const Case c : {Case{1001, 1, 1}, Case{1002, 5, 5}, Case{100, 1, 1}}) {
        SCOPED_TRACE(c.tiles);
        // A separate key per case keeps progress saved in one from being loaded in the next.
        OpenMade(PictureWithTiles(c.tiles, 2), "Room_1_" + std::to_string(c.tiles));
        Board* board = TheBoard();
        // Two colours alternate, so about half the tiles have this number (501 of 1002). The
        // change of pace at 1001 therefore follows all unpainted tiles, not those of the bucket's
        // number.
        const int target = 2;
        const int total = static_cast<int>(std::count_if(board->tiles.begin(), board->tiles.end(),
                                                         [&](const Tile* t) { return t->number == target; }));
        // The palette stays on 1 while a 2 is tapped, which shows that the bucket takes its number
        // from the tile.
        ASSERT_EQ(GameState::selectedNumber, 1);
        Bucket()->TrySelectBucket();
        Tile* tapped = *std::find_if(board->tiles.begin(), board->tiles.end(),
                                     [&](const Tile* t) { return t->number == target; });
        tapped->Paint();
        EXPECT_TRUE(Bucket()->isPaintBucketNow);
        // Checked before a frame passes: the routine paints up to its first wait inside the Paint
        // call.
        EXPECT_EQ(PaintedOf(board, target), c.atOnce);
        Frames(1);
        EXPECT_EQ(PaintedOf(board, target), c.atOnce + c.perFrame);
        Frames(1);
        EXPECT_EQ(PaintedOf(board, target), c.atOnce + 2 * c.perFrame);

        FramesUntilIdle();
        EXPECT_EQ(PaintedOf(board, target), total);
        EXPECT_EQ(PaintedOf(board, 1), 0);  // whatever the palette's number
        // The cost is one bucket for the tap, however many tiles it fills.
        EXPECT_EQ(Bucket()->counterBucket, 4);
        EXPECT_TRUE(Bucket()->isSelectedBucket);  // stock left: still selected
        Leave();
        // The stock outlives the picture, so it is refilled for the next case to go from 5 to 4
        // again.
        Bucket()->counterBucket = 5;
    }
}

TEST_F(EconomyTest, TheBombPaintsTheDiscOfTenTilesAroundTheTapAtThirtyOneTilesAFrame) {
    OpenMade(board_kit::MakeFullPicture(40, 3));
    Board* board = TheBoard();
    Tile* centre = TileAt(board, 20, 20);
    ASSERT_TRUE(centre);
    // Painted before: the disc skips it.
    Tile* before = TileAt(board, 22, 20);
    // An ordinary tap paints a tile when its number is selected, so the palette is set to match
    // first.
    GameState::selectedNumber = before->number;
    before->Paint();

    Bomb()->TrySelectBomb();
    centre->Paint();
    EXPECT_TRUE(Bomb()->isPaintBombNow);
    // The 2 are the tile painted beforehand and the tapped one; the first batch of 31 follows
    // within the tap, the second on the next frame.
    EXPECT_EQ(Painted(board), 2 + 31);
    Frames(1);
    EXPECT_EQ(Painted(board), 2 + 62);
    FramesUntilIdle();

    // The rows of the midpoint construction fill an octagon-like disc; the
    // tap's row reaches ten tiles to the left, but its last point to the
    // right falls just beyond the limit in single precision.
    for (const Tile* t : board->tiles) {
        // Distances between the two limits are left unchecked, since the outline cuts across them.
        // A tile six away (0.6) must be painted and one eleven away (1.1) must not; one eight away
        // diagonally may be either.
        const float d = Distance(t, centre);
        if (d <= 0.65f) {
            EXPECT_TRUE(t->isPainted) << t->x << "," << t->y;
        }
        if (d > 1.0001f) {
            EXPECT_FALSE(t->isPainted) << t->x << "," << t->y;
        }
    }
    // These four lie exactly ten tiles out, in the band the loop skips, so they are checked by
    // name.
    EXPECT_TRUE(TileAt(board, 10, 20)->isPainted);
    EXPECT_TRUE(TileAt(board, 20, 10)->isPainted);
    EXPECT_TRUE(TileAt(board, 20, 30)->isPainted);
    EXPECT_FALSE(TileAt(board, 30, 20)->isPainted);
    EXPECT_EQ(std::count(board->bombTiles.begin(), board->bombTiles.end(), before), 0);
    EXPECT_EQ(Bomb()->counterBomb, 4);
    EXPECT_TRUE(Bomb()->isSelectedBomb);
    EXPECT_FALSE(Bomb()->isPaintBombNow);
}

// The candidate lookup finds exactly the tiles a comparison of every
// unpainted tile with every candidate finds, in the unpainted list's order,
// then the error tiles; near edges, holes and painted tiles too.
TEST_F(EconomyTest, TheBombsTileLookupAgreesWithComparingEveryTileWithEveryCandidate) {
    std::vector<std::string> rows(24, std::string(24, 'r'));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            if ((x * 7 + y * 3) % 11 == 0) rows[y][x] = '.';
            else if ((x + y) % 3 == 0) rows[y][x] = 'g';
        }
    OpenMade(board_kit::MakePicture(rows));
    Board* board = TheBoard();
    GameState::selectedNumber = 1;
    for (size_t i = 0; i < board->tiles.size(); i += 5)
        if (board->tiles[i]->number == 1) board->tiles[i]->Paint();
    for (size_t i = 3; i < board->tiles.size(); i += 17)
        if (!board->tiles[i]->isPainted) board->PaintErrorTile(board->tiles[i]);
    ASSERT_FALSE(board->errorTiles.empty());

    auto matches = [](const Tile* t, const engine::Vec2& p) {
        const engine::Vec3 q = t->Position();
        const float dx = q.x - p.x, dy = q.y - p.y;
        return dx * dx + dy * dy < 9.9999994e-11f;
    };
    int compared = 0;
    for (size_t i = 0; i < board->tiles.size(); i += 7) {
        const Tile* at = board->tiles[i];
        const engine::Vec3 p = at->Position();
        board->AddBombTiles(p.x, p.y);
        std::vector<Tile*> expected;
        for (Tile* t : board->GetNotPaintedTiles())
            if (std::any_of(board->positionBombTiles.begin(), board->positionBombTiles.end(),
                            [&](const engine::Vec2& c) { return matches(t, c); }))
                expected.push_back(t);
        for (Tile* t : board->errorTiles)
            if (std::any_of(board->positionBombTiles.begin(), board->positionBombTiles.end(),
                            [&](const engine::Vec2& c) { return matches(t, c); }))
                expected.push_back(t);
        ASSERT_EQ(board->bombTiles, expected) << "bomb at " << at->x << "," << at->y;
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

TEST_F(EconomyTest, TheDiscsCandidatePointsReachTenTilesFromTheCentre) {
    OpenMade(board_kit::MakeFullPicture(24, 2));
    Board* board = TheBoard();
    // Takes a world position, not a tile index; adding 0.65 to y below subtracts this negative
    // centre.
    board->AddBombTiles(0.35f, -0.65f);
    ASSERT_FALSE(board->positionBombTiles.empty());
    float far = 0, near = 10;
    for (const engine::Vec2& p : board->positionBombTiles) {
        const float d = std::hypot(p.x - 0.35f, p.y + 0.65f);
        far = std::max(far, d);
        near = std::min(near, d);
    }
    EXPECT_LT(far, 1.0001f);
    EXPECT_GT(far, 0.99f);
    EXPECT_LT(near, 1e-6f);  // the centre row passes through the tap
}

TEST_F(EconomyTest, FinishNowPaintsTheWholePictureWithoutABombAndCompletesIt) {
    OpenMade(board_kit::MakeFullPicture(20, 4));
    Board* board = TheBoard();
    board->PainAllTiles();
    EXPECT_TRUE(Bomb()->isFinishNow);
    // The getter also answers true during finish-now, although the player's own selection, checked
    // next, stays off.
    EXPECT_TRUE(Bomb()->GetIsSelectedBomb());
    EXPECT_FALSE(Bomb()->isSelectedBomb);
    // No tile was tapped, so the count is the bare first batch of 31; 400 tiles need 13 batches.
    EXPECT_EQ(Painted(board), 31);
    FramesUntilIdle();
    EXPECT_EQ(Painted(board), 400);
    EXPECT_TRUE(board->isGameComplete);
    EXPECT_EQ(Prefs().GetString("item_status_Room_1_1"), "complete");
    EXPECT_EQ(Bomb()->counterBomb, 5);
    EXPECT_FALSE(Bomb()->isFinishNow);
    EXPECT_FALSE(board->isTestBomb);
}

TEST_F(EconomyTest, AfterEnableTestBombTheNextBombPaintsEverythingFreeAndTheOneAfterIsNormal) {
    OpenMade(board_kit::MakeFullPicture(20, 4));
    TheBoard()->EnableTestBomb();
    Bomb()->TrySelectBomb();
    // A normal disc around this corner would cover about a quarter of it at most, so a full 400
    // can come only from the test bomb.
    TileAt(TheBoard(), 0, 0)->Paint();
    FramesUntilIdle();
    EXPECT_EQ(Painted(TheBoard()), 400);
    EXPECT_EQ(Bomb()->counterBomb, 5);
    EXPECT_FALSE(TheBoard()->isTestBomb);
    Leave();

    OpenMade(board_kit::MakeFullPicture(20, 4), "Room_1_2");
    Bomb()->TrySelectBomb();
    TileAt(TheBoard(), 10, 10)->Paint();
    FramesUntilIdle();
    // The corner (0,0) is about 14 tiles from the tap, beyond the disc's ten, so a normal bomb
    // cannot fill this 20 x 20 picture.
    EXPECT_LT(Painted(TheBoard()), 400);
    EXPECT_GT(Painted(TheBoard()), 250);
    EXPECT_EQ(Bomb()->counterBomb, 4);
}

TEST_F(EconomyTest, LeavingDuringFinishNowWindsItUpSoTheNextPictureHasNoBombSelected) {
    OpenMade(board_kit::MakeFullPicture(30, 4));
    TheBoard()->PainAllTiles();
    Frames(1);
    // Two batches make 62 of 900 tiles, so the routine is still running when the picture is left.
    ASSERT_LT(Painted(TheBoard()), 900);
    Leave();
    EXPECT_FALSE(Bomb()->isFinishNow);
    EXPECT_FALSE(Bomb()->isPaintBombNow);
    EXPECT_FALSE(TheBoard()->isTestBomb);

    OpenMade(board_kit::MakeFullPicture(30, 4), "Room_1_2");
    Tile* other = *std::find_if(TheBoard()->tiles.begin(), TheBoard()->tiles.end(),
                                [](const Tile* t) { return t->number != GameState::selectedNumber; });
    // With a bomb still counted as selected, this tap on an unselected number could paint; a
    // refusal shows the state was cleared.
    other->Paint();
    EXPECT_FALSE(other->isPainted);
}

TEST_F(EconomyTest, ARoutineCutShortByAReloadPaintsNothingOfTheNewLoad) {
    OpenMade(board_kit::MakeFullPicture(30, 2));
    Bucket()->TrySelectBucket();
    TileAt(TheBoard(), 0, 1)->Paint();  // number 2: 450 tiles, one a frame
    Frames(2);
    ASSERT_TRUE(Bucket()->isPaintBucketNow);
    // The board loads again while it stays enabled, as a replay does.
    TheBoard()->ResetVariables();
    // Stored progress has to go before the board loads again, or restored tiles would spoil the
    // zero count below.
    TheBoard()->DeleteProgress();
    TheBoard()->EnableStep();
    EXPECT_FALSE(Bucket()->isPaintBucketNow);
    // At one tile a frame, a routine that survived the reload would show up as painted tiles by
    // now.
    Frames(5);
    EXPECT_EQ(Painted(TheBoard()), 0);
    // The bucket spent on the interrupted fill is not given back.
    EXPECT_EQ(Bucket()->counterBucket, 4);
}

// The game ends while the bucket still paints: the thumbnail shows what was
// stored, the bucket's tiles included, not only those painted so far.
TEST_F(EconomyTest, ASaveDuringTheBucketShowsItsTilesInTheThumbnail) {
    OpenMade(board_kit::MakeFullPicture(30, 2));
    Bucket()->TrySelectBucket();
    TileAt(TheBoard(), 0, 1)->Paint();  // number 2: 450 tiles, one a frame
    Frames(3);
    ASSERT_TRUE(Bucket()->isPaintBucketNow);
    ASSERT_LT(PaintedOf(TheBoard(), 2), 450);
    TheBoard()->OnApplicationPause(true);

    const std::string stored = Prefs().GetString("game_progress_Room_1_1");
    ASSERT_EQ(stored.size(), TheBoard()->tiles.size());
    auto snap = engine::LoadImageFile(engine::DataFolder::FilePath("Room_1_1.png"));
    ASSERT_TRUE(snap.ok) << snap.error;
    int wrong = 0;
    for (const Tile* t : TheBoard()->tiles) {
        const bool painted = stored[static_cast<size_t>(t->index)] == '1';
        wrong += snap.image.GetPixel(t->x, 29 - t->y) != engine::Color32::From(painted ? t->color : t->gray);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '1'), 450);
}
