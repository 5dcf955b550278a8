/*
 * Turns pointer positions into tiles and passes the notices on. TileAt maps a world point to a
 * grid cell, and OnPointerOver also walks the cells between two frames' points so that a fast drag
 * leaves no gaps. The press is remembered in pressed_, which alone receives the release.
 */
#include "board/TileInput.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "board/Board.h"
#include "board/Tile.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/GameState.h"

namespace {
bool Shown(const Tile* tile) { return tile && tile->shown; }
}  // namespace

Tile* TileInput::TileAt(engine::Vec2 worldPoint) const {
    if (!board || board->size <= 0) return nullptr;
    const engine::Vec3 local = board->transform().InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
    // Floor, not a plain cast: -0.02 / 0.1 = -0.2 must become column -1 and be refused, where a
    // cast would give 0.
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

// nextX and nextY hold the fraction of the way at which the line meets the next column or row, and
// the nearer one is stepped over. From (0.5, 0.5) to (2.5, 1.5) in tiles they start at 0.25 and
// 0.5, giving cells (1, 0) and (1, 1) before the end (2, 1). The starting cell is left out too.
std::vector<Tile*> TileInput::TilesBetween(engine::Vec2 a, engine::Vec2 b) const {
    std::vector<Tile*> out;
    if (!board || board->size <= 0) return out;
    const engine::Vec3 la = board->transform().InverseTransformPoint({a.x, a.y, 0});
    const engine::Vec3 lb = board->transform().InverseTransformPoint({b.x, b.y, 0});
    const float x0 = la.x / Tile::size, y0 = la.y / Tile::size, x1 = lb.x / Tile::size, y1 = lb.y / Tile::size;
    int cx = static_cast<int>(std::floor(x0)), cy = static_cast<int>(std::floor(y0));
    const int ex = static_cast<int>(std::floor(x1)), ey = static_cast<int>(std::floor(y1));
    const float dx = x1 - x0, dy = y1 - y0;
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    // Cell by cell along the line (every cell it enters, corners included).
    const float inf = std::numeric_limits<float>::infinity();
    const float stepX = dx != 0 ? std::abs(1 / dx) : inf, stepY = dy != 0 ? std::abs(1 / dy) : inf;
    float nextX = dx != 0 ? (sx > 0 ? (static_cast<float>(cx) + 1 - x0) : (x0 - static_cast<float>(cx))) * stepX : inf;
    float nextY = dy != 0 ? (sy > 0 ? (static_cast<float>(cy) + 1 - y0) : (y0 - static_cast<float>(cy))) * stepY : inf;
    // Each pass moves one cell sideways or up or down, so this many reach the end; it also stops
    // the walk if rounding steers it past.
    const int limit = std::abs(ex - cx) + std::abs(ey - cy);
    for (int i = 0; i < limit && (cx != ex || cy != ey); ++i) {
        if (nextX < nextY) {
            cx += sx;
            nextX += stepX;
        } else {
            cy += sy;
            nextY += stepY;
        }
        if (cx == ex && cy == ey) break;
        // Skips the cell but walks on, as the line may come back onto the board.
        if (cx < 0 || cy < 0 || cx >= board->size || cy >= board->size) continue;
        if (Tile* t = board->TileAt(cx, cy); Shown(t)) out.push_back(t);
    }
    return out;
}

void TileInput::OnPointerOver() {
    engine::World* w = world();
    if (!w) return;
    const engine::Vec2 point = w->System<engine::PointerColliderSystem>().PointerPoint();
    // Only between two frames running: a pointer that left the board and came
    // back paints nothing on the way it was away.
    if (GameState::continuousPaint && lastOverFrame_ == engine::Time::frameCount - 1)
        for (Tile* t : TilesBetween(lastPoint_, point))
            if (Shown(t)) t->OnPointerOver();
    lastPoint_ = point;
    lastOverFrame_ = engine::Time::frameCount;
    // The tile under the pointer comes last, after the ones crossed on the way to it.
    if (Tile* tile = TileAt(point)) tile->OnPointerOver();
}

void TileInput::OnPointerReleased() {
    Tile* from = pressed_;
    // Forgotten before the notice, so each press gets at most one release.
    pressed_ = nullptr;
    if (Shown(from)) from->OnPointerReleased();
}
