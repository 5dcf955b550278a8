/*
 * Adds a cheat panel and a log console to the game scene, each on a canvas of its own with its
 * component on the canvas object. The panels inside start hidden while the canvases are left
 * active, so Cheat and DebugController do not go inactive with what they show. The way into the
 * cheat panel is a label hung on the settings panel, which therefore has to exist first.
 */
#include "scenes/DevtoolsSetup.h"

#include "devtools/Cheat.h"
#include "devtools/DebugController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/MyButton.h"
#include "framework/I18n.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"

using engine::Color;
using engine::GameObject;
using namespace window_kit;

namespace scenes {
namespace {

constexpr Color kFaint{0.55f, 0.53f, 0.60f, 1};

// The quiet version line at the foot of the settings panel: testers know to
// tap it five times; to a player it is not a button.
engine::Button* BuildOpenButton(Cheat* cheat) {
    // Found by its path, so renaming any of these three objects removes the way into the cheat
    // panel. The result is then null, and versionLabel stays unset too.
    GameObject* settings = engine::World::Current()->Find("canvasSettings/background/substrate");
    if (!settings) return nullptr;
    auto* rt = Centred("openCheatButton", settings, {0, -455}, {320, 40});
    auto* label = ui_art::Label(rt->gameObject(), Cheat::VersionText(), 24, kFaint, false);
    cheat->versionLabel = label;
    // The text is the button's only graphic, so it has to take part in raycasts itself for taps to
    // arrive.
    label->raycastTarget = true;
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = label;
    // No tint on press, so that a tap does not give the button away.
    button->transition = engine::Transition::None;
    return button;
}

void BuildCheat() {
    GameObject* canvas = Canvas("canvasCheat", 50);
    auto* cheat = canvas->AddComponent<Cheat>();
    GameObject* backdrop = Dim("cheatPanel", canvas);
    backdrop->SetActive(false);
    GameObject* panel = Panel("substrate", backdrop, {620, 860});
    Title(panel, "Developer", 405);
    cheat->getBoostersButton =
        PushButton("getBoostersButton", panel, "button_orange.png", {0, 230}, {480, 110}, "Gold and boosters", 38);
    cheat->bigBacketButton =
        PushButton("bigBacketButton", panel, "button_pink.png", {0, 95}, {480, 110}, "Test bomb", 38);
    cheat->paintedMapButton =
        PushButton("paintedMapButton", panel, "button_blue.png", {0, -40}, {480, 110}, "Paint the room", 38);
    cheat->openAllLevelsButton =
        PushButton("openAllLevelsButton", panel, "button_green.png", {0, -175}, {480, 110}, "Open all levels", 38);
    cheat->closeCheatPanelButton =
        PushButton("closeCheatPanelButton", panel, "button_grey.png", {0, -320}, {300, 100}, "Close", 38);
    cheat->cheatPanel = backdrop;
    cheat->openCheatButton = BuildOpenButton(cheat);
    // Null when the settings panel was not found; the rest of the cheat panel works without it.
    if (cheat->openCheatButton) MyButton::AddTo(cheat->openCheatButton);
}

void BuildDebugConsole() {
    // Sorted above the cheat canvas (90 against 50), so the log stays readable over the open
    // panel.
    GameObject* canvas = Canvas("canvasDebug", 90);
    auto* debug = canvas->AddComponent<DebugController>();
    // Read once while the scene is built; a missing setting counts as off.
    debug->isNeedLog = engine::Settings::GetBool("debug_log", false);
    // The top of the screen, over the header; a tap hides it.
    auto* viewRt = ui_art::Rect("viewDebug", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 420});
    auto* back = ui_art::Image(viewRt->gameObject(), nullptr, {0, 0, 0, 0.85f}, true);
    viewRt->gameObject()->AddComponent<engine::Mask>();
    auto* button = viewRt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = back;
    button->transition = engine::Transition::None;
    MyButton::AddTo(button);
    // Inset by half of these values on each side: 12 left and right, 8 above and below.
    auto* textRt = ui_art::Rect("debugText", viewRt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -16});
    auto* text = ui_art::Label(textRt->gameObject(), "", 22, Color::White(), false);
    // Text higher than the 420-unit view grows upwards from the bottom, where the mask cuts it, so
    // the last lines remain visible.
    text->alignment = engine::TextAnchor::LowerLeft;
    text->wrap = true;
    text->richText = true;
    viewRt->gameObject()->SetActive(false);
    debug->viewDebug = button;
    debug->debugText = text;
}

}  // namespace

void BuildDevtools() {
    BuildCheat();
    BuildDebugConsole();
}

}  // namespace scenes
