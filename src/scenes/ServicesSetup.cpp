// The game scene's service objects:
//
//   Services           ConfigController + FirebaseController, for a game
//                      scene started on its own; when the start scene ran,
//                      its surviving copies win and this object removes itself
//   AdManager          adverts
//   AdjustManager, TenjinController   attribution
//   canvasBanner/Banner              the banner's place (shown while a picture is open)
//   ScreenFade                       the report-id fetch
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GTil.h"
#include "scenes/Scenes.h"
#include "scenes/UiArt.h"
#include "services/AdManager.h"
#include "services/Attribution.h"
#include "services/ConfigController.h"
#include "services/FirebaseController.h"

using engine::Color;
using engine::GameObject;

namespace scenes {
namespace {

constexpr Color kBannerBack{1, 1, 1, 1};
constexpr Color kBannerInk{0.35f, 0.35f, 0.40f, 1};
constexpr float kBannerWidth = 460;   // a 320 x 50 banner, scaled into the gap
constexpr float kBannerHeight = 72;
constexpr float kBannerTop = 124;     // between the top bar (120) and the fitted board (200)

GameObject* BuildBanner(AdManager* ads) {
    auto* canvasRt = engine::RectTransform::Create("canvasBanner", nullptr);
    // Over the painting screen, under every window.
    canvasRt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = 2;
    auto* rt = ui_art::Rect("Banner", canvasRt->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kBannerTop},
                            {kBannerWidth, kBannerHeight});
    auto* creative = ui_art::Rect("Creative", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui_art::Image(creative->gameObject(), ui_art::Sprite("panel_inner.png"), kBannerBack, false);
    auto* text = ui_art::Rect("Text", creative->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    auto* label = ui_art::Label(text->gameObject(), "Advertisement", 26, kBannerInk, false);
    label->raycastTarget = false;
    creative->gameObject()->SetActive(false);
    ads->banner = rt->gameObject();
    ads->bannerCreative = creative->gameObject();
    rt->gameObject()->SetActive(false);
    return canvasRt->gameObject();
}

// Starts the report-id fetch. No overlay: the game answers and shows
// itself from its first frame.
void BuildFade() { GameObject::Create("ScreenFade")->AddComponent<ScreenFade>(); }

}  // namespace

void BuildServices() {
    GameObject* services = GameObject::Create("Services");
    services->AddComponent<FirebaseController>();
    services->AddComponent<ConfigController>()->initOnAwake = true;

    GameObject::Create("AdjustManager")->AddComponent<Core::Managers::AdjustManager>();
    GameObject::Create("TenjinController")->AddComponent<TenjinController>();
    auto* ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
    BuildBanner(ads);
    BuildFade();
}

}  // namespace scenes
