/*
 * Builds the progress bars and pop-up windows of the level chain, and a loading bar.
 * BuildLevelWindows finds the Controllers object and, for the progress components already on it,
 * makes bars and stores their slider and texts in the component's fields; it then builds three
 * window canvases. The windows start with an inactive background and get pointers to their parts,
 * which the window components use later. BuildLoadBar stands apart and needs none of those
 * objects. The shared Bar helper draws the level, picture and loading bars alike.
 */
#include "framework/I18n.h"
#include "scenes/LevelWindowsSetup.h"

#include "engine/app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "map/BuyMapLevelWindow.h"
#include "map/CompleteLevelWindow.h"
#include "map/LoadSlider.h"
#include "map/ProgressImageSlider.h"
#include "map/ProgressSlider.h"
#include "map/SmokeEffect.h"
#include "map/UnlockGoldLeveWindow.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace window_kit;

namespace scenes {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

// Shows its object's tree only while `tab` is shown (the level bar belongs
// to the level tab, though the game flow shows and hides it as a whole).
class ShownWithTab : public engine::Component {
public:
    engine::GameObject* tab = nullptr;
    // Fading through alpha leaves the object's active flag to the game flow, so the two ways of
    // hiding the bar do not overwrite each other.
    engine::CanvasGroup* group = nullptr;
    void LateUpdate() override {
        // It fades with the tab too (the room reveal fades the tab out).
        if (tab && group) group->alpha = tab->ActiveInHierarchy() ? engine::CanvasGroup::GroupAlpha(tab) : 0.0f;
    }
};

// A display-only bar filling `bar` (which keeps its own rect).
engine::Slider* Bar(GameObject* bar) {
    ui_art::Image(bar, ui_art::Sprite("progress_back.png"), Color::White(), false);
    // The fill starts with zero width at the left edge and full height; the slider stretches it
    // through fillRect.
    auto* fill = ui_art::Rect("Fill", bar, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    ui_art::Image(fill->gameObject(), ui_art::Sprite("progress_fill.png"), Color::White(), false);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->interactable = false;
    // Without this a slider that is not interactable could be tinted as disabled.
    slider->transition = engine::Transition::None;
    slider->wholeNumbers = true;
    slider->minValue = 0;
    slider->maxValue = 1;
    return slider;
}

// Both anchors are the same point, so the box stays 200 by 50 and the pivot decides which way it
// extends from that point.
engine::Text* BarText(const std::string& name, GameObject* bar, Vec2 anchor, Vec2 pivot, Vec2 position,
                      engine::TextAnchor alignment, float fontSize) {
    auto* rt = ui_art::Rect(name, bar, anchor, anchor, pivot, position, {200, 50});
    auto* text = ui_art::Label(rt->gameObject(), "", fontSize, kInk);
    text->alignment = alignment;
    return text;
}

void BuildLevelBar(Tamsel::ProgressSlider* progress) {
    GameObject* home = engine::World::Current()->Find("canvasHome");
    if (!home) return;
    // A strip over the level grid, under the map and gold row: the grid gives up its top for it.
    GameObject* list = engine::World::Current()->Find("canvasHome/List");
    // This subtracts from the current size, so a second call on the same home screen would take
    // another 70 off the list.
    if (list)
        if (auto* listRt = list->GetComponent<engine::RectTransform>()) listRt->sizeDelta.y -= kLevelBarStrip;
    // The centre is 352 below the top edge and the height is 46, so the bar covers 329 to 375
    // below it, which fits in a strip of 70.
    auto* rt = ui_art::Rect("levelProgress", home, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -352}, {440, 46});
    auto* withTab = rt->gameObject()->AddComponent<ShownWithTab>();
    // If the list was not found, tab stays null and LateUpdate leaves the alpha alone.
    withTab->tab = list;
    withTab->group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    withTab->group->blocksRaycasts = false;
    progress->slider = Bar(rt->gameObject());
    auto* textRt = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 2}, {0, 0});
    progress->progressText = ui_art::Label(textRt->gameObject(), "", 30, kInk);
    rt->gameObject()->SetActive(false);
}

void BuildPictureBar(Tamsel::ProgressImageSlider* progress) {
    GameObject* bar = engine::World::Current()->Find("canvasMain/TopBar/ProgressBar");
    if (!bar) return;
    progress->slider = Bar(bar);
    // "40 / 250" over the bar, centred on its slash.
    auto* slashRt = ui_art::Rect("Slash", bar, {0, 0}, {1, 1}, kCentre, {0, 2}, {0, 0});
    ui_art::Label(slashRt->gameObject(), "/", 28, kInk);
    // Right pivot at -14 here and left pivot at +14 below: the painted count ends and the total
    // starts 14 from the centre, so neither number runs into the slash as it gains digits.
    progress->progressText =
        BarText("progressText", bar, kCentre, {1, 0.5f}, {-14, 2}, engine::TextAnchor::MiddleRight, 28);
    progress->maxCountText =
        BarText("maxCountText", bar, kCentre, {0, 0.5f}, {14, 2}, engine::TextAnchor::MiddleLeft, 28);
    bar->SetActive(false);
}

void BuildBuyMapLevelWindow() {
    GameObject* canvas = Canvas("canvasBuyMapLevel", 8);
    auto* window = canvas->AddComponent<BuyMapLevelWindow>();
    GameObject* background = Dim("background", canvas);
    background->SetActive(false);
    GameObject* panel = Panel("substrate", background, {620, 620}, BuyMapLevelWindow::kOutX);
    Title(panel, _("Locked"), 295);
    Icon("Lock", panel, "icon_lock.png", {0, 160}, {110, 110});
    // Left empty at build time, so the text has to be set through descriptionText before the
    // window is read.
    window->descriptionText = Paragraph("descriptionText", panel, "", {0, 0}, {540, 180}, 36);
    window->finishPictureButton =
        PushButton("finishPictureButton", panel, "button_green.png", {0, -190}, {440, 110}, _("Paint a picture"), 42);
    window->closeButton = PushButton("closeButton", panel, "button_close.png", {262, 265}, {96, 96});
    window->background = background;
    window->substrate = panel;
}

void BuildUnlockGoldWindow() {
    GameObject* canvas = Canvas("canvasUnlockGold", 8);
    auto* window = canvas->AddComponent<Tamsel::UnlockGoldLeveWindow>();
    GameObject* background = Dim("background", canvas);
    background->SetActive(false);
    GameObject* panel = Panel("substrate", background, {620, 620}, Tamsel::UnlockGoldLeveWindow::kOutX);
    Title(panel, _("Not enough gold"), 295, 520, 44);
    Icon("Gold", panel, "reward_gold.png", {0, 150}, {150, 150});
    Paragraph("Text", panel, _("Watch an advert to unlock this picture for free"), {0, 0}, {540, 120}, 36);
    // No label is passed, because the advert icon takes the left end; the text is added by hand,
    // shifted 30 to the right.
    engine::Button* unlock = PushButton("unlockButton", panel, "button_pink.png", {0, -190}, {440, 110});
    Icon("Advert", unlock->gameObject(), "icon_advert.png", {-140, 4}, {70, 70});
    auto* label = Centred("Text", unlock->gameObject(), {30, 4}, {280, 80});
    ui_art::Label(label->gameObject(), _("Unlock"), 44, Color::White());
    window->unlockButton = unlock;
    window->closeButton = PushButton("closeButton", panel, "button_close.png", {262, 265}, {96, 96});
    window->background = background;
    window->substrate = panel;
}

void BuildCompleteLevelWindow() {
    GameObject* canvas = Canvas("canvasCompleteLevel", 6);
    auto* source = canvas->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Load(engine::App::AssetPath("sounds/level_complete.wav"), false);
    auto* window = canvas->AddComponent<Tamsel::CompleteLevelWindow>();
    GameObject* background = Dim("background", canvas);
    background->SetActive(false);
    window->background = background;

    GameObject* panel = Panel("Panel", background, {600, 620});
    Title(panel, _("Room complete!"), 305, 520, 44);

    // Under the picture: puffs of smoke while the window builds up.
    auto* smokeRt = Centred("smokeEffect", panel, {0, 60}, {300, 300});
    smokeRt->gameObject()->AddComponent<Tamsel::SmokeEffect>();
    // Smoke, picture and button start inactive, each on its own, so the window can reveal them one
    // at a time once its background is shown.
    smokeRt->gameObject()->SetActive(false);
    window->smokeEffect = smokeRt->gameObject();

    // Made after the smoke, since later siblings are drawn on top.
    auto* imageRt = Centred("completeImage", panel, {0, 60}, {260, 260});
    ui_art::Image(imageRt->gameObject(), ui_art::Sprite("icon_finished.png"), Color::White(), false)->preserveAspect =
        true;
    imageRt->gameObject()->SetActive(false);
    window->completeImage = imageRt->gameObject();
    engine::Button* next = PushButton("nextLevelButton", panel, "button_next.png", {0, -200}, {140, 140});
    next->gameObject()->SetActive(false);
    window->nextLevelButton = next;
}

}  // namespace

void BuildLevelWindows() {
    GameObject* controllers = engine::World::Current()->Find("Controllers");
    // Without controllers, or without the component a bar feeds, that bar is skipped; the three
    // windows are built regardless.
    if (controllers) {
        if (auto* bar = controllers->GetComponent<Tamsel::ProgressSlider>()) BuildLevelBar(bar);
        if (auto* bar = controllers->GetComponent<Tamsel::ProgressImageSlider>()) BuildPictureBar(bar);
    }
    BuildBuyMapLevelWindow();
    BuildUnlockGoldWindow();
    BuildCompleteLevelWindow();
}

void BuildLoadBar() {
    GameObject* canvas = Canvas("canvasLoad", 0);
    // Starts 400 below its place and rises into it.
    auto* rt = ui_art::Rect("LoadSlider", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {460, 44});
    // Loading is a fraction between 0 and 1; in whole steps 0.4 would round to 0 and the bar could
    // only be empty or full.
    Bar(rt->gameObject())->wholeNumbers = false;
    rt->gameObject()->AddComponent<Tamsel::LoadSlider>();
}

}  // namespace scenes
