// Tile: one counted pixel of the picture on the board. Its object is shown
// while the tile is unpainted; its colours are drawn by the board's meshes
// (quad `index`), its number by the board's TileNumbers, and its taps come
// from the board's TileInput, which finds the tile by column and row.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/PointerColliderSystem.h"

class Board;
class MainCamera;

class Tile : public engine::Component, public engine::PointerColliderHandler {
public:
    // Tiles take no part in the frame: the board runs the touch check of
    // the few tiles being pressed (thousands of empty updates cost a frame).
    Tile() { wantsUpdate = false; }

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
    Board* board = nullptr;
    engine::Color color;
    engine::Color32 color32;  // color as bytes, set with it at load (painting writes these)

    engine::Color gray;  // cover colour
    MainCamera* mainCam = nullptr;
    engine::GameObject* eventHandler = nullptr;

    // Set on the template; the same for every tile, so kept once.
    static inline engine::Color highlight1, highlight2, errorColor;

    // Paints the tile if the painting rule allows it.
    void Paint();
    // Asks the cache for what painting the tile touches (see Paint).
    void Prefetch() const;
    // Asks the cache for the tile itself (a step before Prefetch, which
    // reads it): from its start to the end of color32, two lines or three.
    void PrefetchSelf() const {
        const auto* p = reinterpret_cast<const char*>(this);
        const auto* end = reinterpret_cast<const char*>(&color32 + 1) - 1;
        for (; p < end; p += 64) __builtin_prefetch(p);
        __builtin_prefetch(end);
    }
    // Back to the pooled state.
    void ResetVariables();

    // Pointer notices, handed on by the board's TileInput.
    void OnPointerPressed() override;
    void OnPointerOver() override;
    void OnPointerReleased() override;
    // Every frame while isTouch is set (run by the board): a second finger,
    // or the mouse button released, ends the press.
    void CheckTouchCancel();

    // True when a UI element other than exceptObject is under the pointer.
    static bool IsPointerOverUIObject(engine::GameObject* exceptObject);
    // On a mobile platform exactly one touch is down; elsewhere always.
    static bool SinglePointer();
};
