/*
 * Settings buttons that apply a choice through the motion and language modules, then redraw. Start
 * shows the current setting; a press changes it before Show runs.
 */
#include "feedback/ChoiceButtons.h"

#include "engine/ui/Text.h"
#include "framework/I18n.h"
#include "framework/LanguageSwitch.h"
#include "framework/Motion.h"

void ReduceMotionToggle::Start() {
    MyButton::Start();
    isOn = motion::Reduced();
    Show();
}

void ReduceMotionToggle::OnButtonClick() {
    TButton::OnButtonClick();
    // Stores isOn as the base click leaves it, so the base must run first.
    motion::SetReduced(isOn);
    Show();
}

void ReduceMotionToggle::Show() {
    UpdateButtons();
    if (mark) mark->text = isOn ? "\u2713" : "";
}

void LanguageButton::Start() {
    MyButton::Start();
    Show();
}

void LanguageButton::OnButtonClick() {
    MyButton::OnButtonClick();
    language_switch::SwitchTo(language_switch::Next());
    Show();
}

void LanguageButton::Show() {
    // If no language matches the current code, the old text stays.
    if (!label) return;
    for (const i18n::Language& l : i18n::Languages())
        if (i18n::Current() == l.code) label->text = l.name;
}
