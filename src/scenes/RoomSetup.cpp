#include "scenes/RoomSetup.h"

#include <algorithm>
#include <string>

#include "Maps/Level.h"
#include "Maps/RoomScene.h"
#include "camera/Zoom.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/EffectsController.h"
#include "game/GameController.h"
#include "game/RevealStage.h"
#include "map/MapController.h"
#include "scenes/LevelWindowsSetup.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace scenes {
namespace {

// Canvas units of the home screen, from its top edge.
constexpr float kRoomTop = 180;        // under the header
constexpr float kWideContentTop = 320;  // under the header and the map button
constexpr float kFooter = 150;
constexpr float kMargin = 20;
constexpr float kRoomAspect = 9.0f / 16.0f;

// The art of one room the view needs: its background bounds the map camera.
class RoomArt : public engine::Component {
public:
    RoomArt() { wantsUpdate = false; }
    engine::SpriteRenderer* background = nullptr;
};

// Places the room view and the grids for the screen's shape, keeps the map
// camera on the view (on while a room is shown and no picture is open),
// bounds it by the room shown and shows the current level's name in the
// header. It lives beside the home screen, not on it: a finished room stays
// in sight while the home screen is away (its last piece arriving, then the
// level-complete window over it).
class RoomView : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    RectTransform* frame = nullptr;
    std::vector<RectTransform*> contents;
    engine::Text* title = nullptr;
    engine::Ref<GameObject> paintingScreen;  // the room camera never covers the board

    void OnDisable() override {
        if (engine::Camera* cam = camera.Get()) cam->SetEnabled(false);  // none at teardown
    }

    void LateUpdate() override {
        auto* render = engine::RenderSystem::Current();
        engine::Camera* camera = this->camera.Get();
        if (!render || !camera || !frame) return;
        const Vec2 screen = render->ScreenSize();
        if (screen.x != screen_.x || screen.y != screen_.y) {
            screen_ = screen;
            Layout(screen.x > screen.y);
        }
        auto* map = Tamsel::Map::MapController::Instance();
        // The current room; while a finished room is still in sight, that one
        // (the current level has moved on to the next room already).
        Tamsel::Levels::Level* level = nullptr;
        if (map)
            for (Tamsel::Levels::Level* room : map->levels)
                if (room && room->gameObject()->ActiveInHierarchy() && (!level || room == map->currentLevel))
                    level = room;
        GameObject* painting = paintingScreen.Get();
        const bool shown = level && !(painting && painting->ActiveInHierarchy());
        if (camera->Enabled() != shown) camera->SetEnabled(shown);
        if (title && map && map->GetCurrentLevelKey() != shownKey_) {
            shownKey_ = map->GetCurrentLevelKey();
            title->text = Tamsel::Map::MapController::GetNameLevel(shownKey_);
        }
        if (!shown) return;

        engine::Rect r = frame->ScreenRect();
        // Away from the home screen the room is all there is: the whole of a
        // tall screen, a full-height 9:16 column in the middle of a wide one.
        if (!frame->gameObject()->ActiveInHierarchy()) {
            const float w = screen.x > screen.y ? std::min(screen.x, screen.y * kRoomAspect) : screen.x;
            r = {(screen.x - w) / 2, 0, w, screen.y};
        }
        if (screen.x > 0 && screen.y > 0 && r.w > 0 && r.h > 0)
            camera->viewport = {r.x / screen.x, 1 - (r.y + r.h) / screen.y, r.w / screen.x, r.h / screen.y};
        if (auto* zoom = Zoom::Instance) {
            auto* art = level ? level->gameObject()->GetComponent<RoomArt>() : nullptr;
            if (art) zoom->mapRender = art->background;
            // The widest view that still fits in the room: the whole room on a 9:16 view.
            const float halfWidth = art && art->background ? art->background->WorldBounds().w / 2 : 4.5f;
            const float aspect = camera->Aspect();
            zoom->zoomMax = aspect > 0 ? std::min(Zoom::kOverviewSize, halfWidth / aspect + 0.001f) : Zoom::kOverviewSize;
        }
    }

private:
    // The level bar sits over the level grid, which gives up its top for it.
    GameObject* LevelBar() const { return frame->gameObject()->Parent() ? frame->gameObject()->Parent()->FindChild("levelProgress") : nullptr; }
    float BarStrip(RectTransform* rt) const {
        return rt->gameObject()->Name() == "List" && LevelBar() ? kLevelBarStrip : 0.0f;
    }
    void CentreLevelBar(float x) {
        if (GameObject* bar = LevelBar())
            if (auto* rt = RectTransform::Of(bar)) rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
    }

    void Layout(bool wide) {
        if (wide) {
            auto* ui = engine::UISystem::Current();
            const float canvasHeight = ui ? ui->CanvasSize().y : 1280;
            const float height = canvasHeight - kRoomTop - (kFooter + kMargin / 2);
            const float width = height * kRoomAspect;
            frame->SetAnchors({0, 0}, {0, 1});
            frame->pivot = {0, 0.5f};
            frame->sizeDelta = {width, -(kRoomTop + kFooter + kMargin / 2)};
            frame->SetAnchoredPosition({kMargin, (kFooter + kMargin / 2 - kRoomTop) / 2});
            const float left = kMargin + width;
            for (auto* rt : contents) {
                rt->sizeDelta = {-(left + 2 * kMargin), -(kWideContentTop + kFooter + BarStrip(rt))};
                rt->SetAnchoredPosition({left / 2, kFooter});
            }
            CentreLevelBar(left / 2);
        } else {
            // Tall: the whole screen, behind the grids (a 9:16 screen shows the whole room).
            frame->SetAnchors({0, 0}, {1, 1});
            frame->pivot = {0.5f, 0.5f};
            frame->sizeDelta = {0, 0};
            frame->SetAnchoredPosition({0, 0});
            for (auto* rt : contents) {
                rt->sizeDelta = {-2 * kMargin, -(kWideContentTop + kFooter + BarStrip(rt))};
                rt->SetAnchoredPosition({0, kFooter});
            }
            CentreLevelBar(0);
        }
        // A new shape of view starts from the whole room.
        camera->transform().SetPosition(Zoom::kOverviewPosition);
        camera->orthographicSize = Zoom::kOverviewSize;
        if (GameController::instance) GameController::instance->UpdateGridUI();
    }

    Vec2 screen_{-1, -1};
    Tamsel::Map::LevelKey shownKey_ = Tamsel::Map::LevelKey::FlyingShip;
};

engine::Camera* BuildMapCamera() {
    GameObject* object = GameObject::Create("mapCam");
    object->transform().SetPosition(Zoom::kOverviewPosition);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->depth = 2;  // over the board camera, which clears the screen
    camera->cullingMask = 1u << kRoomLayer;
    camera->orthographicSize = Zoom::kOverviewSize;
    // The room stands still behind the home screen most of the time.
    camera->cacheWhenStill = true;
    camera->SetEnabled(false);
    return camera;
}

}  // namespace

std::vector<Tamsel::Levels::Level*> BuildRoomScenes() {
    engine::World* world = engine::World::Current();
    if (GameObject* boardCam = world->Find("boardCam"))
        if (auto* cam = boardCam->GetComponent<engine::Camera>()) cam->cullingMask &= ~(1u << kRoomLayer);

    std::vector<Tamsel::Levels::Level*> rooms;
    GameObject* root = GameObject::Create("Rooms");
    for (int i = 0; i < Tamsel::Map::kLevelCount; ++i) {
        const auto key = static_cast<Tamsel::Map::LevelKey>(i);
        const std::string name = Tamsel::Map::EnumName(key);
        std::string error;
        auto build = Tamsel::Levels::LoadRoom(engine::App::AssetPath("rooms/" + name + "/room.json"),
                                              engine::App::AssetsPath(), root, kRoomLayer, &error);
        Tamsel::Levels::Level* level = build.level;
        if (!level) {
            engine::Log::Error("Room " + name + " cannot be built: " + error);
            GameObject* empty = GameObject::Create(name, root);
            empty->layer = kRoomLayer;
            level = empty->AddComponent<Tamsel::Levels::Level>();
            level->levelKey = key;
        } else if (level->levelKey != key) {
            engine::Log::Error("Room " + name + " shows level " + Tamsel::Map::EnumName(level->levelKey));
        }
        level->gameObject()->AddComponent<RoomArt>()->background = build.background;
        level->gameObject()->SetActive(false);  // the map shows the current room
        rooms.push_back(level);
    }

    engine::Camera* camera = BuildMapCamera();
    if (GameObject* controllers = world->Find("Controllers")) {
        if (auto* zoom = controllers->GetComponent<Zoom>()) {
            zoom->camera = camera;
            zoom->zoomMax = Zoom::kOverviewSize;  // the room view narrows it to what fits
        }
        if (auto* map = controllers->GetComponent<Tamsel::Map::MapController>())
            map->camerasForChangeColor.push_back(camera);
        // Sparkles of a revealed element are drawn by the room camera.
        if (auto* effects = controllers->GetComponent<EffectsController>()) {
            auto make = effects->completeItemEffect;
            effects->completeItemEffect = [make](GameObject* parent) -> GameObject* {
                GameObject* object = make ? make(parent) : nullptr;
                if (object) object->layer = kRoomLayer;
                return object;
            };
        }
    }
    return rooms;
}

void BuildRoomView(GameObject* canvasHome) {
    if (!canvasHome) return;
    // The room is the home screen's backdrop: no flat background over it.
    if (GameObject* background = canvasHome->FindChild("Background")) background->SetActive(false);
    auto* frame = engine::RectTransform::Create("RoomFrame", canvasHome);
    frame->gameObject()->SetSiblingIndex(0);

    auto* view = GameObject::Create("RoomView")->AddComponent<RoomView>();
    view->frame = frame;
    if (GameObject* painting = engine::World::Current()->Find("canvasMain")) view->paintingScreen = painting;
    for (const char* tab : {"List", "MyWork", "Create"})
        if (GameObject* object = canvasHome->FindChild(tab))
            if (auto* rt = RectTransform::Of(object)) view->contents.push_back(rt);
    // The controls over the room step aside while a finished piece is revealed.
    auto* stage = canvasHome->AddComponent<RevealStage>();
    stage->roomView = frame;
    for (const char* cover : {"List", "MyWork", "Create", "Footer"})
        if (GameObject* object = canvasHome->FindChild(cover)) stage->covers.push_back(object);
    if (GameObject* title = canvasHome->FindChild("Header/Title")) view->title = title->GetComponent<engine::Text>();
    if (GameObject* cam = engine::World::Current()->Find("mapCam")) view->camera = cam->GetComponent<engine::Camera>();

    // The map takes drags and the wheel only on the room itself, not on the controls over it.
    if (Zoom::Instance || engine::World::Current()->Find("Controllers")) {
        Zoom* zoom = Zoom::Instance;
        if (!zoom)
            if (GameObject* controllers = engine::World::Current()->Find("Controllers"))
                zoom = controllers->GetComponent<Zoom>();
        if (zoom) {
            engine::Ref<RectTransform> frameRef(frame);
            zoom->canTouch = [frameRef](Vec2 screen) {
                RectTransform* rt = frameRef.Get();
                if (!rt || !rt->gameObject()->ActiveInHierarchy()) return false;
                auto* events = engine::EventSystem::Current();
                const bool overUi = events && events->Raycast(screen).IsValid();
                return rt->ScreenRect().Contains(screen) && !overUi;
            };
        }
    }
}

}  // namespace scenes
