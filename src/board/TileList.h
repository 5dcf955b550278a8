// An ordered list of tiles with constant-time removal. A removed entry
// leaves a hole that iteration skips; holes are squeezed out when the caller
// asks for the plain vector, or at a push once they outnumber the live
// entries.
// Each list uses its own slot field of Tile, so a tile is at most once in it.
#pragma once
#include <cstddef>
#include <vector>

#include "board/Tile.h"

class TileList {
public:
    using Slot = int Tile::*;
    explicit TileList(Slot slot) : slot_(slot) {}
    TileList(const TileList&) = delete;
    TileList& operator=(const TileList&) = delete;

    void Clear();
    // Empties the list without visiting its tiles (their slots were reset).
    void Forget() {
        items_.clear();
        live_ = 0;
    }
    void Reserve(size_t n) { items_.reserve(n); }
    // Inline: a load pushes every unpainted tile.
    void PushBack(Tile* tile) {
        if (tile->*slot_ >= 0) return;
        if (items_.size() > 64 && items_.size() - live_ > live_) Compact();  // holes never outgrow the tiles
        tile->*slot_ = static_cast<int>(items_.size());
        items_.push_back(tile);
        ++live_;
    }
    bool Contains(const Tile* tile) const;
    // False when the tile was not in the list.
    bool Remove(Tile* tile);
    size_t Count() const { return live_; }
    // Asks the cache for the entry of the tile in this slot (before a Remove).
    void PrefetchSlot(int slot) const {
        if (slot >= 0 && static_cast<size_t>(slot) < items_.size()) __builtin_prefetch(items_.data() + slot, 1);
    }
    bool Empty() const { return live_ == 0; }

    // Live tiles in order (squeezes out holes first).
    const std::vector<Tile*>& Items();
    std::vector<Tile*> Copy() { return Items(); }

    template <typename Fn>
    void ForEach(Fn&& fn) const {
        for (Tile* t : items_)
            if (t) fn(t);
    }

private:
    void Compact();
    Slot slot_;
    std::vector<Tile*> items_;
    size_t live_ = 0;
};
