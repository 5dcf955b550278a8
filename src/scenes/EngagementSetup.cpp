/*
 * Builds the daily bonus, the offers, the tutorial and the two rating windows as object trees,
 * then hands their parts to the components that run them. BuildEngagement finds the controllers
 * and passes each to a builder. The window builders share one pattern: a canvas, an inactive
 * backdrop, a substrate parked off the screen and a fixed panel inside it. A null controller skips
 * only the wiring, so the widgets still get built. The finish-now offer and the gift button hang
 * on the main and home canvases, which must therefore exist first.
 */
#include "framework/I18n.h"
#include "scenes/EngagementSetup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "economy/BreakTimeWindow.h"
#include "economy/DailyController.h"
#include "economy/DailyWindow.h"
#include "economy/FinishNowWindow.h"
#include "economy/GameRateWindow.h"
#include "economy/RandomPresentWindow.h"
#include "economy/TutorialController.h"
#include "economy/TutorialWindow.h"
#include "engine/app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/MyButton.h"
#include "game/GameController.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"
#include "services/sdk/RatePrompt.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace scenes {
namespace {

using window_kit::Canvas;
using window_kit::Centred;

constexpr Color kInk{0.23f, 0.18f, 0.36f, 1};
constexpr Color kDim{0.08f, 0.05f, 0.14f, 0.62f};
constexpr Color kShade{0.1f, 0.08f, 0.16f, 0.45f};
constexpr Vec2 kCentre{0.5f, 0.5f};
// The tightest case is the tutorial. Its ribbon reaches 490 above the panel centre, so its top is
// at -1500 - 20 + 490 = -1030, while the lower edge of a 1680 high canvas is at -840. A taller
// panel uses up that margin of 190.
constexpr float kParkedBelow = -1500;  // the panels stay below the screen on canvases up to 9:21 (1680 high)
constexpr float kParkedAbove = 1500;

std::shared_ptr<engine::AudioClip> Clip(const std::string& file) {
    return engine::AudioClip::Load(engine::App::AssetPath(file), false);
}

// The anchors span the parent and the size offset is zero, so the rect takes the parent's size on
// any canvas. A position moves the whole rect without resizing it, which is how the substrates are
// parked.
RectTransform* Fill(const std::string& name, GameObject* parent, Vec2 position = {0, 0}) {
    return ui_art::Rect(name, parent, {0, 0}, {1, 1}, kCentre, position, {0, 0});
}

// Backdrop that dims the screen and takes the touches behind the window.
GameObject* Backdrop(GameObject* root) {
    auto* rt = Fill("background", root);
    ui_art::Image(rt->gameObject(), nullptr, kDim, true);
    // Starts inactive, so it neither dims nor blocks the game at first. Whatever is parented to
    // it, as the gift and rate substrates are, is hidden along with it.
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

engine::Text* Text(const std::string& name, GameObject* parent, const std::string& text, Vec2 position, Vec2 size,
                   float fontSize, Color color = kInk, bool bold = true) {
    auto* rt = Centred(name, parent, position, size);
    auto* t = ui_art::Label(rt->gameObject(), text, fontSize, color, bold);
    // A longer translation breaks into lines within the given width, so leave spare height in size
    // for labels that get translated.
    t->wrap = true;
    return t;
}

// Makes a sprite button with the shared MyButton behaviour and, if asked, a caption. The caption
// stretches with the button but is 20 narrower, so a 320 wide button has 300 for its text.
engine::Button* PushButton(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position,
                           Vec2 size, const std::string& label = "", float fontSize = 40,
                           engine::Text** labelOut = nullptr) {
    auto* rt = Centred(name, parent, position, size);
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite(sprite));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    // labelOut is written only when there is a caption. With an empty label the caller's pointer
    // keeps its old value.
    if (!label.empty()) {
        auto* text = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 4}, {-20, 0});
        auto* t = ui_art::Label(text->gameObject(), label, fontSize, Color::White());
        if (labelOut) *labelOut = t;
    }
    return button;
}

// An empty sprite name gives an image without a picture, for places filled in later such as the
// daily reward slots. The icon takes no touches, so one laid over a button leaves the press to the
// button.
engine::UIImage* Icon(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 position,
                      Vec2 size) {
    auto* rt = Centred(name, parent, position, size);
    auto* image = ui_art::Image(rt->gameObject(), sprite.empty() ? nullptr : ui_art::Sprite(sprite), Color::White(),
                                false);
    image->preserveAspect = true;
    return image;
}

// y is the ribbon's centre measured from the panel's centre. Callers pass about half the panel
// height (430 for the 860 high daily panel), so the 100 high ribbon straddles the top edge. Change
// it together with the panel height.
void Title(GameObject* panel, const std::string& text, float y, float width = 460, float fontSize = 46) {
    auto* ribbon = Centred("Title", panel, {0, y}, {width, 100});
    ui_art::Image(ribbon->gameObject(), ui_art::Sprite("panel_header.png"), Color::White(), false);
    auto* label = ui_art::Rect("Text", ribbon->gameObject(), {0, 0}, {1, 1}, kCentre, {0, 6}, {-40, 0});
    ui_art::Label(label->gameObject(), text, fontSize, Color::White());
}

// The position is an offset within the substrate. The daily panel at -130 therefore rests 130
// below the screen's centre once its substrate is at 0.
GameObject* Panel(GameObject* substrate, Vec2 position, Vec2 size) {
    auto* rt = Centred("Panel", substrate, position, size);
    ui_art::Image(rt->gameObject(), ui_art::Sprite("panel_window.png"));
    return rt->gameObject();
}

// ---------------------------------------------------------------- daily bonus

Tamsel::Daily::DailyView* MakeDay(GameObject* days, int day, Vec2 position, Vec2 size, int slots) {
    // The layers are created from back to front: outline, base, tint, day text, rewards, blackout.
    // Keep that order, or a later layer will cover what should lie over it.
    auto* rt = Centred("Day_" + std::to_string(day), days, position, size);
    GameObject* cell = rt->gameObject();
    auto* view = cell->AddComponent<Tamsel::Daily::DailyView>();
    // Reaches 6 past the cell on each side so the ring shows around the base, while the tint below
    // stops 4 short of the edge. For a 184 x 196 cell that gives 196 x 208 and 176 x 188.
    auto* outline = ui_art::Rect("Outline", cell, {0, 0}, {1, 1}, kCentre, {0, 0}, {12, 12});
    view->outline = ui_art::Image(outline->gameObject(), ui_art::RingSprite(), {1, 0.78f, 0.2f, 1}, false);
    ui_art::Image(Fill("Base", cell)->gameObject(), ui_art::Sprite("panel_inner.png"), Color::White(), false);
    auto* substrate = ui_art::Rect("Substrate", cell, {0, 0}, {1, 1}, kCentre, {0, 0}, {-8, -8});
    view->daySubstrateImage =
        ui_art::Image(substrate->gameObject(), ui_art::SwatchSprite(), {1, 0.93f, 0.62f, 1}, false);
    view->dayText = Text("DayText", cell, i18n::Format(_("DAY%d"), day), {0, size.y / 2 - 30}, {size.x - 16, 44}, 30);

    // The row leaves the top of the cell to the day text. In a 196 high cell it is 132 high and
    // centred at -18, so it runs from -84 to 48, and the text's box starts at 46.
    auto* row = ui_art::Rect("Rewards", cell, {0, 0}, {1, 1}, kCentre, {0, -18}, {-16, -64});
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->spacing = 4;
    // Two slots of 78 and the gap of 4 take 160 of the 168 units in a small cell's row. The three
    // slots of day 7 take 3 * 120 + 2 * 4 = 368 of 568.
    const float slotW = slots > 2 ? 120 : 78;
    for (int i = 0; i < slots; ++i) {
        auto* slotRt = ui_art::Rect("Reward_" + std::to_string(i + 1), row->gameObject(), kCentre, kCentre, kCentre,
                                    {0, 0}, {slotW, size.y - 70});
        auto* reward = slotRt->gameObject()->AddComponent<Tamsel::Daily::RewardDailyView>();
        // The icon is square and limited by the slot's width or by the height left above the
        // count. Small cells get min(70, 80) = 70 and day 7 gets min(112, 80) = 80.
        const float icon = std::min(slotW - 8, size.y - 70 - 46);
        reward->rewardImage = Icon("Icon", slotRt->gameObject(), "", {0, 16}, {icon, icon});
        reward->countRewardText = Text("Count", slotRt->gameObject(), "", {0, -(size.y - 70) / 2 + 18},
                                       {slotW, 36}, 28);
        // Slots are added from left to right, so the index in rewardsView is the slot's place in
        // the row.
        view->rewardsView.push_back(reward);
    }
    // Comes last so that it shades the day text and the rewards too. It is left active here, and
    // the view keeps the object so that it can be switched.
    auto* blackout = ui_art::Rect("blackout", cell, {0, 0}, {1, 1}, kCentre, {0, 0}, {-6, -6});
    ui_art::Image(blackout->gameObject(), ui_art::SwatchSprite(), kShade, false);
    view->blackout = blackout->gameObject();
    return view;
}

// The window component sits on the canvas and holds the widgets, while the controller gets the
// window, the calendar, the reward sprites and the sound. With a null controller the window exists
// but none of those four is set.
void BuildDaily(Tamsel::Daily::DailyController* daily) {
    GameObject* canvas = Canvas("canvasDaily", 8);
    auto* window = canvas->AddComponent<Tamsel::Daily::DailyWindow>();
    window->background = Backdrop(canvas);
    auto* substrate = Fill("substrate", canvas, {0, kParkedBelow});
    window->substrate = substrate->gameObject();
    GameObject* panel = Panel(substrate->gameObject(), {0, -130}, {660, 860});
    Title(panel, _("Daily bonus"), 430);
    window->closeButton = PushButton("closeButton", panel, "button_close.png", {282, 400}, {96, 96});

    GameObject* days = Centred("Days", panel, {0, 20}, {600, 620})->gameObject();
    // Days 1 to 6 fill two rows of three. The integer division must come before the cast: i = 4
    // gives column 1 and row 1, so day 5 is at x = 0, y = 230 - 210 = 20.
    for (int i = 0; i < 6; ++i) {
        const float x = -200 + 200.0f * static_cast<float>(i % 3);
        const float y = 230 - 210.0f * static_cast<float>(i / 3);
        window->views.push_back(MakeDay(days, i + 1, {x, y}, {184, 196}, 2));
    }
    // Day 7 takes the third row, one more step of 210 down, and its width of 584 spans the three
    // columns (400 between outer centres plus 184). It must be added last, because views is in day
    // order with day n at index n - 1.
    window->views.push_back(MakeDay(days, 7, {0, -190}, {584, 196}, 3));
    // There are two frames because the cells come in two sizes, and each frame is 28 larger than
    // its cell both ways. They are created after the cells so that they lie over them, and they
    // start hidden.
    auto* frame = Centred("currentDailyImage", days, {0, 0}, {212, 224});
    ui_art::Image(frame->gameObject(), ui_art::Sprite("frame_highlight.png"), Color::White(), false);
    frame->gameObject()->SetActive(false);
    window->currentDailyImage = frame->gameObject();
    auto* big = Centred("currentDailyBigImage", days, {0, 0}, {612, 224});
    ui_art::Image(big->gameObject(), ui_art::Sprite("frame_highlight.png"), Color::White(), false);
    big->gameObject()->SetActive(false);
    window->currentDailyBigImage = big->gameObject();

    window->claimButton = PushButton("claimButton", panel, "button_green.png", {0, -350}, {320, 110}, _("Claim"), 48);

    if (!daily) return;
    daily->dailyWindow = window;
    daily->dataDaily = Tamsel::Daily::DefaultCalendar();
    using T = Tamsel::Daily::TypeDailyReward;
    // Each reward type the calendar can show needs an entry here, since this map is where the
    // controller gets a picture for a type.
    daily->rewardSprites = {{T::Gold, ui_art::Sprite("reward_gold.png")},
                            {T::Bucket, ui_art::Sprite("reward_bucket.png")},
                            {T::Bomb, ui_art::Sprite("reward_bomb.png")},
                            {T::BigGold, ui_art::Sprite("reward_big_gold.png")}};
    daily->audioSource = canvas->AddComponent<engine::AudioSource>();
    daily->audioSource->clip = Clip("sounds/daily_jingle.wav");
}

// ---------------------------------------------------------------- offers

constexpr float kFinishNowWidth = 120;

void BuildFinishNow(FinishNowWindow* finishNow, GameObject* canvasMain) {
    auto* container = Fill("FinishNow", canvasMain);
    // Hiding the container hides the offer inside it, so the parked panel does not show on the
    // painting screen at first.
    container->gameObject()->SetActive(false);
    // In the top bar right of the picture's progress, never over tiles; parked
    // past the right edge, the left side of the panel on the screen's edge.
    auto* rt = ui_art::Rect("substrate", container->gameObject(), {1, 1}, {1, 1}, {0, 0.5f}, {0, -60},
                            {kFinishNowWidth, 108});
    auto* image = ui_art::Image(rt->gameObject(), ui_art::Sprite("button_pink.png"));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    Icon("Icon", rt->gameObject(), "icon_advert.png", {0, 28}, {42, 42});
    Text("Text", rt->gameObject(), _("Finish now"), {0, -18}, {kFinishNowWidth - 20, 56}, 22, Color::White());
    if (!finishNow) return;
    // The panel is anchored to the right edge by its own left side. At -128 its 120 units are
    // fully on the screen with a gap of 8, and a change of width carries through from the
    // constant.
    finishNow->slideInX = -(kFinishNowWidth + 8);
    finishNow->background = container->gameObject();
    // The sliding panel is itself the button, so the controller gets the Button here and not a
    // GameObject as the other windows do.
    finishNow->substrate = button;
}

void BuildBreakTime(BreakTimeWindow* breakTime) {
    GameObject* canvas = Canvas("canvasBreakTime", 7);
    GameObject* background = Backdrop(canvas);
    // This panel waits above the screen. Its lower edge is at 1500 - 260 = 1240, well over the 840
    // that is the top of a 1680 high canvas.
    auto* substrate = Fill("substrate", canvas, {0, kParkedAbove});
    GameObject* panel = Panel(substrate->gameObject(), {0, 0}, {560, 520});
    Title(panel, _("Break time"), 255);
    Text("Text", panel, _("A short advert starts in"), {0, 140}, {480, 60}, 34);
    auto* timer = Text("timerText", panel, "4", {0, 20}, {200, 150}, 120, {0.93f, 0.36f, 0.52f, 1});
    GameObject* reward = Centred("Reward", panel, {0, -150}, {300, 90})->gameObject();
    ui_art::Image(reward, ui_art::Sprite("panel_price.png"), Color::White(), false);
    Icon("Coin", reward, "icon_gold.png", {-80, 3}, {70, 70});
    // Fixed text whose pointer is not handed on, unlike the timer's. The amount shown is the one
    // written here.
    Text("Count", reward, "+10", {30, 3}, {150, 70}, 44);
    if (!breakTime) return;
    breakTime->background = background;
    breakTime->substrate = substrate->gameObject();
    breakTime->timerText = timer;
}

// flow is needed only for the button on the home screen. The window is complete without it, as its
// component sits on its own canvas.
void BuildGift(GameController* flow) {
    GameObject* canvas = Canvas("canvasGift", 8);
    auto* window = canvas->AddComponent<RandomPresentWindow>();
    // The source's pointer is not stored in the window. It has to stay on the same object as the
    // window to be found from there.
    canvas->AddComponent<engine::AudioSource>()->clip = Clip("sounds/gift.wav");
    window->background = Backdrop(canvas);
    // Under the backdrop: a panel parked at the side is hidden with it on wide screens.
    auto* substrate = Fill("substrate", window->background, {RandomPresentWindow::HIDDEN_X, 0});
    window->substrate = substrate->gameObject();
    GameObject* panel = Panel(substrate->gameObject(), {0, -60}, {560, 660});
    Title(panel, _("A gift for you"), 325);
    window->closeButton = PushButton("closeButton", panel, "button_close.png", {232, 295}, {96, 96});
    window->presentImage = Icon("presentImage", panel, "icon_gift.png", {0, 90}, {240, 240});
    window->countRewardText = Text("Count", panel, "", {0, -70}, {300, 80}, 60);
    window->getPresentButton =
        PushButton("getPresentButton", panel, "button_pink.png", {0, -210}, {340, 110}, _("Take it"), 44);
    // Sits inside the button to the left of the caption: from -157 to -93, where the button's edge
    // is at -170. A longer caption can run into it.
    Icon("Icon", window->getPresentButton->gameObject(), "icon_advert.png", {-125, 4}, {64, 64});
    window->bombSprite = ui_art::Sprite("reward_bomb.png");
    window->bucketSprite = ui_art::Sprite("reward_bucket.png");
    window->goldSprite = ui_art::Sprite("reward_gold.png");

    if (!flow || !flow->canvasHome) return;
    // Between the gold counter and the settings button.
    auto* open = ui_art::Rect("giftButton", flow->canvasHome, {1, 1}, {1, 1}, {1, 1}, {-144, -195}, {100, 100});
    auto* image = ui_art::Image(open->gameObject(), ui_art::Sprite("icon_gift.png"));
    auto* button = open->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    MyButton::AddTo(button);
    // The button belongs to the home canvas and the window to another, so either may go first. The
    // handler holds a Ref instead of the raw pointer, and once the window is gone Get returns null
    // and the tap does nothing.
    engine::Ref<RandomPresentWindow> ref(window);
    button->onClick.Add([ref] {
        // The IsOpen test keeps a second tap from opening a window that is already open.
        if (auto* w = ref.Get(); w && !w->IsOpen()) w->OpenWindow();
    });
}

// ---------------------------------------------------------------- tutorial

const std::vector<std::string> kTutorialTexts = {
    N_("Pick a number in the palette."),
    N_("Tap or drag over tiles with that number to paint them."),
    N_("Pinch to zoom, drag to look around."),
    N_("Bombs and buckets paint many tiles at once."),
};

void BuildTutorial(TutorialController* tutorial) {
    GameObject* canvas = Canvas("canvasTutorial", 11);
    auto* window = canvas->AddComponent<TutorialWindow>();
    window->background = Backdrop(canvas);
    auto* substrate = Fill("substrate", canvas, {0, kParkedBelow});
    window->substrate = substrate->gameObject();
    GameObject* panel = Panel(substrate->gameObject(), {0, -20}, {620, 880});
    Title(panel, _("How to play"), 440);
    window->closeButton = PushButton("closeButton", panel, "button_close.png", {262, 410}, {96, 96});

    auto* imageRt = Centred("tutorImage", panel, {0, 160}, {512, 384});
    auto* image = ui_art::Image(imageRt->gameObject(), nullptr, Color::White(), false);
    image->preserveAspect = true;
    auto* anim = imageRt->gameObject()->AddComponent<TutorAnimation>();
    anim->image = image;
    // Pictures, texts and dots are three parallel lists with four entries each. Adding a page
    // means a new tutorial_5.png, a new text and a higher limit in both loops.
    for (int i = 1; i <= 4; ++i) anim->pages.push_back(ui_art::Sprite("tutorial_" + std::to_string(i) + ".png"));
    window->tutorImage = anim;
    window->tutorText = Text("tutorText", panel, "", {0, -110}, {520, 130}, 36);
    // These strings are only marked for translation by N_, not translated here as the labels made
    // with _ are.
    window->tutorInfo = kTutorialTexts;

    GameObject* labels = Centred("Labels", panel, {0, -215}, {300, 40})->gameObject();
    for (int i = 0; i < 4; ++i) {
        // The dots are 60 apart at -90, -30, 30 and 90, which keeps the row centred. A fifth dot
        // needs a new starting x.
        auto* dot = Centred("Label_" + std::to_string(i + 1), labels, {-90 + 60.0f * static_cast<float>(i), 0},
                            {30, 30});
        ui_art::Image(dot->gameObject(), ui_art::Sprite("dot.png"), Color::White(), false);
        auto* label = dot->gameObject()->AddComponent<LabelTutorial>();
        label->enableColor = {0.95f, 0.38f, 0.55f, 1};
        label->disableColor = {0.78f, 0.75f, 0.85f, 1};
        window->labels.push_back(label);
    }
    // The window also gets the caption's pointer, so the wording can change without searching the
    // button's children.
    window->nextButton = PushButton("nextButton", panel, "button_green.png", {0, -330}, {300, 110}, _("Next"), 46,
                                    &window->nextButtonText);
    if (tutorial) tutorial->tutorWindow = window;
}

// ---------------------------------------------------------------- rate prompt

void BuildRate(GameRateWindow* rate) {
    // No window component is added to this canvas. The controller itself holds the parts, so with
    // a null controller nothing keeps the pointers.
    GameObject* canvas = Canvas("canvasRate", 10);
    GameObject* background = Backdrop(canvas);
    // Parked to the side and parented to the backdrop, as the gift panel is, so the inactive
    // backdrop hides it even on a canvas wide enough to reach it.
    auto* substrate = Fill("substrate", background, {GameRateWindow::HIDDEN_X, 0});
    GameObject* panel = Panel(substrate->gameObject(), {0, -40}, {600, 700});
    Title(panel, _("Enjoying it?"), 345);
    engine::Button* close = PushButton("closeButton", panel, "button_close.png", {252, 315}, {96, 96});
    Text("Text", panel, _("If you like Pixel Rooms, a rating helps us a lot."), {0, 180}, {500, 130}, 36);
    engine::Button* rateButton =
        PushButton("rateButton", panel, "button_green.png", {0, 30}, {400, 110}, _("Rate"), 46);
    engine::Button* later = PushButton("laterButton", panel, "button_blue.png", {0, -100}, {400, 100}, _("Later"), 42);
    engine::Button* dont = PushButton("dontShowAgainButton", panel, "button_grey.png", {0, -225}, {400, 90},
                                      _("Don't show again"), 32);
    // Starts hidden, though the panel keeps room for it at the bottom. The controller gets the
    // pointer and can show it.
    dont->gameObject()->SetActive(false);
    if (!rate) return;
    rate->background = background;
    rate->substrate = substrate->gameObject();
    rate->rateButton = rateButton;
    rate->laterButton = later;
    rate->closeButton = close;
    rate->dontShowAgainButton = dont;
}

// A separate prompt from the one above: its component is on the canvas and holds the parts, so no
// controller is passed in. Its canvas has the highest order in these builders, 12 against 11 for
// the tutorial and 10 for the other rating window.
void BuildRatePopup() {
    GameObject* canvas = Canvas("canvasRatePopup", 12);
    auto* prompt = canvas->AddComponent<RatePrompt>();
    prompt->background = Backdrop(canvas);
    auto* substrate = Fill("substrate", canvas, {0, kParkedBelow});
    prompt->substrate = substrate->gameObject();
    GameObject* panel = Panel(substrate->gameObject(), {0, 0}, {580, 620});
    Title(panel, _("Rate Pixel Rooms"), 305, 500, 42);
    Text("Text", panel, _("Would you give us a rating in the store?"), {0, 160}, {480, 130}, 36);
    prompt->rateButton = PushButton("rateButton", panel, "button_green.png", {0, 10}, {400, 110}, _("Rate now"), 44);
    prompt->notNowButton =
        PushButton("notNowButton", panel, "button_blue.png", {0, -115}, {400, 100}, _("Not now"), 40);
    prompt->neverButton = PushButton("neverButton", panel, "button_grey.png", {0, -230}, {400, 90}, _("Never"), 36);
}

}  // namespace

void BuildEngagement(GameController* flow) {
    // A null world and a world without the object end the same way, with the error below. In that
    // case nothing is built, not even the gift and rating popup, which take no controller.
    GameObject* controllers = engine::World::Current() ? engine::World::Current()->Find("Controllers") : nullptr;
    if (!controllers) {
        engine::Log::Error("BuildEngagement: no Controllers object");
        return;
    }
    BuildDaily(controllers->GetComponent<Tamsel::Daily::DailyController>());
    // The offer has no canvas of its own, so without canvasMain it is left out altogether. The
    // other builders cope with a null controller and still make their windows.
    if (flow && flow->canvasMain) BuildFinishNow(controllers->GetComponent<FinishNowWindow>(), flow->canvasMain);
    BuildBreakTime(controllers->GetComponent<BreakTimeWindow>());
    BuildGift(flow);
    BuildTutorial(controllers->GetComponent<TutorialController>());
    BuildRate(controllers->GetComponent<GameRateWindow>());
    BuildRatePopup();
}

}  // namespace scenes
