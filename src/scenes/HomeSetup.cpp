#include "framework/I18n.h"
#include "scenes/HomeSetup.h"

#include <string>

#include "catalogue/FooterButton.h"
#include "catalogue/LibraryItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/GameController.h"
#include "scenes/UiArt.h"
#include "scenes/WindowKit.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace scenes {
namespace {

constexpr Color kHomeBackground{0.98f, 0.95f, 0.90f, 1};
constexpr Color kInk{0.23f, 0.18f, 0.36f, 1};  // the art's plum outline colour
constexpr Color kTabOn{0.91f, 0.33f, 0.55f, 1};
constexpr Color kTabOff{0.55f, 0.53f, 0.60f, 1};
constexpr Color kPriceInk{0.45f, 0.25f, 0.02f, 1};

// Canvas units, from the top of the canvas.
constexpr float kHeaderTop = 20;
constexpr float kHeaderHeight = 150;
constexpr float kContentTop = 320;  // under the header and the map button
constexpr float kFooterHeight = 150;

// Cell (300 x 400, set by UpdateGridUI): thumbnail at the top, a strip for the price or advert mark below.
constexpr float kThumbTop = 15;
constexpr float kThumbSide = 270;
constexpr float kStrip = 400 - (kThumbSide + 2 * kThumbTop);
constexpr Vec2 kCornerMark{15 + 26, -(kThumbTop + 26)};  // centre of a mark on the thumbnail's top-left corner

RectTransform* Fill(const std::string& name, GameObject* parent) {
    return ui_art::Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// A badge of `side` centred on a point of the thumbnail given as fractions of it.
RectTransform* Badge(const std::string& name, GameObject* parent, const std::string& art, Vec2 at, float side) {
    auto* rt = ui_art::Rect(name, parent, at, at, {0.5f, 0.5f}, {0, 0}, {side, side});
    ui_art::Image(rt->gameObject(), ui_art::Sprite(art), Color::White(), false);
    return rt;
}

// Makes `view` a vertical scroll view with a grid ("Grid") as its content.
GameObject* ScrollGrid(GameObject* view) {
    ui_art::Image(view, nullptr, Color::Clear());
    view->AddComponent<engine::Mask>()->showMaskGraphic = false;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;

    auto* grid = ui_art::Rect("Grid", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {300, 400};
    layout->spacing = {40, 0};  // the strip under each card is the gap between rows
    layout->padding = {0, 0, 10, 40};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 2;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    auto* fitter = grid->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = grid;
    return grid->gameObject();
}

// Tab content area between the header and the footer.
GameObject* TabContent(const std::string& name, GameObject* canvas) {
    auto* rt = ui_art::Rect(name, canvas, {0, 0}, {1, 1}, {0.5f, 0}, {0, kFooterHeight},
                            {-40, -(kContentTop + kFooterHeight)});
    rt->pivot = {0.5f, 0};
    rt->SetAnchoredPosition({0, kFooterHeight});
    return rt->gameObject();
}

FooterButton* MakeFooterButton(GameObject* footer, int index, const std::string& art, const std::string& label) {
    const float x = (static_cast<float>(index) + 0.5f) / 3.0f;
    auto* rt = ui_art::Rect("Tab_" + std::to_string(index), footer, {x, 0}, {x, 1}, {0.5f, 0.5f}, {0, 0}, {220, 0});
    GameObject* object = rt->gameObject();
    auto* hit = ui_art::Image(object, nullptr, Color::Clear());
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = hit;
    button->transition = engine::Transition::None;

    auto* iconRt = ui_art::Rect("Icon", object, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8}, {96, 96});
    auto* icon = ui_art::Image(iconRt->gameObject(), ui_art::Sprite(art + "_off.png"), Color::White(), false);
    icon->preserveAspect = true;
    auto* textRt = ui_art::Rect("Text", object, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 40});
    auto* text = ui_art::Label(textRt->gameObject(), label, 28, kTabOff);

    auto* tab = object->AddComponent<FooterButton>();
    tab->icon = icon;
    tab->text = text;
    tab->iconOn = ui_art::Sprite(art + "_on.png");
    tab->iconOff = ui_art::Sprite(art + "_off.png");
    tab->colorOn = kTabOn;
    tab->colorOff = kTabOff;
    button->onClick.Add([tab] { tab->OnClick(); });
    return tab;
}

// The fixed first cell of the create grid: a card that starts a new picture from a photo.
engine::Button* MakeCreateCell(GameObject* grid) {
    auto* rt = RectTransform::Create("CreateCell", grid);
    GameObject* object = rt->gameObject();
    ui_art::Image(object, nullptr, Color::Clear());
    const float side = kThumbSide + 2 * kThumbTop;
    auto* card = ui_art::Rect("Card", object, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {side, side});
    auto* background = ui_art::Image(card->gameObject(), ui_art::Sprite("panel_inner.png"), Color::White(), false);
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = background;
    auto* iconRt = ui_art::Rect("Icon", card->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {150, 150});
    ui_art::Image(iconRt->gameObject(), ui_art::Sprite("tab_create_on.png"), Color::White(), false)->preserveAspect =
        true;
    auto* textRt = ui_art::Rect("Text", card->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 28}, {0, 80});
    auto* text = ui_art::Label(textRt->gameObject(), _("New picture\nfrom a photo"), 30, kInk);
    text->lineSpacing = 1.1f;
    return button;
}

// What an empty tab holds, and the way to the level's pictures, on a card
// that reads over the room.
GameObject* EmptyTabNote(const std::string& name, GameObject* tab, float top, const std::string& text,
                         GameController* flow) {
    auto* rt = ui_art::Rect(name, tab, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, top}, {600, 250});
    ui_art::Image(rt->gameObject(), ui_art::Sprite("panel_inner.png"), Color::White(), false);
    window_kit::Paragraph("Text", rt->gameObject(), text, {0, 60}, {540, 100}, 32, kInk);
    auto* button = window_kit::PushButton("toPictures", rt->gameObject(), "button_green.png", {0, -60}, {380, 100},
                                          _("See the pictures"), 36);
    if (flow) button->onClick.Add([flow] { flow->OnTabClick(0); });
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

LibraryItem* MakeLibraryItem(GameObject* parent) {
    auto* rt = RectTransform::Create("Item", parent);
    rt->sizeDelta = {300, 400};
    GameObject* object = rt->gameObject();
    // The whole cell takes the tap; the card frames the thumbnail and the
    // strip under it holds the price or advert mark.
    ui_art::Image(object, nullptr, Color::Clear());
    auto* card = ui_art::Rect("Card", object, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0},
                              {kThumbSide + 2 * kThumbTop, kThumbSide + 2 * kThumbTop});
    auto* background = ui_art::Image(card->gameObject(), ui_art::Sprite("panel_inner.png"), Color::White(), false);
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = background;
    auto* item = object->AddComponent<LibraryItem>();

    auto* thumbRt = ui_art::Rect("Thumb", object, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                 {0, -(kThumbTop + kThumbSide / 2)}, {kThumbSide, kThumbSide});
    auto* thumb = ui_art::Image(thumbRt->gameObject(), nullptr, Color::White(), false);
    thumb->preserveAspect = true;
    // Marks sit on a frame of the largest thumbnail, so they keep their place when it shrinks.
    auto* marks = ui_art::Rect("Marks", object, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                               {0, -(kThumbTop + kThumbSide / 2)}, {kThumbSide, kThumbSide});

    auto* complete = Badge("completeImage", marks->gameObject(), "icon_finished.png", {0.92f, 0.92f}, 84);

    // The advert lock: a lock on the thumbnail's corner and the advert mark in the strip.
    auto* adLocked = Fill("adLocked", object);
    auto* lock = ui_art::Rect("Lock", adLocked->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, kCornerMark, {72, 72});
    ui_art::Image(lock->gameObject(), ui_art::Sprite("icon_lock.png"), Color::White(), false);
    auto* advertRt = ui_art::Rect("Advert", adLocked->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                  {0, kStrip / 2}, {100, 100});
    ui_art::Image(advertRt->gameObject(), ui_art::Sprite("icon_advert.png"), Color::White(), false);

    auto* price = Fill("priceSubstrate", object);
    // The gold price: its mark on the thumbnail's corner and the price pill in the strip.
    auto* priceMark = ui_art::Rect("Mark", price->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, kCornerMark, {84, 84});
    ui_art::Image(priceMark->gameObject(), ui_art::Sprite("icon_price.png"), Color::White(), false);
    auto* pill = ui_art::Rect("Pill", price->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, kStrip / 2},
                              {176, 68});
    ui_art::Image(pill->gameObject(), ui_art::Sprite("panel_price.png"), Color::White(), false);
    auto* coin = ui_art::Rect("Coin", pill->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 2}, {48, 48});
    ui_art::Image(coin->gameObject(), ui_art::Sprite("icon_gold.png"), Color::White(), false);
    auto* priceTextRt = ui_art::Rect("Text", pill->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {26, 2}, {-60, 0});
    auto* priceText = ui_art::Label(priceTextRt->gameObject(), std::to_string(LibraryItem::PRICE), 36, kPriceInk);

    complete->gameObject()->SetActive(false);
    adLocked->gameObject()->SetActive(false);
    price->gameObject()->SetActive(false);

    item->image = thumb;
    item->completeImage = complete->gameObject();
    item->adLocked = adLocked->gameObject();
    item->priceSubstrate = price->gameObject();
    item->priceText = priceText;
    item->button = button;
    button->onClick.Add([item] { item->OnClick(); });
    return item;
}

HomeSetupResult BuildHome(GameController* flow) {
    HomeSetupResult out;
    auto* canvasRt = RectTransform::Create("canvasHome", nullptr);
    canvasRt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = 0;
    GameObject* canvas = canvasRt->gameObject();
    out.canvasHome = canvas;

    ui_art::Image(Fill("Background", canvas)->gameObject(), nullptr, kHomeBackground, false);

    auto* header = ui_art::Rect("Header", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -kHeaderTop}, {-40, kHeaderHeight});
    ui_art::Image(header->gameObject(), ui_art::Sprite("panel_header.png"), Color::White(), false);
    auto* title = ui_art::Rect("Title", header->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {0, 0});
    ui_art::Label(title->gameObject(), "Pixel Rooms", 64, Color::White());

    auto* map = ui_art::Rect("mapButton", canvas, {0, 1}, {0, 1}, {0, 1}, {24, -190}, {110, 110});
    ui_art::Image(map->gameObject(), ui_art::Sprite("button_map.png"));
    map->gameObject()->AddComponent<engine::Button>();
    out.mapButton = map->gameObject();

    // Tab 0: the level's pictures. Path canvasHome/List/Grid.
    GameObject* levelTab = TabContent("List", canvas);
    out.gridLayout = ScrollGrid(levelTab);

    // Tab 1: my work.
    GameObject* myWorkTab = TabContent("MyWork", canvas);
    out.myWorkGridLayout = ScrollGrid(Fill("List", myWorkTab)->gameObject());
    out.nowork = EmptyTabNote("nowork", myWorkTab, -40, _("Pictures you paint show here"), flow);

    // Tab 2: pictures made from photos; the editor view joins under it.
    GameObject* createTab = TabContent("Create", canvas);
    auto* createList = Fill("createListItems", createTab);
    out.createGridLayout = ScrollGrid(createList->gameObject());
    out.createButton = MakeCreateCell(out.createGridLayout);
    out.createTab = createTab;
    out.createListItems = createList->gameObject();
    // Under the first row, beside the fixed cell.
    out.nocreate = EmptyTabNote("nocreate", out.createListItems, -430, _("Pictures you make from photos show here"), flow);

    // Footer: nothing but the tab buttons under it (a tab's index is its place).
    auto* footer = ui_art::Rect("Footer", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kFooterHeight});
    ui_art::Image(footer->gameObject(), ui_art::Sprite("panel_footer.png"));
    out.footerbuttons.push_back(MakeFooterButton(footer->gameObject(), 0, "tab_level", _("Pictures")));
    out.footerbuttons.push_back(MakeFooterButton(footer->gameObject(), 1, "tab_mywork", _("My work")));
    out.footerbuttons.push_back(MakeFooterButton(footer->gameObject(), 2, "tab_create", _("Create")));
    out.tabContents = {levelTab, myWorkTab, createTab};

    // Server cells wait here, unseen and untouchable, until their images are in.
    auto* downloading = ui_art::Rect("Downloading", canvas, {0, 0}, {0, 0}, {1, 1}, {-4000, -4000}, {0, 0});
    auto* group = downloading->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    out.downloadingItemsTr = downloading->gameObject();

    if (flow) {
        flow->canvasHome = canvas;
        flow->mapButton = out.mapButton;
        flow->itemTemplate = MakeLibraryItem;
        flow->gridLayout = out.gridLayout;
        flow->myWorkGridLayout = out.myWorkGridLayout;
        flow->createGridLayout = out.createGridLayout;
        flow->nowork = out.nowork;
        flow->nocreate = out.nocreate;
        flow->createListItems = out.createListItems;
        flow->downloadingItemsTr = out.downloadingItemsTr;
        flow->footerbuttons = out.footerbuttons;
        flow->tabContents = out.tabContents;
    }
    return out;
}

}  // namespace scenes
