/*
 * Reads, changes and shows the gold balance, and pays for a completed picture. No balance is kept
 * in memory: AddGold and SpendGold each read the store, write the new count, save and redraw the
 * label. WinLevel pays at once, WinLevelReward only after the advert reports back.
 */
#include "economy/GoldController.h"
#include "economy/Saturate.h"

#include <string>

#include "engine/ui/Text.h"
#include "framework/CUtils.h"
#include "framework/I18n.h"
#include "framework/Toast.h"
#include "game/GameController.h"
#include "services/AdManager.h"
#include "services/Analytics.h"

void GoldController::Start() { UpdateLabel(); }

int GoldController::GetGold() const { return CUtils::Prefs().GetInt(GOLD_KEY, START_COUNT_GOLD); }

void GoldController::AddGold(int value) {
    auto& prefs = CUtils::Prefs();
    // With no stored value GetGold gives 40, so adding 10 to a fresh store writes 50.
    prefs.SetCount(GOLD_KEY, economy::SaturatingAdd(GetGold(), value), START_COUNT_GOLD);
    prefs.Save();
    UpdateLabel();
}

void GoldController::SpendGold(int value) {
    auto& prefs = CUtils::Prefs();
    prefs.SetCount(GOLD_KEY, economy::SaturatingSub(GetGold(), value), START_COUNT_GOLD);
    prefs.Save();
    UpdateLabel();
}

void GoldController::UpdateLabel() {
    if (goldText) goldText->text = std::to_string(GetGold());
}

void GoldController::ShowGoldView() {
    if (goldButton) goldButton->SetActive(true);
}

void GoldController::HideGoldView() {
    // Without a GameController the counter stays as it is.
    if (GameController::instance && GameController::instance->CanHideGoldView && goldButton)
        goldButton->SetActive(false);
}

void GoldController::WinLevel() {
    analytics::SendToBoth("next_level_button_reward");
    AddGold(WIN_LEVEL_GOLD);
}

void GoldController::WinLevelReward() {
    auto* ads = AdManager::Instance();
    if (!ads || !ads->CanShowReward()) {
        Toast::ShowMessage(_("Ad is not available at the moment"), 1.5f);
        return;
    }
    analytics::SendToBoth("next_level_button");
    ads->ShowRewardEvent.Add([] {
        // Removed before paying, so a second report adds no more gold.
        if (auto* a = AdManager::Instance()) a->ShowRewardEvent.RemoveAll();
        if (auto* g = GoldController::Instance()) g->AddGold(WIN_LEVEL_GOLD_REWARD);
    });
    ads->ShowReward();
}
