/*
 * Runs one picture cell from loading to tap. StartSequence either refreshes a cell that already
 * has both sprites or fetches them, and the arrival that completes the pair calls MyUpdate, which
 * refreshes the look and moves the cell into its grid. Status, purchase and advert unlock live in
 * the preferences under keys built from mapName and itemName, so both names must be set before any
 * of them is read. A tap has to get past the gold price and then the advert lock before
 * GameController receives the cell.
 */
#include "catalogue/LibraryItem.h"

#include <algorithm>
#include <vector>

#include "catalogue/PictureLoader.h"
#include "economy/GoldController.h"
#include "engine/assets/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/CUtils.h"
#include "framework/GameConfig.h"
#include "framework/I18n.h"
#include "framework/Timer.h"
#include "framework/Toast.h"
#include "game/GameController.h"
#include "game/Replay.h"
#include "map/MapController.h"
#include "map/UnlockGoldLeveWindow.h"
#include "services/AdManager.h"
#include "services/FirebaseController.h"
#include "services/SecondAnalytics.h"

namespace {

constexpr char kMyWorkKey[] = "mywork_items";
constexpr char kStatusItemKey[] = "statusIteamkey";
constexpr float kMaxThumbnail = 270;

// Accepts null, so a template may leave a mark out, and skips the call when the state already
// matches.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

std::string CurrentLevelName() {
    using Tamsel::Map::MapController;
    return Tamsel::Map::EnumName(MapController::HasInstance() ? MapController::Instance()->GetCurrentLevelKey()
                                                              : Tamsel::Map::LevelKey::Room_1);
}

void SendEvent(const std::string& name) {
    SecondAnalytics::ReportEvent(name);
    FirebaseController::LogEvent(name);
}

// The filter is set on the shared texture itself, so whoever else holds that texture sees the
// change too.
std::shared_ptr<engine::Sprite> SpriteOf(std::shared_ptr<engine::Texture> texture) {
    texture->filter = engine::FilterMode::Point;
    return engine::Sprite::Create(std::move(texture));
}

// The snapshot of a picture in progress, or none when it is missing or unreadable.
std::shared_ptr<engine::Sprite> LoadSnapshot(const std::string& pictureKey) {
    auto texture = PictureLoader::LoadLocal(pictureKey + ".png");
    return texture ? SpriteOf(std::move(texture)) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- start

void LibraryItem::Start() { StartSequence(); }

// Before the first StartSequence has finished this does nothing, which leaves the first load to
// Start alone.
void LibraryItem::OnEnable() {
    // Shown again (back from the board, another tab): the stored state may have changed.
    if (initialized) StartSequence();
}

// The server path requires an empty itemName and then fills it in. If the cell is enabled again
// before both images are there, it takes the last branch and looks for local files instead of
// starting the downloads a second time.
void LibraryItem::StartSequence() {
    mapName = pictureLevel.empty() ? CurrentLevelName() : pictureLevel;
    if (colorImage && grayImage) {
        UpdateStatus();
        UpdateUI();
    } else if (itemName.empty() && lItem) {
        // For level "Room_1" and entry "cat" the name becomes "Room_1_cat" and the file
        // "colorImage_Room_1_cat.png". PictureKey adds the level once more: "Room_1_Room_1_cat".
        itemName = mapName + "_" + lItem->itemName;
        videoToUnlock = lItem->videoToUnlock;
        colorImageFileName = "colorImage_" + itemName + ".png";
        grayImageFileName = "grayImage_" + itemName + ".png";
        gameObject()->SetName("Item_" + itemName);
        // The callbacks may capture this because the routines are started on this cell and end
        // with it.
        StartRoutine(PictureLoader::LoadPicture(lItem->colorImageUrl, colorImageFileName,
                                                [this](auto texture) { ApplyColorImage(std::move(texture)); }));
        StartRoutine(PictureLoader::LoadPicture(lItem->grayImageUrl, grayImageFileName,
                                                [this](auto texture) { ApplyGrayImage(std::move(texture)); }));
    } else if (!itemName.empty()) {
        // If either file is missing the cell stays unfinished, since MyUpdate needs both sprites.
        if (auto color = PictureLoader::LoadLocal("colorImage_" + itemName + ".png")) ApplyColorImage(color);
        if (auto gray = PictureLoader::LoadLocal("grayImage_" + itemName + ".png")) ApplyGrayImage(gray);
    }
    initialized = true;
}

// ---------------------------------------------------------------- state and look

void LibraryItem::UpdateStatus() { itemStatus = CUtils::Prefs().GetString(StatusKey(), "none"); }

// Asks the store, not itemStatus, which is only as fresh as the last UpdateStatus.
bool LibraryItem::IsComplete() const { return CUtils::Prefs().GetString(StatusKey()) == "complete"; }

void LibraryItem::UpdateUI() {
    auto& prefs = CUtils::Prefs();
    const bool adUnlocked = CUtils::GetBool(AdUnlockedKey());
    // Can only turn the lock off: once the unlock is stored, a server entry that still asks for a
    // video no longer matters.
    videoToUnlock = videoToUnlock && !adUnlocked;
    SetShown(adLocked, videoToUnlock);
    SetShown(completeImage, itemStatus == "complete");

    // Hidden first, then shown only when no advert lock applies, so a cell never shows both the
    // lock and the price.
    SetShown(priceSubstrate, false);
    isBuy = prefs.GetInt(IsBuyKey(), 0) == 1;
    if (IsPriceLevel && !videoToUnlock && !isBuy) {
        if (priceText) priceText->text = std::to_string(PRICE);
        SetShown(priceSubstrate, true);
    }

    // A status other than these three leaves the current sprite alone. The snapshot is loaded anew
    // on each refresh, so progress made on the board shows up here.
    if (image) {
        if (itemStatus == "none") {
            image->sprite = grayImage;
        } else if (itemStatus == "complete") {
            image->sprite = colorImage;
        } else if (itemStatus == "painting") {
            // No readable snapshot (never saved, or damaged): the grey picture.
            snapshot_ = LoadSnapshot(PictureKey());
            image->sprite = snapshot_ ? snapshot_ : grayImage;
        }
    }
    UpdateImageSize();
}

void LibraryItem::UpdateImageSize() {
    if (!image) return;
    const float cell = GameController::instance ? GameController::instance->cellSize : 0;
    // A cell of 200 gives a side of 180; from 300 upwards the cap of 270 holds. Without a
    // GameController the side is 0 and the size stays as it was.
    const float side = std::min(cell * 0.9f, kMaxThumbnail);
    if (side <= 0) return;
    image->rectTransform()->SetSize({side, side});
}

// ---------------------------------------------------------------- taps

void LibraryItem::OnClick() {
    auto& prefs = CUtils::Prefs();
    if (IsPriceLevel && !isBuy) {
        auto* gold = GoldController::Instance();
        if (!gold || gold->GetGold() < PRICE) {
            // Too little gold: an advert may unlock it instead.
            if (gold && Tamsel::UnlockGoldLeveWindow::HasInstance())
                Tamsel::UnlockGoldLeveWindow::Instance()->OpenWindow(this);
            return;
        }
        // isBuy is set along with the stored flag so that the next tap skips the price without
        // waiting for UpdateUI. The Save below writes the flag out.
        prefs.SetInt(IsBuyKey(), 1);
        gold->SpendGold(PRICE);
        isBuy = true;
    }
    prefs.SetString(kStatusItemKey, itemName);
    prefs.Save();

    auto* flow = GameController::instance;
    // Done ahead of the advert branch, so it also holds when the picture is opened later through
    // HandleVideoRewarded.
    if (flow && flow->buttonBack) SetShown(flow->buttonBack, !replay::OpensFinished(PictureKey()));

    if (videoToUnlock) {
        auto* ads = AdManager::Instance();
        if (ads && ads->CanShowReward()) {
            SendEvent("click_reward_level");
            // The reward comes after this call has returned, when the cell may already be
            // destroyed; the Ref then yields null.
            engine::Ref<LibraryItem> self(this);
            ads->ShowRewardEvent.Add([self] {
                if (auto* ads2 = AdManager::Instance()) ads2->ShowRewardEvent.RemoveAll();
                if (auto* item = self.Get()) item->HandleVideoRewarded();
            });
            ads->ShowReward();
        } else {
            SendEvent("ad_not_ready");
            Toast::ShowMessage(_("Ad is not available at the moment"), 1.5f);
        }
        // A locked cell is not opened by the tap itself, whether or not an advert was available.
        return;
    }
    if (flow) flow->OnLibraryItemClicked(this);
}

// Grants the purchase without taking gold, then repeats the tap. isBuy must be true before
// OnClick, or the price check would run again; an advert lock still applies.
void LibraryItem::UnlockPriceItem() {
    CUtils::Prefs().SetInt(IsBuyKey(), 1);
    CUtils::Prefs().Save();
    isBuy = true;
    OnClick();
}

// Opens the picture directly instead of repeating OnClick.
void LibraryItem::HandleVideoRewarded() {
    videoToUnlock = false;
    SetShown(adLocked, false);
    CUtils::SetBool(AdUnlockedKey(), true);
    CUtils::Prefs().Save();  // the advert was watched: never ask again, even after a crash
    if (GameController::instance) GameController::instance->OnLibraryItemClicked(this);
}

// ---------------------------------------------------------------- images

void LibraryItem::ApplyColorImage(std::shared_ptr<engine::Texture> texture) {
    if (!texture) return;
    colorImage = SpriteOf(std::move(texture));
    // ApplyGrayImage mirrors this test, so the order of arrival does not matter and MyUpdate never
    // runs with half a pair.
    if (grayImage) MyUpdate();
}

void LibraryItem::ApplyGrayImage(std::shared_ptr<engine::Texture> texture) {
    if (!texture) return;
    grayImage = SpriteOf(std::move(texture));
    if (colorImage) MyUpdate();
}

void LibraryItem::MyUpdate() {
    UpdateStatus();
    UpdateUI();
    engine::GameObject* grid = parentTr.Get();
    if (!grid) return;
    // Cleared so that the cell joins its grid once; a later MyUpdate stops at the check above and
    // does not reorder it.
    parentTr = nullptr;
    // MyUpdate runs inside this cell's image routines. Moving under a hidden
    // grid disables the cell, which would end the routine that is running, so
    // that move waits for a frame of the game flow.
    auto join = [cell = engine::Ref<LibraryItem>(this), target = engine::Ref<engine::GameObject>(grid)] {
        // The deferred move may run after the cell or the grid has gone.
        LibraryItem* item = cell.Get();
        engine::GameObject* to = target.Get();
        if (!item || !to) return;
        item->gameObject()->SetParent(to);
        const bool toTop = GameConfig::instance ? GameConfig::instance->addItemsToTop : true;
        if (toTop)
            item->gameObject()->SetAsFirstSibling();
        else
            item->gameObject()->SetAsLastSibling();
    };
    // Without a GameController there is nothing to carry the timer, so the move happens at once
    // even under a hidden grid.
    if (grid->ActiveInHierarchy() || !GameController::instance)
        join();
    else
        Timer::Schedule(GameController::instance, 0, join);
}

// ---------------------------------------------------------------- my work

void LibraryItem::MarkPainted() {
    if (image) image->sprite = colorImage;
    auto& prefs = CUtils::Prefs();
    auto list = CUtils::BuildListFromString<std::string>(prefs.GetString(kMyWorkKey), '|');
    // Painting the same picture again adds no second entry and causes no save.
    if (std::find(list.begin(), list.end(), itemName) == list.end()) {
        list.push_back(itemName);
        prefs.SetString(kMyWorkKey, CUtils::BuildStringFromCollection(list, '|'));
        prefs.Save();
    }
}

void LibraryItem::MarkUnPainted() {
    auto& prefs = CUtils::Prefs();
    // With the key gone, the next UpdateStatus falls back to "none"; itemStatus keeps its old
    // value until then.
    prefs.DeleteKey(StatusKey());
    if (image) image->sprite = grayImage;
    auto list = CUtils::BuildListFromString<std::string>(prefs.GetString(kMyWorkKey), '|');
    list.erase(std::remove(list.begin(), list.end(), itemName), list.end());
    prefs.SetString(kMyWorkKey, CUtils::BuildStringFromCollection(list, '|'));
    prefs.Save();
}
