#include "board/Board.h"

#include <algorithm>
#include <cstring>

#include "framework/CUtils.h"
#include "board/BoardRules.h"
#include "board/BottomButtons.h"
#include "board/NumberButton.h"
#include "board/Tile.h"
#include "board/TileInput.h"
#include "board/TileNumbers.h"
#include "board/TilePooler.h"
#include "camera/CameraZoom.h"
#include "camera/MainCamera.h"
#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/HelpController.h"
#include "engine/assets/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GridRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/input/Collider.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/Tween.h"
#include "export/PaintOrder.h"
#include "engine/ui/RectTransform.h"
#include "feedback/Sound.h"
#include "framework/CUtils.h"
#include "framework/Motion.h"
#include "framework/Timer.h"
#include "game/BackKey.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "game/Replay.h"
#include "map/ProgressImageSlider.h"
#include "services/FirebaseController.h"
#include "services/SecondAnalytics.h"

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Log;
using engine::Vec3;

namespace {

constexpr char kMyWorkKey[] = "mywork_items";
// The light corner of a highlighted tile (see WriteHighlightQuad).
constexpr engine::Color kHighlightSheen{1, 1, 1, 0.7f};
const Color32 kHighlightSheen32 = Color32::From(kHighlightSheen);
constexpr char kVibrationKey[] = "vibration_enabled";
constexpr float kCoverCoef = 0.95f;

// c drawn over an opaque back colour.
Color32 Over(Color c, Color back) {
    // Over an opaque back the result is opaque as well: a cover alpha of 0.25 gives 0.25 + 1 *
    // 0.75 = 1.
    const float a = engine::Clamp01(c.a);
    return Color32::From({c.r * a + back.r * (1 - a), c.g * a + back.g * (1 - a), c.b * a + back.b * (1 - a),
                          a + back.a * (1 - a)});
}

}  // namespace

// Both lists keep a tile's position in a field of the tile itself, so each list needs a slot field
// of its own and a tile can be in both at once.
Board::Board() : notPaintedTiles(&Tile::notPaintedSlot), beingHighlights(&Tile::highlightSlot) {}

Board::~Board() = default;

bool Board::IsLiveInstance() const { return HasInstance() && Instance() == this; }

// Tells whether the board can draw this pair of images. On failure the reason goes to *why, which
// may be null.
bool Board::CheckPicture(const engine::Sprite* color, const engine::Sprite* gray, std::string* why) {
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!color || !color->texture) return fail("no colour image");
    if (!gray || !gray->texture) return fail("no grey image");
    const int w = color->texture->Width(), h = color->texture->Height();
    // The board uses one size for both axes, in its grids, its texture and its camera fit, so only
    // square pictures are accepted.
    if (w <= 0 || w != h) return fail("colour image is " + std::to_string(w) + "x" + std::to_string(h) + ", not square");
    const int gw = gray->texture->Width(), gh = gray->texture->Height();
    if (gw != w || gh != h)
        return fail("grey image is " + std::to_string(gw) + "x" + std::to_string(gh) + ", colour image " +
                    std::to_string(w) + "x" + std::to_string(h));
    return true;
}

// ---------------------------------------------------------------- loading

void Board::OnEnable() {
    // A duplicate board is on its way out and loads nothing.
    if (!IsLiveInstance()) return;
    EnableStep();
}

void Board::ClearState() {
    dataTiles.clear();
    zoom = -1;
    hasTilePainted = false;
    progressSaveDue_ = -1;
    isGameComplete = false;
    boosterPaid_.clear();
    restoring_ = false;
    paidBefore_ = false;
    replaying = false;
    tiles.clear();
    numTiles.assign(1, -1);
    colors.clear();
    paintedTiles.clear();
    notPaintedTiles.Clear();
    beingHighlights.Clear();
    ForgetHighlightQuads();
    for (auto& list : tilesByNumber_) list.clear();
    for (auto& list : indicesByNumber_) list.clear();
    errorTiles.clear();
    tileStatus.clear();
    paintOrder.clear();
}

void Board::EnableStep() {
    // Enabled again without leaving first: give the old tiles and meshes back.
    if (loaded_) ResetVariables();
    ClearState();
    if (completeArt) completeArt->SetActive(false);
    if (boardCam) {
        Vec3 p = boardCam->transform().Position();
        boardCam->transform().SetPosition({0, 0, p.z});
    }
    if (mainCam) mainCam->SetEnabled(true);
    transform().SetPosition({0, 0, 0});

    auto& prefs = CUtils::Prefs();
    vibrationEnabled = prefs.GetInt(kVibrationKey, 0) == 1 && engine::Input::IsMobilePlatform();
    myWorkItem = CUtils::BuildListFromString<std::string>(prefs.GetString(kMyWorkKey), '|');

    std::string why;
    if (!CheckPicture(GameState::colorImage.get(), GameState::grayImage.get(), &why)) {
        // Never open a picture the board cannot draw: nothing is built or saved.
        Log::Error("Picture " + GameState::libraryItemName + " cannot be opened: " + why);
        colorImage = grayImage = nullptr;
        size = 0;
        progressPrefKey.clear();
        itemStatusPrefKey.clear();
        paintOrderPrefKey.clear();
        isGameComplete = true;
        if (eventHandler) eventHandler->SetActive(false);
        return;
    }
    colorImage = GameState::colorImage->texture;
    grayImage = GameState::grayImage->texture;
    size = colorImage->Width();

    progressPrefKey = "game_progress_" + GameState::libraryItemName;
    itemStatusPrefKey = "item_status_" + GameState::libraryItemName;
    paintOrderPrefKey = paint_order::Key(GameState::libraryItemName);

    const bool finished = prefs.GetString(itemStatusPrefKey) == "complete";
    replaying = finished && replay::IsReplaying(GameState::libraryItemName);
    if (replaying) {
        progressPrefKey = replay::ProgressKey(GameState::libraryItemName);
        paintOrderPrefKey = replay::PaintOrderKey(GameState::libraryItemName);
    }
    isGameComplete = finished && !replaying;
    if (eventHandler) eventHandler->SetActive(!isGameComplete);

    if (isGameComplete) {
        LoadCompleteGame();
        if (GameController::instance) GameController::instance->OnComplete(0, true);
    } else {
        if (auto* h = HelpController::Instance()) h->ShowHelpButton();
        if (auto* b = BucketController::Instance()) b->ShowBucketButton();
        if (auto* b = BombController::Instance()) b->ShowBombButton();
        LoadUncompleteGame();
    }
    CUtils::ShowInterstitialAd();
    CUtils::ShowBannerAd();
}

void Board::LoadUncompleteGame() {
    auto& prefs = CUtils::Prefs();
    // Pixels read straight from the images (rows top to bottom, y up here).
    const uint8_t* colorPixels = colorImage->Pixels().Data();
    const uint8_t* grayPixels = grayImage->Pixels().Data();
    const auto side = static_cast<size_t>(size);
    size_t tileCount = 0;
    for (size_t i = 0, n = side * side; i < n; ++i) {
        Color32 c;
        std::memcpy(&c, colorPixels + i * 4, 4);
        if (board_rules::IsTilePixel(c)) ++tileCount;
    }
    ReadProgress(tileCount);
    storeMerges_ = prefs.Merges();

    // The meshes and the texture are written in the same pass as the tiles.
    mainObject = CreateMesh(1);
    coverObject = CreateMesh(kCoverCoef);
    highlightObject = CreateMeshObject();
    errorObject = CreateMeshObject();
    mainObject->SetName("Main Tiles");
    coverObject->SetName("Cover Tiles");
    highlightObject->SetName("Highlight Tiles");
    errorObject->SetName("Error Tiles");
    auto* mainRenderer = mainObject->GetComponent<engine::MeshRenderer>();
    auto* coverRenderer = coverObject->GetComponent<engine::MeshRenderer>();
    auto* highlightRenderer = highlightObject->GetComponent<engine::MeshRenderer>();
    auto* errorRenderer = errorObject->GetComponent<engine::MeshRenderer>();
    // The last picture's main and cover meshes, arrays and all: a load of
    // the same size overwrites them in place (no zero fill, no new pages).
    if (spareMainMesh_) mainRenderer->mesh = std::move(spareMainMesh_);
    if (spareCoverMesh_) coverRenderer->mesh = std::move(spareCoverMesh_);
    mainMesh = mainRenderer->mesh;
    coverMesh = coverRenderer->mesh;
    highlightMesh = highlightRenderer->mesh;
    errorMesh = errorRenderer->mesh;
    mainRenderer->sortingOrder = 0;
    coverRenderer->sortingOrder = 1;
    highlightRenderer->sortingOrder = 2;
    errorRenderer->sortingOrder = 4;
    for (engine::Mesh* mesh : {mainMesh.get(), coverMesh.get()}) {
        // Grown from empty rather than moved: what it held is written over.
        if (mesh->vertices.capacity() < tileCount * 4) {
            mesh->vertices.clear();
            mesh->colors.clear();
        }
        mesh->vertices.resize(tileCount * 4);
        mesh->colors.resize(tileCount * 4);
        board_rules::ExtendQuadTriangles(mesh->triangles, tileCount);
    }
    BuildBoardTexture();
    uint8_t* texels = boardTexture->Pixels().Data();
    uint8_t* rings = boardRenderer->RingsForWriting();
    notPaintedTiles.Reserve(tileCount);
    // What a tile's colours come to, worked out once per number and grey
    // (a picture has a few dozen colours; its tiles repeat them).
    struct Look {
        Color32 grayPixel{};
        bool known = false;
        Color color, gray;
        Color32 cover, coverShown;
    };
    std::vector<Look> looks;

    board_rules::ColorNumbering numbering;
    Tile::mainCam = mainCam;
    Tile::eventHandler = eventHandler;
    tiles.reserve(tileCount);
    paintedTiles.reserve(tileCount);
    // The bomb finds its tiles by pixel: the grid fills as the tiles are placed.
    tileGrid_.assign(side * side, nullptr);
    numberGrid_.assign(tileGrid_.size(), 0);
    bombGridStamp_.assign(tileGrid_.size(), 0);
    bombStamp_ = 0;
    const Color32 back = Color32::From(backColor);
    const Color32 clear{};
    const Color32 backdrop = backdrop_;
    // Written through locals: the byte stores of texels and rings could
    // alias any member, which the compiler would then read again per tile.
    engine::Vec3* mainVertex = mainMesh->vertices.data();
    engine::Vec3* coverVertex = coverMesh->vertices.data();
    Color32* mainColor = mainMesh->colors.data();
    Color32* coverColor = coverMesh->colors.data();
    Tile** gridOut = tileGrid_.data();
    int* numberOut = numberGrid_.data();
    numberOfTile_.resize(tileCount);
    int* tileNumberOut = numberOfTile_.data();
    const int* status = tileStatus.data();
    TilePooler& pool = *tilePooler;
    const float half = Tile::size / 2, coverHalf = Tile::size / 2 * kCoverCoef;
    int index = 0;
    for (int x = 0; x < size; ++x) {
        const float cx = (static_cast<float>(x) + 0.5f) * Tile::size;
        const uint8_t* colorColumn = colorPixels + static_cast<size_t>(x) * 4;
        const uint8_t* grayColumn = grayPixels + static_cast<size_t>(x) * 4;
        uint8_t* texelColumn = texels + static_cast<size_t>(x) * 4;
        for (int y = 0; y < size; ++y) {
            // Row side - 1 - y of the images and the texture (rows from the top).
            const size_t row = (side - 1 - static_cast<size_t>(y)) * side * 4;
            Color32 p;
            std::memcpy(&p, colorColumn + row, 4);
            uint8_t* texel = texelColumn + row;
            if (!board_rules::IsTilePixel(p)) {
                std::memcpy(texel, &backdrop, 4);
                continue;
            }
            Color32 g;
            std::memcpy(&g, grayColumn + row, 4);
            const auto k = static_cast<size_t>(index);
            const size_t cell = static_cast<size_t>(x) * side + static_cast<size_t>(y);

            Tile* tile = pool.GetPooledTile();
            const bool painted = status[k] != 0;
            const int number = numbering.NumberOf(p);
            if (looks.size() <= static_cast<size_t>(number)) looks.resize(static_cast<size_t>(number) + 1);
            Look& look = looks[static_cast<size_t>(number)];
            if (!look.known || !(look.grayPixel == g)) {
                look.known = true;
                look.grayPixel = g;
                look.color = p.ToColor();
                look.gray = board_rules::CoverGray(g.ToColor());
                look.cover = Color32::From(look.gray);
                look.coverShown = Over(look.cover.ToColor(), backColor);
            }
            tile->x = x;
            tile->y = y;
            tile->index = index;
            tile->number = number;
            tile->isPainted = painted;
            tile->shown = true;
            tile->raised = false;
            tile->color32 = p;
            tile->board = this;
            tile->color = look.color;
            tile->gray = look.gray;
            if (painted)
                paintedTiles.push_back(tile);
            else
                notPaintedTiles.PushBack(tile);
            tiles.push_back(tile);
            gridOut[cell] = tile;
            tileNumberOut[k] = number;

            // Numbers appear in order, so the record of number k is at k - 1.
            if (static_cast<size_t>(number) > dataTiles.size()) dataTiles.push_back({number, 0, 0});
            DataTiles& d = dataTiles[static_cast<size_t>(number) - 1];
            if (painted)
                ++d.Painted;
            else
                ++d.NotPainted;
            if (!painted) numberOut[cell] = number;

            // Its quads (as board_rules::AppendQuad makes them), colours and texel.
            const float cy = (static_cast<float>(y) + 0.5f) * Tile::size;
            engine::Vec3* mv = mainVertex + k * 4;
            mv[0] = {cx - half, cy - half, 0};
            mv[1] = {cx - half, cy + half, 0};
            mv[2] = {cx + half, cy + half, 0};
            mv[3] = {cx + half, cy - half, 0};
            engine::Vec3* cv = coverVertex + k * 4;
            cv[0] = {cx - coverHalf, cy - coverHalf, 0};
            cv[1] = {cx - coverHalf, cy + coverHalf, 0};
            cv[2] = {cx + coverHalf, cy + coverHalf, 0};
            cv[3] = {cx + coverHalf, cy - coverHalf, 0};
            const Color32 m = painted ? p : back;
            const Color32 c = painted ? clear : look.cover;
            // One by one: a filled block went through the stack and stalled.
            Color32* mc = mainColor + k * 4;
            mc[0] = mc[1] = mc[2] = mc[3] = m;
            Color32* cc = coverColor + k * 4;
            cc[0] = cc[1] = cc[2] = cc[3] = c;
            const Color32 shown = painted ? p : look.coverShown;
            std::memcpy(texel, &shown, 4);
            rings[static_cast<size_t>(y) * side + static_cast<size_t>(x)] = painted ? 0 : 1;
            ++index;
        }
    }
    // Each number's lists in load order, after the pass: written in it, a
    // few dozen lists filling side by side with the pass's other streams
    // cost more than this second look at the numbers.
    if (tilesByNumber_.size() < dataTiles.size() + 1) {
        tilesByNumber_.resize(dataTiles.size() + 1);
        indicesByNumber_.resize(dataTiles.size() + 1);
    }
    for (const DataTiles& d : dataTiles) {
        tilesByNumber_[static_cast<size_t>(d.Number)].reserve(static_cast<size_t>(d.Painted + d.NotPainted));
        indicesByNumber_[static_cast<size_t>(d.Number)].reserve(static_cast<size_t>(d.Painted + d.NotPainted));
    }
    for (size_t k = 0, n = tiles.size(); k < n; ++k) {
        const auto number = static_cast<size_t>(numberOfTile_[k]);
        tilesByNumber_[number].push_back(tiles[k]);
        indicesByNumber_[number].push_back(static_cast<int>(k));
    }
    colors = numbering.Colors();
    // Unpainted tiles left per number, -1 for none.
    numTiles.assign(colors.size() + 1, -1);
    for (const DataTiles& d : dataTiles)
        if (d.NotPainted > 0) numTiles[static_cast<size_t>(d.Number)] = d.NotPainted;
    // The painting order so far (painted tiles only, each once); room for the rest up front.
    paintOrder = paint_order::Parse(prefs.GetString(paintOrderPrefKey), tiles.size(), &tileStatus);
    paintOrder.reserve(tiles.size());
    mainMesh->MarkDirty();
    coverMesh->MarkDirty();
    boardTexture->Apply();
    BuildNumbersAndInput();

    if (bottomButtons) {
        bottomButtons->completeNumers = GetCompletePainting();
        bottomButtons->selectedNumber = GetSelectedNumber();
    }
    const int selected = GetSelectedNumber();
    const BottomInfo info = GetBottomInfo();
    if (bottomButtons) bottomButtons->LoadButtons(colors, info);

    boardSize = 0.1f * static_cast<float>(size);
    transform().SetPosition({-boardSize / 2, -boardSize / 2 - 1, 0});

    const auto fit = FitPaintingView();
    maxOrthographicSize = fit.maxOrthographicSize;
    PlaceCamera(fit.cameraY);

    if (cameraZoom) {
        if (engine::Input::IsMobilePlatform()) {
            cameraZoom->SetEnabled(false);
        } else {
            cameraZoom->SetEnabled(true);
            cameraZoom->Zoom = maxOrthographicSize;
            cameraZoom->ZoomMin = minOrthographicSize;
            cameraZoom->ZoomMax = maxOrthographicSize;
        }
    }

    Highlight(selected);
    if (auto* s = Tamsel::ProgressImageSlider::Instance()) s->EnableSlider();
    loaded_ = true;
    // Stored as painted to the last tile but never marked complete (a kill
    // after a booster was paid, a damaged status): it is complete now.
    if (!tiles.empty() && notPaintedTiles.Empty()) FinishPicture();
}

void Board::ReadProgress(size_t tileCount) {
    auto& prefs = CUtils::Prefs();
    const std::string stored = prefs.GetString(progressPrefKey);
    if (stored.empty()) {  // nothing painted yet
        tileStatus.assign(tileCount, 0);
        return;
    }
    size_t faults = 0;
    tileStatus = board_rules::ParseProgress(stored, tileCount, &faults);
    if (faults == 0) return;
    Log::Warning("progress of " + GameState::libraryItemName + " does not fit the picture (" +
                 std::to_string(stored.size()) + " characters for " + std::to_string(tileCount) +
                 " tiles, " + std::to_string(faults) + " not readable); those tiles start unpainted");
    // Kept as read, it would be carried along at every save.
    prefs.SetString(progressPrefKey, board_rules::BuildProgress(tileStatus));
    prefs.Save();
}

void Board::LoadCompleteGame() {
    // Scans in the same order as the tile board, so each colour gets the same number as it had
    // while painting.
    board_rules::ColorNumbering numbering;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (Color32 p = colorImage->GetPixel(x, y); board_rules::IsTilePixel(p)) numbering.NumberOf(p);
    colors = numbering.Colors();
    // With -1 everywhere GetCompletePainting returns each number and GetSelectedNumber returns -1,
    // so the palette is loaded as finished.
    numTiles.assign(colors.size() + 1, -1);

    if (bottomButtons) {
        bottomButtons->completeNumers = GetCompletePainting();
        bottomButtons->selectedNumber = GetSelectedNumber();
    }
    const BottomInfo info = GetBottomInfo();
    if (bottomButtons) bottomButtons->LoadButtons(colors, info);

    CUtils::ShowInterstitialAd();

    if (completeArt) {
        completeArt->SetActive(true);
        if (auto* sr = completeArt->GetComponent<engine::SpriteRenderer>()) sr->sprite = GameState::colorImage;
    }

    // The art is measured differently from the tile board: 50 pixels are 0.5 units here and 5
    // units there.
    boardSize = static_cast<float>(size) / 100;
    const float aspect = boardCam ? boardCam->Aspect() : 720.0f / 1280.0f;
    const float artY = completeArt ? completeArt->transform().Position().y : 0;
    const auto fit = board_rules::FitCamera(CanvasSize().y, info, boardSize, aspect, 0, artY);
    maxOrthographicSize = fit.maxOrthographicSize;
    if (boardCam) boardCam->orthographicSize = maxOrthographicSize;
    PlaceCamera(fit.cameraY);

    if (mainCam) mainCam->SetEnabled(false);
    if (cameraZoom) cameraZoom->SetEnabled(false);
    loaded_ = true;
}

board_rules::CameraFit Board::FitPaintingView() {
    const float aspect = boardCam ? boardCam->Aspect() : 720.0f / 1280.0f;
    fittedCanvas_ = CanvasSize();
    fittedAspect_ = aspect;
    // In a wide window the booster row (160) and the banner (80) float over the picture.
    return board_rules::FitCamera(fittedCanvas_.y, GetBottomInfo(), boardSize, aspect, 120,
                                  transform().Position().y + boardSize / 2, 160, 80);
}

void Board::RefitCamera() {
    if (!boardCam) return;
    // At the whole-picture view it stays the whole picture; closer in, the
    // zoom is kept where the new limit allows it.
    const bool whole = boardCam->orthographicSize >= maxOrthographicSize * 0.999f;
    const auto fit = FitPaintingView();
    maxOrthographicSize = fit.maxOrthographicSize;
    const float size = whole ? maxOrthographicSize : std::min(boardCam->orthographicSize, maxOrthographicSize);
    if (whole) {
        PlaceCamera(fit.cameraY);
    } else {
        const float z = boardCam->transform().Position().z;
        boardCamOriginalPosition = {0, fit.cameraY, z};
    }
    boardCam->orthographicSize = size;
    if (fixedCam) fixedCam->orthographicSize = size;
    if (cameraZoom && cameraZoom->Enabled()) {
        cameraZoom->ZoomMax = maxOrthographicSize;
        cameraZoom->Zoom = size;
    }
}

// Keeps the camera's depth and remembers the position, because the finishing move in PaintTile
// brings the camera back to it.
void Board::PlaceCamera(float cameraY) {
    const float z = boardCam ? boardCam->transform().Position().z : 0;
    boardCamOriginalPosition = {0, cameraY, z};
    if (boardCam) boardCam->transform().SetPosition(boardCamOriginalPosition);
}

engine::Vec2 Board::CanvasSize() const {
    if (mainCanvasTr) return mainCanvasTr->Size();
    return {720, 1280};
}

GameObject* Board::CreateMeshObject() {
    GameObject* object = GameObject::Create("Mesh", gameObject());
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Create();
    renderer->texture = material;
    return object;
}

GameObject* Board::CreateMesh(float /*tileSizeCoef*/) {
    // Its quads are written by the load, in the pass that makes the tiles.
    return CreateMeshObject();
}

void Board::BuildBoardTexture() {
    // The meshes stay the record; the texture draws them (triangle fills
    // leave light lines between tiles of one colour at some zooms).
    mainObject->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    coverObject->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    boardTexture = engine::Texture::Create(size, size);
    boardTexture->filter = engine::FilterMode::Point;
    boardTexture->name = "board";
    boardRenderer = mainObject->AddComponent<engine::GridRenderer>();
    boardRenderer->cells = boardTexture;
    boardRenderer->cellSize = Tile::size;
    boardRenderer->ringColor = Color32::From(backColor);
    boardRenderer->ringWidth = (1 - kCoverCoef) / 2;
    boardRenderer->sortingOrder = 0;
    // The load writes the texels and rings.
    SetBackdrop();
}

void Board::SetBackdrop() {
    const bool opaque = boardCam && boardCam->clearFlags == engine::ClearFlags::SolidColor;
    backdrop_ = opaque ? Color32::From(boardCam->backgroundColor) : Color32{};
    backdrop_.a = opaque ? 255 : 0;
    boardRenderer->blend = !opaque;
}

void Board::FillBoardTexture() {
    SetBackdrop();
    engine::Image& img = boardTexture->Pixels();
    for (size_t i = 0, n = static_cast<size_t>(size) * static_cast<size_t>(size); i < n; ++i)
        std::memcpy(img.Data() + i * 4, &backdrop_, 4);
    const float t = zoom < 0 ? 0 : engine::Clamp01(zoom);
    auto write = [&](int x, int y, Color32 c, bool ringed) {
        uint8_t* p = img.Data() + (static_cast<size_t>(size - 1 - y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
        std::memcpy(p, &c, 4);
        boardRenderer->SetRinged(x, y, ringed);
    };
    for (const Tile* tile : tiles)
        write(tile->x, tile->y,
              tile->isPainted ? Color32::From(tile->color) : Over(board_rules::TowardsWhite(tile->gray, t), backColor),
              !tile->isPainted);
    boardTexture->Apply();
}

// Changes the pixel in memory only. The caller must call Apply afterwards, which lets a loop over
// many tiles do it once.
void Board::WriteTexel(const Tile* tile, Color32 shown) {
    uint8_t* p = boardTexture->Pixels().Data() +
                 (static_cast<size_t>(size - 1 - tile->y) * static_cast<size_t>(size) + static_cast<size_t>(tile->x)) * 4;
    p[0] = shown.r;
    p[1] = shown.g;
    p[2] = shown.b;
    p[3] = shown.a;
}

DataTiles* Board::GetDataTiles(int number) {
    for (auto& d : dataTiles)
        if (d.Number == number) return &d;
    return nullptr;
}

// Moves a number from "none" to counting: the first tile turns -1 into 1, the second makes it 2.
// Adding 1 to -1 would lose the first tile.
void Board::AddUnpaintedTile(Tile* tile) {
    const auto n = static_cast<size_t>(tile->number);
    if (numTiles.size() <= n) numTiles.resize(n + 1, -1);
    numTiles[n] = numTiles[n] < 0 ? 1 : numTiles[n] + 1;
}

// Looks for -1, the state of a number that had no unpainted tile at loading. A number finished
// during play stands at 0 and is not returned, so this is meant for building the palette.
std::vector<int> Board::GetCompletePainting() const {
    std::vector<int> out;
    for (int n = 1; n <= static_cast<int>(colors.size()); ++n)
        if (static_cast<size_t>(n) >= numTiles.size() || numTiles[static_cast<size_t>(n)] < 0) out.push_back(n);
    return out;
}

// Returns the lowest number that still has unpainted tiles, or -1 when there is none. PaintTile
// uses that -1 as part of its test for a finished picture.
int Board::GetSelectedNumber() const {
    const size_t count = std::min(colors.size() + 1, numTiles.size());
    for (size_t n = 1; n < count; ++n)
        if (numTiles[n] > 0) return static_cast<int>(n);
    return -1;
}

BottomInfo Board::GetBottomInfo() const {
    // A landscape window keeps the palette of a portrait screen (centred):
    // a sixth of a wide canvas would make buttons that cover the board.
    const engine::Vec2 canvas = CanvasSize();
    // A 1920x1080 window counts as min(1920, 1080 * 9 / 16) = 607.5 wide, while a 720x1280 screen
    // keeps its 720.
    return board_rules::MakeBottomInfo(std::min(canvas.x, canvas.y * 9 / 16), static_cast<int>(colors.size()));
}

// Clamped because -1 is a marker and not a count. Numbers outside the table give 0 too.
int Board::GetCountNotPaintedTiles(int number) const {
    if (number <= 0 || static_cast<size_t>(number) >= numTiles.size()) return 0;
    return std::max(numTiles[static_cast<size_t>(number)], 0);
}

void Board::ResetVariables() {
    StopBoosterPainting();
    UnloadTiles();
    if (bottomButtons) bottomButtons->ResetVariables();
    // Their renderers, gone at the end of the frame, let the kept meshes go now.
    for (GameObject* o : {mainObject, coverObject})
        if (auto* r = o ? o->GetComponent<engine::MeshRenderer>() : nullptr) r->mesh = nullptr;
    for (GameObject** o : {&mainObject, &coverObject, &highlightObject, &errorObject, &numbersObject_, &inputObject_}) {
        if (*o) engine::Destroy(*o);
        *o = nullptr;
    }
    tileNumbers_ = nullptr;
    numberGrid_.clear();
    // Kept for the next picture (see spareMainMesh_).
    if (mainMesh) spareMainMesh_ = std::move(mainMesh);
    if (coverMesh) spareCoverMesh_ = std::move(coverMesh);
    mainMesh = coverMesh = highlightMesh = errorMesh = nullptr;
    boardTexture = nullptr;
    boardRenderer = nullptr;
    loaded_ = false;
}

void Board::UnloadTiles() {
    touchedTiles_.clear();
    for (auto& list : tilesByNumber_) list.clear();
    for (auto& list : indicesByNumber_) list.clear();
    // Back in reverse, so the next picture takes them in the same order.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        (*it)->ResetVariables();
        if (tilePooler) tilePooler->FreeTile(*it);
    }
    // Their slots are reset: the next load need not visit them again.
    notPaintedTiles.Forget();
    beingHighlights.Forget();
}

// ---------------------------------------------------------------- painting

void Board::PaintTile(Tile* tile) {
    hasTilePainted = true;
    if (progressSaveDue_ < 0) progressSaveDue_ = engine::Time::unscaledTime + kProgressSaveDelay;
    const auto index = static_cast<size_t>(tile->index);
    if (index < tileStatus.size()) tileStatus[index] = 1;
    if (index < tiles.size()) paintOrder.push_back(tile->index);
    const auto number = static_cast<size_t>(tile->number);
    if (number < numTiles.size()) numTiles[number] -= 1;

    // Buttons are made in number order: number k is at k - 1 (searched only
    // when a palette was built otherwise).
    NumberButton* button = nullptr;
    if (bottomButtons) {
        auto& buttons = bottomButtons->numButtons;
        if (number >= 1 && number <= buttons.size() && buttons[number - 1] && buttons[number - 1]->number == tile->number)
            button = buttons[number - 1];
        else
            for (NumberButton* b : buttons)
                if (b && b->number == tile->number) {
                    button = b;
                    break;
                }
    }
    if (button) {
        button->ChangeValueSlider();
    } else {
        Log::Error("tile.number = " + std::to_string(tile->number));
        Log::Error("no palette button for number " + std::to_string(tile->number));
    }
    if (auto* s = Tamsel::ProgressImageSlider::Instance()) s->ChangeValueSlider();

    if (number < numTiles.size() && numTiles[number] == 0) CompletePainting(tile->number - 1);

    notPaintedTiles.Remove(tile);
    paintedTiles.push_back(tile);

    if (!errorTiles.empty())
        if (auto it = std::find(errorTiles.begin(), errorTiles.end(), tile); it != errorTiles.end()) {
            errorTiles.erase(it);
            UpdateErrorMesh();
        }

    const Color32 shown = tile->color32;
    if (mainMesh) DoPaintTile(*mainMesh, tile->index, shown);
    if (coverMesh) DoPaintTile(*coverMesh, tile->index, Color32{0, 0, 0, 0});
    if (const size_t cell = Cell(tile->x, tile->y); cell < numberGrid_.size()) numberGrid_[cell] = 0;
    if (boardTexture) {
        WriteTexel(tile, shown);
        boardTexture->Apply();
        boardRenderer->SetRinged(tile->x, tile->y, false);
    }
    UnHighlight(tile);

    // Tiles left unpainted means some number still has tiles: no scan needed.
    if (notPaintedTiles.Empty() && GetSelectedNumber() == -1) FinishPicture();
    if (restoring_) return;

    auto* bucket = BucketController::Instance();
    auto* bomb = BombController::Instance();
    if (bucket && bucket->isSelectedBucket && !bucket->isPaintBucketNow) {
        StartRoutine(CoBucket(tile));
    } else if (bomb && bomb->GetIsSelectedBomb() && !bomb->isPaintBombNow) {
        StartRoutine(CoBomb(tile));
    }
}

void Board::FinishPicture() {
    if (isGameComplete) return;
    {
        const std::string event = "image_end_" + itemStatusPrefKey;
        SecondAnalytics::ReportEvent(event);
        FirebaseController::LogEvent(event);

        isGameComplete = true;
        if (eventHandler) eventHandler->SetActive(false);

        auto& prefs = CUtils::Prefs();
        prefs.SetString(itemStatusPrefKey, "complete");
        // A finished replay's order is the picture's order now; its own keys go.
        prefs.SetString(paint_order::Key(GameState::libraryItemName), paint_order::Format(paintOrder));
        // A replay, or a picture whose finished status the store read late,
        // was paid for when it was first finished: nothing again.
        const bool wasReplay = replaying || paidBefore_;
        if (replaying) {
            replay::Clear(GameState::libraryItemName);
            replaying = false;
            paintOrderPrefKey = paint_order::Key(GameState::libraryItemName);
        }
        prefs.Save();
        UpdateMywork();
        if (GameController::instance) GameController::instance->OnComplete(0.3f, wasReplay);

        if (cameraZoom) cameraZoom->ZoomMax = 2 * maxOrthographicSize;
        if (boardCam) {
            engine::Tweens::Value(boardCam->orthographicSize, 2 * maxOrthographicSize, motion::MoveTime(0.3f),
                                  [this](float v) { OnUpdateValue(v); })
                .SetTarget(gameObject());
            engine::Tweens::Move(boardCam->gameObject(), boardCamOriginalPosition, motion::MoveTime(0.3f));
        }
        Timer::Schedule(this, 0.15f, [] { Sound::Play(Sound::Others::Win, 1); });
    }
}

engine::Vec3 Board::TileWorldPosition(const Tile& tile, float z) const {
    return transform().TransformPoint(
        {(static_cast<float>(tile.x) + 0.5f) * Tile::size, (static_cast<float>(tile.y) + 0.5f) * Tile::size, z});
}

// Asks the processor to load what PaintTile will touch for this tile. It changes no data, so
// leaving it out would cost only time, but its index tests must hold as they do there to keep the
// pointers in range.
void Board::PrefetchTile(const Tile& tile) const {
    const auto index = static_cast<size_t>(tile.index);
    if (mainMesh && index * 4 < mainMesh->colors.size()) __builtin_prefetch(mainMesh->colors.data() + index * 4, 1);
    if (coverMesh && index * 4 < coverMesh->colors.size()) __builtin_prefetch(coverMesh->colors.data() + index * 4, 1);
    if (index < tileStatus.size()) __builtin_prefetch(tileStatus.data() + index, 1);
    if (const size_t cell = Cell(tile.x, tile.y); cell < numberGrid_.size()) __builtin_prefetch(numberGrid_.data() + cell, 1);
    if (boardTexture && tile.x >= 0 && tile.y >= 0 && tile.x < size && tile.y < size)
        __builtin_prefetch(boardTexture->Pixels().Data() +
                               (static_cast<size_t>(size - 1 - tile.y) * static_cast<size_t>(size) + static_cast<size_t>(tile.x)) * 4,
                           1);
    if (boardRenderer) boardRenderer->PrefetchCell(tile.x, tile.y);
    notPaintedTiles.PrefetchSlot(tile.notPaintedSlot);
    if (tile.highlightSlot >= 0) {
        beingHighlights.PrefetchSlot(tile.highlightSlot);
        // Unhighlighting reads this tile's quad and moves the last one into it.
        if (index < highlightQuadOf_.size()) __builtin_prefetch(highlightQuadOf_.data() + index, 1);
        if (!highlightQuadIndex_.empty())
            __builtin_prefetch(highlightQuadOf_.data() + static_cast<size_t>(highlightQuadIndex_.back()), 1);
    }
}

// Colours the four corners of one tile: index 5 covers entries 20 to 23. An index past the end of
// the mesh is ignored.
void Board::DoPaintTile(engine::Mesh& mesh, int index, Color32 c) {
    const auto first = static_cast<size_t>(index) * 4;
    if (first + 4 > mesh.colors.size()) return;
    Color32* v = mesh.colors.data() + first;
    v[0] = v[1] = v[2] = v[3] = c;
    mesh.MarkColorsDirty();
}

// Takes a button position, not a number. It marks that button as finished, then selects the lowest
// number with tiles left, or hides the selection mark when there is none.
void Board::CompletePainting(int index) {
    if (!bottomButtons) return;
    if (index >= 0 && static_cast<size_t>(index) < bottomButtons->numButtons.size() &&
        bottomButtons->numButtons[static_cast<size_t>(index)])
        bottomButtons->numButtons[static_cast<size_t>(index)]->CompletePainting(true);
    const int number = GetSelectedNumber();
    if (number == -1) {
        if (bottomButtons->selectionTr) bottomButtons->selectionTr->gameObject()->SetActive(false);
        return;
    }
    bottomButtons->SetSelectionPosition(number - 1);
    Highlight(number);
}

// Adds the picture's name once and keeps the order of the list. It does not flush the preferences
// itself.
void Board::UpdateMywork() {
    if (std::find(myWorkItem.begin(), myWorkItem.end(), GameState::libraryItemName) != myWorkItem.end()) return;
    myWorkItem.push_back(GameState::libraryItemName);
    CUtils::Prefs().SetString(kMyWorkKey, CUtils::BuildStringFromCollection(myWorkItem, '|'));
}

void Board::SaveProgress() {
    progressSaveDue_ = -1;
    if (!loaded_ || isGameComplete) return;
    auto& prefs = CUtils::Prefs();
    // The store could not read its file when the picture was opened and has
    // read it since: what the board shows was built without it.
    if (prefs.Merges() != storeMerges_) MergeStoredProgress();
    if (!hasTilePainted || isGameComplete) return;
    WriteProgress();
    prefs.Save();
    if (prefs.Merges() != storeMerges_) {
        // This very save read the file, whose keys won over what was just set.
        MergeStoredProgress();
        if (isGameComplete) return;
        WriteProgress();
        prefs.Save();
    }
    // A replay leaves the finished picture's thumbnail alone.
    if (!replaying) SavePaintingImage();
}

void Board::WriteProgress() {
    auto& prefs = CUtils::Prefs();
    // A replay leaves the finished status (and the finished thumbnail) alone.
    if (!replaying) prefs.SetString(itemStatusPrefKey, "painting");
    UpdateMywork();
    if (boosterPaid_.empty()) {
        prefs.SetString(progressPrefKey, board_rules::BuildProgress(tileStatus));
        prefs.SetString(paintOrderPrefKey, paint_order::Format(paintOrder));
        return;
    }
    // A running booster's tiles are paid for: stored as painted already.
    std::vector<int> status = tileStatus;
    std::vector<int> order = paintOrder;
    for (int i : boosterPaid_) {
        const auto k = static_cast<size_t>(i);
        if (k < status.size() && status[k] == 0) {
            status[k] = 1;
            order.push_back(i);
        }
    }
    prefs.SetString(progressPrefKey, board_rules::BuildProgress(status));
    prefs.SetString(paintOrderPrefKey, paint_order::Format(order));
}

void Board::PayForBooster(const std::vector<Tile*>& willPaint, const std::function<void()>& pay) {
    boosterPaid_.clear();
    for (const Tile* t : willPaint)
        if (!t->isPainted) boosterPaid_.push_back(t->index);
    PayForPaidTiles(pay);
}

void Board::PayForPaidTiles(const std::function<void()>& pay) {
    if (loaded_ && !isGameComplete && !boosterPaid_.empty()) {
        if (CUtils::Prefs().Merges() != storeMerges_) MergeStoredProgress();
        if (!isGameComplete) {
            hasTilePainted = true;
            WriteProgress();
        }
    }
    // The stock's own save writes the tiles with it: one transaction.
    pay();
    CUtils::Prefs().Save();
}

void Board::MergeStoredProgress() {
    auto& prefs = CUtils::Prefs();
    storeMerges_ = prefs.Merges();
    // My work as stored, then what this run added.
    std::vector<std::string> work = CUtils::BuildListFromString<std::string>(prefs.GetString(kMyWorkKey), '|');
    bool added = false;
    for (const std::string& item : myWorkItem)
        if (std::find(work.begin(), work.end(), item) == work.end()) {
            work.push_back(item);
            added = true;
        }
    myWorkItem = std::move(work);
    if (added) prefs.SetString(kMyWorkKey, CUtils::BuildStringFromCollection(myWorkItem, '|'));
    if (!loaded_ || isGameComplete || tiles.empty()) return;

    // A replay's board has its own progress: the finished status is not its.
    const bool storedComplete = !replaying && prefs.GetString(itemStatusPrefKey) == "complete";
    const std::vector<int> stored = board_rules::ParseProgress(prefs.GetString(progressPrefKey), tiles.size());
    std::vector<int> order = paint_order::Parse(prefs.GetString(paintOrderPrefKey), tiles.size(), &stored);
    std::vector<Tile*> recovered;
    for (Tile* t : tiles)
        if (!t->isPainted && (storedComplete || stored[static_cast<size_t>(t->index)] != 0)) recovered.push_back(t);
    if (recovered.empty()) return;
    paidBefore_ = storedComplete;
    Log::Info("progress of " + GameState::libraryItemName + " read late from the store: " +
              std::to_string(recovered.size()) + " tiles painted on the board again");
    // Painted as a load would show them: no effect, sound or booster.
    restoring_ = true;
    for (Tile* t : recovered) {
        if (isGameComplete) break;
        t->isPainted = true;
        PaintTile(t);
        t->shown = false;
    }
    restoring_ = false;
    // The stored order first, then what this run painted.
    std::vector<char> seen(tiles.size(), 0);
    for (int i : order) seen[static_cast<size_t>(i)] = 1;
    for (int i : paintOrder)
        if (i >= 0 && static_cast<size_t>(i) < seen.size() && !seen[static_cast<size_t>(i)]) {
            seen[static_cast<size_t>(i)] = 1;
            order.push_back(i);
        }
    paintOrder = std::move(order);
}

void Board::DeleteProgress() {
    auto& prefs = CUtils::Prefs();
    prefs.DeleteKey(itemStatusPrefKey);
    prefs.DeleteKey(progressPrefKey);
    if (!paintOrderPrefKey.empty()) prefs.DeleteKey(paintOrderPrefKey);
    if (!GameState::libraryItemName.empty()) {
        replay::Clear(GameState::libraryItemName);
        prefs.DeleteKey(paint_order::Key(GameState::libraryItemName));
    }
    prefs.Save();
}

void Board::SavePaintingImage() {
    if (size <= 0) return;
    engine::Image image(size, size);
    for (const Tile* t : tiles) image.SetPixel(t->x, size - 1 - t->y, Color32::From(t->isPainted ? t->color : t->gray));
    // A running booster's tiles are stored as painted: the thumbnail shows them so.
    for (int i : boosterPaid_)
        if (i >= 0 && static_cast<size_t>(i) < tiles.size()) {
            const Tile* t = tiles[static_cast<size_t>(i)];
            image.SetPixel(t->x, size - 1 - t->y, Color32::From(t->color));
        }
    const std::string path = engine::DataFolder::FilePath(GameState::libraryItemName + ".png");
    if (auto result = engine::SavePng(path, image); !result.ok)
        Log::Error("Snapshot " + path + " not written: " + result.error);
}

void Board::OnUpdateValue(float value) {
    if (cameraZoom) cameraZoom->Zoom = value;
}

// The tile is listed once however often it is hit, but the vibration is asked for each time.
void Board::PaintErrorTile(Tile* tile) {
    if (std::find(errorTiles.begin(), errorTiles.end(), tile) == errorTiles.end()) errorTiles.push_back(tile);
    UpdateErrorMesh();
    if (vibrationEnabled) VibrateOnError();
}

void Board::VibrateOnError() {
    // The time is stored even when the device stays still, so a quick run of errors keeps it
    // quiet. After one at 0 s, those at 0.15 s and 0.30 s are each only 0.15 s behind the last and
    // do not vibrate.
    if (engine::Time::time - lastVibrateTime > 0.2f) engine::Platform::Vibrate();
    lastVibrateTime = engine::Time::time;
}

// ---------------------------------------------------------------- overlays

void Board::Highlight(int number) {
    beingHighlights.ForEach([](Tile* t) { t->raised = false; });
    beingHighlights.Clear();
    if (number > 0 && static_cast<size_t>(number) < tilesByNumber_.size()) {
        // A number's tiles lie all over a large picture: they are asked for
        // ahead, so the misses overlap. They are in cache for the mesh after.
        const std::vector<Tile*>& list = tilesByNumber_[static_cast<size_t>(number)];
        constexpr size_t kAhead = 8;
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) list[i + kAhead]->PrefetchSelf();
            Tile* t = list[i];
            if (t->isPainted || !notPaintedTiles.Contains(t)) continue;
            beingHighlights.PushBack(t);
            t->raised = true;  // towards the camera
        }
    }
    UpdateHighlightMesh();
}

void Board::WriteHighlightQuad(size_t quad, const Tile* tile) {
    // Tiles share their template's colours: the colour is worked out again
    // only when they or the zoom differ from the last quad's.
    if (!(tile->highlight1 == lastHighlight1_ && tile->highlight2 == lastHighlight2_ && zoom == lastHighlightZoom_)) {
        lastHighlight1_ = tile->highlight1;
        lastHighlight2_ = tile->highlight2;
        lastHighlightZoom_ = zoom;
        const engine::Color tint = board_rules::HighlightColor(tile->highlight1, tile->highlight2, zoom);
        lastHighlight_ = Color32::From(tint);
        lastHighlightMid_ = Color32::From(engine::Color::Lerp(tint, kHighlightSheen, 0.5f));
    }
    // A tint alone reads like a tile that is dark anyway: each quad also
    // shades from its tint to a light corner, a mark of shape, not colour.
    Color32* c = highlightMesh->colors.data() + quad * 4;
    c[0] = lastHighlight_;
    c[1] = c[3] = lastHighlightMid_;
    c[2] = kHighlightSheen32;
}

void Board::UnHighlight(Tile* tile) {
    // A tile not highlighted (its slot says so) leaves its quad entry unread:
    // it is not asked for ahead, so reading it would wait for memory.
    if (!beingHighlights.Remove(tile)) return;
    const auto index = static_cast<size_t>(tile->index);
    const int quad = index < highlightQuadOf_.size() ? highlightQuadOf_[index] : -1;
    if (!highlightMesh || quad < 0) return;
    // Move the last quad into the hole: one quad changes, not the whole mesh.
    engine::Mesh& mesh = *highlightMesh;
    const size_t last = highlightQuadIndex_.size() - 1;
    const auto q = static_cast<size_t>(quad);
    if (q != last) {
        // The moved quad's tile is found by its index, not visited.
        std::copy_n(mesh.vertices.data() + last * 4, 4, mesh.vertices.data() + q * 4);
        std::copy_n(mesh.colors.data() + last * 4, 4, mesh.colors.data() + q * 4);
        highlightQuadIndex_[q] = highlightQuadIndex_[last];
        highlightQuadOf_[static_cast<size_t>(highlightQuadIndex_[q])] = quad;
    }
    highlightQuadIndex_.pop_back();
    // Shrinking by one quad: no growth path to check.
    mesh.vertices.erase(mesh.vertices.end() - 4, mesh.vertices.end());
    mesh.colors.erase(mesh.colors.end() - 4, mesh.colors.end());
    mesh.triangles.erase(mesh.triangles.end() - 6, mesh.triangles.end());
    highlightQuadOf_[index] = -1;
    mesh.MarkDirty();
}

// Resets only the entries in use, so the cost follows the size of the highlight and not that of
// the board.
void Board::ForgetHighlightQuads() {
    for (const int index : highlightQuadIndex_) highlightQuadOf_[static_cast<size_t>(index)] = -1;
    highlightQuadIndex_.clear();
}

void Board::UpdateHighlightMesh() {
    // Runs before the mesh check, so the tables are emptied even when there is nothing to draw
    // into.
    ForgetHighlightQuads();
    if (!highlightMesh) return;
    if (highlightQuadOf_.size() < tiles.size()) highlightQuadOf_.resize(tiles.size(), -1);
    engine::Mesh& mesh = *highlightMesh;
    mesh.vertices.clear();
    // Colours get their full length up front because WriteHighlightQuad writes by position,
    // whereas vertices are appended one quad at a time.
    mesh.colors.resize(beingHighlights.Count() * 4);
    beingHighlights.ForEach([&](Tile* t) {
        const size_t quad = highlightQuadIndex_.size();
        highlightQuadOf_[static_cast<size_t>(t->index)] = static_cast<int>(quad);
        highlightQuadIndex_.push_back(t->index);
        board_rules::AppendQuad(mesh.vertices, t->x, t->y, 0.95f);
        WriteHighlightQuad(quad, t);
    });
    board_rules::BuildQuadTriangles(mesh.triangles, highlightQuadIndex_.size());
    mesh.MarkDirty();
}

// Rebuilds the mesh from the whole list on each change, with full-size quads and each tile's own
// error colour. An empty list gives an empty mesh.
void Board::UpdateErrorMesh() {
    if (!errorMesh) return;
    engine::Mesh& mesh = *errorMesh;
    mesh.vertices.clear();
    mesh.colors.clear();
    for (const Tile* t : errorTiles) {
        board_rules::AppendQuad(mesh.vertices, t->x, t->y, 1);
        mesh.colors.insert(mesh.colors.end(), 4, Color32::From(t->errorColor));
    }
    board_rules::BuildQuadTriangles(mesh.triangles, errorTiles.size());
    mesh.MarkDirty();
}

void Board::ZoomUpdate() {
    // The numbers need both conditions: more than 15 percent zoomed in, and a view smaller than
    // the marked size. On a small picture one can hold without the other.
    const bool show = zoom > 0.15f && boardCam && boardCam->orthographicSize < markedOrthographicSize;
    if (tileNumbers_) tileNumbers_->shown = show;
    UpdateNotPaintedTiles();
    // The highlight colour depends on the zoom, so its quads have to be coloured again after each
    // change.
    UpdateHighlightMesh();
}

// Fades the covers of unpainted tiles towards white as the zoom grows. Painted tiles are not in
// the list, so their clear covers stay untouched.
void Board::UpdateNotPaintedTiles() {
    if (!coverMesh) return;
    const float t = engine::Clamp01(zoom);
    Color32* colorsOut = coverMesh->colors.data();
    const size_t count = coverMesh->colors.size();
    notPaintedTiles.ForEach([&](Tile* tile) {
        const auto first = static_cast<size_t>(tile->index) * 4;
        if (first + 4 > count) return;
        const Color cover = board_rules::TowardsWhite(tile->gray, t);
        const Color32 c = Color32::From(cover);
        colorsOut[first] = colorsOut[first + 1] = colorsOut[first + 2] = colorsOut[first + 3] = c;
        // The texture has no layers, so it gets the cover already mixed over the back colour,
        // while the mesh keeps the cover on its own.
        if (boardTexture) WriteTexel(tile, Over(cover, backColor));
    });
    coverMesh->MarkColorsDirty();
    if (boardTexture) boardTexture->Apply();
}

bool Board::NumbersShown() const { return tileNumbers_ && tileNumbers_->shown; }

// Creates the number display and one touch area for the whole board, in place of a collider on
// each tile. ResetVariables destroys both objects.
void Board::BuildNumbersAndInput() {
    // Both sit on the board's origin, so board coordinates are theirs.
    numbersObject_ = GameObject::Create("Tile Numbers", gameObject());
    numbersObject_->layer = gameObject()->layer;
    tileNumbers_ = numbersObject_->AddComponent<TileNumbers>();
    tileNumbers_->board = this;
    tileNumbers_->font = numberFont;
    tileNumbers_->fontSize = numberFontSize;
    tileNumbers_->characterSize = numberCharacterSize;
    tileNumbers_->color = numberColor;
    tileNumbers_->sortingOrder = numberSortingOrder;

    inputObject_ = GameObject::Create("Tile Input", gameObject());
    inputObject_->layer = gameObject()->layer;
    const float side = static_cast<float>(size) * Tile::size;
    auto* collider = inputObject_->AddComponent<engine::BoxCollider2D>();
    collider->size = {side, side};
    // The board's origin is its lower left corner, while the box is centred on its offset, so half
    // a side on each axis makes it cover the tiles exactly.
    collider->offset = {side / 2, side / 2};
    inputObject_->AddComponent<TileInput>()->board = this;
}

// Update polls only the tiles listed here, each once, and so need not visit the whole board.
void Board::TrackTouch(Tile* tile) {
    if (std::find(touchedTiles_.begin(), touchedTiles_.end(), tile) == touchedTiles_.end()) touchedTiles_.push_back(tile);
}

void Board::Update() {
    for (Tile* t : touchedTiles_) t->CheckTouchCancel();
    std::erase_if(touchedTiles_, [](Tile* t) { return !t->isTouch; });
    // As at home, the back key closes the topmost window first (the booster
    // shop, the finish-now offer); with none open it leaves the picture.
    if (engine::Input::GetKeyDown(engine::Key::Escape) && GameController::instance && !back_key::CloseTopWindow())
        GameController::instance->OnMainBackClick(true);
    if (boardTexture && boardCam) {
        Color32 bg = Color32::From(boardCam->backgroundColor);
        bg.a = 255;
        if (!boardRenderer->blend && !(bg == backdrop_)) FillBoardTexture();
    }
    if (progressSaveDue_ >= 0 && engine::Time::unscaledTime >= progressSaveDue_) SaveProgress();
    if (isGameComplete || !boardCam) return;
    if (loaded_ && (CanvasSize() != fittedCanvas_ || boardCam->Aspect() != fittedAspect_)) RefitCamera();
    if (fixedCam) fixedCam->orthographicSize = boardCam->orthographicSize;
    const float z = board_rules::ZoomFraction(boardCam->orthographicSize, maxOrthographicSize, minOrthographicSize);
    if (z != zoom) {
        zoom = z;
        ZoomUpdate();
    }
}

void Board::OnApplicationPause(bool paused) {
    // Does not wait for the deadline, since a paused app may be ended without another Update.
    if (paused) SaveProgress();
}
