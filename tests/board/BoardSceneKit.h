// A headless app with the board's part of the game scene: cameras, the main
// canvas with a plain palette bar, the board built by BuildBoard and the
// controllers the board talks to; pictures made in code. The test framework
// side is in BoardFixture.h.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BottomButtons.h"
#include "board/NumberButton.h"
#include "board/SnapScrollRect.h"
#include "board/Tile.h"
#include "board/TilePooler.h"
#include "camera/CameraZoom.h"
#include "camera/MainCamera.h"
#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/HelpController.h"
#include "engine/app/App.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "feedback/EffectsController.h"
#include "framework/CUtils.h"
#include "game/GameState.h"
#include "map/ProgressImageSlider.h"
#include "scenes/BoardSetup.h"
#include "services/FirebaseController.h"

namespace board_kit {

// A picture drawn from rows of characters, top row first; each character
// names a colour of the palette, '.' is transparent, 'w' pure white.
struct Picture {
    // The helpers below give both sprites one size and the same holes. A test can also fill the
    // struct itself, with sprites of two sizes or a null gray.
    std::shared_ptr<engine::Sprite> color, gray;
};

inline engine::Color32 PaletteColor(char c) {
    switch (c) {
        case '.': return {0, 0, 0, 0};
        case 'w': return {255, 255, 255, 255};
        case 'r': return {200, 30, 30, 255};
        case 'g': return {30, 160, 60, 255};
        case 'b': return {30, 60, 200, 255};
        case 'y': return {240, 210, 40, 255};
        case 'k': return {20, 20, 20, 255};
        // One step of red away from 'w', so a picture can hold a pixel that looks white and still
        // becomes a tile.
        case 'n': return {254, 255, 255, 255};  // near-white
        // Other characters use their own code as red, so 'a' gives {97, 100, 100, 255} and two
        // different letters give two different opaque colours.
        default: return {static_cast<uint8_t>(c), 100, 100, 255};
    }
}

// Transparent pixels pass through unchanged, so the grey picture keeps the holes of the coloured
// one. The 0.5 rounds instead of cutting off: for 'r' the sum is 80.83, plus 0.5 is 81.33, stored
// as 81.
inline engine::Color32 GrayOf(engine::Color32 c) {
    if (c.a == 0) return c;
    const auto v = static_cast<uint8_t>(0.299f * c.r + 0.587f * c.g + 0.114f * c.b + 0.5f);
    return {v, v, v, 255};
}

// The width comes from the first row, so there must be at least one row and no row may be shorter
// than the first.
inline Picture MakePicture(const std::vector<std::string>& rows, const std::string& name = "1") {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    auto color = engine::Texture::Create(w, h);
    auto gray = engine::Texture::Create(w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const engine::Color32 c = PaletteColor(rows[row][x]);
            // Rows are written from the top but tile rows count from the bottom: in a four-row
            // picture, row 0 lands at y = 3.
            color->SetPixel(x, h - 1 - row, c);
            gray->SetPixel(x, h - 1 - row, GrayOf(c));
        }
    // At 100 pixels per unit a four-pixel picture is 0.04 world units wide as a sprite, while the
    // same picture as tiles is 0.4 wide.
    return {engine::Sprite::Create(color, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 100, name),
            engine::Sprite::Create(gray, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 100, name)};
}

// n x n picture, every pixel a tile, `colors` colours in stripes of pixels.
inline Picture MakeFullPicture(int n, int colors) {
    auto color = engine::Texture::Create(n, n);
    auto gray = engine::Texture::Create(n, n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            // Walks through the colours in the board's scan order, column by column from the
            // bottom up. With n = 4 and 3 colours, column 0 gets 0, 1, 2, 0 and column 1 gets 1,
            // 2, 0, 1, so colour k becomes number k + 1. `colors` must be above zero.
            const int k = (x * n + y) % colors;
            // The casts wrap at 256, first for red at k = 27 (263 becomes 7). Since 9 and 256
            // share no factor, red alone keeps the first 256 colours distinct.
            const engine::Color32 c{static_cast<uint8_t>(20 + k * 9), static_cast<uint8_t>(200 - k * 7),
                                    static_cast<uint8_t>(40 + (k * 37) % 200), 255};
            color->SetPixel(x, y, c);
            gray->SetPixel(x, y, GrayOf(c));
        }
    return {engine::Sprite::Create(color), engine::Sprite::Create(gray)};
}

// A plain palette bar: pages of one coloured button each in a paging scroll
// view along the bottom of the canvas, and the selection frame.
inline BottomButtons* BuildPalette(engine::GameObject* canvas) {
    auto* bar = engine::RectTransform::Create("BottomButtons", canvas);
    bar->SetAnchors({0, 0}, {1, 0});
    bar->pivot = {0.5f, 0};
    bar->sizeDelta = {0, 120};
    auto* buttons = bar->gameObject()->AddComponent<BottomButtons>();
    auto* view = engine::RectTransform::Create("Scroll", bar->gameObject());
    view->SetAnchors({0, 0}, {0, 0});
    view->pivot = {0, 0};
    auto* snap = view->gameObject()->AddComponent<SnapScrollRect>();
    snap->vertical = false;
    view->gameObject()->AddComponent<engine::UIImage>()->color = {1, 1, 1, 0.9f};
    view->gameObject()->AddComponent<engine::Mask>();
    auto* content = engine::RectTransform::Create("Content", view->gameObject());
    content->SetAnchors({0, 0}, {0, 0});
    content->pivot = {0, 0};
    snap->content = content;
    buttons->scrollRect = snap;
    // The templates are functions that build a new object under the given parent, so pages and
    // buttons can be made to match the number of colours in the picture.
    buttons->pageTemplate = [](engine::GameObject* parent) {
        auto* page = engine::RectTransform::Create("Page", parent);
        page->SetAnchors({0, 0}, {0, 0});
        page->pivot = {0, 0};
        return page->gameObject();
    };
    buttons->buttonTemplate = [](engine::GameObject* parent) {
        auto* rect = engine::RectTransform::Create("Button", parent);
        rect->Stretch();
        // On a stretched rect a negative size is a margin: the button is 12 units narrower and 12
        // lower than its parent.
        rect->sizeDelta = {-12, -12};
        auto* button = rect->gameObject()->AddComponent<NumberButton>();
        button->image = rect->gameObject()->AddComponent<engine::UIImage>();
        return button;
    };
    auto* frame = engine::RectTransform::Create("Selection", bar->gameObject());
    frame->gameObject()->AddComponent<engine::UIImage>()->color = {0, 0, 0, 0.35f};
    frame->gameObject()->SetActive(false);
    buttons->selectionTr = frame;
    return buttons;
}

// Owns the app and a temporary data folder for one test. The constructor builds the scene and runs
// one frame, Open loads a picture, Leave puts it away, and a test may open the next one after
// that. The raw pointers belong to the app's world and must not be used after the scene is gone.
class BoardScene {
public:
    explicit BoardScene(int poolAmount = 64, int width = 360, int height = 640) {
        // GameState is static and outlives a scene, so values left by an earlier test are cleared
        // before anything reads them.
        GameState::selectedNumber = 1;
        GameState::selectedColor = {};
        GameState::continuousPaint = false;
        // mkdtemp writes the folder's real name over the X characters, so this must be a writable
        // array. A folder for each scene keeps saved progress from leaking between tests.
        char tmpl[] = "/tmp/board_test_XXXXXX";
        dataDir = mkdtemp(tmpl);
        engine::AppOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        o.dataDir = dataDir;
        o.loadFirstScene = false;
#ifdef PR_SOURCE_DIR
        o.assetsDir = std::string(PR_SOURCE_DIR) + "/assets";
#endif
        // Frames advance by a fixed step whatever the machine's speed, so a drag of 0.05 seconds
        // takes three frames on any run.
        o.fixedDt = 1.0f / 60.0f;
        ok = app.Init(o, &error);
        // After a failed start the scene pointers stay null; `ok` and `error` tell the test about
        // it.
        if (!ok) return;
        Build(poolAmount);
        Frame();
    }
    ~BoardScene() {
        // The app stops before its data folder is deleted. Input is static and is reset for the
        // next scene, and the error_code form keeps remove_all from throwing out of a destructor.
        app.Shutdown();
        engine::Input::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void Build(int poolAmount) {
        engine::World& w = app.GetWorld();
        w.BeginBuild();
        auto* controllers = engine::GameObject::Create("Controllers");
        controllers->AddComponent<BombController>();
        controllers->AddComponent<BucketController>();
        controllers->AddComponent<HelpController>();
        controllers->AddComponent<EffectsController>();
        controllers->AddComponent<Tamsel::ProgressImageSlider>();
        controllers->AddComponent<FirebaseController>();

        auto* camObject = engine::GameObject::Create("BoardCamera");
        camObject->tag = "MainCamera";
        camObject->transform().SetPosition({0, 0, -10});
        boardCam = camObject->AddComponent<engine::Camera>();
        boardCam->backgroundColor = {0.95f, 0.95f, 0.97f, 1};
        mainCam = camObject->AddComponent<MainCamera>();
        mainCam->mainCamera = boardCam;
        cameraZoom = camObject->AddComponent<CameraZoom>();
        auto* fixedObject = engine::GameObject::Create("FixedCamera");
        fixedCam = fixedObject->AddComponent<engine::Camera>();
        // This camera draws no layer and clears nothing, so it leaves the picture of boardCam as
        // it is.
        fixedCam->cullingMask = 0;
        fixedCam->clearFlags = engine::ClearFlags::Nothing;
        fixedCam->depth = 1;

        canvasMain = engine::GameObject::Create("canvasMain");
        canvasMain->AddComponent<engine::Canvas>();
        canvasTr = engine::RectTransform::Of(canvasMain);
        bottomButtons = BuildPalette(canvasMain);

        mainScreenObjects = engine::GameObject::Create("mainScreenObjects");
        // Kept inactive so that the board does not load yet: activation starts a load, and no
        // picture is set before Open.
        mainScreenObjects->SetActive(false);

        BoardSetupInput in;
        in.mainScreenObjects = mainScreenObjects;
        in.canvasMain = canvasMain;
        in.mainCanvasTr = canvasTr;
        in.boardCam = boardCam;
        in.fixedCam = fixedCam;
        in.mainCam = mainCam;
        in.cameraZoom = cameraZoom;
        in.bottomButtons = bottomButtons;
        in.poolAmount = poolAmount;
        setup = BuildBoard(in);
        board = setup.board;
        // BuildBoard needs the finished camera and the camera needs the board, so this half of the
        // link can only be set afterwards.
        mainCam->board = board;
        w.EndBuild();
    }

    // Opens a picture as the game flow does: GameState, then the screen.
    void Open(const Picture& p, const std::string& key = "Room_1_1") {
        // The picture and its key must be in place before the activation below, because the board
        // reads them while it loads.
        GameState::colorImage = p.color;
        GameState::grayImage = p.gray;
        GameState::libraryItemName = key;
        canvasMain->SetActive(true);
        mainScreenObjects->SetActive(true);
        // The board works out this size during the load; while it is zero, the camera keeps the
        // size it has.
        if (board->maxOrthographicSize > 0) boardCam->orthographicSize = board->maxOrthographicSize;
    }
    void Leave() {
        // Saving comes first, while the board still holds the picture's tiles and their status.
        board->SaveProgress();
        mainScreenObjects->SetActive(false);
        board->ResetVariables();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) app.Frame();
    }

    // Runs script lines (canvas units, see engine/app/Script.h) to their end.
    bool Run(const std::string& script) {
        if (!app.LoadScript(script, &error)) return false;
        // The limit is about 33 seconds of game time at 60 frames a second, so a script that never
        // finishes makes Run return false instead of hanging the test.
        for (int i = 0; i < 2000 && !app.ScriptFinished(); ++i) app.Frame();
        app.Frame();
        return app.ScriptFinished();
    }
    // Canvas point (720 x 1280 reference, top-left origin) over a tile.
    engine::Vec2 CanvasOf(const Tile* t) const { return ScreenOf(t) / app.CanvasScale(); }
    static std::string Point(engine::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

    engine::PrefStore& Prefs() { return CUtils::Prefs(); }

    // Gives null where the picture has no tile, as at a white or transparent pixel, and after a
    // refused picture. y counts from the bottom row.
    Tile* TileAt(int x, int y) const {
        for (Tile* t : board->tiles)
            if (t->x == x && t->y == y) return t;
        return nullptr;
    }
    // Canvas units of the screen (top-left origin) over a tile's centre.
    engine::Vec2 ScreenOf(const Tile* t) const {
        // The result is in screen pixels. CanvasOf divides it by the canvas scale before it goes
        // into a script: at a scale of 0.5, pixel 180 becomes canvas unit 360.
        return boardCam->WorldToScreenPoint(t->Position());
    }

    std::string dataDir;
    bool ok = false;
    std::string error;
    engine::App app;
    engine::Camera* boardCam = nullptr;
    engine::Camera* fixedCam = nullptr;
    MainCamera* mainCam = nullptr;
    CameraZoom* cameraZoom = nullptr;
    engine::GameObject* canvasMain = nullptr;
    engine::RectTransform* canvasTr = nullptr;
    BottomButtons* bottomButtons = nullptr;
    engine::GameObject* mainScreenObjects = nullptr;
    BoardSetupResult setup;
    Board* board = nullptr;
};

// Works for meshes that hold four vertices for each tile in tile order, as the main and cover
// meshes do: tile 2, corner 1 is entry 9. The highlight mesh holds only some tiles, so tile
// indices do not fit it. The index is not checked.
inline engine::Color32 MeshColor(const std::shared_ptr<engine::Mesh>& mesh, int tileIndex, int corner = 0) {
    return mesh->colors[static_cast<size_t>(tileIndex) * 4 + static_cast<size_t>(corner)];
}

}  // namespace board_kit
