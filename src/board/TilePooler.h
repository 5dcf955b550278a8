// TilePooler: tiles made in advance and reused between pictures. Pooled tiles
// are hidden and sit under the pooler, on shelves of a few dozen each, so
// that taking one out or putting one back costs the same for any pool size.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Tile;

class TilePooler : public engine::Component {
public:
    TilePooler() { wantsUpdate = false; }

    // The tile template: makes a new tile object (no parent; the caller shows it).
    std::function<Tile*()> tileTemplate;
    int poolAmount = 0;

    // Makes the pool.
    void Start() override;
    // A pooled tile, or a new one from the template when the pool is empty.
    // The caller moves it out of the pool at once and shows it.
    Tile* GetPooledTile();
    // Hides the tile and puts it back into the pool.
    void FreeTile(Tile* tile);
    size_t PooledCount() const { return count_; }

    static constexpr size_t kShelfSize = 64;

private:
    engine::GameObject* ShelfWithRoom();
    std::vector<engine::GameObject*> shelves_;
    size_t count_ = 0;
};
