/*
 * Builds the booster buttons, the window that offers boosters and the gold counter, and connects
 * them to controllers that must already sit on the Controllers object. BuildEconomy fetches those
 * components, lets the helpers make the widgets and writes the pointers into the controllers'
 * fields; a controller that is missing is passed over. The booster buttons go on the main canvas
 * and are hidden with it, while the window and the counter have root canvases and are made even
 * without a main canvas. Flow's canvasMain and board must be set before the call, since they are
 * read during it.
 */
#include "framework/I18n.h"
#include "scenes/EconomySetup.h"

#include <string>

#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/BuyComponent.h"
#include "economy/GoldController.h"
#include "economy/HelpController.h"
#include "economy/RewardWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/MyButton.h"
#include "game/GameController.h"
#include "scenes/UiArt.h"
#include "services/AdManager.h"
#include "services/ConfigController.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace scenes {
namespace {

constexpr Color kInk{0.23f, 0.18f, 0.36f, 1};  // the art's plum outline colour
constexpr Color kDim{0.08f, 0.06f, 0.14f, 0.62f};
// The buttons' centres are 170 apart, so 170 - 124 = 46 units stay free between neighbours.
constexpr float kBoosterSize = 124;
constexpr float kPaletteHeight = 120;   // the palette bar under the boosters
// The band covers y from 120 to 280 above the screen's lower edge; a button of 124 leaves 18 free
// above and below it.
constexpr float kBoosterBand = 160;     // room between the palette and the board
constexpr float kPanelWidth = 620;
constexpr float kPanelHeight = 780;
constexpr float kRowHeight = 136;
// The window is closed by position: its substrate stays active but is moved this far down, out of
// view.
constexpr float kParkedY = -1500;  // the window panel's place while closed

// On the booster band: leaving the painting screen (the back key works
// through the window's backdrop) takes the booster window away with it.
class CloseWindowWithScreen : public engine::Component {
public:
    // Only OnDisable matters here, so no per-frame update is requested.
    CloseWindowWithScreen() { wantsUpdate = false; }
    void OnDisable() override {
        // HasInstance comes first because the window may already be gone when the band is
        // disabled, for instance while the scene is torn down.
        if (RewardWindow::HasInstance() && RewardWindow::Instance()->IsOpen()) RewardWindow::Instance()->CloseWindow();
    }
};

GameObject* Canvas(const std::string& name, int sortingOrder) {
    auto* rt = RectTransform::Create(name, nullptr);
    rt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return rt->gameObject();
}

// Anchored to all four corners with no offsets, so the rect follows its parent's size.
RectTransform* Fill(const std::string& name, GameObject* parent) {
    return ui_art::Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// A booster button with its stock badge on the top-right corner.
engine::Button* MakeBoosterButton(GameObject* parent, const std::string& name, const std::string& art, float x,
                                  engine::Text** countText) {
    auto* rt = ui_art::Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0},
                            {kBoosterSize, kBoosterSize});
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite(art));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);

    // The badge's centre lies 10 units inside the corner, so a badge of 54 sticks out by 27 - 10 =
    // 17 on both sides.
    auto* badge = ui_art::Rect("Badge", rt->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {54, 54});
    ui_art::Image(badge->gameObject(), ui_art::Sprite("badge_count.png"), Color::White(), false);
    auto* countRt = ui_art::Rect("Count", badge->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 3}, {0, 0});
    *countText = ui_art::Label(countRt->gameObject(), "", 24, Color::White());
    return button;
}

// Carries the new widgets from BuildBoosterButtons to BuildEconomy, which shares them out. The
// pointers own nothing; the objects belong to the scene.
struct Boosters {
    engine::Button* help = nullptr;
    engine::Button* bucket = nullptr;
    engine::Button* bomb = nullptr;
    engine::Text* helpCount = nullptr;
    engine::Text* bucketCount = nullptr;
    engine::Text* bombCount = nullptr;
};

Boosters BuildBoosterButtons(GameObject* canvasMain) {
    Boosters out;
    // Stretched along the canvas's lower edge and raised by the palette's height, so the boosters
    // stay centred at any screen width.
    auto* band = ui_art::Rect("Boosters", canvasMain, {0, 0}, {1, 0}, {0.5f, 0}, {0, kPaletteHeight},
                              {0, kBoosterBand});
    // Placed on the band because the band lies under the main canvas: when that canvas is switched
    // off, this component is disabled with it and closes the window.
    band->gameObject()->AddComponent<CloseWindowWithScreen>();
    out.help = MakeBoosterButton(band->gameObject(), "helpButton", "booster_help.png", -170, &out.helpCount);
    out.bucket = MakeBoosterButton(band->gameObject(), "bucketButton", "booster_bucket.png", 0, &out.bucketCount);
    out.bomb = MakeBoosterButton(band->gameObject(), "bombButton", "booster_bomb.png", 170, &out.bombCount);
    return out;
}

// A push button of the window: nine-sliced art, an icon on its left and a label.
engine::Button* MakeOfferButton(GameObject* parent, const std::string& name, const std::string& art,
                                const std::string& icon, const std::string& label, engine::Text** text) {
    auto* rt = ui_art::Rect(name, parent, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {224, 100});
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite(art));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    auto* iconRt = ui_art::Rect("Icon", rt->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {22, 4}, {56, 56});
    ui_art::Image(iconRt->gameObject(), ui_art::Sprite(icon), Color::White(), false);
    // The label's box is 224 - 80 = 144 units wide and shifted 30 to the right, so the text is
    // centred in the space beside the icon and not on the whole button.
    auto* textRt = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 4}, {-80, 0});
    auto* t = ui_art::Label(textRt->gameObject(), label, 40, Color::White());
    // A caller whose label never changes passes null and gets no pointer back.
    if (text) *text = t;
    return button;
}

BuyComponent* MakeBuyRow(GameObject* panel, int index) {
    // Distance from the panel's upper edge, with 14 units between rows. Row 0 starts at 110 and
    // row 3 at 110 + 3 * 150 = 560; it ends at 696, inside the panel's 780. A fifth row would end
    // at 846 and needs a higher panel.
    const float top = 110 + static_cast<float>(index) * (kRowHeight + 14);
    auto* rt = ui_art::Rect("Row_" + std::to_string(index + 1), panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -top},
                            {kPanelWidth - 90, kRowHeight});
    GameObject* row = rt->gameObject();
    ui_art::Image(row, ui_art::Sprite("panel_inner.png"), Color::White(), false);
    auto* buy = row->AddComponent<BuyComponent>();

    auto* iconRt = ui_art::Rect("Icon", row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {104, 104});
    // No sprite yet: which booster a row offers is not decided here, so the row gets all three
    // icons below to choose from.
    buy->iconImage = ui_art::Image(iconRt->gameObject(), nullptr, Color::White(), false);
    buy->iconImage->preserveAspect = true;
    auto* countRt = ui_art::Rect("Count", row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {130, 2}, {130, 80});
    buy->countBoosterText = ui_art::Label(countRt->gameObject(), "", 52, kInk);
    buy->countBoosterText->alignment = engine::TextAnchor::MiddleLeft;

    // This button and the gold button get exactly the same place at the row's right end, so only
    // one of them can be visible at a time.
    buy->adButton = MakeOfferButton(row, "adButton", "button_pink.png", "icon_advert.png", _("Free"), nullptr);
    // Faded as a whole by its group while no advert is ready, not tinted.
    buy->adButton->gameObject()->AddComponent<engine::CanvasGroup>();
    // White multiplies to no change, which leaves the art's own colours when the button is
    // disabled.
    buy->adButton->colors.disabledColor = Color::White();
    // The price is a placeholder; goldText is kept so that the real one can be written later.
    buy->goldButton =
        MakeOfferButton(row, "goldButton", "button_orange.png", "icon_gold.png", "0", &buy->goldText);
    buy->bucketIcon = ui_art::Sprite("icon_bucket.png");
    buy->bombIcon = ui_art::Sprite("icon_bomb.png");
    buy->helpIcon = ui_art::Sprite("icon_help.png");
    return buy;
}

void BuildRewardWindow(RewardWindow* window, GameObject* root) {
    // Made before the substrate so that it draws behind the panel. Unlike the substrate it fills
    // the screen in place, so while the window is closed it must be inactive, or it would dim the
    // game and take its taps.
    auto* background = Fill("background", root);
    ui_art::Image(background->gameObject(), nullptr, kDim, true);
    background->gameObject()->SetActive(false);

    // A full-size carrier for the panel: opening and closing only have to move this one rect, and
    // the panel keeps its own offset inside it.
    auto* substrate = ui_art::Rect("substrate", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kParkedY}, {0, 0});
    auto* panel = ui_art::Rect("Panel", substrate->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0, -110}, {kPanelWidth, kPanelHeight});
    ui_art::Image(panel->gameObject(), ui_art::Sprite("panel_window.png"));

    // Centred on the panel's upper edge, so half of its 96 units stands out above the panel.
    auto* title = ui_art::Rect("Title", panel->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {440, 96});
    ui_art::Image(title->gameObject(), ui_art::Sprite("panel_header.png"), Color::White(), false);
    auto* titleText = ui_art::Rect("Text", title->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {0, 0});
    ui_art::Label(titleText->gameObject(), _("Boosters"), 48, Color::White());

    auto* close = ui_art::Rect("closeButton", panel->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-14, -14},
                               {96, 96});
    auto* closeImage = ui_art::Image(close->gameObject(), ui_art::Sprite("button_close.png"));
    window->closeButton = close->gameObject()->AddComponent<engine::Button>();
    window->closeButton->targetGraphic = closeImage;
    MyButton::AddTo(window->closeButton);

    // Pushed from top to bottom, so buyComponents[0] is Row_1, the uppermost.
    for (int i = 0; i < 4; ++i) window->buyComponents.push_back(MakeBuyRow(panel->gameObject(), i));
    window->background = background->gameObject();
    window->substrate = substrate->gameObject();
}

GameObject* BuildGoldView(GoldController* gold) {
    // One above the reward window's canvas (8), so the gold counter stays bright over the window's
    // dim backdrop.
    GameObject* canvas = Canvas("canvasGold", 9);
    auto* rt = ui_art::Rect("goldButton", canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -210}, {220, 76});
    ui_art::Image(rt->gameObject(), ui_art::Sprite("panel_price.png"), Color::White(), false);
    // The coin's centre is 20 units from the left edge, so a coin of 72 overhangs it by 16 and
    // ends at 56.
    auto* coin = ui_art::Rect("Coin", rt->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {20, 3}, {72, 72});
    ui_art::Image(coin->gameObject(), ui_art::Sprite("icon_gold.png"), Color::White(), false);
    // The box is 220 - 70 = 150 wide and shifted by 28, so it spans 63 to 213 and begins just
    // right of the coin.
    auto* textRt = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {28, 3}, {-70, 0});
    auto* text = ui_art::Label(textRt->gameObject(), "", 40, kInk);
    // Without a gold controller the counter is still made, but its text stays empty.
    if (gold) {
        gold->goldButton = rt->gameObject();
        gold->goldText = text;
    }
    return canvas;
}

}  // namespace

void BuildEconomy(GameController* flow, MainCamera* mainCam) {
    GameObject* controllers = engine::World::Current() ? engine::World::Current()->Find("Controllers") : nullptr;
    // Nothing is built without the controllers: the error is logged and the scene goes on without
    // boosters, reward window and gold counter.
    if (!controllers) {
        engine::Log::Error("BuildEconomy: no Controllers object");
        return;
    }
    auto* gold = controllers->GetComponent<GoldController>();
    auto* bomb = controllers->GetComponent<BombController>();
    auto* bucket = controllers->GetComponent<BucketController>();
    auto* help = controllers->GetComponent<HelpController>();

    // Without a flow or main canvas the booster buttons are left out and the controllers keep
    // their fields as they were; the window and the counter below do not need them.
    if (flow && flow->canvasMain) {
        Boosters b = BuildBoosterButtons(flow->canvasMain);
        if (bomb) {
            bomb->bombButton = b.bomb;
            // Both looks of the button are handed over, so the controller can swap them as the
            // booster is selected and put back.
            bomb->bombSprite = ui_art::Sprite("booster_bomb.png");
            bomb->bombSelectedSprite = ui_art::Sprite("booster_bomb_selected.png");
        }
        if (bucket) {
            bucket->bucketButton = b.bucket;
            bucket->bucketSprite = ui_art::Sprite("booster_bucket.png");
            bucket->bucketSelectedSprite = ui_art::Sprite("booster_bucket_selected.png");
        }
        if (help) {
            help->helpButton = b.help;
            help->counterHelpText = b.helpCount;
            // Copied at this moment, so a board assigned to flow later does not reach the help
            // controller.
            help->board = flow->board;
            help->mainCamera = mainCam;
        }
    }

    GameObject* windowCanvas = Canvas("canvasRewardWindow", 8);
    GameObject* windowRoot = Fill("RewardWindow", windowCanvas)->gameObject();
    // The component sits on the root, which is left active while the window is closed; only the
    // background inside it is switched off.
    auto* window = windowRoot->AddComponent<RewardWindow>();
    BuildRewardWindow(window, windowRoot);

    BuildGoldView(gold);
}

}  // namespace scenes
