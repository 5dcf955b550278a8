// AdvertCard: what the player sees while an interstitial or rewarded advert
// is on screen. A card over the whole window (banner and toasts included)
// with the word "Advertisement", our own house creative (a room of the map
// not reached yet), the advert's countdown and, once it has run out, a close
// button (Escape too). While it shows, the game's input is held (see
// engine::Input) and the music pauses; closing gives both back.
//
// HouseBanner fills the banner's box with a house creative each time the
// banner's advert appears.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

class AdManager;
class SimulatedAd;

class AdvertCard : public engine::Component {
public:
    static inline AdvertCard* instance = nullptr;

    // Scene values
    engine::GameObject* card = nullptr;  // the full-window card, hidden while no advert shows
    engine::GameObject* countdown = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Button* closeButton = nullptr;
    engine::UIImage* roomImage = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* lineText = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool IsShown() const { return shown_; }
    // Adverts shown so far (each got the next house creative).
    int ShownCount() const { return turn_; }

private:
    void Show(SimulatedAd& ad);
    void Hide();
    bool shown_ = false;
    int turn_ = 0;
};

class HouseBanner : public engine::Component {
public:
    engine::UIImage* pictureImage = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* lineText = nullptr;

    HouseBanner() { wantsUpdate = false; }
    void OnEnable() override;

private:
    int turn_ = 0;
};
