// Bomb booster: its stock ("Bomb"), its button on the painting screen and
// the selection state the board and the tile input read. A tap selects the
// bomb, a second tap deselects it, and with an empty stock it opens the
// booster window instead. The finish-now painting borrows the bomb routine
// and counts as a selected bomb while it runs.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/Singleton.h"

namespace engine {
class Button;
class Sprite;
class Text;
}  // namespace engine

class BombController : public Singleton<BombController> {
public:
    BombController() { wantsUpdate = false; }

    static constexpr const char* BOMB_KEY = "Bomb";
    static constexpr float SCALE_TEXT_PLUS = 2.5f;

    // Scene values
    engine::Button* bombButton = nullptr;
    std::shared_ptr<engine::Sprite> bombSprite;
    std::shared_ptr<engine::Sprite> bombSelectedSprite;
    engine::Text* countBombText = nullptr;  // found before the first frame under the button

    bool isSelectedBomb = false;
    bool isFinishNow = false;
    bool isPaintBombNow = false;
    int counterBomb = 0;

    bool GetIsSelectedBomb() const { return isSelectedBomb || isFinishNow; }
    bool GetIsPaintBombNow() const { return isPaintBombNow; }

    void AfterAwake() override;
    void Start() override;

    // Stores and saves the stock, then shows it ("+" at 2.5 scale when empty).
    void UpdateCountBomb();
    // The button's click.
    void TrySelectBomb();
    void CancelPaint();
    void PaintWithBomb(bool isSpendBomb);
    void EndPaintWithBomb();
    // Adds bombs, then behaves as a tap on the button.
    void GetRewardBomb(int count);
    void ChangeStateBombForFinishNow(bool isActive) { isFinishNow = isActive; }

    // Adds to the stock and stores it unsaved, for the caller's save to
    // write with its own change (a purchase's gold).
    void StageStock(int count);

    void ShowBombButton();
    void HideBombButton();

private:
    // The store read its file late (it could not at the start): it holds
    // the stored stock plus what this run added and spent before.
    void ReadStockAgain();
    uint64_t storeMerges_ = 0;
    int startStock_ = 0;  // what the stock was counted from when the key was absent
    void SetButtonSprite(const std::shared_ptr<engine::Sprite>& sprite);
};
