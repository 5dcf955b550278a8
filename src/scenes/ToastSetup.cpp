#include "scenes/ToastSetup.h"

#include "engine/ui/UI.h"
#include "framework/Toast.h"
#include "scenes/UiArt.h"

using namespace engine;

namespace scenes {

GameObject* BuildToast() {
    auto* canvasRt = RectTransform::Create("canvasToast", nullptr);
    auto* canvas = canvasRt->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = 100;  // over windows and the settings panel

    auto* root = ui_art::Rect("Toast", canvasRt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;  // a message never takes a tap

    // Above the palette bar, centred; sized to the text when shown.
    auto* bg = ui_art::Rect("Background", root->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 260},
                            {300, 72});
    auto* panel = ui_art::Image(bg->gameObject(), ui_art::Sprite("panel_toast.png"), Color(1, 1, 1, 0.95f), false);
    panel->type = ImageType::Sliced;
    // Inset by the toast's padding; long messages wrap inside the screen.
    auto* msg = ui_art::Rect("Message", bg->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                             {-Toast::kPaddingX, -Toast::kPaddingY});
    auto* text = ui_art::Label(msg->gameObject(), "", 30, Color::White());
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = true;
    text->raycastTarget = false;

    auto* toast = root->gameObject()->AddComponent<Toast>();
    toast->backgroundTransform = bg;
    toast->messageTransform = text;
    toast->group = group;
    return canvasRt->gameObject();
}

}  // namespace scenes
