/*
 * Assembles the parts of the game scene around the painting: sound, music and effects, the map,
 * the completion view with its fireworks, the replay question and the settings window. BuildLoop
 * runs the steps in order. It first adds components to the existing Controllers object, then
 * connects the map, then builds the windows and stores pieces of them in the GameController, whose
 * methods the completion view's clicks call. Those click lambdas hold the raw GameController
 * pointer, so it must outlive the buttons. Giving buttons their default sound comes last, as it
 * searches the finished scene.
 */
#include "scenes/LoopSetup.h"

#include <string>

#include "Maps/Level.h"
#include "board/Tile.h"
#include "camera/Zoom.h"
#include "economy/DailyController.h"
#include "economy/GameRateWindow.h"
#include "economy/GoldController.h"
#include "engine/app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/AnimationController.h"
#include "feedback/ChoiceButtons.h"
#include "feedback/EffectsController.h"
#include "feedback/Music.h"
#include "feedback/MyButton.h"
#include "feedback/Salute.h"
#include "feedback/SettingsWindow.h"
#include "feedback/Sound.h"
#include "game/GameController.h"
#include "framework/I18n.h"
#include "game/GameState.h"
#include "game/ReplayWindow.h"
#include "game/WindowKeys.h"
#include "map/MapController.h"
#include "map/MapWindow.h"
#include "scenes/KeysSetup.h"
#include "scenes/MapSetup.h"
#include "scenes/RoomSetup.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"
#include "services/AdManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

constexpr int kEffectsLayer = 1;  // drawn by the board's fixed camera, over the board
constexpr Color kInk{0.23f, 0.18f, 0.36f, 1};
constexpr Color kDim{0.08f, 0.05f, 0.14f, 0.62f};
constexpr Vec2 kCentre{0.5f, 0.5f};

// Shows the finished picture in the completion view each time it opens.
class CompletePicture : public engine::Component {
public:
    // The work is done in OnEnable, so per-frame updates are turned off.
    CompletePicture() { wantsUpdate = false; }
    engine::UIImage* image = nullptr;
    // Reads GameState::colorImage at the moment of opening, so the picture must be in place before
    // the dialog is activated.
    void OnEnable() override {
        if (image) image->sprite = GameState::colorImage;
    }
};

std::shared_ptr<engine::AudioClip> Clip(const std::string& file, bool stream = false) {
    return engine::AudioClip::Load(engine::App::AssetPath(file), stream);
}

// With both anchors and the pivot at the centre, position is the offset between the two centres
// and size is the exact size, whatever the parent measures.
engine::RectTransform* Centred(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    return ui_art::Rect(name, parent, kCentre, kCentre, kCentre, position, size);
}

// A full-screen dimming backdrop that takes the touches behind a window.
GameObject* Dim(const std::string& name, GameObject* parent) {
    auto* rt = ui_art::Rect(name, parent, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
    ui_art::Image(rt->gameObject(), nullptr, kDim, true);
    return rt->gameObject();
}

// A push button with the default button sound and an optional centred label.
engine::Button* PushButton(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position,
                           Vec2 size, const std::string& label = "", float fontSize = 40) {
    auto* rt = Centred(name, parent, position, size);
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite(sprite));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    // An empty label creates no Text child, which lets callers place their own text and icons on
    // the button.
    if (!label.empty()) {
        // A margin inside the rounded ends: long translations shrink before them.
        auto* text = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 4}, {-28, 0});
        ui_art::Label(text->gameObject(), label, fontSize, Color::White());
    }
    return button;
}

void Icon(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position, Vec2 size) {
    auto* rt = Centred(name, parent, position, size);
    // Passes false where Dim passes true to take touches, so an icon laid on a button does not
    // catch the press meant for it.
    ui_art::Image(rt->gameObject(), ui_art::Sprite(sprite), Color::White(), false)->preserveAspect = true;
}

// y is the ribbon's centre. Callers pass a little less than half the panel's height, so the ribbon
// straddles the top edge: the 800 high dialog ends at 400 and its title sits at 395.
void Title(GameObject* panel, const std::string& text, float y, float width = 460, float fontSize = 50) {
    auto* ribbon = Centred("Title", panel, {0, y}, {width, 100});
    ui_art::Image(ribbon->gameObject(), ui_art::Sprite("panel_header.png"), Color::White(), false);
    auto* label = ui_art::Rect("Text", ribbon->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 6}, {0, 0});
    ui_art::Label(label->gameObject(), text, fontSize, Color::White());
}

// The canvas is a root object, so its place among other canvases comes from sortingOrder: replay
// uses 8 and settings 10, with the keys window at 11 above both.
GameObject* Canvas(const std::string& name, int sortingOrder) {
    auto* rt = engine::RectTransform::Create(name, nullptr);
    rt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return rt->gameObject();
}

// ---------------------------------------------------------------- controllers

void SetUpSound(GameObject* controllers) {
    // Sound, Music and AnimationController are looked up rather than added, so they have to be on
    // the object already; a missing one is skipped.
    auto* sound = controllers->GetComponent<Sound>();
    auto* music = controllers->GetComponent<Music>();
    if (sound) {
        sound->audioSource = GameObject::Create("SoundSource", controllers)->AddComponent<engine::AudioSource>();
        // Looping has a source of its own because loop is a setting of the whole source and would
        // repeat the one-shot sounds as well.
        sound->loopAudioSource = GameObject::Create("LoopSoundSource", controllers)->AddComponent<engine::AudioSource>();
        sound->loopAudioSource->loop = true;
        sound->completeItemSource =
            GameObject::Create("CompleteItemSource", controllers)->AddComponent<engine::AudioSource>();
        sound->completeItemSource->clip = Clip("sounds/complete_element.wav");
        sound->buttonClips = {Clip("sounds/button_click.wav")};
        sound->otherClips = {Clip("sounds/win.wav")};
    }
    if (music) {
        music->audioSource = GameObject::Create("MusicSource", controllers)->AddComponent<engine::AudioSource>();
        music->audioSource->loop = true;
        // Index 0 holds no clip, so the tracks have indices 1 to 3; removing the null would shift
        // each track down by one.
        music->musicClips = {nullptr, Clip("music/MainMusic1.ogg", true), Clip("music/MainMusic2.ogg", true),
                             Clip("music/MainMusic3.ogg", true)};
    }
    if (auto* anim = controllers->GetComponent<AnimationController>()) anim->gridSound = Clip("sounds/number_fly.wav");
}

GameObject* MakePaintEffect(GameObject* parent) {
    GameObject* object = GameObject::Create("PaintEffect", parent);
    object->layer = kEffectsLayer;
    // In tiles: a few chips of the tile's colour jump out and fall.
    constexpr float tile = Tile::size;
    auto* burst = object->AddComponent<engine::ParticleBurst>();
    burst->count = 8;
    // Speeds, sizes and gravity scale with Tile::size, so the burst keeps its proportions if tiles
    // change size. A chip shot straight up at 10 tiles a second against a pull of 30 rises 100 /
    // 60, about 1.7 tiles, and turns after a third of a second, within the longest lifetime of
    // 0.5.
    burst->minSpeed = 4 * tile;
    burst->maxSpeed = 10 * tile;
    burst->minLifetime = 0.25f;
    burst->maxLifetime = 0.5f;
    burst->startSize = 0.5f * tile;
    burst->endSize = 0.05f * tile;
    burst->gravity = {0, -30 * tile};
    burst->sortingOrder = 10;
    return object;
}

// Sized in plain world units, not in tiles, and with no layer set, unlike the paint burst.
GameObject* MakeCompleteItemEffect(GameObject* parent) {
    GameObject* object = GameObject::Create("CompleteItemEffect", parent);
    auto* burst = object->AddComponent<engine::ParticleBurst>();
    burst->count = 28;
    burst->minSpeed = 0.8f;
    burst->maxSpeed = 2.2f;
    burst->minLifetime = 0.6f;
    burst->maxLifetime = 1.2f;
    burst->startSize = 0.22f;
    burst->endSize = 0;
    burst->startColor = {1, 0.86f, 0.35f, 1};
    burst->endColor = {1, 1, 0.8f, 0};
    burst->gravity = {0, -1};
    burst->sprite = ui_art::Sprite("dot.png");
    burst->sortingOrder = 100;
    return object;
}

void AddControllers(GameObject* controllers) {
    controllers->AddComponent<Zoom>();
    controllers->AddComponent<Tamsel::Daily::DailyController>();
    controllers->AddComponent<GameRateWindow>();
    SetUpSound(controllers);
    if (auto* effects = controllers->GetComponent<EffectsController>()) {
        // These store the functions themselves, not objects; an effect is created when one is
        // called with the parent to put it under.
        effects->effectPainted = MakePaintEffect;
        effects->completeItemEffect = MakeCompleteItemEffect;
    }
}

// ---------------------------------------------------------------- completion view

void BuildCompletionView(GameController* flow, GameObject* canvasMain) {
    // Made before the dialog so that, as an earlier sibling, it is drawn beneath it.
    flow->dialogOverlay = Dim("dialogOverlay", canvasMain);
    flow->dialogOverlay->SetActive(false);

    auto* dialogRt = Centred("completeDialog", canvasMain, {0, -100}, {620, 800});
    GameObject* dialog = dialogRt->gameObject();
    ui_art::Image(dialog, ui_art::Sprite("panel_window.png"));
    dialog->SetActive(false);
    flow->completeDialog = dialog;
    // An empty rect that only marks a position: the dialog's own size, 1400 lower, with no image
    // to draw.
    flow->completeOutTr = Centred("completeOutTr", canvasMain, {0, -1500}, {620, 800})->gameObject();

    Title(dialog, _("Well done!"), 395);

    auto* frame = Centred("Frame", dialog, {0, 175}, {300, 300});
    ui_art::Image(frame->gameObject(), ui_art::Sprite("panel_inner.png"), Color::White(), false);
    auto* pictureRt = Centred("Picture", dialog, {0, 175}, {256, 256});
    auto* picture = ui_art::Image(pictureRt->gameObject(), nullptr);
    picture->preserveAspect = true;
    // The dialog is already inactive here, so OnEnable first runs after image has been set.
    pictureRt->gameObject()->AddComponent<CompletePicture>()->image = picture;
    auto* pictureButton = pictureRt->gameObject()->AddComponent<engine::Button>();
    pictureButton->targetGraphic = picture;
    pictureButton->transition = engine::Transition::None;
    MyButton::AddTo(pictureButton);
    pictureButton->onClick.Add([flow] { flow->CompleteItemShow(); });

    // The main buttons, centred in their column whichever of them are shown.
    auto* columnRt = Centred("Buttons", dialog, {0, -117}, {440, 235});
    GameObject* column = columnRt->gameObject();
    // The layout places the buttons, so they are created at {0, 0}. Two shown buttons fill the
    // column exactly, 110 + 15 + 110 = 235; one alone is centred in it.
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 15;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;

    // A picture completed just now: the two next buttons.
    engine::Button* next = PushButton("buttonWinLevel", column, "button_green.png", {0, 0}, {440, 110});
    {
        // The text is moved 40 left of centre so that it ends at 90 and the coin, which starts at
        // 108, has its own place.
        auto* text = Centred("Text", next->gameObject(), {-40, 4}, {260, 80});
        ui_art::Label(text->gameObject(), _("Next  +10"), 44, Color::White());
        Icon("Coin", next->gameObject(), "icon_gold.png", {140, 4}, {64, 64});
    }
    // PayWinReward comes first, so the reward is paid before the flow leaves the view.
    next->onClick.Add([flow] {
        flow->PayWinReward();
        flow->OnMainBackClick(false);
    });
    flow->buttonWinLevel = next->gameObject();

    engine::Button* reward = PushButton("buttonWinRewardLevel", column, "button_pink.png", {0, 0}, {440, 110});
    {
        Icon("Advert", reward->gameObject(), "icon_advert.png", {-150, 4}, {70, 70});
        auto* text = Centred("Text", reward->gameObject(), {0, 4}, {220, 80});
        ui_art::Label(text->gameObject(), _("x2  +20"), 44, Color::White());
        Icon("Coin", reward->gameObject(), "icon_gold.png", {140, 4}, {64, 64});
    }
    reward->onClick.Add([flow] {
        // Without a ready advert the reward shows its toast and the view stays.
        const bool ready = AdManager::HasInstance() && AdManager::Instance()->CanShowReward();
        // ready is read once, before the gold controller is asked: WinLevelReward may use up the
        // advert, and a second check could then give a different answer for leaving.
        if (ready) flow->DropWinReward();
        if (auto* gold = GoldController::Instance()) gold->WinLevelReward();
        if (ready) flow->OnMainBackClick(false);
    });
    flow->buttonWinRewardLevel = reward->gameObject();

    // An already complete picture: paint it again, or go back.
    flow->restartLevelButton =
        PushButton("restartLevelButton", column, "button_blue.png", {0, 0}, {440, 110}, _("Paint again"), 44);
    // Inactive children take no room in the layout, so this pair and the win pair can share one
    // column.
    flow->restartLevelButton->gameObject()->SetActive(false);
    flow->backFromCompleteLevelButton =
        PushButton("backFromCompleteLevelButton", column, "button_green.png", {0, 0}, {440, 110}, _("Back"), 44);
    flow->backFromCompleteLevelButton->onClick.Add([flow] { flow->OnMainBackClick(true); });
    flow->backFromCompleteLevelButton->gameObject()->SetActive(false);

    // At 210 wide and 115 either side of the middle, the pair spans -220 to 220, the width of the
    // column above, with a gap of 20.
    PushButton("replayButton", dialog, "button_purple.png", {-115, -300}, {210, 86}, _("Replay"), 34)
        ->onClick.Add([flow] { flow->AskReplay(); });
    PushButton("shareButton", dialog, "button_blue.png", {115, -300}, {210, 86}, _("Share"), 34)
        ->onClick.Add([flow] { flow->ShareCompleteGame(); });

    // No parent is given, so the fireworks are a root object and not part of the canvas; they are
    // tied to it through over.
    GameObject* salute = GameObject::Create("SalutWin");
    auto* fireworks = salute->AddComponent<Salute>();
    fireworks->sparkSprite = ui_art::Sprite("dot.png");
    // Over the completion view, under the windows opened over it (keep, replay).
    fireworks->over = canvasMain->GetComponent<engine::Canvas>();
    flow->SalutWin = salute;
}

// Asked before Replay or _("Paint again"): over the completion view, under the keep window.
void BuildReplayWindow(GameController* flow) {
    GameObject* canvas = Canvas("canvasReplay", 8);
    auto* window = canvas->AddComponent<ReplayWindow>();
    GameObject* background = Dim("background", canvas);
    background->SetActive(false);
    GameObject* panel = window_kit::Panel("substrate", background, {620, 560}, ReplayWindow::kOutX);
    Title(panel, _(ReplayWindow::kQuestion), 265, 520, 46);
    window_kit::Paragraph("Text", panel, _(ReplayWindow::kReassurance), {0, 90}, {520, 130}, 38);
    window->replayButton = PushButton("replayButton", panel, "button_purple.png", {0, -70}, {440, 110}, _("Paint again"), 44);
    window->cancelButton = PushButton("cancelButton", panel, "button_green.png", {0, -200}, {440, 100}, _("Cancel"), 40);
    window->closeButton = PushButton("closeButton", panel, "button_close.png", {262, 235}, {96, 96});
    window->background = background;
    window->substrate = panel;
    flow->replayWindow = window;
}

// ---------------------------------------------------------------- settings

void Toggle(TButton* toggle, const std::string& kind) {
    // The file names are built from kind: "sound" needs toggle_sound_on.png and
    // toggle_sound_off.png.
    toggle->on = ui_art::Sprite("toggle_" + kind + "_on.png");
    toggle->off = ui_art::Sprite("toggle_" + kind + "_off.png");
}

void RowLabel(GameObject* panel, const std::string& label, float y) {
    // The pivot is at the left, so x is where the text begins: -50, which leaves 25 after a toggle
    // that ends at -130 + 55 = -75.
    auto* text = ui_art::Rect("Label", panel, kCentre, kCentre, {0, 0.5f}, {-50, y}, {290, 60});
    auto* labelText = ui_art::Label(text->gameObject(), label, 40, kInk);
    labelText->alignment = engine::TextAnchor::MiddleLeft;
}

// T must be a component that converts to TButton, since Toggle fills its on and off sprites. No
// sound is attached here; the pass at the end of BuildLoop adds it where it is missing.
template <typename T>
void ToggleRow(GameObject* panel, const std::string& name, const std::string& kind, const std::string& label,
               float y) {
    auto* rt = Centred(name, panel, {-130, y}, {110, 110});
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite("toggle_" + kind + "_off.png"));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    Toggle(rt->gameObject()->AddComponent<T>(), kind);
    RowLabel(panel, label, y);
}

// Green with a tick when on, grey when off.
void ReduceMotionRow(GameObject* panel, float y) {
    auto* rt = Centred("ReduceMotionToggle", panel, {-130, y}, {100, 100});
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite("button_grey.png"));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    auto* toggle = rt->gameObject()->AddComponent<ReduceMotionToggle>();
    toggle->on = ui_art::Sprite("button_green.png");
    toggle->off = ui_art::Sprite("button_grey.png");
    auto* mark = ui_art::Rect("Mark", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 2}, {0, 0});
    toggle->mark = ui_art::Label(mark->gameObject(), "", 60, Color::White());
    RowLabel(panel, _("Reduce motion"), y);
}

// The language's own name on a wide button; each press picks the next one.
void LanguageRow(GameObject* panel, float y) {
    // y lies between caption and button: for -330 the caption is centred at -278 and the button at
    // -344, covering -386 to -302.
    auto* title = ui_art::Rect("LanguageLabel", panel, kCentre, kCentre, kCentre, {0, y + 52}, {460, 50});
    ui_art::Label(title->gameObject(), _("Language"), 36, kInk);
    auto* rt = Centred("LanguageButton", panel, {0, y - 14}, {400, 84});
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite("button_blue.png"));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    auto* choice = rt->gameObject()->AddComponent<LanguageButton>();
    auto* text = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 4}, {-30, 0});
    choice->label = ui_art::Label(text->gameObject(), "English", 38, Color::White());
}

void BuildSettings(GameObject* canvasHome) {
    // Anchored by its top right corner, so it keeps 24 from the right edge and 190 from the top at
    // any screen size.
    auto* open = ui_art::Rect("settingsButton", canvasHome, {1, 1}, {1, 1}, {1, 1}, {-24, -190}, {110, 110});
    auto* openImage = ui_art::Image(open->gameObject(), ui_art::Sprite("button_settings.png"));
    auto* openButton = open->gameObject()->AddComponent<engine::Button>();
    openButton->targetGraphic = openImage;
    MyButton::AddTo(openButton);

    // Over every other window of the home screen, the gold counter included.
    GameObject* root = Canvas("canvasSettings", 10);
    auto* window = root->AddComponent<SettingsWindow>();
    GameObject* background = Dim("background", root);
    background->SetActive(false);
    auto* panelRt = Centred("substrate", background, {SettingsWindow::kOutX, 0}, {560, 1000});
    GameObject* panel = panelRt->gameObject();
    ui_art::Image(panel, ui_art::Sprite("panel_window.png"));
    Title(panel, _("Settings"), 495);

    // The four toggles and the reduce motion row are spaced 125 apart, from 330 down to -170.
    ToggleRow<ButtonSoundToggle>(panel, "SoundToggle", "sound", _("Sound"), 330);
    ToggleRow<ButtonMusicToggle>(panel, "MusicToggle", "music", _("Music"), 205);
    ToggleRow<ButtonEffectsToggle>(panel, "EffectsToggle", "effects", _("Effects"), 80);
    ToggleRow<ButtonVibrationToggle>(panel, "VibrationToggle", "vibration", _("Vibration"), -45);
    ReduceMotionRow(panel, -170);
    LanguageRow(panel, -330);

    engine::Button* close = PushButton("closeButton", panel, "button_close.png", {240, 470}, {96, 96});
    window->background = background;
    window->substrate = panel;
    window->openButton = openButton;
    window->closeButton = close;
    // Needs the panel to exist, because the "?" button is placed on it.
    BuildKeysHelp(panel);
}

}  // namespace

// flow and canvasMain must not be null, as the completion view uses both. A missing Controllers
// object skips the sounds, window keys and map, and a missing canvasHome skips the settings.
void BuildLoop(GameController* flow, GameObject* canvasMain) {
    GameObject* controllers = engine::World::Current()->Find("Controllers");
    if (controllers) AddControllers(controllers);
    if (controllers) controllers->AddComponent<WindowKeys>()->ringSprite = ui_art::Sprite("frame_highlight.png");

    auto* map = controllers ? controllers->GetComponent<Tamsel::Map::MapController>() : nullptr;
    if (map) {
        map->levels = BuildRoomScenes();
        BuildRoomView(flow->canvasHome);
        map->mapWindow = BuildMapWindow();
        if (flow->mapButton) map->mapUiButton = flow->mapButton->GetComponent<engine::Button>();
    }

    BuildCompletionView(flow, canvasMain);
    BuildReplayWindow(flow);
    if (flow->canvasHome) BuildSettings(flow->canvasHome);

    // Every button of the scene plays the default button sound (cells and
    // palette numbers made later play it in their own click).
    engine::World* world = engine::World::Current();
    std::vector<engine::Button*> buttons;
    // The true takes in inactive objects too; the windows built above are hidden, and their
    // buttons would be missed without it.
    for (size_t i = 0; i < world->RootCount(); ++i) world->Root(i)->GetComponentsInChildren<engine::Button>(buttons, true);
    // Buttons made by PushButton already carry MyButton; the check keeps them from getting a
    // second one and a doubled sound.
    for (auto* button : buttons)
        if (!button->gameObject()->GetComponent<MyButton>()) MyButton::AddTo(button);
}

}  // namespace scenes
