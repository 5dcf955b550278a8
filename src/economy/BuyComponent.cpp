/*
 * Fills one row from a BuyData and routes its tap to RewardWindow. SetData shows just one of the
 * two buttons, drops the listeners of the previous fill and adds a new one to the button in use.
 * That listener is removed after the first tap, so a row sells at most once until it is filled
 * again.
 */
#include "economy/BuyComponent.h"

#include <string>

#include "economy/GoldController.h"
#include "economy/RewardWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "services/AdManager.h"

void BuyComponent::SetData(const BuyData& buyData) {
    data = buyData;
    if (iconImage) {
        switch (data.Type) {
            case TypeBooster::Bucket: iconImage->sprite = bucketIcon; break;
            case TypeBooster::Help: iconImage->sprite = helpIcon; break;
            case TypeBooster::Bomb: iconImage->sprite = bombIcon; break;
        }
    }
    if (goldText) goldText->text = std::to_string(data.Price);
    if (countBoosterText) countBoosterText->text = std::string(1, '+').append(std::to_string(data.CountBoosters));
    if (adButton) adButton->gameObject()->SetActive(data.IsAd);
    if (goldButton) goldButton->gameObject()->SetActive(!data.IsAd);

    // Rows are reused on every opening: one listener per button.
    if (adButton) adButton->onClick.RemoveAll();
    if (goldButton) goldButton->onClick.RemoveAll();

    // The listener captures this copy, so a tap buys the offer it was made for even if data
    // changes.
    const BuyData offer = data;
    if (data.IsAd) {
        if (!adButton) return;
        auto* ads = AdManager::HasInstance() ? AdManager::Instance() : nullptr;
        // Asked once per fill: an advert that becomes ready later does not enable the button until
        // the next SetData.
        adButton->interactable = ads && ads->CanShowReward();
        // The whole button, icon and label too, fades while it cannot be tapped.
        if (auto* group = adButton->gameObject()->GetComponent<engine::CanvasGroup>())
            group->alpha = adButton->interactable ? 1.0f : 0.5f;
        engine::Button* button = adButton;
        adButton->onClick.Add([offer, button] {
            if (auto* window = RewardWindow::Instance()) window->ClickBuyButton(offer);
            button->onClick.RemoveAll();
        });
    } else {
        if (!goldButton) return;
        auto* gold = GoldController::Instance();
        // Exact money is enough: 90 gold for a price of 90 leaves 0 and passes, 89 gives -1 and
        // fails. Without a GoldController nothing is affordable.
        const bool affordable = gold && gold->GetGold() - data.Price >= 0;
        engine::Button* button = goldButton;
        goldButton->onClick.Add([offer, button, affordable] {
            if (auto* window = RewardWindow::Instance()) {
                if (affordable)
                    window->ClickBuyButton(offer);
                else
                    window->ClickBuyNotHaveGold();
            }
            button->onClick.RemoveAll();
        });
    }
}
