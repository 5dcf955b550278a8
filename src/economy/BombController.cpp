#include "economy/BombController.h"

void BombController::ShowBombButton() {}

void BombController::HideBombButton() {}

void BombController::PaintWithBomb(bool) { isPaintBombNow = true; }

void BombController::EndPaintWithBomb() { isPaintBombNow = false; }

void BombController::CancelPaint() {
    isSelectedBomb = false;
    isPaintBombNow = false;
}
