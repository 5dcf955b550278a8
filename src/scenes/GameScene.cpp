// The game scene. Object tree (names are what scripts and tests use):
//
//   Services, AdManager, AdjustManager, TenjinController, canvasBanner,
//   ScreenFade             the service objects (see ServicesSetup.cpp)
//   Controllers            the class-wide services the flow, board and palette call
//   GameController         GameController
//   boardCam               Camera (tag MainCamera), MainCamera, CameraZoom, KeyboardControls
//     fixedCam             Camera kept at the board camera's size (effects layer)
//   mainScreenObjects      hidden until a picture opens; Board (from BuildBoard)
//   TilePool               tiles made in advance (from BuildBoard)
//   canvasHome             home screen: tabs, grids and footer (see HomeSetup.h)
//   canvasMain             painting screen, hidden at start:
//     EventSurface         the board's drag surface (from BuildBoard, first child)
//     TopBar/buttonBack    back control
//     TopBar/ProgressBar   the picture progress bar's place
//     BottomButtons        palette bar: Scroll (SnapScrollRect)/Content/Page_n/Number_n, Selection
//     lessonBlock          zoom lesson
//   the completion view, settings, map and level windows: see LoopSetup.h
#include <string>

#include "board/Board.h"
#include "board/BottomButtons.h"
#include "board/NumberButton.h"
#include "board/SnapScrollRect.h"
#include "camera/CameraZoom.h"
#include "camera/KeyboardControls.h"
#include "camera/MainCamera.h"
#include "catalogue/LibraryItem.h"
#include "economy/BombController.h"
#include "economy/BreakTimeWindow.h"
#include "economy/BucketController.h"
#include "economy/FinishNowWindow.h"
#include "economy/GoldController.h"
#include "economy/HelpController.h"
#include "economy/TutorialController.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/AnimationController.h"
#include "feedback/EffectsController.h"
#include "feedback/Music.h"
#include "feedback/Sound.h"
#include "framework/GameConfig.h"
#include "framework/I18n.h"
#include "framework/Toast.h"
#include "game/BaseController.h"
#include "game/GameController.h"
#include "game/LevelSpritesData.h"
#include "map/MapController.h"
#include "map/ProgressImageSlider.h"
#include "map/ProgressSlider.h"
#include "scenes/BoardSetup.h"
#include "scenes/HomeSetup.h"
#include "scenes/EconomySetup.h"
#include "scenes/EngagementSetup.h"
#include "scenes/CreateScene.h"
#include "scenes/KeepSetup.h"
#include "scenes/DevtoolsSetup.h"
#include "scenes/LevelWindowsSetup.h"
#include "scenes/LoopSetup.h"
#include "scenes/Scenes.h"
#include "scenes/ToastSetup.h"
#include "scenes/UiArt.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace scenes {
namespace {

// Look of the screens.
constexpr Color kBoardBackground{0.95f, 0.94f, 0.92f, 1};
constexpr Color kPaletteBar{1, 1, 1, 0.96f};
constexpr Color kTrack{0, 0, 0, 0.28f};
constexpr Color kFill{1, 1, 1, 0.92f};
constexpr float kTopBar = 120;  // canvas units above the board the fit keeps free
// A bit number, not a mask: 1u << 1 is 2. The board camera leaves this bit out and the fixed
// camera draws nothing else, so effects are drawn once.
constexpr int kEffectsLayer = 1;

// ---------------------------------------------------------------- templates

GameObject* MakePage(GameObject* parent) {
    auto* rt = RectTransform::Create("Page", parent);
    // Placed by its left edge at its slot (page p at p page widths).
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->pivot = {0, 0.5f};
    auto* grid = rt->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    return rt->gameObject();
}

NumberButton* MakeNumberButton(GameObject* parent) {
    auto* rt = RectTransform::Create("Number", parent);
    GameObject* object = rt->gameObject();
    auto* nb = object->AddComponent<NumberButton>();

    // The selection frame (cell-sized) lies over the swatch's rim.
    auto* swatchRt = ui_art::Rect("Swatch", object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    auto* swatch = ui_art::Image(swatchRt->gameObject(), ui_art::SwatchSprite());
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = swatch;
    // No hover or press tint: the swatch is the colour itself, and a pick by
    // mouse, touch or key looks the same (raised and framed).
    button->transition = engine::Transition::None;

    auto* textRt = ui_art::Rect("Text", swatchRt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {0, -20});
    auto* text = ui_art::Label(textRt->gameObject(), "", 40, Color::Black());

    auto* barRt = ui_art::Rect("Progress", swatchRt->gameObject(), {0.15f, 0}, {0.85f, 0}, {0.5f, 0}, {0, 10},
                               {0, 9});
    ui_art::Image(barRt->gameObject(), ui_art::SwatchSprite(), kTrack, false)->type = engine::ImageType::Simple;
    auto* fillRt = ui_art::Rect("Fill", barRt->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    ui_art::Image(fillRt->gameObject(), nullptr, kFill, false);
    auto* slider = barRt->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fillRt;
    slider->interactable = false;
    slider->transition = engine::Transition::None;
    slider->wholeNumbers = true;
    slider->minValue = 0;
    slider->maxValue = 1;

    nb->numberText = text;
    nb->image = swatch;
    nb->progressSlider = slider;
    nb->button = button;
    button->onClick.Add([nb] { nb->OnClick(); });
    return nb;
}

// Handed to the flow as a function; nothing is created while the scene is being built.
GameObject* MakeGameMaster() {
    GameObject* object = GameObject::Create("GameMaster");
    object->AddComponent<GameMaster>();
    return object;
}

// ---------------------------------------------------------------- parts of the scene

GameObject* BuildControllers() {
    // Collects the services on one object whose name is part of the contract: later steps find it
    // by "Controllers" and fetch components by type. If a component is dropped here, the lookups
    // give null and its window or effect is left unconnected.
    GameObject* c = GameObject::Create("Controllers");
    // The picture list's address and key are settings (settings file or
    // PIXELROOMS_JSON_URL / PIXELROOMS_JSON_BIN_SECRET_KEY), never code.
    auto* config = c->AddComponent<GameConfig>();
    config->jsonUrl = engine::Settings::Get("json_url");
    config->jsonBinSecretKey = engine::Settings::Get("json_bin_secret_key");
    c->AddComponent<Sound>();
    c->AddComponent<Music>();
    c->AddComponent<Tamsel::Map::MapController>();
    c->AddComponent<Tamsel::ProgressSlider>();
    c->AddComponent<Tamsel::ProgressImageSlider>();
    c->AddComponent<FinishNowWindow>();
    c->AddComponent<BreakTimeWindow>();
    c->AddComponent<GoldController>();
    c->AddComponent<TutorialController>();
    c->AddComponent<HelpController>();
    c->AddComponent<BucketController>();
    c->AddComponent<BombController>();
    c->AddComponent<EffectsController>();
    c->AddComponent<AnimationController>();
    return c;
}

// Plain pointers to components that belong to the scene's objects; the struct only carries them to
// the board setup and the final wiring.
struct Cameras {
    engine::Camera* boardCam = nullptr;
    engine::Camera* fixedCam = nullptr;
    MainCamera* mainCam = nullptr;
    CameraZoom* cameraZoom = nullptr;
};

Cameras BuildCameras() {
    Cameras out;
    GameObject* object = GameObject::Create("boardCam");
    object->tag = "MainCamera";
    object->transform().SetLocalPosition({0, 0, -10});
    out.boardCam = object->AddComponent<engine::Camera>();
    out.boardCam->backgroundColor = kBoardBackground;
    out.boardCam->cullingMask = ~(1u << kEffectsLayer);
    // Between taps the picture stands still: it is copied from a layer.
    out.boardCam->cacheWhenStill = true;
    // Both controllers run only while the board shows an unfinished picture.
    out.cameraZoom = object->AddComponent<CameraZoom>();
    out.cameraZoom->camera = out.boardCam;
    out.cameraZoom->Relative = true;  // the wheel zooms towards the pointer
    out.cameraZoom->SetEnabled(false);
    out.mainCam = object->AddComponent<MainCamera>();
    out.mainCam->mainCamera = out.boardCam;
    out.mainCam->ScreenDepth.camera = out.boardCam;
    out.mainCam->SetEnabled(false);

    GameObject* fixed = GameObject::Create("fixedCam", object);
    out.fixedCam = fixed->AddComponent<engine::Camera>();
    out.fixedCam->depth = 1;
    out.fixedCam->clearFlags = engine::ClearFlags::Nothing;
    out.fixedCam->cullingMask = 1u << kEffectsLayer;
    return out;
}

// Makes a root canvas; one with a higher order draws over those with a lower one.
GameObject* BuildCanvas(const std::string& name, int sortingOrder) {
    auto* rt = RectTransform::Create(name, nullptr);
    auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return rt->gameObject();
}

// Carries the painting screen's parts to BuildGameScene. canvasTr is the RectTransform of the same
// object as canvas.
struct Main {
    GameObject* canvas = nullptr;
    RectTransform* canvasTr = nullptr;
    GameObject* buttonBack = nullptr;
    GameObject* lessonBlock = nullptr;
    BottomButtons* bottomButtons = nullptr;
};

BottomButtons* BuildPalette(GameObject* canvas) {
    auto* barRt = ui_art::Rect("BottomButtons", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0});
    GameObject* bar = barRt->gameObject();
    auto* bottom = bar->AddComponent<BottomButtons>();

    // LoadButtons sizes the scroll view, its content and the frame.
    auto* scrollRt = ui_art::Rect("Scroll", bar, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {720, 120});
    ui_art::Image(scrollRt->gameObject(), nullptr, kPaletteBar);
    scrollRt->gameObject()->AddComponent<engine::Mask>();
    auto* snap = scrollRt->gameObject()->AddComponent<SnapScrollRect>();
    snap->horizontal = true;
    snap->vertical = false;
    snap->movementType = engine::ScrollRect::MovementType::Elastic;
    snap->elasticity = 0.5f;

    auto* content = ui_art::Rect("Content", scrollRt->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 120});
    // Every page keeps its slot, also after finished ones leave, so the snap
    // points (one a page) always point at what is there.
    snap->content = content;

    auto* selection = ui_art::Rect("Selection", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    ui_art::Image(selection->gameObject(), ui_art::RingSprite(), Color::Black(), false);
    auto* inner = ui_art::Rect("Inner", selection->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    ui_art::Image(inner->gameObject(), ui_art::RingSprite(), Color::White(), false);
    selection->gameObject()->SetActive(false);

    bottom->scrollRect = snap;
    bottom->pageTemplate = MakePage;
    bottom->buttonTemplate = MakeNumberButton;
    bottom->selectionTr = selection;
    bottom->selectionBlackColor = {0.1f, 0.08f, 0.16f, 1};
    bottom->selectionWhiteColor = {1, 1, 1, 1};
    return bottom;
}

Main BuildMain() {
    Main out;
    out.canvas = BuildCanvas("canvasMain", 1);
    out.canvasTr = out.canvas->GetComponent<RectTransform>();

    auto* top = ui_art::Rect("TopBar", out.canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBar});
    auto* back = ui_art::Rect("buttonBack", top->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {100, 100});
    ui_art::Image(back->gameObject(), ui_art::Sprite("button_back.png"));
    auto* backButton = back->gameObject()->AddComponent<engine::Button>();
    backButton->onClick.Add([] {
        if (GameController::instance) GameController::instance->OnMainBackClick(true);
    });
    out.buttonBack = back->gameObject();
    auto* progress = ui_art::Rect("ProgressBar", top->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 0},
                                  {380, 40});
    (void)progress;

    out.bottomButtons = BuildPalette(out.canvas);

    auto* lesson = ui_art::Rect("lessonBlock", out.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 360},
                                {600, 96});
    ui_art::Image(lesson->gameObject(), ui_art::Sprite("panel_toast.png"), Color::White(), false);
    auto* lessonText = ui_art::Rect("Text", lesson->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-48, -12});
    // A phone pinches (also in its browser); a desktop has the wheel and the zoom keys.
    const bool pinch = engine::Input::IsMobilePlatform() || engine::Platform::TouchFirst();
    ui_art::Label(lessonText->gameObject(), pinch ? _("Pinch to zoom in") : _("Scroll or press + to zoom in"), 34,
                  Color::White())
        ->wrap = true;  // a longer translation takes two lines
    out.lessonBlock = lesson->gameObject();

    return out;
}

}  // namespace

void BuildGameScene(engine::World&) {
    BuildServices();
    BuildControllers();

    GameObject* flowObject = GameObject::Create("GameController");
    auto* flow = flowObject->AddComponent<GameController>();

    Cameras cams = BuildCameras();
    GameObject* mainScreenObjects = GameObject::Create("mainScreenObjects");
    mainScreenObjects->SetActive(false);
    HomeSetupResult home = BuildHome(flow);
    // The create tab's editor, and its "new picture" cell that starts it.
    BuildCreateScreen(home.createTab, flow);
    if (home.createButton)
        home.createButton->onClick.Add([] {
            if (GameController::instance) GameController::instance->OnCreateButtonClick();
        });
    Main main = BuildMain();
    main.canvas->SetActive(false);

    BoardSetupInput in;
    in.mainScreenObjects = mainScreenObjects;
    in.canvasMain = main.canvas;
    in.mainCanvasTr = main.canvasTr;
    in.boardCam = cams.boardCam;
    in.fixedCam = cams.fixedCam;
    in.mainCam = cams.mainCam;
    in.cameraZoom = cams.cameraZoom;
    in.bottomButtons = main.bottomButtons;
    BoardSetupResult board = BuildBoard(in);
    cams.mainCam->board = board.board;
    cams.mainCam->lessonBlock = main.lessonBlock;
    cams.mainCam->gameObject()->AddComponent<KeyboardControls>()->board = board.board;
    cams.cameraZoom->lessonBlock = main.lessonBlock;

    flow->gameMaster = MakeGameMaster;
    flow->sceneName = "Game";
    flow->levelsSpriteData = LoadAllLevelSprites(engine::App::AssetPath("levels"));
    for (auto& level : flow->levelsSpriteData)
        level.AdLevels.assign(std::begin(kAdvertPictures), std::end(kAdvertPictures));
    flow->board = board.board;
    flow->canvasMain = main.canvas;
    flow->mainScreenObjects = mainScreenObjects;
    flow->lessonBlock = main.lessonBlock;
    flow->buttonBack = main.buttonBack;

    // Finished palette numbers fly off to the right, under the bar.
    if (auto* controllers = engine::World::Current()->Find("Controllers")) {
        if (auto* anim = controllers->GetComponent<AnimationController>()) {
            auto* flyLayer = ui_art::Rect("GridDelete", main.canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            auto* target = ui_art::Rect("FlyTarget", main.canvas, {1, 0}, {1, 0}, {0.5f, 0.5f}, {120, -140},
                                        {10, 10});
            anim->parentGridDelete = flyLayer->gameObject();
            anim->finisGridPositions = {target->gameObject()};
        }
    }
    BuildEconomy(flow, cams.mainCam);
    BuildLoop(flow, main.canvas);
    BuildKeep(flow);
    BuildLevelWindows();
    BuildDevtools();
    BuildEngagement(flow);
    GameObject* toasts = BuildToast();
    // Share's message, or the doubled reward's, never covers the completion view's buttons.
    if (auto* toast = toasts->GetComponentInChildren<Toast>(); toast && flow->completeDialog)
        toast->keepClearOf.emplace_back(RectTransform::Of(flow->completeDialog));
}

}  // namespace scenes
