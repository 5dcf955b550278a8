// Booster painting on the board: the bucket, the bomb and the finish-now
// painting. Each is a routine of the board that paints tile after tile
// through the painting rule (Tile::Paint), spread over frames so the board
// animates and the frame rate holds.
#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/Tile.h"
#include "economy/BombController.h"
#include "economy/BucketController.h"

namespace {

// A tile sits on a bomb candidate when their squared distance is below this
// (a distance of 1e-5 in single precision).
constexpr float kSameSpot = 9.9999994e-11f;
constexpr float kBombStep = 0.1f;  // one tile
constexpr float kBombRadius = 1;   // ten tiles
constexpr int kBombTilesPerFrame = 31;
// How far ahead the booster loops ask for the records of the tiles they paint.
constexpr size_t kPaintAhead = 4;

// Tiles painted per 0.002 s wait: large pictures fill faster.
int BucketBatch(size_t notPainted) {
    if (notPainted > 6000) return 20;
    if (notPainted > 4000) return 15;
    if (notPainted > 2000) return 10;
    if (notPainted > 1000) return 5;
    return 0;
}

// Two decimal places, half to even, as the construction keeps its radii.
float Round2(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0); }

}  // namespace

engine::Routine Board::CoBucket(Tile* tile) {
    auto* bucket = BucketController::Instance();
    if (!bucket || !tile) co_return;
    const uint32_t load = boosterLoad_;
    bucketRunning_ = true;

    paintBucketTiles.clear();
    boosterPaid_.clear();
    const int number = tile->number;
    if (number > 0 && static_cast<size_t>(number) < tilesByNumber_.size()) {
        // Unpainted by the status list (in tile order, compact), so the
        // scattered tiles are visited only when they are painted; what is
        // paid for is known from it too.
        const std::vector<Tile*>& list = tilesByNumber_[static_cast<size_t>(number)];
        const std::vector<int>& indices = indicesByNumber_[static_cast<size_t>(number)];
        for (size_t i = 0; i < list.size(); ++i) {
            const auto index = static_cast<size_t>(indices[i]);
            if (index < tileStatus.size() ? tileStatus[index] == 0 : notPaintedTiles.Contains(list[i])) {
                paintBucketTiles.push_back(list[i]);
                boosterPaid_.push_back(indices[i]);
            }
        }
    }
    PayForPaidTiles([bucket] { bucket->PaintWithBucket(); });
    const int batch = BucketBatch(notPaintedTiles.Count());
    int counter = 0;
    const size_t n = paintBucketTiles.size();
    for (size_t i = 0; i < n; ++i) {
        if (++counter >= batch) {
            counter = 0;
            co_await engine::Wait(0.002f);
            if (load != boosterLoad_) co_return;
        }
        // The next tiles are known: painting one does not wait for memory.
        PrefetchAhead(paintBucketTiles, i);
        paintingAhead_ = true;
        paintBucketTiles[i]->Paint();
        paintingAhead_ = false;
    }
    bucketRunning_ = false;
    boosterPaid_.clear();
    if (auto* b = BucketController::Instance()) b->EndPaintWithBucket();
}

engine::Routine Board::CoBomb(Tile* tile) {
    auto* bomb = BombController::Instance();
    if (!bomb) co_return;
    const uint32_t load = boosterLoad_;
    bombRunning_ = true;
    const bool wholePicture = isTestBomb;

    // The whole picture (finish-now or test) or the disc around the tile.
    std::vector<Tile*> wholeList;
    if (wholePicture) {
        wholeList = notPaintedTiles.Copy();
    } else if (tile) {
        const engine::Vec3 p = tile->Position();
        AddBombTiles(p.x, p.y);
    } else {
        positionBombTiles.clear();
        bombTiles.clear();
    }
    std::vector<Tile*>& list = wholePicture ? wholeList : bombTiles;
    PayForBooster(list, [bomb, wholePicture] { bomb->PaintWithBomb(!wholePicture); });

    int step = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        PrefetchAhead(list, i);
        paintingAhead_ = true;
        list[i]->Paint();
        paintingAhead_ = false;
        if (step == kBombTilesPerFrame - 1) {
            co_await engine::NextFrame();
            if (load != boosterLoad_) co_return;
            step = 0;
        } else {
            ++step;
        }
    }
    bombRunning_ = false;
    boosterPaid_.clear();
    if (wholePicture) {
        if (auto* b = BombController::Instance()) b->isFinishNow = false;
        isTestBomb = false;
    }
    if (auto* b = BombController::Instance()) b->EndPaintWithBomb();
}

void Board::PrefetchAhead(const std::vector<Tile*>& list, size_t i) {
    const size_t n = list.size();
    if (i + 2 * kPaintAhead < n) list[i + 2 * kPaintAhead]->PrefetchSelf();
    if (i + kPaintAhead < n) list[i + kPaintAhead]->Prefetch();
}

void Board::AddBombTiles(float x0, float y0) {
    positionBombTiles.clear();
    bombTiles.clear();

    // Midpoint circle: the rows y0 +- c and y0 +- d are filled between the
    // circle's edges, so the points cover the disc (some repeat). Single
    // precision on purpose: the outermost point of a row may fall just
    // beyond its limit and be left out.
    float err = 0, c = 0, d = kBombRadius;
    for (;;) {
        for (float f = x0 - d; f <= x0 + d; f += kBombStep) {
            positionBombTiles.push_back({f, y0 + c});
            positionBombTiles.push_back({f, y0 - c});
        }
        for (float g = x0 - c; g <= x0 + c; g += kBombStep) {
            positionBombTiles.push_back({g, y0 + d});
            positionBombTiles.push_back({g, y0 - d});
        }
        if (err <= 0) {
            c += kBombStep;
            err += 2 * c + kBombStep;
        }
        if (err > 0) {
            d -= kBombStep;
            err -= 2 * d + kBombStep;
        }
        c = Round2(c);
        d = Round2(d);
        if (d < c) break;
    }

    // Each candidate can only sit on the tile of its nearest pixel: look that
    // one up instead of comparing every tile with every candidate.
    if (tiles.empty() || size <= 0) return;
    if (tileGrid_.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) BuildBombGrid();
    if (++bombStamp_ == 0) {
        std::fill(bombGridStamp_.begin(), bombGridStamp_.end(), 0);
        bombStamp_ = 1;
    }
    const Tile* first = tiles.front();
    const engine::Vec3 p0 = first->Position();
    const float originX = p0.x - (static_cast<float>(first->x) + 0.5f) * Tile::size;
    const float originY = p0.y - (static_cast<float>(first->y) + 0.5f) * Tile::size;
    auto cellOf = [&](float wx, float wy, size_t* cell) {
        const float fx = std::floor((wx - originX) / Tile::size);
        const float fy = std::floor((wy - originY) / Tile::size);
        if (fx < 0 || fy < 0 || fx >= static_cast<float>(size) || fy >= static_cast<float>(size)) return false;
        *cell = Cell(static_cast<int>(fx), static_cast<int>(fy));
        return true;
    };

    for (const engine::Vec2& p : positionBombTiles) {
        size_t cell = 0;
        if (!cellOf(p.x, p.y, &cell) || bombGridStamp_[cell] == bombStamp_) continue;
        Tile* t = tileGrid_[cell];
        if (!t) continue;
        const engine::Vec3 tp = t->Position();
        const float dx = tp.x - p.x, dy = tp.y - p.y;
        if (dx * dx + dy * dy < kSameSpot) {
            bombGridStamp_[cell] = bombStamp_;
            if (notPaintedTiles.Contains(t)) bombTiles.push_back(t);
        }
    }
    // In the order of the unpainted list, then the matched error tiles.
    std::sort(bombTiles.begin(), bombTiles.end(),
              [](const Tile* a, const Tile* b) { return a->notPaintedSlot < b->notPaintedSlot; });
    for (Tile* e : errorTiles) {
        size_t cell = 0;
        if (const engine::Vec3 ep = e->Position(); cellOf(ep.x, ep.y, &cell) && tileGrid_[cell] == e &&
            bombGridStamp_[cell] == bombStamp_)
            bombTiles.push_back(e);
    }
}

void Board::BuildBombGrid() {
    const size_t n = static_cast<size_t>(size) * static_cast<size_t>(size);
    tileGrid_.assign(n, nullptr);
    bombGridStamp_.assign(n, 0);
    bombStamp_ = 0;
    for (Tile* t : tiles)
        if (t->x >= 0 && t->y >= 0 && t->x < size && t->y < size)
            tileGrid_[Cell(t->x, t->y)] = t;
}

void Board::PainAllTiles() {
    isTestBomb = true;
    if (auto* b = BombController::Instance()) b->isFinishNow = true;
    StartRoutine(CoBomb(nullptr));
}

void Board::EnableTestBomb() { isTestBomb = true; }

void Board::StopBoosterPainting() {
    ++boosterLoad_;
    if (bucketRunning_) {
        bucketRunning_ = false;
        if (BucketController::HasInstance()) BucketController::Instance()->isPaintBucketNow = false;
    }
    if (bombRunning_) {
        bombRunning_ = false;
        // The next bomb on another picture must not paint it whole.
        isTestBomb = false;
        if (BombController::HasInstance()) BombController::Instance()->isPaintBombNow = false;
    }
    if (BombController::HasInstance()) BombController::Instance()->isFinishNow = false;
    boosterPaid_.clear();
    paintBucketTiles.clear();
    bombTiles.clear();
    positionBombTiles.clear();
    tileGrid_.clear();
    bombGridStamp_.clear();
}
