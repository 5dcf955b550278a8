/*
 * Offers one picture cell in exchange for a rewarded advert. OpenWindow remembers the cell and
 * slides the panel in; ClickUnlock hooks the advert's event and starts the advert, and the handler
 * unlocks the remembered cell and hides the window.
 */
#include "map/UnlockGoldLeveWindow.h"

#include "catalogue/LibraryItem.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "framework/WindowSlide.h"
#include "services/AdManager.h"
#include "services/Analytics.h"

namespace Tamsel {

void UnlockGoldLeveWindow::Start() {
    if (closeButton) closeButton->onClick.Add([this] { HideWindow(); });
    if (unlockButton) unlockButton->onClick.Add([this] { ClickUnlock(); });
}

void UnlockGoldLeveWindow::OpenWindow(LibraryItem* item) {
    libraryItem = engine::Ref<LibraryItem>(item);
    open_ = true;
    window_slide::SlideIn(background, substrate);
}

void UnlockGoldLeveWindow::HideWindow() {
    open_ = false;
    window_slide::SlideOut(background, substrate, kOutX, [this] { return open_; });
}

void UnlockGoldLeveWindow::ClickUnlock() {
    auto* ads = AdManager::HasInstance() ? AdManager::Instance() : nullptr;
    // With no advert ready the click does nothing and the window stays open.
    if (!ads || !ads->CanShowReward()) return;
    // Window and cell are both looked up again when the event arrives, since either may be gone by
    // then.
    engine::Ref<UnlockGoldLeveWindow> self(this);
    ads->ShowRewardEvent.Add([self] {
        // Raised when shown, closed or failed: the picture unlocks once.
        if (AdManager::HasInstance()) AdManager::Instance()->ShowRewardEvent.RemoveAll();
        UnlockGoldLeveWindow* window = self.Get();
        if (!window) return;
        if (LibraryItem* item = window->libraryItem.Get()) item->UnlockPriceItem();
        window->HideWindow();
    });
    analytics::SendToBoth(UNLOCK_EVENT);
    ads->ShowReward();
}

}  // namespace Tamsel
