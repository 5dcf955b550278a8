// Selectable: base of interactive controls (Button, Slider). Tracks hover
// and press of its object and tints its target graphic (by default the
// Graphic on the same object) through Graphic::tintColor, fading over
// colors.fadeDuration (unscaled time). Not interactable when
// `interactable` is off or a CanvasGroup above says so; it still takes
// the pointer (events do not pass through a disabled control).
//
// Button: onClick fires on a click (press and release on the button with
// no drag past the threshold) while interactable.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

enum class Transition { None, ColorTint };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // none: the Graphic on this object

    bool IsInteractable() const;
    bool IsPressed() const { return pointerDown_ && pointerInside_; }
    State CurrentState() const;
    Graphic* TargetGraphic() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Applies the state's tint; instant skips the fade.
    void ApplyTint(bool instant);

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    float tintTime_ = 0;
    bool hasTint_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
