// Pure board rules: which pixels are tiles, numbering, progress strings,
// quad layout, palette layout, camera fit and the ordered tile list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/BoardRules.h"
#include "board/Tile.h"
#include "board/TileList.h"
#include "board/TilePooler.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using engine::Color32;
namespace br = board_rules;

TEST(BoardRules, PixelTestKeepsEveryColourButTransparentAndPureWhite) {
    struct Case {
        Color32 pixel;
        bool tile;
    };
    const Case cases[] = {
        {{254, 255, 255, 255}, true},   // near-white is a tile
        {{255, 255, 255, 255}, false},  // pure white is background
        {{255, 255, 255, 254}, true},   // white but not opaque
        {{12, 200, 40, 0}, false},      // alpha 0 whatever the colour
        {{0, 0, 0, 0}, false},
        {{0, 0, 0, 1}, true},
        {{255, 255, 254, 255}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(br::IsTilePixel(c.pixel), c.tile)
            << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b) << "," << int(c.pixel.a);
}

TEST(BoardRules, NumbersFollowFirstAppearanceWithExactEquality) {
    br::ColorNumbering n;
    EXPECT_EQ(n.NumberOf({10, 20, 30, 255}), 1);
    EXPECT_EQ(n.NumberOf({10, 20, 31, 255}), 2);  // one step in one channel
    EXPECT_EQ(n.NumberOf({10, 20, 30, 254}), 3);  // alpha counts too
    EXPECT_EQ(n.NumberOf({10, 20, 30, 255}), 1);
    EXPECT_EQ(n.NumberOf({10, 20, 31, 255}), 2);
    ASSERT_EQ(n.Colors().size(), 3u);
    EXPECT_EQ(Color32::From(n.Colors()[2]), (Color32{10, 20, 30, 254}));
}

TEST(BoardRules, ProgressStringPaintsOnlyWhatItVouchesForAndWritesDigits) {
    struct Case {
        const char* name;
        std::string stored;
        std::vector<int> status;
        size_t faults;
    };
    const Case cases[] = {
        {"well formed", "0110", {0, 1, 1, 0}, 0},
        {"all twos", "2222", {0, 0, 0, 0}, 4},
        {"other characters", "1x0 ", {1, 0, 0, 0}, 2},
        {"a nul inside", std::string("1\0" "11", 4), {1, 0, 1, 1}, 1},
        {"too short", "11", {1, 1, 0, 0}, 2},
        {"empty", "", {0, 0, 0, 0}, 4},
        {"too long", "1001" + std::string(1000, '1'), {1, 0, 0, 1}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t faults = 99;
        EXPECT_EQ(br::ParseProgress(c.stored, 4, &faults), c.status);
        EXPECT_EQ(faults, c.faults);
    }
    EXPECT_TRUE(br::ParseProgress("101", 0).empty());
    EXPECT_EQ(br::BuildProgress({1, 0, 1, 0}), "1010");
    EXPECT_EQ(br::BuildProgress({}), "");
    // A status the game never stores is still written out whole.
    EXPECT_EQ(br::BuildProgress({1, 12, -1, 0}), "112-10");
}

TEST(BoardRules, QuadCornersAndTrianglesFollowTheBoardLayout) {
    std::vector<engine::Vec3> v;
    br::AppendQuad(v, 2, 3, 1);
    br::AppendQuad(v, 0, 0, 0.5f);
    ASSERT_EQ(v.size(), 8u);
    // bottom-left, top-left, top-right, bottom-right of tile (2, 3)
    const engine::Vec2 expected[4] = {{0.2f, 0.3f}, {0.2f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.3f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(v[i].y, expected[i].y, 1e-6f) << i;
    }
    EXPECT_NEAR(v[4].x, 0.025f, 1e-6f);  // half size around the centre 0.05
    EXPECT_NEAR(v[6].y, 0.075f, 1e-6f);

    std::vector<int> t;
    br::BuildQuadTriangles(t, 2);
    EXPECT_EQ(t, (std::vector<int>{0, 3, 1, 3, 2, 1, 4, 7, 5, 7, 6, 5}));
}

TEST(BoardRules, PaletteIsOneRowOfSixthWidthButtonsOnePagePerColour) {
    const BottomInfo empty = br::MakeBottomInfo(720, 0);
    EXPECT_EQ(empty.row, 0);
    EXPECT_EQ(empty.numGrids, 0);
    const BottomInfo info = br::MakeBottomInfo(720, 24);
    EXPECT_FLOAT_EQ(info.width, 120);
    EXPECT_FLOAT_EQ(info.cellSize, 120);
    EXPECT_EQ(info.column, 1);
    EXPECT_EQ(info.row, 1);
    EXPECT_EQ(info.numGrids, 24);
}

TEST(BoardRules, CameraFitsTheBoardWidthAboveThePalette) {
    // 720 x 1280 canvas, 3.2 world units of board (a 32 x 32 picture).
    const BottomInfo info = br::MakeBottomInfo(720, 8);
    const float aspect = 720.0f / 1280.0f;
    const auto fit = br::FitCamera(1280, info, 3.2f, aspect, 120);
    // A = 1280 - 120 - 120 = 1040; w / A < 1, so the width decides.
    EXPECT_NEAR(fit.maxOrthographicSize, 3.2f * 0.5f / aspect, 1e-5f);
    const float expectedY = fit.maxOrthographicSize * (1 - 2 * (120 + (1040 - 120) / 2.0f) / 1280) - 1.6f;
    EXPECT_NEAR(fit.cameraY, expectedY, 1e-5f);
    // The whole-picture view keeps nothing free besides the palette.
    const auto art = br::FitCamera(1280, info, 0.32f, aspect, 0);
    EXPECT_NEAR(art.cameraY, art.maxOrthographicSize * (1 - 2 * (120 + (1160 - 120) / 2.0f) / 1280) - 0.16f, 1e-5f);
}

TEST(BoardRules, OnAWideScreenTheWholeBoardFitsBetweenThePaletteAndTheTop) {
    // The canvas of a 1280 x 720 window (height 1280, width 2276); the
    // palette keeps its portrait size.
    const float H = 1280, aspect = 1280.0f / 720.0f;
    const BottomInfo info = br::MakeBottomInfo(720, 8);
    for (float reserve : {120.0f, 0.0f}) {
        SCOPED_TRACE(reserve);
        const float bs = 3.2f, centre = -1;
        const auto fit = br::FitCamera(H, info, bs, aspect, reserve, centre);
        const float size = fit.maxOrthographicSize, units = 2 * size / H;  // world units per canvas unit
        const float paletteTop = fit.cameraY - size + info.cellSize * units;
        const float reserveBottom = fit.cameraY + size - reserve * units;
        // Exactly the free height, centred, and inside the width.
        EXPECT_NEAR(centre - bs / 2, paletteTop, 1e-4f);
        EXPECT_NEAR(centre + bs / 2, reserveBottom, 1e-4f);
        EXPECT_LE(bs / 2, size * aspect);
    }
}

TEST(BoardRules, ZoomFractionAndHighlightColour) {
    EXPECT_FLOAT_EQ(br::ZoomFraction(5, 5, 0.8f), 0);
    EXPECT_FLOAT_EQ(br::ZoomFraction(0.8f, 5, 0.8f), 1);
    EXPECT_FLOAT_EQ(br::ZoomFraction(0.8f, 0.8f, 0.8f), 0);  // no zoom range, no NaN
    const engine::Color far{0, 0, 0, 1}, close{1, 1, 1, 1};
    EXPECT_FLOAT_EQ(br::HighlightColor(far, close, -1).r, 0);
    EXPECT_FLOAT_EQ(br::HighlightColor(far, close, 0.3f).r, 0);
    EXPECT_NEAR(br::HighlightColor(far, close, 0.65f).r, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(br::HighlightColor(far, close, 2).r, 1);
    const engine::Color g = br::CoverGray({0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(g.r, 0.65f);
    EXPECT_FLOAT_EQ(g.a, 0.65f);
}

TEST(TileListTest, RemovalKeepsOrderAcrossCompactionAndTilesCanComeBack) {
    engine::World world;
    world.MakeCurrent();
    std::vector<Tile> records(200);
    std::vector<Tile*> t;
    for (Tile& r : records) t.push_back(&r);
    TileList list(&Tile::notPaintedSlot);
    for (Tile* x : t) list.PushBack(x);
    list.PushBack(t[0]);  // already in: no duplicate
    EXPECT_EQ(list.Count(), 200u);

    // Remove every tile but each seventh: iteration skips the holes, reading
    // the items squeezes them out.
    for (int i = 0; i < 200; ++i) {
        if (i % 7 != 0) {
            EXPECT_TRUE(list.Remove(t[i]));
        }
    }
    EXPECT_FALSE(list.Remove(t[1]));
    std::vector<Tile*> seen;
    list.ForEach([&](Tile* x) { seen.push_back(x); });
    ASSERT_EQ(seen.size(), 29u);
    EXPECT_EQ(seen[1], t[7]);
    const auto& items = list.Items();
    ASSERT_EQ(items.size(), 29u);
    for (size_t k = 0; k < items.size(); ++k) EXPECT_EQ(items[k], t[k * 7]);
    EXPECT_FALSE(list.Contains(t[3]));
    EXPECT_TRUE(list.Contains(t[14]));

    list.PushBack(t[3]);
    EXPECT_EQ(list.Items().back(), t[3]);

    // A push squeezes holes that outnumber the tiles; removal still finds
    // the moved tiles by their slots.
    list.Clear();
    for (Tile* x : t) list.PushBack(x);
    for (int i = 0; i < 199; ++i) list.Remove(t[i]);
    list.PushBack(t[5]);
    EXPECT_EQ(t[199]->notPaintedSlot, 0) << "squeezed at the push";
    list.PushBack(t[3]);
    EXPECT_TRUE(list.Remove(t[5]));
    EXPECT_EQ(list.Items(), (std::vector<Tile*>{t[199], t[3]}));
    list.Clear();
    EXPECT_EQ(t[14]->notPaintedSlot, -1);
    EXPECT_TRUE(list.Empty());
}

TEST(TilePoolerTest, RecordsNeverMoveAndEachIsHandedOutOnce) {
    engine::World world;
    world.MakeCurrent();
    auto* pooler = engine::GameObject::Create("TilePool")->AddComponent<TilePooler>();
    pooler->poolAmount = 3;
    pooler->Start();
    EXPECT_EQ(pooler->PooledCount(), 3u);

    // Past a chunk: the first records stay where they were, with what they hold.
    std::vector<Tile*> out;
    std::set<Tile*> distinct;
    for (size_t i = 0; i < TilePooler::kChunkSize + 10; ++i) {
        out.push_back(pooler->GetPooledTile());
        out.back()->index = static_cast<int>(i);
        distinct.insert(out.back());
    }
    EXPECT_EQ(distinct.size(), out.size());
    for (size_t i = 0; i < out.size(); i += 997) EXPECT_EQ(out[i]->index, static_cast<int>(i));
    EXPECT_EQ(pooler->PooledCount(), 0u);

    // Freed twice, still one record: it must not go to two tiles.
    pooler->FreeTile(out[7]);
    pooler->FreeTile(out[7]);
    EXPECT_EQ(pooler->PooledCount(), 1u);
    EXPECT_TRUE(out[7]->pooled);
    EXPECT_EQ(pooler->GetPooledTile(), out[7]);
    EXPECT_NE(pooler->GetPooledTile(), out[7]);
}
