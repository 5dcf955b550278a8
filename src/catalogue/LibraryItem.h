// LibraryItem: one picture entry of the home screen. Shows the picture as
// the player left it (grey, the snapshot of a picture in progress, or the
// finished colours) and opens it when tapped. Locks, prices and downloads
// come with the home grid work.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
class UIImage;
}  // namespace engine

class LibraryItem : public engine::Component {
public:
    LibraryItem() { wantsUpdate = false; }

    // Set on the template
    engine::UIImage* thumbnail = nullptr;
    engine::Text* nameText = nullptr;
    engine::Button* button = nullptr;  // the template wires its click to OnClick

    std::shared_ptr<engine::Sprite> colorImage;
    std::shared_ptr<engine::Sprite> grayImage;
    std::string itemName;  // the picture's name within its level
    std::string mapName;   // the level key name
    bool videoToUnlock = false;

    std::string PictureKey() const { return mapName + "_" + itemName; }
    std::string StatusKey() const { return "item_status_" + PictureKey(); }
    bool IsComplete() const;
    // Thumbnail and name for the stored status.
    void UpdateUI();
    void OnClick();

    void Start() override { UpdateUI(); }
    void OnEnable() override;

private:
    std::shared_ptr<engine::Sprite> snapshot_;
};
