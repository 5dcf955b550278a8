#include "scenes/Scenes.h"

#include <filesystem>
#include <string>

#include "engine/app/App.h"
#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Until the start-up services exist the start scene goes straight on.
class StartSceneLoader : public Component {
public:
    void Start() override { world()->LoadScene(1); }
};

RectTransform* AddRect(GameObject* g, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    g->transform().SetLocalPosition({pos.x, pos.y, 0});
    return rt;
}

void BuildStartScene(World&) {
    auto* root = GameObject::Create("StartScene");
    root->AddComponent<StartSceneLoader>();
}

// The home screen shown until the painting screen is built: the title and
// the pictures of the first room.
void BuildGameScene(World&) {
    Time::targetFrameRate = 60;
    auto* camObj = GameObject::Create("mainCam");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color(0.98f, 0.95f, 0.90f, 1);

    auto font = Font::Load(App::AssetPath("fonts/DejaVuSans-Bold.ttf"));
    auto* canvasObj = GameObject::Create("canvasHome");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();

    auto* title = GameObject::Create("Title", canvasObj);
    AddRect(title, {0, 1}, {1, 1}, {0, -90}, {0, 120});
    auto* text = title->AddComponent<Text>();
    text->font = font;
    text->text = "Pixel Rooms";
    text->fontSize = 72;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(0.35f, 0.2f, 0.4f, 1);

    auto* grid = GameObject::Create("Grid", canvasObj);
    AddRect(grid, {0, 1}, {1, 1}, {0, -640}, {-60, 900});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {150, 150};
    layout->spacing = {18, 18};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 4;
    for (int i = 1;; ++i) {
        std::string path = App::AssetPath("levels/Room_1/color/" + std::to_string(i) + ".png");
        if (!std::filesystem::exists(path)) break;
        auto tex = Texture::Load(path);
        if (!tex) continue;
        tex->filter = FilterMode::Point;
        auto* cell = GameObject::Create("Cell_" + std::to_string(i), grid);
        cell->AddComponent<RectTransform>();
        auto* img = cell->AddComponent<UIImage>();
        img->sprite = Sprite::Create(tex);
        img->preserveAspect = true;
    }
}

}  // namespace

void RegisterGameScenes() {
    World::RegisterScene(0, "Start", BuildStartScene);
    World::RegisterScene(1, "Game", BuildGameScene);
}
