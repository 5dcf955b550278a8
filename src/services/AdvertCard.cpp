/*
 * Turns the advert the ad manager has on screen into a full-window card. LateUpdate polls for it:
 * a new advert leads to Show, a running one refreshes the countdown and close button, and a
 * vanished one leads to Hide. The button and Escape only ask the ad manager to close, and the card
 * goes when a later poll finds no advert. shown_ records that this card holds the input and the
 * music. The banner keeps its own turn count and fills itself when enabled.
 */
#include "services/AdvertCard.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/Music.h"
#include "framework/I18n.h"
#include "services/AdManager.h"
#include "services/HouseAd.h"

namespace {

AdManager* Ads() { return AdManager::HasInstance() ? AdManager::Instance() : nullptr; }

void HoldMusic(bool hold) {
    if (!Music::instance || !Music::instance->audioSource) return;
    hold ? Music::instance->audioSource->Pause() : Music::instance->audioSource->UnPause();
}

}  // namespace

void AdvertCard::Awake() { instance = this; }

void AdvertCard::OnDestroy() {
    // A newer card may have taken over instance in its Awake; that one must stay.
    if (instance == this) instance = nullptr;
    // Destroyed during an advert, the card gets no Hide, so the held input and paused music would
    // outlast it.
    if (shown_) {
        engine::Input::SetHeldByOverlay(false);
        HoldMusic(false);
    }
}

void AdvertCard::Start() {
    if (card) card->SetActive(false);
    if (closeButton) closeButton->onClick.Add([] {
        if (AdManager* ads = Ads()) ads->CloseAdvert();
    });
}

void AdvertCard::Update() {
    // Escape closes it too, once it may be closed; the game does not see the key.
    if (shown_ && engine::Input::GetKeyDownUnheld(engine::Key::Escape))
        if (AdManager* ads = Ads()) ads->CloseAdvert();
}

void AdvertCard::LateUpdate() {
    AdManager* ads = Ads();
    SimulatedAd* ad = ads ? ads->AdvertOnScreen() : nullptr;
    if (ad && !shown_) Show(*ad);
    if (!ad) {
        if (shown_) Hide();
        return;
    }
    const bool canClose = ad->CanClose();
    // The button and the countdown are never wanted together, and each is switched only when its
    // state differs.
    if (closeButton && closeButton->gameObject()->ActiveSelf() != canClose) closeButton->gameObject()->SetActive(canClose);
    if (countdown && countdown->ActiveSelf() == canClose) countdown->SetActive(!canClose);
    if (countdownText && !canClose) {
        // Rounded up and at least 1: 4.2 seconds left reads 5, and a countdown of zero length
        // reads 1 until the tick that ends it.
        const int seconds = static_cast<int>(std::ceil(ad->CountdownLeft()));
        // TRANSLATORS: %d is the seconds left before the advert can be closed.
        const std::string text = i18n::Format(_("Close in %d s"), std::max(seconds, 1));
        if (countdownText->text != text) countdownText->text = text;
    }
}

void AdvertCard::Show(SimulatedAd& ad) {
    shown_ = true;
    const house_ad::Creative c = house_ad::Pick(turn_++);
    if (roomImage) {
        roomImage->sprite = c.room;
        roomImage->gameObject()->SetActive(c.room != nullptr);
    }
    if (nameText) nameText->text = c.name;
    if (lineText) lineText->text = c.line;
    // Resets what the last advert left behind before the card appears; LateUpdate then goes on in
    // the same frame and writes the countdown text.
    if (closeButton) closeButton->gameObject()->SetActive(false);
    if (countdown) countdown->SetActive(true);
    if (card) card->SetActive(true);
    engine::Input::SetHeldByOverlay(true);
    HoldMusic(true);
    engine::Log::Info(std::string("advert on screen: ") + AdFormatName(ad.Format()) + ", " + c.name);
}

void AdvertCard::Hide() {
    shown_ = false;
    if (card) card->SetActive(false);
    engine::Input::SetHeldByOverlay(false);
    HoldMusic(false);
}

void HouseBanner::OnEnable() {
    // The banner uses no thumbnail, so it passes false and does not cause the large map picture to
    // be read.
    const house_ad::Creative c = house_ad::Pick(turn_++, false);
    if (pictureImage) {
        pictureImage->sprite = c.picture;
        pictureImage->gameObject()->SetActive(c.picture != nullptr);
    }
    if (nameText) nameText->text = c.name;
    if (lineText) lineText->text = c.shortLine;
}
