/*
 * Keeps hidden tiles as children of shelf objects and uses them as a stack. count_ marks the end
 * of the stack, so it has to agree with the children on the shelves.
 */
#include "board/TilePooler.h"

#include <string>

#include "board/Tile.h"
#include "engine/core/Log.h"

void TilePooler::Start() {
    if (!tileTemplate) {
        engine::Log::Error("TilePooler without a tile template");
        return;
    }
    for (int i = 0; i < poolAmount; ++i) {
        Tile* tile = tileTemplate();
        if (!tile) break;
        tile->gameObject()->SetActive(false);
        tile->gameObject()->SetParent(ShelfWithRoom(), true);
        ++count_;
    }
}

engine::GameObject* TilePooler::ShelfWithRoom() {
    // Shelves fill in order: all before shelf count_ / kShelfSize are full.
    const size_t s = count_ / kShelfSize;
    while (shelves_.size() <= s)
        shelves_.push_back(engine::GameObject::Create("Shelf_" + std::to_string(shelves_.size()), gameObject()));
    return shelves_[s];
}

Tile* TilePooler::GetPooledTile() {
    if (count_ > 0) {
        engine::GameObject* shelf = shelves_[(count_ - 1) / kShelfSize];
        engine::GameObject* last = shelf->Child(shelf->ChildCount() - 1);
        // The tile is still the shelf's child here; if the caller does not move it away, a later
        // call can find the same tile again.
        --count_;
        if (Tile* tile = last->GetComponent<Tile>()) return tile;
    }
    if (!tileTemplate) {
        engine::Log::Error("TilePooler without a tile template");
        return nullptr;
    }
    return tileTemplate();
}

void TilePooler::FreeTile(Tile* tile) {
    if (!tile) return;
    tile->gameObject()->SetActive(false);
    tile->gameObject()->SetParent(ShelfWithRoom(), true);
    ++count_;
}
