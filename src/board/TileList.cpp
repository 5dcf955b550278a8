#include "board/TileList.h"

#include "board/Tile.h"

void TileList::Clear() {
    for (Tile* t : items_)
        if (t) t->*slot_ = -1;
    items_.clear();
    live_ = 0;
}

bool TileList::Contains(const Tile* tile) const { return tile->*slot_ >= 0; }

bool TileList::Remove(Tile* tile) {
    int slot = tile->*slot_;
    if (slot < 0 || static_cast<size_t>(slot) >= items_.size() || items_[slot] != tile) return false;
    items_[slot] = nullptr;
    tile->*slot_ = -1;
    --live_;
    // No squeeze here: a booster removes thousands in a row, and squeezing
    // writes every remaining tile's slot. Reading the items squeezes.
    return true;
}

const std::vector<Tile*>& TileList::Items() {
    if (items_.size() != live_) Compact();
    return items_;
}

void TileList::Compact() {
    size_t out = 0;
    for (Tile* t : items_) {
        if (!t) continue;
        t->*slot_ = static_cast<int>(out);
        items_[out++] = t;
    }
    items_.resize(out);
}
