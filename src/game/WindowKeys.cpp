/*
 * Turns Tab, Enter and Space into presses on the topmost window. Each key press looks up that
 * window afresh, collects its usable buttons in reading order, and then moves the ring or presses
 * a button. The ring, its button and its window are held as weak handles and are forgotten
 * together when the button or window goes away or another window comes on top.
 */
#include "game/WindowKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/assets/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIImage.h"
#include "feedback/MyButton.h"
#include "game/BackKey.h"

using engine::Input;
using engine::Key;

namespace {

constexpr float kRowSlack = 24;   // canvas units: buttons this close in height read as one row
constexpr float kRingMargin = 14;  // the ring sits this far outside the button

float Area(engine::Button* b) {
    const auto* rt = engine::RectTransform::Of(b->gameObject());
    // A button without a rect counts as the smallest, so it is never preferred to one with a real
    // area.
    if (!rt) return 0;
    const engine::Rect r = rt->CanvasRect();
    return r.w * r.h;
}

// The root counts as being under itself, and a null object is under nothing.
bool Under(const engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

// The window's own subtree: a window's dim and panel are often siblings, so
// from the dim up to the object that holds the close button too.
engine::GameObject* WindowRoot(const back_key::TopWindow& top) {
    engine::GameObject* root = top.shown;
    if (!top.close) return root;
    while (root && !Under(top.close->gameObject(), root)) root = root->Parent();
    // If no ancestor holds the close button, the climb ends at null and the shown object alone is
    // searched.
    return root ? root : top.shown;
}

}  // namespace

std::vector<engine::Button*> WindowKeys::ButtonsOf(engine::GameObject* window) {
    std::vector<engine::Button*> all;
    if (!window || !window->ActiveInHierarchy()) return all;
    window->GetComponentsInChildren(all);
    // This must run before the sort, because the centre lambda uses the RectTransform without a
    // null check.
    std::erase_if(all, [](engine::Button* b) {
        return !b->IsActiveAndEnabled() || !b->IsInteractable() || !engine::RectTransform::Of(b->gameObject());
    });
    auto centre = [](engine::Button* b) {
        const engine::Rect r = engine::RectTransform::Of(b->gameObject())->CanvasRect();
        return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    std::stable_sort(all.begin(), all.end(), [&](engine::Button* a, engine::Button* b) {
        const engine::Vec2 p = centre(a), q = centre(b);
        // Centres at heights 100 and 110 differ by 10, within the slack of 24, so x decides; at
        // 100 and 130 the higher button comes first.
        if (std::fabs(p.y - q.y) > kRowSlack) return p.y > q.y;  // canvas y points up
        return p.x < q.x;
    });
    return all;
}

engine::Button* WindowKeys::MainButton(const std::vector<engine::Button*>& buttons, const engine::Button* close) {
    engine::Button* best = nullptr;
    // A later button must be larger by more than 1 square unit, so among near equals the first in
    // reading order stays: 5000 is not replaced by 5000.5. The result is null when only the close
    // button is there.
    for (engine::Button* b : buttons)
        if (b != close && (!best || Area(b) > Area(best) + 1)) best = b;
    return best;
}

void WindowKeys::Press(engine::Button* button) {
    // Update drops the ring from a disabled button, but not from one that has only stopped being
    // interactable, so Space depends on this check.
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return;
    if (auto* sound = button->gameObject()->GetComponent<MyButton>()) sound->OnButtonClick();
    button->onClick.Invoke();
}

void WindowKeys::DropRing() {
    if (auto* ring = ring_.Get()) engine::Destroy(ring);
    ring_ = {};
    focused_ = {};
    window_ = {};
}

void WindowKeys::MoveFocus(const std::vector<engine::Button*>& buttons, bool back) {
    if (buttons.empty()) return;
    auto at = std::find(buttons.begin(), buttons.end(), focused_.Get());
    // With no ringed button in the list, the start is chosen so that one step lands on an end: -1
    // goes forward to the first, 0 goes back to the last.
    long i = at == buttons.end() ? (back ? 0 : -1) : at - buttons.begin();
    const long n = static_cast<long>(buttons.size());
    // The remainder of a negative number is negative in C++, hence the added n. Going back from 0
    // with three buttons: -1 % 3 is -1, plus 3 is 2, the last one.
    i = ((i + (back ? -1 : 1)) % n + n) % n;
    engine::Button* next = buttons[static_cast<size_t>(i)];
    // Only the ring object is destroyed here; DropRing would also clear the window that Update has
    // just stored.
    if (auto* ring = ring_.Get()) engine::Destroy(ring);
    // A child of the button: it moves, scales and hides with it.
    auto* rt = engine::RectTransform::Create("FocusRing", next->gameObject());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition({0, 0});
    // The anchors stretch the ring over the button, so this is the extra size: 28 in all, 14 on
    // each side. A button 200 wide gets a ring 228 wide.
    rt->sizeDelta = {2 * kRingMargin, 2 * kRingMargin};
    auto* image = rt->gameObject()->AddComponent<engine::UIImage>();
    image->sprite = ringSprite;
    if (ringSprite && !ringSprite->border.IsZero()) image->type = engine::ImageType::Sliced;
    image->color = engine::Color{1, 0.8f, 0.1f, 1};
    // The ring lies over its button and must not catch the taps meant for it.
    image->raycastTarget = false;
    ring_ = engine::Ref<engine::GameObject>(rt->gameObject());
    focused_ = engine::Ref<engine::Button>(next);
}

void WindowKeys::Update() {
    const bool tab = Input::GetKeyDown(Key::Tab);
    const bool enter = Input::GetKeyDown(Key::Enter);
    const bool space = Input::GetKeyDown(Key::Space);
    // This part runs on every frame, before the key test, so a stale ring does not wait for the
    // next key press.
    engine::Button* focused = focused_.Get();
    // The ring goes when its button or window does.
    if (ring_.Get() && (!focused || !focused->IsActiveAndEnabled() || !window_.Get() ||
                        !window_.Get()->ActiveInHierarchy())) {
        DropRing();
        focused = nullptr;
    }
    if (!tab && !enter && !space) return;
    const back_key::TopWindow top = back_key::FindTopWindow();
    if (!top.shown) {
        DropRing();
        return;
    }
    if (window_.Get() != top.shown) {
        DropRing();
        focused = nullptr;
    }
    // Stored after the DropRing above, which clears it. Without it the next frame would take the
    // ring's window for gone and remove the ring.
    window_ = engine::Ref<engine::GameObject>(top.shown);
    std::vector<engine::Button*> buttons = ButtonsOf(WindowRoot(top));
    std::erase(buttons, top.tapOnly);
    if (tab) {
        MoveFocus(buttons, Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift));
    } else if (space && focused) {
        Press(focused);
    } else if (enter) {
        // The window's named button counts only if it survived the filter; a hidden or disabled
        // one gives way to the largest.
        const bool mainUsable = top.main && std::find(buttons.begin(), buttons.end(), top.main) != buttons.end();
        Press(mainUsable ? top.main : MainButton(buttons, top.close));
    }
}
