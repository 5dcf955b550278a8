/*
 * Turns a pointer release into a button sound and, for the toggles, into a flipped and stored
 * setting. OnPointerUp decides whether the release counts as a click and calls the virtual
 * OnButtonClick. Each override runs its base first, so isOn has already flipped when a toggle
 * stores it. The toggles' Start methods go the other way, from stored setting to image, without a
 * sound.
 */
#include "feedback/MyButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIImage.h"
#include "feedback/EffectsController.h"
#include "feedback/Music.h"
#include "feedback/Sound.h"
#include "framework/CUtils.h"

MyButton* MyButton::AddTo(engine::Button* target) {
    return target ? target->gameObject()->AddComponent<MyButton>() : nullptr;
}

// Overrides must call this: while button is null, OnPointerUp ignores every release.
void MyButton::Start() { button = gameObject()->GetComponent<engine::Button>(); }

void MyButton::OnPointerUp(engine::PointerEventData& e) {
    if (!button || !e.eligibleForClick || !button->IsActiveAndEnabled() || !button->IsInteractable()) return;
    // The click the release makes: on this button, not on another one it ended over.
    if (engine::GameObject* hit = e.currentRaycast.gameObject) {
        // The hit may be a child such as a label, so compare the object that would handle its
        // click.
        if (engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(hit) != gameObject()) return;
    } else {
        auto* rt = gameObject()->GetComponent<engine::RectTransform>();
        if (!rt || !rt->ContainsScreenPoint(e.position)) return;
    }
    OnButtonClick();
}

void MyButton::OnButtonClick() { Sound::PlayButton(Sound::Button::Default); }

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    isOn = !isOn;
    UpdateButtons();
}

void TButton::UpdateButtons() {
    if (auto* image = gameObject()->GetComponent<engine::UIImage>()) image->sprite = isOn ? on : off;
}

// ---------------------------------------------------------------- the toggles

void ButtonSoundToggle::Start() {
    MyButton::Start();
    SetIsOn(Sound::IsEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
    TButton::OnButtonClick();
    // The click sound was requested above, still under the old setting.
    Sound::SetEnabled(isOn);
}

void ButtonMusicToggle::Start() {
    MyButton::Start();
    SetIsOn(Music::IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Music::SetEnabled(isOn, true);
}

void ButtonEffectsToggle::Start() {
    MyButton::Start();
    // The same default as the effects themselves: on until turned off.
    SetIsOn(CUtils::Prefs().GetInt(EFFECTS_KEY, 1) == 1);
}

void ButtonEffectsToggle::OnButtonClick() {
    TButton::OnButtonClick();
    CUtils::Prefs().SetInt(EFFECTS_KEY, isOn ? 1 : 0);
    CUtils::Prefs().Save();
    // A live controller works from its own flag, so the stored value alone would not reach it.
    if (EffectsController::HasInstance()) EffectsController::Instance()->effectsIsOn = isOn;
}

void ButtonVibrationToggle::Start() {
    MyButton::Start();
    // Unlike effects, vibration counts as off until it is turned on.
    SetIsOn(CUtils::Prefs().GetInt(VIBRATION_KEY, 0) == 1);
}

void ButtonVibrationToggle::OnButtonClick() {
    TButton::OnButtonClick();
    CUtils::Prefs().SetInt(VIBRATION_KEY, isOn ? 1 : 0);
    CUtils::Prefs().Save();
}
