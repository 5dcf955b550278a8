/*
 * Builds the keyboard help window and the round "?" button that opens it. BuildKeysHelp puts the
 * button on the settings panel it is given, creates a separate root canvas for the window, and
 * adds one row per entry of kKeyHelp. The rows take two passes: the cells are created with zero
 * width, then both columns are sized once the widest key text has been measured. Last, the
 * background, panel and both buttons are handed to a SettingsWindow component.
 */
#include "scenes/KeysSetup.h"

#include <algorithm>
#include <vector>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/MyButton.h"
#include "feedback/SettingsWindow.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

using window_kit::Centred;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kInk{0.23f, 0.18f, 0.36f, 1};
constexpr Color kDim{0.08f, 0.05f, 0.14f, 0.62f};

engine::Button* RoundButton(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position,
                            Vec2 size, const std::string& label) {
    auto* rt = Centred(name, parent, position, size);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = ui_art::Image(rt->gameObject(), ui_art::Sprite(sprite));
    MyButton::AddTo(button);
    if (!label.empty()) {
        auto* text = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 4}, {0, 0});
        ui_art::Label(text->gameObject(), label, 54, Color::White());
    }
    return button;
}

// Anchor and pivot sit on the row's left edge at mid height, so x is the distance from that edge.
// Wrapping is off because cells start with width 0 and are measured as one line before they get a
// real width.
engine::Text* Cell(GameObject* row, const std::string& name, const std::string& text, float x, float width, bool bold,
                   engine::TextAnchor alignment) {
    auto* rt = ui_art::Rect(name, row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, 70});
    auto* label = ui_art::Label(rt->gameObject(), text, 34, kInk, bold);
    label->alignment = alignment;
    label->wrap = false;
    return label;
}

constexpr float kPanelWidth = 640;
constexpr float kRowWidth = 580;
constexpr float kColumnGap = 24;

}  // namespace

void BuildKeysHelp(GameObject* settingsPanel) {
    // Across from the close button.
    engine::Button* open = RoundButton("keysButton", settingsPanel, "button_blue.png", {-240, 470}, {96, 96}, "?");

    auto* rootRt = engine::RectTransform::Create("canvasKeys", nullptr);
    GameObject* root = rootRt->gameObject();
    root->AddComponent<engine::Canvas>()->sortingOrder = 11;  // over the settings panel
    auto* window = root->AddComponent<SettingsWindow>();
    auto* backgroundRt = ui_art::Rect("background", root, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
    ui_art::Image(backgroundRt->gameObject(), nullptr, kDim, true);
    GameObject* background = backgroundRt->gameObject();
    // Hidden from the start; the panel is its child, so nothing shows until the background is
    // activated.
    background->SetActive(false);

    const float rowHeight = 76;
    const int rows = static_cast<int>(std::size(kKeyHelp));
    // The panel grows with the table: 220 for the margins above and below plus 76 a row, so ten
    // rows give 980.
    const float height = 220 + rowHeight * static_cast<float>(rows);
    auto* panelRt = Centred("substrate", background, {SettingsWindow::kOutX, 0}, {kPanelWidth, height});
    GameObject* panel = panelRt->gameObject();
    ui_art::Image(panel, ui_art::Sprite("panel_window.png"));

    auto* ribbon = Centred("Title", panel, {0, height / 2 - 5}, {400, 100});
    ui_art::Image(ribbon->gameObject(), ui_art::Sprite("panel_header.png"), Color::White(), false);
    auto* title = ui_art::Rect("Text", ribbon->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 6}, {0, 0});
    ui_art::Label(title->gameObject(), _("Keys"), 50, Color::White());

    // The key column is as wide as its widest key ("Shift+Tab"), so no key
    // runs into its action; the actions get the rest of the row.
    std::vector<engine::Text*> keys, actions;
    for (int i = 0; i < rows; ++i) {
        // Row centres run down from 110 below the panel's top edge. With ten rows the first lands
        // at 490 - 110 - 38 = 342 and the last at -342, so the bottom margin is 110 too.
        const float y = height / 2 - 110 - rowHeight * (static_cast<float>(i) + 0.5f);
        auto* rowRt = Centred("Row_" + std::to_string(i + 1), panel, {0, y}, {kRowWidth, rowHeight});
        keys.push_back(Cell(rowRt->gameObject(), "Key", _(kKeyHelp[i].keys), 0, 0, true, engine::TextAnchor::MiddleLeft));
        actions.push_back(
            Cell(rowRt->gameObject(), "Action", _(kKeyHelp[i].action), 0, 0, false, engine::TextAnchor::MiddleLeft));
    }
    float keyWidth = 0;
    for (engine::Text* t : keys) keyWidth = std::max(keyWidth, t->PreferredWidth());
    const float actionX = keyWidth + kColumnGap;
    for (size_t i = 0; i < keys.size(); ++i) {
        // With keys 200 wide, the actions start at 224 and get 580 - 224 = 356, which ends them at
        // the row's right edge.
        keys[i]->rectTransform()->sizeDelta.x = keyWidth;
        actions[i]->rectTransform()->SetAnchoredPosition({actionX, 0});
        actions[i]->rectTransform()->sizeDelta.x = kRowWidth - actionX;
    }

    window->background = background;
    window->substrate = panel;
    window->openButton = open;
    window->closeButton = RoundButton("closeButton", panel, "button_close.png", {260, height / 2 - 30}, {96, 96}, "");
}

}  // namespace scenes
