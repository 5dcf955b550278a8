// MyButton: base of the game's buttons: a click on the UI button of its
// object plays the default button sound. TButton is a two-state button
// whose image shows `on` or `off`; each click flips it. The four settings
// toggles are TButtons that read their state when they start and store it
// on every click.
//
// A MyButton hears the click as the pointer is released over its
// interactable button, before the button's own listeners run: the button's
// onClick keeps only the listeners its owner adds, and a listener that
// hides the button cannot silence it.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

class MyButton : public engine::Component, public engine::IPointerUpHandler {
public:
    MyButton() { wantsUpdate = false; }

    engine::Button* button = nullptr;  // found on the same object before the first frame

    // Adds a MyButton to a button's object.
    static MyButton* AddTo(engine::Button* target);

    void Start() override;
    void OnPointerUp(engine::PointerEventData& e) override;
    virtual void OnButtonClick();
};

class TButton : public MyButton {
public:
    bool isOn = false;
    std::shared_ptr<engine::Sprite> on;
    std::shared_ptr<engine::Sprite> off;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) {
        isOn = value;
        UpdateButtons();
    }
    void OnButtonClick() override;
    void UpdateButtons();
};

class ButtonSoundToggle : public TButton {
public:
    void Start() override;
    void OnButtonClick() override;
};

class ButtonMusicToggle : public TButton {
public:
    void Start() override;
    void OnButtonClick() override;
};

class ButtonEffectsToggle : public TButton {
public:
    static constexpr const char* EFFECTS_KEY = "EffectsKey";
    void Start() override;
    void OnButtonClick() override;
};

class ButtonVibrationToggle : public TButton {
public:
    static constexpr const char* VIBRATION_KEY = "vibration_enabled";
    void Start() override;
    void OnButtonClick() override;
};
