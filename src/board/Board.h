// Board: turns the picture named in GameState into a paintable board each
// time it is enabled, records painted tiles, saves progress and a snapshot,
// draws the highlight and error overlays and follows the camera's zoom.
//
// The whole picture is drawn by four meshes with four vertices per tile, in
// tile index order ("Main Tiles" 0, "Cover Tiles" 1, "Highlight Tiles" 2,
// "Error Tiles" 4); tiles are plain records (see Tile) whose numbers and
// taps are handled by one TileNumbers and one TileInput. Painting a tile
// rewrites its four vertex colours in the main and cover meshes and nothing
// else; zoom work runs only when the zoom changes.
// The meshes are the board's record; the main and cover tiles are drawn
// from a texture of one texel per tile (what the tile shows: its colour, or
// its cover over the back colour) by a GridRenderer, whose ring in the back
// colour stands for the gap the smaller cover quads leave. Painting writes
// one texel beside the four vertex colours.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardRules.h"
#include "board/BottomInfo.h"
#include "board/DataTiles.h"
#include "board/TileList.h"
#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "framework/Singleton.h"

namespace engine {
class Camera;
class GridRenderer;
class Mesh;
class RectTransform;
class Sprite;
}  // namespace engine

class BottomButtons;
class CameraZoom;
class TileNumbers;
class MainCamera;
class Tile;
class TilePooler;

class Board : public Singleton<Board> {
public:
    Board();
    ~Board() override;

    // Scene values
    std::shared_ptr<engine::Texture> material;  // texture of the four meshes (none: vertex colours only)
    engine::Color backColor{0.78f, 0.78f, 0.8f, 1};
    engine::Camera* boardCam = nullptr;
    engine::Camera* fixedCam = nullptr;
    MainCamera* mainCam = nullptr;
    CameraZoom* cameraZoom = nullptr;
    BottomButtons* bottomButtons = nullptr;
    engine::GameObject* eventHandler = nullptr;
    TilePooler* tilePooler = nullptr;
    engine::GameObject* completeArt = nullptr;
    engine::RectTransform* mainCanvasTr = nullptr;
    // The numbers on unpainted tiles (drawn by one renderer, TileNumbers).
    std::shared_ptr<engine::Font> numberFont;
    int numberFontSize = 48;
    float numberCharacterSize = 0.055f / 48;
    engine::Color numberColor{0.15f, 0.15f, 0.18f, 1};
    int numberSortingOrder = 3;

    // Loaded picture
    std::shared_ptr<engine::Texture> colorImage;
    std::shared_ptr<engine::Texture> grayImage;
    int size = 0;
    std::vector<Tile*> tiles;
    // Unpainted tiles left per number; -1 marks a number without an entry
    // (nothing left to paint at load). Index 0 is unused.
    std::vector<int> numTiles;
    std::vector<engine::Color> colors;
    std::vector<Tile*> paintedTiles;
    TileList notPaintedTiles;
    TileList beingHighlights;
    std::vector<Tile*> errorTiles;
    std::vector<int> tileStatus;
    std::vector<DataTiles> dataTiles;
    std::vector<std::string> myWorkItem;
    std::string progressPrefKey;
    std::string itemStatusPrefKey;
    // Tile indices in the order they were painted, kept for the time-lapse
    // export under paintOrderPrefKey (format in export/PaintOrder.h).
    std::vector<int> paintOrder;
    std::string paintOrderPrefKey;
    bool isGameComplete = false;
    // A finished picture painted again: its status stays "complete" and the
    // board keeps its progress and order under the replay's own keys.
    bool replaying = false;
    bool hasTilePainted = false;
    // Painted tiles are saved this long after the first one since the last
    // save, so a killed game loses at most that much painting.
    static constexpr float kProgressSaveDelay = 2.0f;
    bool vibrationEnabled = false;
    float zoom = -1;
    float boardSize = 0;
    float minOrthographicSize = 0.8f;
    float markedOrthographicSize = 2.6f;
    float maxOrthographicSize = 0;
    engine::Vec3 boardCamOriginalPosition;
    float lastVibrateTime = -2147483648.0f;
    engine::GameObject* mainObject = nullptr;
    engine::GameObject* coverObject = nullptr;
    engine::GameObject* highlightObject = nullptr;
    engine::GameObject* errorObject = nullptr;
    std::shared_ptr<engine::Mesh> mainMesh, coverMesh, highlightMesh, errorMesh;
    // What the main and cover tiles show, a texel per tile (y up), and its renderer.
    std::shared_ptr<engine::Texture> boardTexture;
    engine::GridRenderer* boardRenderer = nullptr;

    // Booster painting
    std::vector<Tile*> paintBucketTiles;
    std::vector<Tile*> bombTiles;
    std::vector<engine::Vec2> positionBombTiles;
    bool isTestBomb = false;

    // A picture the board can load: both images present, square and of one size.
    static bool CheckPicture(const engine::Sprite* color, const engine::Sprite* gray, std::string* why);

    // Loading (the enable step runs each time the board is enabled; the game
    // flow's replay runs it directly).
    void EnableStep();
    void LoadCompleteGame();
    void LoadUncompleteGame();
    engine::GameObject* CreateMesh(float tileSizeCoef);
    engine::GameObject* CreateMeshObject();
    DataTiles* GetDataTiles(int number);
    const std::vector<DataTiles>& GetAllDataTiles() const { return dataTiles; }
    const std::vector<Tile*>& GetNotPaintedTiles() { return notPaintedTiles.Items(); }
    void AddUnpaintedTile(Tile* tile);
    std::vector<int> GetCompletePainting() const;
    int GetSelectedNumber() const;
    BottomInfo GetBottomInfo() const;
    int GetCountNotPaintedTiles(int number) const;
    void ResetVariables();

    // Painting and progress
    void PaintTile(Tile* tile);
    // Where the tile's centre is in the world, from its column and row (z:
    // its depth on the board, -1 raised).
    engine::Vec3 TileWorldPosition(const Tile& tile, float z = 0) const;
    // Asks the cache for the tile's places in the meshes, texture and rings.
    void PrefetchTile(const Tile& tile) const;
    void DoPaintTile(engine::Mesh& mesh, int index, engine::Color32 color);
    void CompletePainting(int index);
    void UpdateMywork();
    void SaveProgress();
    void DeleteProgress();
    void SavePaintingImage();
    void OnUpdateValue(float value);
    void PaintErrorTile(Tile* tile);
    void VibrateOnError();

    // Overlays and zoom
    void Highlight(int number);
    void UnHighlight(Tile* tile);
    void UpdateHighlightMesh();
    void UpdateErrorMesh();
    void ZoomUpdate();
    void UpdateNotPaintedTiles();

    // Booster painting (BoardBoosters.cpp)
    engine::Routine CoBucket(Tile* tile);
    engine::Routine CoBomb(Tile* tile);
    void AddBombTiles(float x0, float y0);
    void PainAllTiles();
    void EnableTestBomb();
    // A booster starts: the tiles it will paint are stored as painted and
    // `pay` (which takes the stock and saves) writes them in the same save.
    void PayForBooster(const std::vector<Tile*>& willPaint, const std::function<void()>& pay);
    // The same for the tile indices already in boosterPaid_ (found unpainted
    // from the status list, so the tiles themselves are not read here).
    void PayForPaidTiles(const std::function<void()>& pay);
    // The board unloads: a booster painting cut short stops here and its
    // running flag is cleared; an interrupted finish-now painting is wound
    // up (isTestBomb and the bomb's isFinishNow cleared).
    void StopBoosterPainting();

    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // The tile at a pixel, or none (background, or no picture loaded).
    Tile* TileAt(int x, int y) const {
        const size_t cell = Cell(x, y);
        return x >= 0 && y >= 0 && x < size && y < size && cell < tileGrid_.size() ? tileGrid_[cell] : nullptr;
    }
    // The number drawn on the tile at a pixel; 0 for none (no tile, or painted).
    int NumberAt(int x, int y) const {
        const size_t cell = Cell(x, y);
        return x >= 0 && y >= 0 && x < size && y < size && cell < numberGrid_.size() ? numberGrid_[cell] : 0;
    }
    // Numbers are drawn on the unpainted tiles (zoomed in far enough).
    bool NumbersShown() const;
    // Whether the tile being painted was already asked for (see PrefetchAhead).
    bool PaintingAhead() const { return paintingAhead_; }
    TileNumbers* Numbers() const { return tileNumbers_; }

    // Canvas size in canvas units (the rect of mainCanvasTr).
    engine::Vec2 CanvasSize() const;
    // A tile under a press: its touch check runs every frame until the press ends.
    void TrackTouch(Tile* tile);

private:
    bool IsLiveInstance() const;
    void ClearState();
    void UnloadTiles();
    void ReadProgress(size_t tileCount);
    void FinishPicture();
    void PlaceCamera(float cameraY);
    // The whole-picture view of a picture being painted, for the screen as it is now.
    board_rules::CameraFit FitPaintingView();
    // The window changed shape while a picture is painted: the whole-picture
    // view and the zoom limit follow it.
    void RefitCamera();
    engine::Vec2 fittedCanvas_{};
    float fittedAspect_ = 0;
    void WriteHighlightQuad(size_t quad, const Tile* tile);
    engine::Color lastHighlight1_{-1, -1, -1, -1}, lastHighlight2_{-1, -1, -1, -1};
    float lastHighlightZoom_ = -2;
    engine::Color32 lastHighlight_{};
    engine::Color32 lastHighlightMid_{};
    void BuildBoardTexture();
    void BuildNumbersAndInput();
    // Place of pixel (x, y) in the pixel grids (tileGrid_, numberGrid_, the bomb's stamps).
    size_t Cell(int x, int y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(size) + static_cast<size_t>(y);
    }
    // A booster loop painting list[i] asks for what the tiles after it need,
    // the tile first and what it points to once it is in.
    static void PrefetchAhead(const std::vector<Tile*>& list, size_t i);
    // Set while a booster loop paints a tile it asked for ahead.
    bool paintingAhead_ = false;
    // When the painted tiles not saved yet are due to be (unscaled time; < 0: none).
    float progressSaveDue_ = -1;
    // Sets the picture's status, progress and order in the store (no save).
    void WriteProgress();
    // The store read its file after the picture was opened (it could not
    // before): the stored painted tiles are painted on the board too, and
    // my work and the order are joined, before anything is written back.
    void MergeStoredProgress();
    uint64_t storeMerges_ = 0;  // the store's Merges() when the board last read it
    bool restoring_ = false;    // painting stored tiles: no booster follows
    bool paidBefore_ = false;   // the store, read late, says this picture was finished (and paid) before
    // Tiles a running booster was paid for and has not painted yet: saved
    // as painted with the stock, so no ending leaves one without the other.
    std::vector<int> boosterPaid_;
    // Rewrites every texel and ring from the tiles (the load writes them as it goes).
    void FillBoardTexture();
    // Takes the board camera's clear colour as backdrop_.
    void SetBackdrop();
    // The board camera's clear colour in the texels without a tile, so the
    // texture copies opaque (none: no camera, drawn blended).
    engine::Color32 backdrop_{};
    void WriteTexel(const Tile* tile, engine::Color32 shown);

    // Tiles of each number in load order (index: number), so highlighting a
    // number looks at its own tiles only.
    std::vector<std::vector<Tile*>> tilesByNumber_;
    // Their indices, side by side: whether each is painted is read from
    // tileStatus without visiting the scattered tiles.
    std::vector<std::vector<int>> indicesByNumber_;
    // The tile index of each highlight quad (quads are swapped out when
    // unhighlighted), and each tile's quad by its index (-1: none), so moving
    // a quad does not visit its scattered tile.
    std::vector<int> highlightQuadIndex_;
    std::vector<int> highlightQuadOf_;
    void ForgetHighlightQuads();
    std::vector<Tile*> touchedTiles_;
    // The number of each tile by index, written by the load for the lists above.
    std::vector<int> numberOfTile_;
    // The main and cover meshes of the picture last unloaded, taken by the
    // next load with their arrays' size and capacity.
    std::shared_ptr<engine::Mesh> spareMainMesh_, spareCoverMesh_;
    engine::Color32 highlightColor_{};
    bool loaded_ = false;

    // Booster painting (BoardBoosters.cpp): a routine that resumes after the
    // board unloaded (boosterLoad_ moved on) stops without painting.
    void BuildBombGrid();
    uint32_t boosterLoad_ = 0;
    bool bucketRunning_ = false;
    bool bombRunning_ = false;
    // Tiles by pixel (x * size + y) for the tile input and the bomb's
    // candidate lookup, filled by the load; stamps mark cells matched by the
    // current bomb.
    std::vector<Tile*> tileGrid_;
    std::vector<uint32_t> bombGridStamp_;
    std::vector<int> numberGrid_;  // like tileGrid_: the number shown, 0 for none
    engine::GameObject* numbersObject_ = nullptr;
    engine::GameObject* inputObject_ = nullptr;
    TileNumbers* tileNumbers_ = nullptr;
    uint32_t bombStamp_ = 0;
};
