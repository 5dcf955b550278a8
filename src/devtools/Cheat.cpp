/*
 * Wires the buttons of a hidden test panel to the gold, booster, board and map controllers. Start
 * adds a click listener to each button the scene supplies, and the listeners look up their
 * controllers at click time and skip missing ones. Painting the current level also refreshes what
 * the player sees. The language listener added in Start is taken off again in OnDestroy.
 */
#include "devtools/Cheat.h"

#include "board/Board.h"
#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/GoldController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/I18n.h"
#include "framework/LanguageSwitch.h"
#include "framework/Toast.h"
#include "game/GameController.h"
#include "map/MapController.h"

namespace {

void ShowPanel(engine::GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

// The level grid and the room show what the store now says.
void RefreshLevel() {
    // HasInstance is asked first because looking up a missing instance writes a log line.
    auto* map = Tamsel::Map::MapController::HasInstance() ? Tamsel::Map::MapController::Instance() : nullptr;
    if (map && map->currentLevel) map->currentLevel->ChangeStateElements();
    auto* flow = GameController::instance;
    if (flow && flow->canvasHome && flow->canvasHome->ActiveSelf()) flow->ClickStartButton();
}

}  // namespace

std::string Cheat::VersionText() { return i18n::Format(_("Version %s"), "1.0"); }

// The listener captures this, so it must be gone before the component is.
void Cheat::OnDestroy() { language_switch::Switched().Remove(switchListener_); }

void Cheat::Start() {
    switchListener_ = language_switch::Switched().Add([this] {
        if (versionLabel) versionLabel->text = VersionText();
    });
    if (openCheatButton) openCheatButton->onClick.Add([this] { ClickOpen(); });
    if (closeCheatPanelButton) closeCheatPanelButton->onClick.Add([this] { ShowPanel(cheatPanel, false); });
    if (getBoostersButton)
        getBoostersButton->onClick.Add([] {
            if (auto* gold = GoldController::Instance()) gold->AddGold(10000);
            if (auto* bomb = BombController::Instance()) bomb->GetRewardBomb(1000);
            // The bomb reward ends in a bomb tap, which cancels the bucket; this one ends in a
            // bucket tap, which cancels the bomb. With both controllers present the bucket is left
            // selected.
            if (auto* bucket = BucketController::Instance()) bucket->GetRewardBucket(1000);
        });
    if (bigBacketButton)
        bigBacketButton->onClick.Add([] {
            // The board wakes with the first picture: before that, the flow's board.
            Board* board = Board::HasInstance() ? Board::Instance() : nullptr;
            if (!board && GameController::instance) board = GameController::instance->board;
            if (board) board->EnableTestBomb();
            // Nothing shows it otherwise.
            Toast::ShowMessage("The next bomb paints the whole picture", 1.5f);
        });
    if (paintedMapButton)
        paintedMapButton->onClick.Add([] {
            auto* map = Tamsel::Map::MapController::Instance();
            if (!map) return;
            map->TestPaitedCurrentLevel();
            RefreshLevel();
        });
    if (openAllLevelsButton)
        openAllLevelsButton->onClick.Add([] {
            if (auto* map = Tamsel::Map::MapController::Instance()) map->OpenAllLevels();
        });
}

void Cheat::ClickOpen() {
    // Taps 1 to 4 return here; the fifth makes the count 5, which is no longer below kTapsToOpen.
    // Nothing times the taps, so pauses between them don't matter.
    if (++counterClickGetGold < kTapsToOpen) return;
    counterClickGetGold = 0;
    ShowPanel(cheatPanel, true);
}
