/*
 * Makes tiles in chunks and moves them in and out of the free list, with the pooled flag telling
 * which side a tile is on.
 */
#include "board/TilePooler.h"

#include <algorithm>

// Tops the pool up to poolAmount; a repeated call adds nothing.
void TilePooler::Start() {
    const auto wanted = static_cast<size_t>(std::max(poolAmount, 0));
    if (made_ >= wanted) return;
    free_.reserve(free_.size() + wanted - made_);
    // Handed out in the order they were made (the back of the list first).
    std::vector<Tile*> fresh;
    fresh.reserve(wanted - made_);
    while (made_ < wanted) fresh.push_back(MakeTile());
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
        (*it)->pooled = true;
        free_.push_back(*it);
    }
}

Tile* TilePooler::MakeTile() {
    // Tile 4097 finds made_ = 4096, slot 0, and opens a new chunk.
    const size_t slot = made_ % kChunkSize;
    if (slot == 0) chunks_.push_back(std::make_unique<Tile[]>(kChunkSize));
    Tile* tile = &chunks_.back()[slot];
    *tile = tileTemplate;
    tile->pooled = false;
    ++made_;
    return tile;
}

void TilePooler::FreeTile(Tile* tile) {
    if (!tile || tile->pooled) return;
    tile->shown = false;
    tile->pooled = true;
    free_.push_back(tile);
}
