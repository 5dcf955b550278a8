/*
 * Builds the photo editor of the create tab and keeps it arranged as the tab changes shape.
 * BuildCreateScreen makes the objects once, connects the buttons, the slider and the drag area to
 * one CreateManager, and gives CreateScreenLayout pointers to the parts it moves. The layout
 * compares the screen's size with the last one it saw and on a change places those parts again,
 * which overwrites the sizes they were created with. Positions are design units from the middle of
 * a fixed box, and the box is scaled as a whole to fit the tab.
 */
#include "framework/I18n.h"
#include "scenes/CreateScene.h"

#include <algorithm>
#include <string>

#include "catalogue/CreateManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "feedback/MyButton.h"
#include "game/GameController.h"
#include "scenes/UiArt.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace scenes {
namespace {

constexpr Color kInk{0.23f, 0.18f, 0.36f, 1};
constexpr Color kPhotoBackground{0.16f, 0.13f, 0.22f, 1};
constexpr Color kShade{0.10f, 0.08f, 0.14f, 0.62f};

// Design boxes (canvas units) scaled as one to fit the tab.
constexpr Vec2 kPortraitBox{680, 1120};
constexpr Vec2 kLandscapeBox{1560, 820};
// Stops the editor from growing without limit on a large tab: 1360 x 2240 would fit at scale 2 but
// is held at 1.25.
constexpr float kMaxContentScale = 1.25f;
// Frame scales (frame units to design units).
constexpr float kPortraitFrame = 2.4f;
// A 200-unit frame becomes 200 * 2.4 = 480 units wide in portrait and 200 * 2.8 = 560 in
// landscape, which fits the photo areas of 520 and 680 units in height.
constexpr float kLandscapeFrame = 2.8f;
// The controls under the photo in portrait sit to its right in landscape.
constexpr Vec2 kLandscapeShift{400, 257};

RectTransform* Centered(const std::string& name, GameObject* parent, Vec2 size) {
    return ui_art::Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
}

// Sets all three reference points to the middle, whatever the rect was created with, so that
// centre is an offset from the parent's middle and sizeDelta is the full size.
void Place(RectTransform* rt, Vec2 centre, Vec2 size) {
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(centre);
}

// An empty label gives a button without a Text child.
engine::Button* PushButton(const std::string& name, GameObject* parent, const std::string& art,
                           const std::string& label, float fontSize, Vec2 size) {
    auto* rt = Centered(name, parent, size);
    auto* background = ui_art::Image(rt->gameObject(), ui_art::Sprite(art));
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = background;
    if (!label.empty()) {
        // Push buttons keep a lip at the bottom: labels sit a little high.
        auto* textRt = ui_art::Rect("Text", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {0, 0});
        ui_art::Label(textRt->gameObject(), label, fontSize, Color::White());
    }
    MyButton::AddTo(button);
    return button;
}

// Arranges the editor for the shape of its tab whenever that changes.
class CreateScreenLayout : public engine::Component {
public:
    RectTransform* screen = nullptr;
    RectTransform* content = nullptr;
    RectTransform* topRow = nullptr;
    RectTransform* photoArea = nullptr;
    RectTransform* frame = nullptr;
    // Order matters to Arrange: top, bottom, left, right.
    RectTransform* shades[4] = {};
    RectTransform* border = nullptr;
    struct Part {
        RectTransform* rt;
        Vec2 centre, size;  // portrait place
    };
    // These are direct children of content, so their centres count from the middle of the design
    // box.
    std::vector<Part> controls;

    void OnEnable() override {
        // No real size is negative, so the Update call that follows rearranges even when the tab
        // has the same size as when it was last shown.
        last_ = {-1, -1};
        Update();
    }
    void Update() override {
        const Vec2 size = screen ? screen->Size() : Vec2{};
        // Polled in Update, so an unchanged size must cost no more than this comparison.
        if (size.x == last_.x && size.y == last_.y) return;
        last_ = size;
        Arrange(size);
    }

private:
    void Arrange(Vec2 size) {
        // A tab without area would give a scale of zero. It is skipped, and the next real size
        // differs from last_ and so still triggers an arrangement.
        if (size.x <= 0 || size.y <= 0) return;
        // The tab must be over 15% wider than high to count as landscape: 1100 x 1000 keeps the
        // portrait arrangement, 1200 x 1000 does not.
        const bool landscape = size.x > size.y * 1.15f;
        const Vec2 box = landscape ? kLandscapeBox : kPortraitBox;
        // The smallest ratio wins so that the whole box stays visible. A portrait tab of 612 x
        // 1120 gives min(0.9, 1, 1.25) = 0.9; one of 1080 x 1920 gives min(1.59, 1.71, 1.25) =
        // 1.25.
        const float s = std::min({size.x / box.x, size.y / box.y, kMaxContentScale});
        Place(content, {0, 0}, box);
        content->transform().SetLocalScale({s, s, 1});

        Place(topRow, {0, box.y / 2 - 50}, {box.x, 100});
        // In portrait the area spans y from -80 to 440, between the top row (from 460) and the
        // highest controls (up to -85). In landscape it takes the left half, x from -760 to -40.
        const Vec2 areaCentre = landscape ? Vec2{-400, -60} : Vec2{0, 180};
        const Vec2 area = landscape ? Vec2{720, 680} : Vec2{680, 520};
        const float f = landscape ? kLandscapeFrame : kPortraitFrame;
        Place(photoArea, areaCentre, area);
        Place(frame, {0, 0}, {float(CreateManager::frameSize), float(CreateManager::frameSize)});
        // The frame is enlarged by scale and keeps its own size, so the photo inside is measured
        // in the same frame units in both arrangements.
        frame->transform().SetLocalScale({f, f, 1});

        const float side = CreateManager::frameSize * f;
        // Widths of the strips left around the frame. Portrait: (520 - 480) / 2 = 20 above and
        // below, (680 - 480) / 2 = 100 at the sides. Each strip's centre lies halfway between the
        // frame's edge and the area's edge, here (480 + 520) / 4 = 250 up.
        const float bandV = (area.y - side) / 2, bandH = (area.x - side) / 2;
        Place(shades[0], {0, (side + area.y) / 4}, {area.x, bandV});
        Place(shades[1], {0, -(side + area.y) / 4}, {area.x, bandV});
        // The side strips are only as high as the frame, because the upper and lower ones already
        // cover the corners; translucent strips that overlapped would look darker there.
        Place(shades[2], {-(side + area.x) / 4, 0}, {bandH, side});
        Place(shades[3], {(side + area.x) / 4, 0}, {bandH, side});
        // The glow frame's inner edge lies about 14 units in from its rim.
        Place(border, {0, 0}, {side + 28, side + 28});

        // One shift moves the whole group and keeps its inner spacing: the apply button goes from
        // {0, -502} to {400, -245}, inside the landscape box, whose lower edge is at -410.
        const Vec2 shift = landscape ? kLandscapeShift : Vec2{0, 0};
        for (const Part& p : controls) Place(p.rt, p.centre + shift, p.size);
    }

    Vec2 last_{-1, -1};
};

}  // namespace

GameObject* BuildCreateScreen(GameObject* createTab, GameController* flow) {
    auto* screenRt = ui_art::Rect("createScreen", createTab, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* screen = screenRt->gameObject();
    // Switched off before any component is added, so that the layout is not enabled until its
    // pointers are set; Arrange uses them without null checks.
    screen->SetActive(false);
    auto* layout = screen->AddComponent<CreateScreenLayout>();
    auto* manager = screen->AddComponent<CreateManager>();
    layout->screen = screenRt;

    auto* contentRt = Centered("Content", screen, kPortraitBox);
    GameObject* content = contentRt->gameObject();
    layout->content = contentRt;

    // Back and title.
    auto* top = Centered("TopRow", content, {kPortraitBox.x, 100});
    layout->topRow = top;
    auto* backRt = ui_art::Rect("backButton", top->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {96, 96});
    auto* backImage = ui_art::Image(backRt->gameObject(), ui_art::Sprite("button_back.png"));
    auto* back = backRt->gameObject()->AddComponent<engine::Button>();
    back->targetGraphic = backImage;
    MyButton::AddTo(back);
    // Looks the controller up at the moment of the click, so the button does not depend on flow,
    // which may be null.
    back->onClick.Add([] {
        if (GameController::instance) GameController::instance->OnBackFromCreateScreen();
    });
    // Stretched across the row but 240 narrower, which leaves 120 units free at each side; the
    // back button takes 96 of them on the left.
    auto* titleRt = ui_art::Rect("Title", top->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-240, 0});
    ui_art::Label(titleRt->gameObject(), _("New picture"), 50, kInk);

    // The photo in its frame; the photo's pivot stays at its lower-left corner.
    auto* areaRt = Centered("PhotoArea", content, {680, 520});
    layout->photoArea = areaRt;
    ui_art::Image(areaRt->gameObject(), nullptr, kPhotoBackground);
    // Clips the photo to the area, since it can reach far beyond the frame.
    areaRt->gameObject()->AddComponent<engine::Mask>();
    auto* drag = areaRt->gameObject()->AddComponent<PhotoDragArea>();
    // The frame with the photo comes first, then the shades, then the border: later siblings draw
    // over earlier ones, so this order must be kept.
    auto* frameRt = Centered("Frame", areaRt->gameObject(), {200, 200});
    layout->frame = frameRt;
    auto* photoRt = ui_art::Rect("Photo", frameRt->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    auto* photo = ui_art::Image(photoRt->gameObject(), nullptr);
    for (int i = 0; i < 4; ++i) {
        auto* shade = Centered("Shade_" + std::to_string(i), areaRt->gameObject(), {0, 0});
        // No size yet; Arrange gives each shade its strip.
        ui_art::Image(shade->gameObject(), nullptr, kShade);
        layout->shades[i] = shade;
    }
    auto* borderRt = Centered("Border", areaRt->gameObject(), {200, 200});
    ui_art::Image(borderRt->gameObject(), ui_art::Sprite("frame_highlight.png"), Color::White(), false);
    layout->border = borderRt;
    drag->manager = manager;
    drag->frame = frameRt->gameObject();

    // The grey preview and its size.
    auto* previewRt = Centered("Preview", content, {230, 230});
    ui_art::Image(previewRt->gameObject(), ui_art::Sprite("panel_inner.png"), Color::White(), false);
    // Stretched with 34 units taken off, so the picture keeps a margin of 17 on each side of the
    // panel: 196 x 196 inside 230 x 230.
    auto* previewImageRt =
        ui_art::Rect("Image", previewRt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-34, -34});
    auto* previewImage = ui_art::Image(previewImageRt->gameObject(), nullptr, Color::White(), false);
    previewImage->preserveAspect = true;
    layout->controls.push_back({previewRt, {-200, -200}, {230, 230}});

    auto* zoomOut = PushButton("zoomOutButton", content, "button_blue.png", "\u2212", 64, {110, 110});
    auto* zoomIn = PushButton("zoomInButton", content, "button_blue.png", "+", 64, {110, 110});
    // The lambdas hold a bare pointer. The manager sits on the screen object that also contains
    // these buttons, so they belong to the same tree.
    zoomOut->onClick.Add([manager] { manager->Zoom(false); });
    zoomIn->onClick.Add([manager] { manager->Zoom(true); });
    layout->controls.push_back({zoomOut->gameObject()->GetComponent<RectTransform>(), {40, -140}, {110, 110}});
    layout->controls.push_back({zoomIn->gameObject()->GetComponent<RectTransform>(), {280, -140}, {110, 110}});
    auto* zoomLabel = Centered("ZoomLabel", content, {130, 50});
    ui_art::Label(zoomLabel->gameObject(), _("Zoom"), 32, kInk);
    layout->controls.push_back({zoomLabel, {160, -140}, {130, 50}});
    auto* sizeRt = Centered("Size", content, {360, 50});
    auto* sizeText = ui_art::Label(sizeRt->gameObject(), "", 32, kInk, false);
    layout->controls.push_back({sizeRt, {160, -262}, {360, 50}});

    // Resolution: the left end gives big pixels, the right end full resolution.
    auto* sliderRt = Centered("Slider", content, {560, 40});
    ui_art::Image(sliderRt->gameObject(), ui_art::Sprite("progress_back.png"));
    auto* fillArea = ui_art::Rect("FillArea", sliderRt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* fillRt = ui_art::Rect("Fill", fillArea->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui_art::Image(fillRt->gameObject(), ui_art::Sprite("progress_fill.png"), Color::White(), false);
    // The handle's travel is 40 units shorter than the track, so its centre stops 20 units before
    // either end.
    auto* handleArea =
        ui_art::Rect("HandleArea", sliderRt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
    // The anchors span the area's height, so 24 is added to the track's 40: the handle comes out
    // 64 x 64, a full circle.
    auto* handleRt = ui_art::Rect("Handle", handleArea->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {64, 24});
    ui_art::Image(handleRt->gameObject(), ui_art::Sprite("dot.png"), kInk);
    // A white disc of 40 on the dark one of 64 leaves a ring 12 units wide.
    auto* handleCore = ui_art::Rect("Core", handleRt->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0, 0}, {40, 40});
    ui_art::Image(handleCore->gameObject(), ui_art::Sprite("dot.png"), Color::White(), false);
    auto* slider = sliderRt->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fillRt;
    slider->handleRect = handleRt;
    slider->minValue = 1;
    slider->maxValue = 10;
    slider->wholeNumbers = false;
    // Starts in the middle, (1 + 10) / 2. The listener is added only afterwards, so building the
    // screen does not call the manager.
    slider->SetValueWithoutNotify(5.5f);
    slider->onValueChanged.Add([manager](float) { manager->OnSliderChanged(); });
    layout->controls.push_back({sliderRt, {0, -372}, {560, 40}});
    auto* coarse = Centered("CoarseLabel", content, {260, 40});
    auto* coarseText = ui_art::Label(coarse->gameObject(), _("Big pixels"), 28, kInk, false);
    // The two labels reach x = -280 and x = 280, the ends of the 560-unit slider, and are aligned
    // outwards so that each stands under the end it describes.
    coarseText->alignment = engine::TextAnchor::MiddleLeft;
    layout->controls.push_back({coarse, {-150, -414}, {260, 36}});
    auto* fine = Centered("FineLabel", content, {260, 40});
    auto* fineText = ui_art::Label(fine->gameObject(), _("Small pixels"), 28, kInk, false);
    fineText->alignment = engine::TextAnchor::MiddleRight;
    layout->controls.push_back({fine, {150, -414}, {260, 36}});

    auto* apply = PushButton("applyButton", content, "button_green.png", _("Make picture"), 42, {380, 110});
    apply->onClick.Add([manager] { manager->Apply(); });
    // The lowest control: it reaches down to -557, just inside the portrait box, which ends at
    // -560. Anything added below needs a higher box.
    layout->controls.push_back({apply->gameObject()->GetComponent<RectTransform>(), {0, -502}, {380, 110}});

    manager->image = photo;
    manager->preview = previewImage;
    manager->applyButton = apply;
    manager->slider = slider;
    manager->sizeText = sizeText;

    // Without a flow the screen is still built, and the caller has only the returned pointer to
    // reach it.
    if (flow) {
        flow->createScreen = screen;
        flow->createManager = manager;
    }
    return screen;
}

}  // namespace scenes
