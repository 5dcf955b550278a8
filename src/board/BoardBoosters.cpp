// Booster painting on the board: the bucket, the bomb and the finish-now
// painting. The routines come with the booster work; until then a started
// routine hands the controller straight back.
#include "board/Board.h"
#include "board/Tile.h"
#include "economy/BombController.h"
#include "economy/BucketController.h"

engine::Routine Board::CoBucket(Tile*) {
    if (auto* b = BucketController::Instance()) {
        b->PaintWithBucket();
        b->EndPaintWithBucket();
    }
    co_return;
}

engine::Routine Board::CoBomb(Tile*) {
    if (auto* b = BombController::Instance()) {
        b->PaintWithBomb(!isTestBomb);
        if (isTestBomb) b->isFinishNow = false;
        b->EndPaintWithBomb();
    }
    isTestBomb = false;
    co_return;
}

void Board::AddBombTiles(float, float) {
    positionBombTiles.clear();
    bombTiles.clear();
}

void Board::PainAllTiles() {
    isTestBomb = true;
    if (auto* b = BombController::Instance()) b->isFinishNow = true;
    StartRoutine(CoBomb(nullptr));
}

void Board::EnableTestBomb() { isTestBomb = true; }
