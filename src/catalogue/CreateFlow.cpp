// The create tab's side of the game flow: ask the gallery picker for a
// photo and open it in the editor.
#include <string>

#include "catalogue/CreateManager.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "feedback/Sound.h"
#include "framework/I18n.h"
#include "framework/Timer.h"
#include "framework/Toast.h"
#include "game/GameController.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void CouldNotLoad(const std::string& path, const std::string& why) {
    engine::Log::Warning("Couldn't load texture from " + path + (why.empty() ? "" : ": " + why));
    Toast::ShowMessage(_("Couldn't load texture"), 1.5f);
}

void OnImagePicked(GameController& flow, const std::string& path) {
    engine::Log::Info("Image path: " + path);
    if (path.empty()) return;  // cancelled
    engine::ImageResult decoded = engine::LoadImageFile(path);
    if (!decoded.ok) {
        CouldNotLoad(path, decoded.error);
        return;
    }
    auto texture = engine::Texture::FromImage(std::move(decoded.image));
    SetShown(flow.createListItems, false);
    SetShown(flow.createScreen, true);  // the editor resets as it is enabled
    if (!flow.createManager || !flow.createManager->LoadImage(texture)) {
        SetShown(flow.createScreen, false);
        SetShown(flow.createListItems, true);
        CouldNotLoad(path, flow.createManager ? "the photo cannot be reduced to the frame" : "no editor");
    }
}

}  // namespace

void GameController::OnCreateButtonClick() {
    Sound::PlayButton(Sound::Button::Default);
    Timer::Schedule(this, 0, [this] { PickImage(-1); });
}

// maxSize -1: no limit of its own; the decoder's limits still apply.
void GameController::PickImage(int /*maxSize*/) {
    engine::Ref<GameController> self(this);
    const engine::PickerPermission permission =
        engine::GalleryPicker::Pick(_("Select a PNG image"), "image/png", [self](const std::string& path) {
            // The scene may have gone while the dialog was open.
            if (GameController* flow = self.Get()) OnImagePicked(*flow, path);
        });
    engine::Log::Info("Permission result: " + std::string(engine::ToString(permission)));
    // Without a file dialog on the desktop the tap would seem to do nothing.
    if (engine::GalleryPicker::WaitsForDrop()) Toast::ShowMessage(_("Drop a PNG or JPEG image on the window"), 4);
}

// A photo dropped on the create tab goes to the editor, as a picked one
// would; elsewhere (or with a pick asked for) the picker's own rules hold.
void GameController::TakeDroppedPhotos() {
    engine::Ref<GameController> self(this);
    engine::GalleryPicker::SetUnaskedDropHandler([self](const std::string& path) {
        GameController* flow = self.Get();
        const auto shown = [](engine::GameObject* g) { return g && g->ActiveInHierarchy(); };
        if (!flow || !(shown(flow->createListItems) || shown(flow->createScreen))) return false;
        OnImagePicked(*flow, path);
        return true;
    });
}

void GameController::OnBackFromCreateScreen() {
    SetShown(createListItems, true);
    SetShown(createScreen, false);
}
