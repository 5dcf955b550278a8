// Help booster: points the board camera at a random unpainted tile of the
// selected number. Its stock ("CountFreeHelps") is shown, saved and raised by
// the booster window; using help is free.
#pragma once
#include <cstdint>

#include "framework/Singleton.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Board;
class MainCamera;

class HelpController : public Singleton<HelpController> {
public:
    HelpController() { wantsUpdate = false; }

    static constexpr const char* HELP_KEY = "CountFreeHelps";
    static constexpr int FREE_HELPS = 7;
    static constexpr float SCALE_TEXT_PLUS = 2.5f;

    // Scene values
    engine::Button* helpButton = nullptr;
    engine::Text* counterHelpText = nullptr;
    Board* board = nullptr;
    MainCamera* mainCamera = nullptr;

    int freeHelps = 0;

    void AfterAwake() override;

    // Shows the stock, then stores and saves it.
    void ChangeCountHelp();
    void AddHelp(int value);
    // Adds to the stock and stores it unsaved, for the caller's save.
    void StageStock(int count);
    // The button's click.
    void Help();

    void ShowHelpButton();
    void HideHelpButton();

private:
    // The store read its file late (it could not at the start): it holds
    // the stored stock plus what this run added and spent before.
    void ReadStockAgain();
    uint64_t storeMerges_ = 0;
};
