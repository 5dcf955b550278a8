// Bomb booster state as the board reads it (stocks, button and spending come
// with the economy work).
#pragma once
#include "framework/Singleton.h"

class BombController : public Singleton<BombController> {
public:
    BombController() { wantsUpdate = false; }

    bool isSelectedBomb = false;
    bool isPaintBombNow = false;
    bool isFinishNow = false;

    bool GetIsSelectedBomb() const { return isSelectedBomb || isFinishNow; }
    bool GetIsPaintBombNow() const { return isPaintBombNow; }

    void ShowBombButton();
    void HideBombButton();
    void PaintWithBomb(bool isSpendBomb);
    void EndPaintWithBomb();
    void CancelPaint();
};
