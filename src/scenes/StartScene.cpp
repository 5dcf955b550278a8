// The start scene (build index 0): a plain title screen while the services
// start. Object tree:
//
//   Services           FirebaseController, ConfigController, DontDestroy:
//                      survives into the game scene, which reads the tuning
//                      values and sends analytics through it
//   canvasStart        the title screen, up while the configuration is
//                      fetched (with no address the game scene follows on
//                      the first frame)
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "export/ExportFiles.h"
#include "framework/DontDestroy.h"
#include "framework/I18n.h"
#include "scenes/LevelWindowsSetup.h"
#include "scenes/Scenes.h"
#include "scenes/UiArt.h"
#include "services/ConfigController.h"
#include "services/FirebaseController.h"

using engine::Color;
using engine::GameObject;

namespace scenes {

void BuildStartScene(engine::World&) {
    // What an export killed half-way may have left (older systems without unnamed files).
    const std::string exports = export_files::ExportFolder();
    if (const int n = export_files::RemoveStaleTemporaries(exports))
        engine::Log::Info("Removed " + std::to_string(n) + " unfinished export file(s) from " + exports);

    GameObject* services = GameObject::Create("Services");
    services->AddComponent<Core::Main::DontDestroy>();
    services->AddComponent<FirebaseController>()->checkOnStart = true;
    services->AddComponent<ConfigController>();

    GameObject* cam = GameObject::Create("startCam");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->backgroundColor = kStartBackground;

    auto* rt = engine::RectTransform::Create("canvasStart", nullptr);
    rt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = -1;  // under the load bar
    auto* bg = ui_art::Rect("Background", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui_art::Image(bg->gameObject(), nullptr, kStartBackground, false);
    auto* title = ui_art::Rect("Title", rt->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40}, {0, 120});
    ui_art::Label(title->gameObject(), "Pixel Rooms", 72, kStartInk)->raycastTarget = false;
    auto* sub = ui_art::Rect("Loading", rt->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -50}, {0, 60});
    ui_art::Label(sub->gameObject(), _("Loading..."), 32, kStartInk, false)->raycastTarget = false;
    BuildLoadBar();
}

}  // namespace scenes
