/*
 * Plays a rewarded advert if one is ready, otherwise shows a toast, with the click sound either
 * way.
 */
#include "framework/I18n.h"
#include "services/RewardedVideoButton.h"

#include "feedback/Sound.h"
#include "framework/Toast.h"
#include "services/AdManager.h"

void RewardedVideoButton::OnClick() {
    AdManager* ads = AdManager::HasInstance() ? AdManager::Instance() : nullptr;
    if (ads && ads->CanShowReward()) {
        // Added before ShowReward; when raised, it empties the event, itself included.
        ads->ShowRewardEvent.Add([] {
            if (AdManager::HasInstance()) AdManager::Instance()->ShowRewardEvent.RemoveAll();
        });
        ads->ShowReward();
    } else {
        Toast::ShowMessage(_(kNotReadyText), 1.5f);
    }
    Sound::PlayButton(Sound::Button::Default);
}
