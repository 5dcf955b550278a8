/*
 * Builds game windows out of nested UI objects: a root canvas, a backdrop, a panel and the
 * controls placed on it. Apart from the stretched backdrop and captions, pieces are placed by an
 * offset from their parent's centre, in canvas units. Panels carry a FitWidth that scales them
 * down on small canvases, and whatever is parented to a panel shrinks with it. Art, fonts and
 * component defaults come from ui_art.
 */
#include "scenes/WindowKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/MyButton.h"
#include "scenes/UiArt.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace window_kit {
namespace {
constexpr Color kDim{0.08f, 0.05f, 0.14f, 0.62f};
// Used for both anchors and the pivot, which is what makes a position an offset from the parent's
// centre.
constexpr Vec2 kCentre{0.5f, 0.5f};
}  // namespace

// A null parent makes the object a root. Higher orders draw over lower ones.
GameObject* Canvas(const std::string& name, int sortingOrder) {
    auto* rt = engine::RectTransform::Create(name, nullptr);
    rt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return rt->gameObject();
}

GameObject* Dim(const std::string& name, GameObject* parent) {
    auto* rt = ui_art::Rect(name, parent, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
    // The raycast flag is what stops touches here; with no sprite the image is a flat tint.
    ui_art::Image(rt->gameObject(), nullptr, kDim, true);
    return rt->gameObject();
}

engine::RectTransform* Centred(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    return ui_art::Rect(name, parent, kCentre, kCentre, kCentre, position, size);
}

GameObject* Panel(const std::string& name, GameObject* parent, Vec2 size, float x) {
    GameObject* panel = Centred(name, parent, {x, 0}, size)->gameObject();
    ui_art::Image(panel, ui_art::Sprite("panel_window.png"));
    auto* fit = panel->AddComponent<FitWidth>();
    // FitWidth works from these copies, not from the rect, so code that resizes the panel later
    // must update them too. A size set after the component was added is picked up by the next
    // LateUpdate.
    fit->width = size.x;
    fit->height = size.y;
    return panel;
}

engine::Button* PushButton(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position,
                           Vec2 size, const std::string& label, float fontSize) {
    auto* rt = Centred(name, parent, position, size);
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite(sprite));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    // An empty label creates no Text child, which suits buttons that show only a picture.
    if (!label.empty()) {
        // Stretched over the button but 24 narrower, so a 200 wide button leaves 176 for its
        // caption, 12 free on each side. The caption sits 4 above the middle.
        auto* text = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 4}, {-24, 0});
        ui_art::Label(text->gameObject(), label, fontSize, Color::White());
    }
    return button;
}

void Icon(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position, Vec2 size) {
    auto* rt = Centred(name, parent, position, size);
    // Takes no raycasts, so an icon laid on a button leaves the tap to the button.
    ui_art::Image(rt->gameObject(), ui_art::Sprite(sprite), Color::White(), false)->preserveAspect = true;
}

// y counts from the panel's centre: on an 800 high panel, 400 puts the middle of the ribbon on the
// top edge.
void Title(GameObject* panel, const std::string& text, float y, float width, float fontSize) {
    auto* ribbon = Centred("Title", panel, {0, y}, {width, 100});
    ui_art::Image(ribbon->gameObject(), ui_art::Sprite("panel_header.png"), Color::White(), false);
    auto* label = ui_art::Rect("Text", ribbon->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 6}, {0, 0});
    ui_art::Label(label->gameObject(), text, fontSize, Color::White());
}

engine::Text* Paragraph(const std::string& name, GameObject* parent, const std::string& text, Vec2 position,
                        Vec2 size, float fontSize, Color color) {
    auto* rt = Centred(name, parent, position, size);
    auto* label = ui_art::Label(rt->gameObject(), text, fontSize, color, false);
    // Label switches wrapping off; its shrinkToFit stays on.
    label->wrap = true;
    return label;
}

Vec2 CanvasSize() {
    auto* ui = engine::UISystem::Current();
    // Without a UI system the design size stands in, so Fit still has something to divide.
    return ui ? ui->CanvasSize() : Vec2{720, 1280};
}

float CanvasWidth() { return CanvasSize().x; }

void FitWidth::Fit() {
    const Vec2 canvas = CanvasSize();
    // The tighter side decides. On a 720 x 1280 canvas with margin 16, a 700 x 1300 panel gets 688
    // / 700 = 0.98 from its width and 1248 / 1300 = 0.96 from its height, so 0.96 is used. A width
    // of 0 is not checked.
    float s = width > 0 ? std::min(1.0f, (canvas.x - 2 * margin) / width) : 1.0f;
    if (height > 0) s = std::min(s, (canvas.y - 2 * margin) / height);
    // Written only on a change, as this runs every LateUpdate. Any other code that animates this
    // object's scale would be overridden here, so animate a parent or child instead.
    if (transform().LocalScale().x != s) transform().SetLocalScale({s, s, 1});
}

}  // namespace window_kit
