#include "framework/I18n.h"
#include "map/BuyMapLevelWindow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/WindowSlide.h"
#include "framework/Timer.h"
#include "game/GameController.h"
#include "map/MapController.h"
#include "map/MapWindow.h"

std::string BuyMapLevelWindow::Description(const std::string& nameTryOpenLevel, const std::string& nameCurrentLevel,
                                           int countLeft) {
    // TRANSLATORS: the locked room, the room to finish first, and how many of its pictures are left.
    return i18n::Format(P_("To unlock %s level you should finish all pictures form %s level (%d left)",
                           "To unlock %s level you should finish all pictures form %s level (%d left)", countLeft),
                        nameTryOpenLevel.c_str(), nameCurrentLevel.c_str(), countLeft);
}

void BuyMapLevelWindow::Start() {
    if (finishPictureButton) finishPictureButton->onClick.Add([this] { FinishPicture(); });
    if (closeButton) closeButton->onClick.Add([this] { Hide(); });
}

void BuyMapLevelWindow::OpenWindow(const std::string& nameTryOpenLevel, const std::string& nameCurrentLevel,
                                   int countLeft) {
    if (descriptionText) descriptionText->text = Description(nameTryOpenLevel, nameCurrentLevel, countLeft);
    open_ = true;
    window_slide::SlideIn(background, substrate);
}

void BuyMapLevelWindow::Hide() {
    open_ = false;
    window_slide::SlideOut(background, substrate, kOutX, [this] { return open_; });
}

void BuyMapLevelWindow::FinishPicture() {
    auto* map = Tamsel::Map::MapController::Instance();
    if (map) map->OpenCurrentLevel();
    // The grid was just built again: its cells know their level once they
    // have started, so the unfinished one is looked for a frame later.
    Timer::Schedule(this, 0, [] {
        if (GameController::instance) GameController::instance->OpenRandomLevel();
    });
    // The dialog opens from the map: the picture must not open under it.
    if (map && map->mapWindow) map->mapWindow->Hide();
    Hide();
}
