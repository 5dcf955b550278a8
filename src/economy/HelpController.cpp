/*
 * Moves the camera to a random unpainted tile of the selected number and keeps the stock of helps.
 * The field freeHelps is a working copy of the stored count; ReadStockAgain replaces it when the
 * store's merge counter has moved. AddHelp and StageStock therefore read again first, then change
 * the copy and write it back.
 */
#include "economy/HelpController.h"
#include "economy/Saturate.h"

#include <random>
#include <vector>

#include "board/Board.h"
#include "board/Tile.h"
#include "camera/MainCamera.h"
#include "economy/BoosterLabel.h"
#include "engine/ui/Selectable.h"
#include "framework/CUtils.h"
#include "game/GameState.h"

void HelpController::AfterAwake() {
    freeHelps = CUtils::Prefs().GetInt(HELP_KEY, FREE_HELPS);
    storeMerges_ = CUtils::Prefs().Merges();
    ChangeCountHelp();
    if (helpButton) helpButton->onClick.Add([this] { Help(); });
}

void HelpController::ReadStockAgain() {
    auto& prefs = CUtils::Prefs();
    if (prefs.Merges() == storeMerges_) return;
    storeMerges_ = prefs.Merges();
    // A missing key keeps the present stock.
    freeHelps = prefs.GetInt(HELP_KEY, freeHelps);
}

void HelpController::ChangeCountHelp() {
    ReadStockAgain();
    auto& prefs = CUtils::Prefs();
    prefs.SetCount(HELP_KEY, freeHelps, FREE_HELPS);
    prefs.Save();
    ReadStockAgain();  // read late by this save: the stored stock with this run's changes
    economy::ShowStock(counterHelpText, freeHelps, SCALE_TEXT_PLUS);
}

void HelpController::StageStock(int count) {
    ReadStockAgain();
    freeHelps = economy::SaturatingAdd(freeHelps, count);
    CUtils::Prefs().SetCount(HELP_KEY, freeHelps, FREE_HELPS);
}

void HelpController::AddHelp(int value) {
    // Has to precede the addition: ChangeCountHelp reads again too and would overwrite the sum.
    // With 7 here and 12 merged in the store, adding 2 gives 14; added first, the 2 would be lost
    // and 12 remain.
    ReadStockAgain();
    freeHelps = economy::SaturatingAdd(freeHelps, value);
    ChangeCountHelp();
}

void HelpController::Help() {
    Board* b = board ? board : (Board::HasInstance() ? Board::Instance() : nullptr);
    MainCamera* cam = mainCamera ? mainCamera : MainCamera::Instance;
    if (!b || !cam) return;
    std::vector<Tile*> candidates;
    b->notPaintedTiles.ForEach([&](Tile* t) {
        if (t->number == GameState::selectedNumber) candidates.push_back(t);
    });
    // The range below needs this: size() - 1 of an empty list would wrap to a huge number.
    if (candidates.empty()) return;
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    cam->MoveToNotPaintTile(candidates[pick(random)]->Position());
}

void HelpController::ShowHelpButton() {
    if (helpButton) helpButton->gameObject()->SetActive(true);
}

void HelpController::HideHelpButton() {
    if (helpButton) helpButton->gameObject()->SetActive(false);
}
