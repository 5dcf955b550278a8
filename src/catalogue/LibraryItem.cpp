#include "catalogue/LibraryItem.h"

#include "engine/assets/Image.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/CUtils.h"
#include "game/GameController.h"

namespace {

// The snapshot of a picture in progress as a square texture of the picture's
// side, or none when it is missing or unreadable.
std::shared_ptr<engine::Sprite> LoadSnapshot(const std::string& pictureKey, int side) {
    const std::string path = engine::DataFolder::FilePath(pictureKey + ".png");
    if (!engine::DataFolder::Exists(path)) return nullptr;
    engine::ImageResult r = engine::LoadImageFile(path);
    if (!r.ok) {
        engine::Log::Warning("Snapshot " + path + " unreadable: " + r.error);
        return nullptr;
    }
    if (r.image.Width() != side || r.image.Height() != side) r.image.Resize(side, side, engine::ResizeFilter::Point);
    auto texture = engine::Texture::FromImage(std::move(r.image));
    texture->filter = engine::FilterMode::Point;
    return engine::Sprite::Create(texture);
}

}  // namespace

bool LibraryItem::IsComplete() const { return CUtils::Prefs().GetString(StatusKey()) == "complete"; }

void LibraryItem::OnEnable() {
    // Back from the board: the stored state may have changed.
    if (IsActiveAndEnabled() && thumbnail) UpdateUI();
}

void LibraryItem::UpdateUI() {
    if (nameText) nameText->text = itemName;
    if (!thumbnail) return;
    const std::string status = CUtils::Prefs().GetString(StatusKey(), "none");
    if (status == "complete") {
        thumbnail->sprite = colorImage;
    } else if (status == "painting") {
        int side = colorImage && colorImage->texture ? colorImage->texture->Width() : 0;
        snapshot_ = side > 0 ? LoadSnapshot(PictureKey(), side) : nullptr;
        thumbnail->sprite = snapshot_ ? snapshot_ : grayImage;
    } else {
        thumbnail->sprite = grayImage;
    }
}

void LibraryItem::OnClick() {
    if (GameController::instance) GameController::instance->OnLibraryItemClicked(this);
}
