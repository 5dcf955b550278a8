// TilePooler: owns the tile records, made in advance and reused between
// pictures. Records live in chunks that never move (the board and its lists
// keep pointers to them); pooled ones wait in a free list, so taking one out
// or putting one back costs the same for any pool size.
#pragma once
#include <memory>
#include <vector>

#include "board/Tile.h"
#include "engine/core/Component.h"

class TilePooler : public engine::Component {
public:
    TilePooler() { wantsUpdate = false; }

    // What a new tile starts as.
    Tile tileTemplate;
    int poolAmount = 0;

    // Makes the pool.
    void Start() override;
    // A pooled tile, or a new one from the template when the pool is empty.
    // The caller shows it.
    Tile* GetPooledTile() {
        if (free_.empty()) return MakeTile();
        Tile* tile = free_.back();
        free_.pop_back();
        tile->pooled = false;
        return tile;
    }
    // Hides the tile and puts it back into the pool (once).
    void FreeTile(Tile* tile);
    size_t PooledCount() const { return free_.size(); }
    // Tiles made so far, pooled or not.
    size_t MadeCount() const { return made_; }

    static constexpr size_t kChunkSize = 4096;

private:
    Tile* MakeTile();
    std::vector<std::unique_ptr<Tile[]>> chunks_;
    size_t made_ = 0;
    // Taken from the back: the last freed first.
    std::vector<Tile*> free_;
};
