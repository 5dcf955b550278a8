// The home grids and tabs of the game flow: the level grid of the current
// level (built-in pictures, every seventh one priced in gold, then the
// cached server pictures), the my-work and create grids, the footer tabs and
// the column rule.
#include <algorithm>
#include <cmath>

#include "framework/CUtils.h"
#include "catalogue/FooterButton.h"
#include "catalogue/LibraryItem.h"
#include "catalogue/PictureKeys.h"
#include "catalogue/PictureLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "feedback/Sound.h"
#include "framework/CUtils.h"
#include "framework/GameConfig.h"
#include "game/GameController.h"
#include "map/MapController.h"
#include "map/ProgressSlider.h"

namespace {

constexpr float kColumnWidth = 450;
constexpr engine::Vec2 kCellSize{300, 400};
// Zero-based, so the seventh picture is the first with a price; with kPriceEvery the positions run
// 6, 13, 20.
constexpr int kFirstPriceIndex = 6;
constexpr int kPriceEvery = 7;
constexpr char kMyWorkKey[] = "mywork_items";
// CreateManager::Apply appends to this list under the same key, so the two constants must stay
// equal.
constexpr char kCreateKey[] = "mycreate_items";

void SetShown(engine::GameObject* object, bool shown) {
    // An object already in the wanted state is left alone, so repeated tab clicks do not activate
    // it again.
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

engine::GridLayoutGroup* GridOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::GridLayoutGroup>() : nullptr;
}

Tamsel::Map::LevelKey CurrentLevelKey() {
    using Tamsel::Map::MapController;
    return MapController::HasInstance() ? MapController::Instance()->GetCurrentLevelKey()
                                        : Tamsel::Map::LevelKey::Room_1;
}

// A bare child without a LibraryItem. The my-work grid gets it beside a single picture and the
// create grid beside a lone create cell, which brings either one to two children.
void AddEmptyPlaceholder(engine::GameObject* grid) { engine::RectTransform::Create("Empty", grid); }

}  // namespace

// ---------------------------------------------------------------- cells

LibraryItem* GameController::NewCell(engine::GameObject* parent) {
    // Null means that no cell could be made; callers skip that picture and carry on.
    if (!itemTemplate || !parent) return nullptr;
    LibraryItem* item = itemTemplate(parent);
    if (item) item->transform().SetLocalScale({1, 1, 1});
    return item;
}

// ---------------------------------------------------------------- level grid

void GameController::ClickStartButton() {
    if (auto* slider = Tamsel::ProgressSlider::Instance()) slider->EnableSlider();
    BuildLevelList();
}

void GameController::ClearList() {
    auto forget = [this](LibraryItem* item) {
        if (!item) return;
        // The current cell must be forgotten before it is destroyed, or currentLibraryItem would
        // point to a dead object.
        if (item == currentLibraryItem) currentLibraryItem = nullptr;
        engine::Destroy(item->gameObject());
    };
    for (auto* item : allItems) forget(item);
    // Server cells of the last build and of fetches since, also those still loading.
    for (auto& ref : serverItems_) forget(ref.Get());
    serverItems_.clear();
    allItems.clear();
    allItemsNames.clear();
    firstItem = nullptr;
}

// Built-in cells go into allItems and server cells into serverItems_, while allItemsNames collects
// the names of both. Without sprite data for the level or without a grid, the built-in part is
// skipped and the downloaded entries are still handled.
void GameController::BuildLevelList() {
    ClearList();
    currentLevelSpriteData = FindCurrentLevelSpriteData();
    if (currentLevelSpriteData && gridLayout) {
        const auto& data = *currentLevelSpriteData;
        int pricePosition = kFirstPriceIndex;
        for (size_t i = 0; i < data.ColorImages.size(); ++i) {
            const int index = static_cast<int>(i);
            const auto& color = data.ColorImages[i];
            // The grey list may be shorter than the colour list; a picture without a grey partner
            // counts as missing.
            const auto gray = i < data.GrayImages.size() ? data.GrayImages[i] : nullptr;
            // A missing picture keeps its place in the price count.
            if (!color || !gray) {
                if (index == pricePosition) pricePosition += kPriceEvery;
                continue;
            }
            LibraryItem* item = NewCell(gridLayout);
            if (!item) continue;
            item->colorImage = color;
            item->grayImage = gray;
            item->itemName = color->name;
            item->videoToUnlock =
                std::find(data.AdLevels.begin(), data.AdLevels.end(), index + 1) != data.AdLevels.end();
            if (index == pricePosition) {
                // An ad picture on a price position stays without a price, and the price is not
                // passed on: if index 6 is an ad picture, the next priced one is index 13, not 7.
                if (!item->videoToUnlock) item->IsPriceLevel = true;
                pricePosition += kPriceEvery;
            }
            item->gameObject()->SetName("Item_" + item->itemName);
            allItems.push_back(item);
            allItemsNames.push_back(item->itemName);
            // Stays null when the fourth picture is missing or its cell could not be made, so
            // users of firstItem have to check it.
            if (index == 3) firstItem = item;
        }
    }
    for (const LItem& entry : GetDownloadedItems()) {
        AddItemToHome(entry, false);
        allItemsNames.push_back(entry.itemName);
    }
}

void GameController::AddItemToHome(const LItem& lItem, bool isDownloading) {
    if (!gridLayout) return;
    // A cell that is still downloading waits under its own parent and remembers the grid in
    // parentTr. Without such a parent it goes straight into the grid.
    engine::GameObject* parent = isDownloading && downloadingItemsTr ? downloadingItemsTr : gridLayout;
    LibraryItem* item = NewCell(parent);
    if (!item) return;
    item->gameObject()->SetName("Item_" + lItem.itemName);
    item->lItem = lItem;
    item->itemName.clear();  // the cell takes the server path at start
    if (parent == downloadingItemsTr) {
        item->parentTr = gridLayout;
    } else {
        const bool toTop = GameConfig::instance ? GameConfig::instance->addItemsToTop : true;
        // Each new cell moves to the front, so entries A, B end up as B, A ahead of the built-in
        // pictures. Without a GameConfig this is the default.
        if (toTop) item->gameObject()->SetAsFirstSibling();
    }
    // ClearList finds server cells through this list, including those parked outside the grid.
    serverItems_.push_back(item);
}

void GameController::OpenRandomLevel() {
    // Takes the first unfinished cell in list order. BuildLevelList puts no server cells in
    // allItems, so they are passed over; when everything is complete nothing opens.
    for (auto* item : allItems) {
        if (item && !item->IsComplete()) {
            item->OnClick();
            return;
        }
    }
}

int GameController::GetCountColorImages(Tamsel::Map::LevelKey levelKey) const {
    // Counts entries, including those without a sprite, so the result can be higher than the
    // number of cells in the grid. An unknown level gives 0.
    for (const auto& data : levelsSpriteData)
        if (data.LevelKey == levelKey) return static_cast<int>(data.ColorImages.size());
    return 0;
}

// ---------------------------------------------------------------- tabs

void GameController::OnTabClick(int tabIndex) {
    SetFooterActive(tabIndex);
    DoTab(tabIndex);
    Sound::PlayButton(Sound::Button::Default);
    CUtils::ShowInterstitialAd();
}

// One index drives both the buttons and the contents. An index outside the lists switches all of
// them off and is still stored in currentTab.
void GameController::SetFooterActive(int footerIndex) {
    for (size_t k = 0; k < footerbuttons.size(); ++k)
        if (footerbuttons[k]) footerbuttons[k]->SetActive(static_cast<int>(k) == footerIndex);
    for (size_t k = 0; k < tabContents.size(); ++k) SetShown(tabContents[k], static_cast<int>(k) == footerIndex);
    currentTab = footerIndex;
}

void GameController::DoTab(int tabIndex) {
    switch (tabIndex) {
        case 0: GetDataFromServer(GameConfig::instance ? GameConfig::instance->jsonUrl : std::string()); break;
        case 1: OnMyWorkClick(); break;
        case 2: OnCreateTabClick(); break;
        default: break;
    }
}

void GameController::UpdateGridUI() {
    // Canvas width in canvas units (720 on every screen narrower than 9:16).
    float w = 720;
    if (const auto* ui = engine::UISystem::Current()) w = ui->CanvasSize().x;
    // The grid's own view, when it is narrower than the screen (the room sits beside it when wide).
    float view = w - 40;
    if (gridLayout && gridLayout->Parent())
        if (auto* rt = engine::RectTransform::Of(gridLayout->Parent()); rt && rt->Size().x > 0) {
            view = rt->Size().x;
            // Adding back the 40 units taken off above keeps w and view in the same relation; the
            // minimum keeps w from growing past the canvas.
            w = std::min(w, view + 40);
        }
    const auto* levelGrid = GridOf(gridLayout);
    const float spacing = levelGrid ? levelGrid->spacing.x : 0;
    // One column per 450 units, but never more than fit the view whole: a cell cut by the mask is no use.
    const int fit = static_cast<int>(std::floor((view + spacing) / (kCellSize.x + spacing)));
    // At least two columns are wanted, but the fit has the last word. Without spacing, a 720
    // canvas with a view of 680 gives 2, a 1600 canvas with a view of 1560 gives 4, and a view of
    // 560 gives 1 because two cells need 600. The outer maximum avoids zero columns, by which the
    // next line divides.
    column = std::max(1, std::min(std::max(2, static_cast<int>(std::ceil(w / kColumnWidth))), fit));
    cellSize = (w - spacing * static_cast<float>(column - 1)) / static_cast<float>(column);

    for (engine::GameObject* object : {gridLayout, myWorkGridLayout, createGridLayout}) {
        auto* grid = GridOf(object);
        if (!grid) continue;
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = column;
        grid->cellSize = kCellSize;
        for (size_t i = 0; i < object->ChildCount(); ++i)
            if (auto* item = object->Child(i)->GetComponent<LibraryItem>()) item->UpdateImageSize();
    }
}

// ---------------------------------------------------------------- my work and create

void GameController::OnMyWorkClick() {
    engine::GameObject* grid = myWorkGridLayout;
    if (!grid) return;
    while (grid->ChildCount() > 0) {
        engine::GameObject* child = grid->Child(grid->ChildCount() - 1);
        if (currentLibraryItem && currentLibraryItem->gameObject() == child) currentLibraryItem = nullptr;
        // The loop tests ChildCount again on each round, so the child has to leave the grid at
        // once.
        engine::DestroyImmediate(child);
    }
    const auto names = CUtils::BuildListFromString<std::string>(CUtils::Prefs().GetString(kMyWorkKey), '|');
    SetShown(nowork, false);
    if (names.empty()) {
        SetShown(nowork, true);
        return;
    }

    // Entries are picture keys (level name + "_" + name, as the board stores
    // them) or bare names of the current level's pictures. Every picture
    // with a painting is listed, whatever room is current, and opens under
    // its own key; one whose images are gone is left out.
    const std::string current = Tamsel::Map::EnumName(CurrentLevelKey());
    auto& prefs = CUtils::Prefs();
    std::vector<std::string> shown;
    for (const std::string& entry : names) {
        std::string level, name;
        // An entry that is no full key is first tried as a photo name, which carries its own
        // level, and then taken as a picture of the current level.
        if (!picture_keys::Split(entry, &level, &name)) {
            name = entry;
            level = picture_keys::LevelOfPhoto(entry);
            if (level.empty()) level = current;
        }
        const std::string key = level + "_" + name;
        const std::string status = prefs.GetString(picture_keys::StatusKey(key));
        if (status != "painting" && status != "complete") continue;
        // A bare name and a full key can resolve to the same picture, so duplicates are sought on
        // the resolved key rather than on the entry.
        if (std::find(shown.begin(), shown.end(), key) != shown.end()) continue;

        std::shared_ptr<engine::Sprite> color, gray;
        for (const auto& data : levelsSpriteData) {
            if (Tamsel::Map::EnumName(data.LevelKey) != level) continue;
            for (size_t i = 0; i < data.ColorImages.size() && !color; ++i)
                if (data.ColorImages[i] && data.ColorImages[i]->name == name && i < data.GrayImages.size()) {
                    color = data.ColorImages[i];
                    gray = data.GrayImages[i];
                }
        }
        // When just one sprite was found, both are loaded from files, so that colour and grey come
        // from the same source.
        if (!color || !gray) {
            // A picture from a photo or the server: its two files.
            auto load = [](const std::string& file) -> std::shared_ptr<engine::Sprite> {
                auto texture = PictureLoader::LoadLocal(file);
                if (!texture) return nullptr;
                // Point filtering keeps the edges of the small picture's pixels sharp when it is
                // drawn enlarged.
                texture->filter = engine::FilterMode::Point;
                return engine::Sprite::Create(std::move(texture));
            };
            color = load("colorImage_" + name + ".png");
            gray = load("grayImage_" + name + ".png");
            if (!color || !gray) {
                engine::Log::Warning("My work: picture " + key + " has no images; not listed");
                continue;
            }
        }
        shown.push_back(key);

        LibraryItem* item = NewCell(grid);
        if (!item) continue;
        item->itemName = name;
        // For a picture of the current level pictureLevel keeps its default; another level has to
        // be named, or the cell would not open under the key checked above.
        if (level != current) item->pictureLevel = level;
        item->colorImage = color;
        item->grayImage = gray;
        // Unique names: another room's picture 5 is not this room's.
        item->gameObject()->SetName("Item_" + (level == current ? name : key));
    }
    if (shown.size() == 1) AddEmptyPlaceholder(grid);
    // Nothing painted yet: say what goes here.
    SetShown(nowork, shown.empty());
}

void GameController::OnCreateTabClick() {
    SetShown(createListItems, true);
    SetShown(createScreen, false);
    engine::GameObject* grid = createGridLayout;
    if (!grid) return;
    // The first child is the fixed "create" cell of the scene.
    while (grid->ChildCount() > 1) {
        engine::GameObject* child = grid->Child(grid->ChildCount() - 1);
        if (currentLibraryItem && currentLibraryItem->gameObject() == child) currentLibraryItem = nullptr;
        engine::DestroyImmediate(child);
    }
    const auto names = CUtils::BuildListFromString<std::string>(CUtils::Prefs().GetString(kCreateKey), '|');
    // Unlike in my work, every stored name gets a cell, painted or not, in stored order with the
    // newest last. Name and level are set here, but no sprites.
    for (const std::string& name : names) {
        LibraryItem* item = NewCell(grid);
        if (!item) continue;
        item->itemName = name;
        item->pictureLevel = picture_keys::LevelOfPhoto(name);
        item->gameObject()->SetName("Item_" + name);
    }
    if (names.empty()) AddEmptyPlaceholder(grid);
    SetShown(nocreate, names.empty());
}
