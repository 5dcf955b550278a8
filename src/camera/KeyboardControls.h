// KeyboardControls: the painting screen's desktop keys.
//   1-9, 0      choose the first to tenth palette number now in view
//   Tab         show the next numbers of the palette; Shift+Tab the previous
//   arrows      pan the board (a press steps, holding glides)
//   + / - (and keypad + / -, =)   zoom in / out around the view's centre
// Escape stays with the board and the game flow (the back key). Keys act
// only while an unfinished picture is on the painting screen, and only on
// what a tap could reach: not behind a window.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Board;
class NumberButton;

class KeyboardControls : public engine::Component {
public:
    // Pan: a press moves by this share of the view height; held longer than
    // kRepeatDelay it glides at kPanSpeed view heights per second.
    static constexpr float kPanStep = 0.15f;
    static constexpr float kPanSpeed = 0.8f;
    static constexpr float kRepeatDelay = 0.3f;
    // Zoom: a press divides (+) or multiplies (-) the view size by this;
    // held, it keeps zooming kZoomRate steps per second.
    static constexpr float kZoomStep = 1.25f;
    static constexpr float kZoomRate = 4;

    // none: Board::Instance()
    Board* board = nullptr;

    void Update() override;

    // The palette buttons now in view (or in view once the palette has
    // settled on its page), left to right.
    static std::vector<NumberButton*> VisibleNumbers(Board& board);
    // Picks the n-th (0-based) visible number; false when there is none.
    static bool PickVisible(Board& board, int n);
    // Moves the palette so the numbers after (forward) or before the visible
    // ones come into view; false when there are none.
    static bool PagePalette(Board& board, bool forward);
    // Pans by a world offset, keeping the view's centre over the picture.
    static void Pan(Board& board, engine::Vec2 offset);
    // Multiplies the view size by factor within the board's zoom limits.
    static void ZoomBy(Board& board, float factor);

private:
    Board* ActiveBoard() const;
    static bool AnyHeld();
    float heldFor_[4] = {};
    float zoomHeld_ = 0;
};
