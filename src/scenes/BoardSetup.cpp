/*
 * Turns one BoardSetupInput into live scene objects and hands their pointers back in a
 * BoardSetupResult. The tile pool and the event surface are made before the board because the
 * board's fields are then pointed at them, together with the hidden art object and the cameras
 * passed in. The tile colours go into static members of Tile, so they hold for every tile and not
 * for one board.
 */
#include "scenes/BoardSetup.h"

#include "board/Board.h"
#include "board/EventHandler.h"
#include "board/Tile.h"
#include "board/TilePooler.h"
#include "engine/app/App.h"
#include "engine/assets/Font.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "scenes/UiArt.h"

namespace {

// Look of the board.
constexpr engine::Color kBackColor{0.72f, 0.72f, 0.75f, 1};    // grid lines between covers
// Tiles of the selected number: dark from afar, a light blue close up so
// their numbers stay easy to read.
constexpr engine::Color kHighlightFar{0.22f, 0.26f, 0.38f, 0.6f};
constexpr engine::Color kHighlightClose{0.4f, 0.62f, 1.0f, 0.4f};
constexpr engine::Color kErrorColor{0.9f, 0.15f, 0.15f, 0.75f};
constexpr engine::Color kNumberColor{0.15f, 0.15f, 0.18f, 1};
// The character size below divides by this value, so the product of the two stays 0.055 whatever
// font size is set here: 48 * (0.055 / 48).
constexpr int kNumberFontSize = 48;
// About half a tile high.
constexpr float kNumberCharacterSize = 0.055f / kNumberFontSize;
constexpr int kNumberSortingOrder = 3;  // above the highlight, below the error quads

}  // namespace

BoardSetupResult BuildBoard(const BoardSetupInput& in) {
    BoardSetupResult out;
    std::shared_ptr<engine::Font> font = in.numberFont;
    // The interface's bold font: one copy of the file and of its atlases.
    if (!font) font = ui_art::BoldFont();

    engine::GameObject* poolObject = engine::GameObject::Create("TilePool");
    auto* pooler = poolObject->AddComponent<TilePooler>();
    pooler->poolAmount = in.poolAmount;
    Tile::highlight1 = kHighlightFar;
    Tile::highlight2 = kHighlightClose;
    Tile::errorColor = kErrorColor;

    engine::GameObject* surface = nullptr;
    EventHandler* handler = nullptr;
    // Without a main canvas no surface is made; board->eventHandler and the two event fields of
    // the result then stay null.
    if (in.canvasMain) {
        auto* rect = engine::RectTransform::Create("EventSurface", in.canvasMain);
        rect->Stretch();
        surface = rect->gameObject();
        surface->SetAsFirstSibling();
        auto* image = surface->AddComponent<engine::UIImage>();
        // The image is there to catch pointer input, not to be seen: fully transparent, yet still
        // a raycast target.
        image->color = engine::Color::Clear();
        image->raycastTarget = true;
        handler = surface->AddComponent<EventHandler>();
        handler->mainCam = in.mainCam;
    }

    engine::GameObject* boardObject = engine::GameObject::Create("Board", in.mainScreenObjects);
    engine::GameObject* art = engine::GameObject::Create("CompleteArt", boardObject);
    art->AddComponent<engine::SpriteRenderer>();
    // Hidden from the start, so an empty sprite renderer is not part of the scene until something
    // switches it on.
    art->SetActive(false);

    auto* board = boardObject->AddComponent<Board>();
    board->backColor = kBackColor;
    board->boardCam = in.boardCam;
    board->fixedCam = in.fixedCam;
    board->mainCam = in.mainCam;
    board->cameraZoom = in.cameraZoom;
    board->bottomButtons = in.bottomButtons;
    board->eventHandler = surface;
    board->tilePooler = pooler;
    board->completeArt = art;
    board->mainCanvasTr = in.mainCanvasTr;
    board->numberFont = font;
    board->numberFontSize = kNumberFontSize;
    board->numberCharacterSize = kNumberCharacterSize;
    board->numberColor = kNumberColor;
    board->numberSortingOrder = kNumberSortingOrder;

    out.board = board;
    out.tilePooler = pooler;
    out.eventSurface = surface;
    out.eventHandler = handler;
    out.completeArt = art;
    return out;
}
