// UnlockGoldLeveWindow: offers a gold-priced picture the player cannot
// afford for a rewarded advert instead. The level grid opens it when such a
// picture is tapped with too little gold.
#pragma once
#include "engine/core/Handle.h"
#include "framework/Singleton.h"

class LibraryItem;

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Tamsel {

class UnlockGoldLeveWindow : public Singleton<UnlockGoldLeveWindow> {
public:
    UnlockGoldLeveWindow() { wantsUpdate = false; }

    static constexpr const char* UNLOCK_EVENT = "image_nocoins_reward_unlock";
    // Local x of the panel while the window is closed.
    static constexpr float kOutX = 1200;

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* unlockButton = nullptr;
    // The picture cell the window was opened for.
    engine::Ref<LibraryItem> libraryItem;

    void OpenWindow(LibraryItem* item);
    void HideWindow();
    bool IsOpen() const { return open_; }

    void Start() override;

private:
    void ClickUnlock();
    bool open_ = false;
};

}  // namespace Tamsel
