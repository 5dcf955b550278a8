// The game scene's service objects:
//
//   Services           ConfigController + FirebaseController, for a game
//                      scene started on its own; when the start scene ran,
//                      its surviving copies win and this object removes itself
//   AdManager          adverts
//   AdjustManager, TenjinController   attribution
//   canvasBanner/Banner              the banner's place (shown while a picture is open)
//   canvasAdvert                     the advert card (AdvertCard), over everything
//   ScreenFade                       the report-id fetch
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GTil.h"
#include "framework/I18n.h"
#include "scenes/Scenes.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"
#include "services/AdManager.h"
#include "services/AdvertCard.h"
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
constexpr Color kTagBack{0.15f, 0.13f, 0.22f, 0.85f};
constexpr Color kCardBack{0.12f, 0.10f, 0.20f, 1};
constexpr Color kFrameBack{0.45f, 0.32f, 0.22f, 1};

GameObject* BuildBanner(AdManager* ads) {
    auto* canvasRt = engine::RectTransform::Create("canvasBanner", nullptr);
    // Under the painting screen's canvas, which draws nothing where it sits:
    // the completion view's dim covers it as it covers the board.
    canvasRt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = 0;
    auto* rt = ui_art::Rect("Banner", canvasRt->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kBannerTop},
                            {kBannerWidth, kBannerHeight});
    // A house creative: one of the pictures of a room not reached yet, its name and a line.
    auto* creative = ui_art::Rect("Creative", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui_art::Image(creative->gameObject(), ui_art::Sprite("panel_inner.png"), kBannerBack, false);
    auto* house = creative->gameObject()->AddComponent<HouseBanner>();
    auto* picture = ui_art::Rect("Picture", creative->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {58, 58});
    house->pictureImage = ui_art::Image(picture->gameObject(), nullptr, Color::White(), false);
    house->pictureImage->preserveAspect = true;
    auto* name = ui_art::Rect("Name", creative->gameObject(), {0, 0.5f}, {1, 1}, {0, 0.5f}, {82, -2}, {-172, 0});  // clear of the tag
    house->nameText = ui_art::Label(name->gameObject(), "", 25, kBannerInk);
    house->nameText->alignment = engine::TextAnchor::MiddleLeft;
    house->nameText->wrap = false;
    auto* line = ui_art::Rect("Line", creative->gameObject(), {0, 0}, {1, 0.5f}, {0, 0.5f}, {82, 4}, {-140, 0});
    house->lineText = ui_art::Label(line->gameObject(), "", 19, kBannerInk, false);
    house->lineText->alignment = engine::TextAnchor::MiddleLeft;
    house->lineText->wrap = false;
    // The word every advert carries, in its corner.
    auto* tag = ui_art::Rect("Tag", creative->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-8, -6}, {76, 26});
    ui_art::Image(tag->gameObject(), ui_art::SwatchSprite(), kTagBack, false);
    auto* tagText = ui_art::Rect("Text", tag->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}, {0, 0});
    // TRANSLATORS: the short tag in the corner of the banner advert.
    ui_art::Label(tagText->gameObject(), _("Ad"), 17, Color::White());
    creative->gameObject()->SetActive(false);
    ads->banner = rt->gameObject();
    ads->bannerCreative = creative->gameObject();
    rt->gameObject()->SetActive(false);
    return canvasRt->gameObject();
}

// The advert card: over the whole window while an interstitial or rewarded
// advert is on screen. Its backdrop takes every tap.
GameObject* BuildAdvertCard() {
    using window_kit::Centred;
    GameObject* canvas = window_kit::Canvas("canvasAdvert", 200);  // over the toasts and the log console
    auto* card = canvas->AddComponent<AdvertCard>();

    auto* backRt = ui_art::Rect("Card", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* back = backRt->gameObject();
    ui_art::Image(back, nullptr, kCardBack, true);
    card->card = back;

    auto* tag = ui_art::Rect("Tag", back, {0, 1}, {0, 1}, {0, 1}, {24, -24}, {250, 56});
    ui_art::Image(tag->gameObject(), ui_art::SwatchSprite(), kTagBack, false);
    auto* tagText = ui_art::Rect("Text", tag->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}, {0, 0});
    ui_art::Label(tagText->gameObject(), _("Advertisement"), 28, Color::White());

    auto* count = ui_art::Rect("Countdown", back, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {230, 56});
    ui_art::Image(count->gameObject(), ui_art::SwatchSprite(), kTagBack, false);
    auto* countText = ui_art::Rect("Text", count->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}, {0, 0});
    card->countdownText = ui_art::Label(countText->gameObject(), "", 28, Color::White());
    card->countdown = count->gameObject();

    card->closeButton = window_kit::PushButton("closeButton", back, "button_close.png", {0, 0}, {96, 96});
    if (auto* rt = engine::RectTransform::Of(card->closeButton->gameObject())) {
        rt->anchorMin = rt->anchorMax = {1, 1};
        rt->pivot = {1, 1};
        rt->SetAnchoredPosition({-20, -16});
    }
    card->closeButton->gameObject()->SetActive(false);

    // The house creative, in a panel that keeps inside narrow screens.
    GameObject* panel = Centred("Creative", back, {0, -10}, {600, 960})->gameObject();
    ui_art::Image(panel, ui_art::Sprite("panel_window.png"), Color::White(), false);
    panel->AddComponent<window_kit::FitWidth>()->width = 600;
    window_kit::Title(panel, "Pixel Rooms", 470, 440, 44);
    auto* frame = Centred("Room", panel, {0, 90}, {330, 570});
    ui_art::Image(frame->gameObject(), ui_art::SwatchSprite(), kFrameBack, false);
    auto* room = Centred("Picture", frame->gameObject(), {0, 0}, {306, 546});
    card->roomImage = ui_art::Image(room->gameObject(), nullptr, Color::White(), false);
    card->roomImage->preserveAspect = true;
    auto* name = Centred("Name", panel, {0, -260}, {540, 60});
    card->nameText = ui_art::Label(name->gameObject(), "", 44, window_kit::kInk);
    card->lineText = window_kit::Paragraph("Line", panel, "", {0, -345}, {520, 90}, 30);
    back->SetActive(false);
    return canvas;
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
    BuildAdvertCard();
    BuildFade();
}

}  // namespace scenes
