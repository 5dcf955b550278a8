#include "board/TileInput.h"

#include <cmath>

#include "board/Board.h"
#include "board/Tile.h"
#include "engine/core/World.h"

namespace {
bool Shown(const Tile* tile) { return tile && tile->shown; }
}  // namespace

Tile* TileInput::TileAt(engine::Vec2 worldPoint) const {
    if (!board || board->size <= 0) return nullptr;
    const engine::Vec3 local = board->transform().InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
    const float fx = std::floor(local.x / Tile::size), fy = std::floor(local.y / Tile::size);
    if (fx < 0 || fy < 0 || fx >= static_cast<float>(board->size) || fy >= static_cast<float>(board->size)) return nullptr;
    Tile* tile = board->TileAt(static_cast<int>(fx), static_cast<int>(fy));
    return Shown(tile) ? tile : nullptr;
}

Tile* TileInput::UnderPointer() const {
    engine::World* w = world();
    return w ? TileAt(w->System<engine::PointerColliderSystem>().PointerPoint()) : nullptr;
}

void TileInput::OnPointerPressed() {
    pressed_ = UnderPointer();
    if (pressed_) pressed_->OnPointerPressed();
}

void TileInput::OnPointerOver() {
    if (Tile* tile = UnderPointer()) tile->OnPointerOver();
}

void TileInput::OnPointerReleased() {
    Tile* from = pressed_;
    pressed_ = nullptr;
    if (Shown(from)) from->OnPointerReleased();
}
