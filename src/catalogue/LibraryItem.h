// LibraryItem: one cell of the home grids. Shows the picture as the player
// left it (grey, the snapshot of a picture in progress, or the finished
// colours), its marks (finished badge, advert lock, gold price) and opens it
// when tapped.
//
// Built-in pictures get both sprites when the cell is made. Server pictures
// (lItem set, itemName empty) and pictures known only by name (my work,
// made from a photo) load "colorImage_<name>.png" / "grayImage_<name>.png"
// through the picture loader; the cell finishes (MyUpdate) when the second
// image arrives, in either order. A cell with parentTr set waits in a hidden
// holder and moves into that grid once both images are there.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "catalogue/LItem.h"
#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

class LibraryItem : public engine::Component {
public:
    LibraryItem() { wantsUpdate = false; }

    static constexpr int PRICE = 100;
    static constexpr const char* IS_BUY = "IsBuy";

    // Set by the cell template
    engine::UIImage* image = nullptr;  // the thumbnail
    engine::GameObject* adLocked = nullptr;
    engine::GameObject* completeImage = nullptr;
    engine::GameObject* priceSubstrate = nullptr;
    engine::Text* priceText = nullptr;
    engine::Button* button = nullptr;  // the template wires its click to OnClick

    std::shared_ptr<engine::Sprite> colorImage;
    std::shared_ptr<engine::Sprite> grayImage;
    std::string itemName;  // name within its level ("3", "Room_1_cat", "Room_1c2")
    std::string mapName;   // its key's level name, set at start
    // The level the picture belongs to when not the current one (a my-work
    // cell of another room, a picture from a photo); empty: the current level.
    std::string pictureLevel;
    std::optional<LItem> lItem;  // server entry; none for other pictures
    bool videoToUnlock = false;
    bool IsPriceLevel = false;
    engine::Ref<engine::GameObject> parentTr;  // grid to join once both images loaded
    std::string itemStatus = "none";           // "none", "painting" or "complete"
    bool initialized = false;
    bool isBuy = false;
    std::string colorImageFileName;
    std::string grayImageFileName;

    // Preference keys of this picture.
    std::string PictureKey() const { return mapName + "_" + itemName; }
    std::string StatusKey() const { return "item_status_" + PictureKey(); }
    std::string AdUnlockedKey() const { return "adUnlocked_" + itemName + mapName; }
    std::string IsBuyKey() const { return std::string(IS_BUY) + mapName + itemName; }

    void UpdateStatus();
    void UpdateUI();
    void UpdateImageSize();
    void OnClick();
    void UnlockPriceItem();
    void HandleVideoRewarded();
    bool IsComplete() const;
    void ApplyColorImage(std::shared_ptr<engine::Texture> texture);
    void ApplyGrayImage(std::shared_ptr<engine::Texture> texture);
    void MyUpdate();
    void MarkPainted();
    void MarkUnPainted();

    void Start() override;
    void OnEnable() override;

private:
    void StartSequence();
    std::shared_ptr<engine::Sprite> snapshot_;
};
