/*
 * Builds the scrolling map window from code, over a layout read from a JSON file. The file gives
 * the picture's size, its image and each level's rectangles in picture pixels. These become
 * fractional anchors on the shown map, so buttons, name plates and scroll anchors stay on the art
 * at whatever size it is drawn. A level without file data gets a computed place instead, so the
 * window has a button for every level key. Each part is stored in the window component as it is
 * made, and that component is returned.
 */
#include "framework/I18n.h"
#include "scenes/MapSetup.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/App.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/MyButton.h"
#include "map/MapController.h"
#include "map/MapWindow.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace scenes {
namespace {

using window_kit::Centred;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kDim{0.08f, 0.05f, 0.14f, 0.62f};
constexpr Color kBlackout{0.1f, 0.08f, 0.16f, 0.55f};
// Used for both the viewport and the map, so the picture fills the viewport across and needs only
// vertical scrolling.
constexpr float kMapWidth = 560;  // canvas units the map picture is shown at

// One level's place on the map, in the picture's pixels (y up).
struct Stop {
    // The order of these first six values matters: the fallback in BuildMapWindow fills them by
    // position and leaves the rest at their defaults.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // thumbnail frame
    float ax = 0, ay = 0;                  // anchor
    float lx0 = 0, ly0 = 0, lx1 = 0, ly1 = 0;  // the room's name plate drawn on the picture
    // Stays false for levels without a label in the file and for fallback places, which then get
    // no name plate.
    bool label = false;
};

struct MapArt {
    std::shared_ptr<engine::Sprite> sprite;
    float width = 720, height = 2800;
    std::vector<Stop> stops;
};

// Stops are kept all or none: one bad level entry discards those already read. A missing or
// malformed file is logged and leaves the default 720 x 2800 size with no stops.
MapArt ReadMap() {
    MapArt art;
    std::ifstream in(engine::App::AssetPath("map/map.json"));
    // With exceptions off, a failed parse yields a discarded value, which the object check below
    // turns into the logged error.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    try {
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        art.width = doc.at("size").at(0).get<float>();
        art.height = doc.at("size").at(1).get<float>();
        if (!(art.width > 0 && art.height > 0)) throw std::runtime_error("no size");
        for (const auto& level : doc.at("levels")) {
            Stop s;
            s.x0 = level.at("frame").at(0).get<float>();
            s.y0 = level.at("frame").at(1).get<float>();
            s.x1 = level.at("frame").at(2).get<float>();
            s.y1 = level.at("frame").at(3).get<float>();
            s.ax = level.at("anchor").at(0).get<float>();
            s.ay = level.at("anchor").at(1).get<float>();
            if (level.contains("label")) {
                s.lx0 = level.at("label").at(0).get<float>();
                s.ly0 = level.at("label").at(1).get<float>();
                s.lx1 = level.at("label").at(2).get<float>();
                s.ly1 = level.at("label").at(3).get<float>();
                s.label = true;
            }
            art.stops.push_back(s);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("map/map.json cannot be read: ") + e.what());
        // Entries read before the failure go too, so the file's places are not mixed with fallback
        // ones after an error.
        art.stops.clear();
    }
    // value() throws on anything but an object, hence the check. The picture is still tried when
    // the levels could not be read.
    const std::string image = doc.is_object() ? doc.value("image", "map/map.png") : "map/map.png";
    // A path containing ".." is not loaded; the sprite then stays null.
    if (image.find("..") == std::string::npos)
        if (auto texture = engine::Texture::LoadDeferred(engine::App::AssetPath(image))) art.sprite = engine::Sprite::Create(texture);
    return art;
}

engine::Button* PushButton(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position,
                           Vec2 size) {
    auto* rt = Centred(name, parent, position, size);
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite(sprite));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    return button;
}

// A rect of the map picture given in its pixels (y up), as anchors on the map.
engine::RectTransform* OnMap(const std::string& name, GameObject* map, const MapArt& art, float x0, float y0, float x1,
                             float y1) {
    // Offsets and size are zero, so the anchors alone set the rect. On a 720 x 2800 picture, x 180
    // and y 700 both become 0.25.
    return ui_art::Rect(name, map, {x0 / art.width, y0 / art.height}, {x1 / art.width, y1 / art.height}, kCentre,
                        {0, 0}, {0, 0});
}

// The room's name over the English one the map picture carries, in the
// player's language; a plate a little larger than the drawn one hides it.
void NamePlate(GameObject* map, const MapArt& art, const Stop& s, Tamsel::Map::LevelKey key) {
    constexpr Color kEdge{120 / 255.0f, 76 / 255.0f, 48 / 255.0f, 1};
    constexpr Color kFace{255 / 255.0f, 243 / 255.0f, 214 / 255.0f, 1};
    constexpr Color kInk{80 / 255.0f, 48 / 255.0f, 30 / 255.0f, 1};
    const float cx = (s.lx0 + s.lx1) / 2;
    // A drawn plate 200 pixels wide has half-width 100, raised to 120 and then 126, giving a cover
    // 252 wide; one 300 wide gives 312.
    const float half = std::max((s.lx1 - s.lx0) / 2, 120.0f) + 6;  // covers the drawn plate and its shadow
    auto* plate = OnMap("NamePlate_" + std::to_string(static_cast<int>(key) + 1), map, art, cx - half, s.ly0 - 6,
                        cx + half, s.ly1 + 1);
    ui_art::Image(plate->gameObject(), ui_art::SwatchSprite(), kEdge, false);
    // Being 5 units smaller each way, the face leaves a 2.5-unit rim of the edge colour showing.
    auto* face = ui_art::Rect("Face", plate->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 0}, {-5, -5});
    ui_art::Image(face->gameObject(), ui_art::SwatchSprite(), kFace, false);
    auto* text = ui_art::Rect("Text", face->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 1}, {-16, 0});
    ui_art::Label(text->gameObject(), Tamsel::Map::MapController::GetNameLevel(key), 21, kInk);
}

}  // namespace

Tamsel::Map::MapWindow* BuildMapWindow() {
    auto* canvasRt = engine::RectTransform::Create("canvasMap", nullptr);
    GameObject* canvas = canvasRt->gameObject();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 5;
    auto* window = canvas->AddComponent<Tamsel::Map::MapWindow>();

    auto* backgroundRt = ui_art::Rect("background", canvas, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
    GameObject* background = backgroundRt->gameObject();
    ui_art::Image(background, nullptr, kDim, true);
    window->background = background->AddComponent<engine::CanvasGroup>();
    // Only the background is switched off: the canvas and its MapWindow stay active while the map
    // is closed.
    background->SetActive(false);

    // Below the gold counter, which stays over the windows.
    GameObject* panel = Centred("substrate", background, {0, -125}, {620, 870})->gameObject();
    ui_art::Image(panel, ui_art::Sprite("panel_window.png"));
    {
        // The ribbon spans 375 to 475 above the panel's centre, so it stands 40 units over the
        // panel's top edge at 435.
        auto* ribbon = Centred("Title", panel, {0, 425}, {460, 100});
        ui_art::Image(ribbon->gameObject(), ui_art::Sprite("panel_header.png"), Color::White(), false);
        auto* label = ui_art::Rect("Text", ribbon->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 6}, {0, 0});
        ui_art::Label(label->gameObject(), _("Rooms"), 50, Color::White());
    }
    window->closeButton = PushButton("closeButton", panel, "button_close.png", {262, 395}, {96, 96});

    // Spans 345 down to -405 in a panel reaching 435 either way: 30 units stay free below, and 30
    // between the map and the ribbon.
    GameObject* viewport = Centred("Viewport", panel, {0, -30}, {kMapWidth, 750})->gameObject();
    ui_art::Image(viewport, nullptr, Color::Clear(), true);
    window->maskView = viewport->AddComponent<engine::Mask>();
    window->maskView->showMaskGraphic = false;
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    window->scrollRect = scroll;

    // A layer of its own between viewport and map: scrolling moves the Map inside it, while the
    // map animation moves and scales this object.
    GameObject* scrollView = ui_art::Rect("scrollView", viewport, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0})->gameObject();
    window->scrollView = scrollView;

    MapArt art = ReadMap();
    // Keeps the picture's proportions: 560 * 2800 / 720 is about 2178 units, nearly three viewport
    // heights.
    const float mapHeight = kMapWidth * art.height / art.width;
    // Anchor and pivot are both at the bottom centre, so position zero shows the lowest part of
    // the map.
    auto* mapRt = ui_art::Rect("Map", scrollView, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {kMapWidth, mapHeight});
    ui_art::Image(mapRt->gameObject(), art.sprite, Color::White(), true);
    scroll->content = mapRt;
    GameObject* map = mapRt->gameObject();

    for (int i = 0; i < Tamsel::Map::kLevelCount; ++i) {
        const auto key = static_cast<Tamsel::Map::LevelKey>(i);
        Stop s;
        // File entries are matched by position, so they must follow LevelKey order. Extra entries
        // are ignored; a short list gets fallback places for the remainder.
        if (static_cast<size_t>(i) < art.stops.size()) {
            s = art.stops[static_cast<size_t>(i)];
        } else {  // no map data: a column of stops up the picture
            // With height 2800 and seven levels, each has a 400-pixel band: the first is centred
            // at 200 with a frame from 50 to 350, the last at 2600.
            const float y = art.height * (i + 0.5f) / Tamsel::Map::kLevelCount;
            s = {art.width * 0.3f, y - 150, art.width * 0.7f, y + 150, art.width / 2, y};
        }
        if (s.label) NamePlate(map, art, s, key);
        GameObject* row = OnMap("Level_" + std::to_string(i + 1), map, art, s.x0, s.y0, s.x1, s.y1)->gameObject();
        // A transparent image gives the button a graphic over the whole frame while the thumbnail
        // in the picture shows through.
        auto* hit = ui_art::Image(row, nullptr, Color::Clear(), true);
        auto* active = row->AddComponent<engine::Button>();
        active->targetGraphic = hit;
        MyButton::AddTo(active);
        auto* levelButton = row->AddComponent<Tamsel::Map::LevelMapButton>();
        levelButton->levelKey = key;
        levelButton->activeButton = active;

        auto* blackoutRt = ui_art::Rect("blackout", row, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
        ui_art::Image(blackoutRt->gameObject(), ui_art::SwatchSprite(), kBlackout, false);
        levelButton->blackout = blackoutRt->gameObject();
        auto* lockRt = Centred("lockObject", row, {0, 0}, {96, 96});
        ui_art::Image(lockRt->gameObject(), ui_art::Sprite("icon_lock.png"), Color::White(), false)->preserveAspect =
            true;
        levelButton->lockObject = lockRt->gameObject();

        // Covers the same frame as activeButton and is the row's last child, so it lies over the
        // blackout and the lock icon.
        auto* lockButtonRt = ui_art::Rect("lockButton", row, {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
        auto* lockHit = ui_art::Image(lockButtonRt->gameObject(), nullptr, Color::Clear(), true);
        auto* lockButton = lockButtonRt->gameObject()->AddComponent<engine::Button>();
        lockButton->targetGraphic = lockHit;
        // Without a transition, pressing leaves the clear graphic unchanged.
        lockButton->transition = engine::Transition::None;
        MyButton::AddTo(lockButton);
        levelButton->lockButton = lockButton;

        // Both corners are the same point, so this is a zero-size marker. It hangs on the map, not
        // the row, as the anchor may lie outside the thumbnail frame.
        levelButton->posScrollMap =
            OnMap("Anchor_" + std::to_string(i + 1), map, art, s.ax, s.ay, s.ax, s.ay)->gameObject();
        // Pushed in loop order, so an index in this list equals the level's key value.
        window->levelMapButtons.push_back(levelButton);
    }
    return window;
}

}  // namespace scenes
