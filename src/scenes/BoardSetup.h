// Builds the board's part of the game scene: the board object with its
// components and fields, the tile pool with its tile template, the board's
// event surface under the main canvas and the art that shows a finished
// picture whole. The game scene builder makes the cameras, the palette and
// the canvases first and passes them in; afterwards it points MainCamera at
// the returned board.
//
// Layout made here:
//   <mainScreenObjects>/Board                 Board (the four meshes are made
//                                              under it at every load)
//   <mainScreenObjects>/Board/CompleteArt     SpriteRenderer, hidden
//   TilePool (scene root, stays active)       TilePooler, owner of the tile records
//   <canvasMain>/EventSurface (first child)   full-screen transparent Image
//                                              with EventHandler, behind the
//                                              palette and every control
#pragma once
#include <memory>

namespace engine {
class Camera;
class Font;
class GameObject;
class RectTransform;
}  // namespace engine

class Board;
class BottomButtons;
class CameraZoom;
class EventHandler;
class MainCamera;
class TilePooler;

struct BoardSetupInput {
    engine::GameObject* mainScreenObjects = nullptr;  // the board goes under it (hidden at start)
    engine::GameObject* canvasMain = nullptr;         // the event surface goes under it
    engine::RectTransform* mainCanvasTr = nullptr;    // the screen canvas; its rect gives the screen size
    engine::Camera* boardCam = nullptr;
    engine::Camera* fixedCam = nullptr;
    MainCamera* mainCam = nullptr;
    CameraZoom* cameraZoom = nullptr;                 // the board camera's wheel zoom
    BottomButtons* bottomButtons = nullptr;
    std::shared_ptr<engine::Font> numberFont;         // null: the game's font from assets/fonts
    int poolAmount = 4096;                            // tiles made in advance (largest picture)
};

struct BoardSetupResult {
    Board* board = nullptr;
    TilePooler* tilePooler = nullptr;
    engine::GameObject* eventSurface = nullptr;
    EventHandler* eventHandler = nullptr;
    engine::GameObject* completeArt = nullptr;
};

// Needs World::Current() to be the world being built.
BoardSetupResult BuildBoard(const BoardSetupInput& in);
