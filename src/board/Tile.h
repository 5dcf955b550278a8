// Tile: one counted pixel of the picture on the board, a plain record kept
// by the TilePooler (no object of its own: 40 000 objects with components
// made a large picture slow to load and heavy in memory). It is shown while
// unpainted; its colours are drawn by the board's meshes and texture (quad
// `index`), its number by the board's TileNumbers, and its taps come from
// the board's TileInput, which finds the tile by column and row.
#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

class Board;
class MainCamera;

class Tile {
public:
    // World units per tile.
    static constexpr float size = 0.1f;

    // What painting reads and writes comes first, together: on a large
    // picture each tile is its own cache miss.
    // Set at load
    int x = 0, y = 0;  // pixel column and row, row 0 at the bottom
    int index = 0;     // position in Board::tiles
    int number = 0;    // 1-based colour number
    // Places in the board's lists (-1: not in it); kept by those lists.
    int notPaintedSlot = -1;
    int highlightSlot = -1;
    bool isPainted = false;
    // Input
    bool isTouch = false;
    // On the board and unpainted (painted and pooled tiles are not).
    bool shown = false;
    // Highlighted: one unit towards the camera, in front of the others.
    bool raised = false;
    // In the pool's free list (kept by the pool).
    bool pooled = false;
    engine::Color32 color32;  // color as bytes, set with it at load (painting writes these)
    Board* board = nullptr;
    engine::Color color;

    engine::Color gray;  // cover colour

    // Set on the template; the same for every tile, so kept once.
    static inline engine::Color highlight1, highlight2, errorColor;
    // The board's camera control and event surface, set by the load (one
    // board at a time; the same for all its tiles, so kept once).
    static inline MainCamera* mainCam = nullptr;
    static inline engine::GameObject* eventHandler = nullptr;

    // Where the tile's centre is in the world (a raised tile one unit nearer).
    engine::Vec3 Position() const;

    // Paints the tile if the painting rule allows it.
    void Paint();
    // Asks the cache for what painting the tile touches (see Paint).
    void Prefetch() const;
    // Asks the cache for the tile itself (a step before Prefetch, which
    // reads it): from its start to the end of board, a line or two.
    void PrefetchSelf() const {
        const auto* p = reinterpret_cast<const char*>(this);
        const auto* end = reinterpret_cast<const char*>(&board + 1) - 1;
        for (; p < end; p += 64) __builtin_prefetch(p);
        __builtin_prefetch(end);
    }
    // Back to the pooled state.
    void ResetVariables();

    // Pointer notices, handed on by the board's TileInput.
    void OnPointerPressed();
    void OnPointerOver();
    void OnPointerReleased();
    // Every frame while isTouch is set (run by the board): a second finger,
    // or the mouse button released, ends the press.
    void CheckTouchCancel();

    // True when a UI element other than exceptObject is under the pointer.
    static bool IsPointerOverUIObject(engine::GameObject* exceptObject);
    // On a mobile platform exactly one touch is down; elsewhere always.
    static bool SinglePointer();
};
