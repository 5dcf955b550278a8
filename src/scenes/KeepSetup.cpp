/*
 * Adds the keep feature on top of screens that are already built. BuildKeep first makes the window
 * on its own canvas, then, given a flow, puts a keep button into the completion dialog and wraps
 * the flow's cell template so that my-work cells get one too. The keep buttons all end in
 * KeepWindow::instance->Open, passing a picture's key with its colour and gray images. The flow's
 * itemTemplate and completeDialog must be set beforehand, because whichever is empty is skipped.
 */
#include "framework/I18n.h"
#include "scenes/KeepSetup.h"

#include <string>

#include "catalogue/LibraryItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "export/KeepWindow.h"
#include "feedback/MyButton.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

#ifdef __EMSCRIPTEN__
// N_ only marks the text for translation; the lookup happens through _() when the window is built.
constexpr const char* kKeepHint = N_("Files are downloaded\nby your browser");
#else
constexpr const char* kKeepHint = N_("Files go to the Pixel Rooms folder\nin your Pictures");
#endif

using window_kit::Centred;

constexpr Color kInk{0.23f, 0.18f, 0.36f, 1};
constexpr Color kDim{0.08f, 0.05f, 0.14f, 0.62f};
constexpr Vec2 kCentre{0.5f, 0.5f};

engine::Button* PushButton(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position,
                           Vec2 size, const std::string& label, float fontSize) {
    auto* rt = Centred(name, parent, position, size);
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite(sprite));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    // An empty label makes no text child, so fontSize is then unused.
    if (!label.empty()) {
        // A margin inside the rounded ends: long translations shrink before them.
        auto* text = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 4}, {-28, 0});
        ui_art::Label(text->gameObject(), label, fontSize, Color::White());
    }
    return button;
}

// Shows a cell's keep button while its picture is finished.
class KeepCellButton : public engine::Component {
public:
    LibraryItem* item = nullptr;
    GameObject* button = nullptr;
    // Checked every frame because the status and image can change after the cell is made.
    // SetActive is called only when the wanted state differs from the current one.
    void LateUpdate() override {
        const bool shown = item && item->itemStatus == "complete" && item->colorImage;
        if (button && button->ActiveSelf() != shown) button->SetActive(shown);
    }
};

void AddCellButton(LibraryItem* item) {
    GameObject* cell = item->gameObject();
    // In the strip under the thumbnail, free on a finished picture.
    const float strip = 400 - (270 + 2 * 15);
    // The strip is 400 - 300 = 100 high, so the centre lies 50 above the cell's bottom edge and
    // the 70-high button leaves 15 free on either side.
    auto* rt = ui_art::Rect("keepButton", cell, {0.5f, 0}, {0.5f, 0}, kCentre, {0, strip / 2}, {170, 70});
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite("button_blue.png"));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    auto* text = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 3}, {0, 0});
    ui_art::Label(text->gameObject(), _("Keep"), 32, Color::White());
    // The key and images are read at the press, not here, since the template has only just made
    // the cell.
    button->onClick.Add([item] {
        if (KeepWindow::instance) KeepWindow::instance->Open({item->PictureKey(), item->colorImage, item->grayImage});
    });
    rt->gameObject()->SetActive(false);
    auto* watcher = cell->AddComponent<KeepCellButton>();
    watcher->item = item;
    watcher->button = rt->gameObject();
}

void BuildWindow() {
    auto* canvasRt = engine::RectTransform::Create("canvasKeep", nullptr);
    GameObject* canvas = canvasRt->gameObject();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 11;  // over both screens, the map and the gold counter
    auto* window = canvas->AddComponent<KeepWindow>();

    auto* backgroundRt = ui_art::Rect("background", canvas, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
    ui_art::Image(backgroundRt->gameObject(), nullptr, kDim, true);
    GameObject* background = backgroundRt->gameObject();
    // Only the background is switched off; the KeepWindow component sits on the canvas above it,
    // which stays active.
    background->SetActive(false);

    auto* panelRt = Centred("substrate", background, {KeepWindow::kOutX, 0}, {580, 660});
    GameObject* panel = panelRt->gameObject();
    ui_art::Image(panel, ui_art::Sprite("panel_window.png"));
    auto* ribbon = Centred("Title", panel, {0, 325}, {440, 100});
    ui_art::Image(ribbon->gameObject(), ui_art::Sprite("panel_header.png"), Color::White(), false);
    auto* title = ui_art::Rect("Text", ribbon->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 6}, {0, 0});
    ui_art::Label(title->gameObject(), _("Keep your picture"), 36, Color::White());

    // The three buttons step down by 130 (165, 35, -95); at 110 high that leaves gaps of 20.
    window->pngButton = PushButton("pngButton", panel, "button_green.png", {0, 165}, {440, 110}, _("Save picture"), 40);
    window->sheetButton =
        PushButton("sheetButton", panel, "button_blue.png", {0, 35}, {440, 110}, _("Printable sheet"), 40);
    window->timeLapseButton =
        PushButton("timeLapseButton", panel, "button_purple.png", {0, -95}, {440, 110}, _("Time-lapse"), 40);
    auto* hint = Centred("Hint", panel, {0, -210}, {480, 90});
    auto* hintText = ui_art::Label(hint->gameObject(), _(kKeepHint), 28, kInk,
                                   false);
    hintText->lineSpacing = 1.1f;
    window->closeButton = PushButton("closeButton", panel, "button_close.png", {262, 310}, {96, 96}, "", 0);
    window->background = background;
    window->substrate = panel;
}

void AddToCompletionView(GameController* flow) {
    GameObject* dialog = flow->completeDialog;
    if (!dialog) return;
    // Replay, share and keep share the bottom row.
    const float y = -300, width = 180, gap = 15;
    // Moves an existing button into the row; a name that isn't found, or has no RectTransform, is
    // skipped.
    auto place = [&](const char* name, float x) {
        if (GameObject* o = dialog->FindChild(name))
            if (auto* rt = o->GetComponent<engine::RectTransform>()) {
                rt->SetAnchoredPosition({x, y});
                rt->sizeDelta = {width, 86};
            }
    };
    // Centres fall at -195, 0 and 195, so the row is 3 * 180 + 2 * 15 = 570 wide.
    place("replayButton", -(width + gap));
    place("shareButton", 0);
    PushButton("keepButton", dialog, "button_green.png", {width + gap, y}, {width, 86}, _("Keep"), 34)
        ->onClick.Add([] {
            if (KeepWindow::instance)
                KeepWindow::instance->Open({GameState::libraryItemName, GameState::colorImage, GameState::grayImage});
        });
}

}  // namespace

void BuildKeep(GameController* flow) {
    BuildWindow();
    if (!flow) return;
    AddToCompletionView(flow);
    // The old template is captured by value, so the wrapper calls it and not itself. Assigning
    // itemTemplate again later, as BuildHome does, would drop the wrapper, and running this twice
    // would give each my-work cell two buttons.
    if (auto make = flow->itemTemplate) {
        flow->itemTemplate = [make, flow](GameObject* parent) {
            LibraryItem* item = make(parent);
            // The grid is compared when a cell is made, so a later change of myWorkGridLayout
            // counts. Only the parent given at creation matters: a cell made elsewhere and moved
            // into the grid gets no button.
            if (item && parent && parent == flow->myWorkGridLayout) AddCellButton(item);
            return item;
        };
    }
}

}  // namespace scenes
