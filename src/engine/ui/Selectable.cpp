/*
 * Derives a visual state from the interactable flag, the canvas groups and two pointer flags, and
 * fades the target graphic's tint towards that state's colour. Pointer events change the flags and
 * call ApplyTint, which picks the colour and starts a fade; Update repeats that call to notice
 * changes made without an event, then advances the fade. Button adds a click event behind the same
 * interactable test.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Pressed needs the pointer both down and inside, so dragging off the control drops the
    // pressed look and coming back restores it.
    if (IsPressed()) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even while not interactable, so a control enabled under the pointer is highlighted
    // at once.
    pointerInside_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint(false);
}

void Selectable::OnEnable() { ApplyTint(true); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* g = TargetGraphic(); g && transition == Transition::ColorTint) g->tintColor = Color::White();
    hasTint_ = false;
}

void Selectable::ApplyTint(bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color c;
    switch (CurrentState()) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    c = {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
    // Update calls this each frame; without the early return an unchanged target would restart the
    // fade every time and it would never finish.
    if (hasTint_ && c == tintTo_ && !instant) return;
    hasTint_ = true;
    tintTo_ = c;
    if (instant || colors.fadeDuration <= 0) {
        g->tintColor = c;
        tintFrom_ = c;
        tintTime_ = colors.fadeDuration;
        return;
    }
    // Starting from the tint on show lets an interrupted fade turn around without a jump.
    tintFrom_ = g->tintColor;
    tintTime_ = 0;
}

void Selectable::Update() {
    ApplyTint(false);  // interactable or groups may have changed
    Graphic* g = TargetGraphic();
    if (!g || transition != Transition::ColorTint || !hasTint_) return;
    if (tintTime_ >= colors.fadeDuration) {
        // Rewritten every frame, so a tintColor set from elsewhere doesn't last while ColorTint is
        // active.
        g->tintColor = tintTo_;
        return;
    }
    tintTime_ += Time::unscaledDeltaTime;
    float t = colors.fadeDuration > 0 ? Clamp01(tintTime_ / colors.fadeDuration) : 1;
    g->tintColor = Color::Lerp(tintFrom_, tintTo_, t);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
