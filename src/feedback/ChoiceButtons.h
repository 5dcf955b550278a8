// The settings panel's reduce-motion toggle (a tick on green when on) and
// language button (the language's own name; each press goes to the next).
#pragma once
#include "feedback/MyButton.h"

namespace engine {
class Text;
}

class ReduceMotionToggle : public TButton {
public:
    engine::Text* mark = nullptr;  // the tick
    void Start() override;
    void OnButtonClick() override;
    void Show();
};

class LanguageButton : public MyButton {
public:
    engine::Text* label = nullptr;  // the current language's name
    void Start() override;
    void OnButtonClick() override;
    void Show();
};
