// TileInput: one collider over the whole board that hands the pointer's
// notices to the tile under it, found from the board's grid by column and
// row. A collider per tile made every painted tile leave the pick grid and
// every load register thousands of them.
//   pressed  -> the tile under the pointer (an unpainted tile: painted
//               tiles are hidden and take nothing);
//   over     -> the tile under the pointer, every frame; while a drag
//               paints, first the tiles on the way from the last frame's
//               point (a fast finger crosses several tiles a frame);
//   released -> the tile the press started on, wherever the pointer is,
//               while that tile is still shown.
#pragma once
#include "engine/core/Component.h"
#include <cstdint>
#include <vector>

#include "engine/input/PointerColliderSystem.h"

class Board;
class Tile;

class TileInput : public engine::Component, public engine::PointerColliderHandler {
public:
    TileInput() { wantsUpdate = false; }
    Board* board = nullptr;

    void OnPointerPressed() override;
    void OnPointerOver() override;
    void OnPointerReleased() override;

    // The shown tile under a world point, or none.
    Tile* TileAt(engine::Vec2 worldPoint) const;

private:
    Tile* UnderPointer() const;
    // The shown tiles a straight move from a to b crosses, in order, the
    // tile at b left out.
    std::vector<Tile*> TilesBetween(engine::Vec2 a, engine::Vec2 b) const;
    Tile* pressed_ = nullptr;
    engine::Vec2 lastPoint_{};
    int64_t lastOverFrame_ = -2;
};
