#include "map/BuyMapLevelWindow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Timer.h"
#include "game/GameController.h"
#include "map/MapController.h"
#include "map/MapWindow.h"

namespace {

void SlideTo(engine::GameObject* panel, float x, std::function<void()> done = {}) {
    engine::Tweens::Kill(panel);
    const engine::Vec3 p = panel->transform().LocalPosition();
    auto tween = engine::Tweens::MoveLocal(panel, {x, p.y, p.z}, 0.3f);
    if (done) tween.OnComplete(std::move(done));
}

}  // namespace

std::string BuyMapLevelWindow::Description(const std::string& nameTryOpenLevel, const std::string& nameCurrentLevel,
                                           int countLeft) {
    return std::string(DESCRIPTION_1) + " " + nameTryOpenLevel + " " + DESCRIPTION_2 + " " + nameCurrentLevel + " " +
           DESCRIPTION_3 + " (" + std::to_string(countLeft) + " left)";
}

void BuyMapLevelWindow::Start() {
    if (finishPictureButton) finishPictureButton->onClick.Add([this] { FinishPicture(); });
    if (closeButton) closeButton->onClick.Add([this] { Hide(); });
}

void BuyMapLevelWindow::OpenWindow(const std::string& nameTryOpenLevel, const std::string& nameCurrentLevel,
                                   int countLeft) {
    if (descriptionText) descriptionText->text = Description(nameTryOpenLevel, nameCurrentLevel, countLeft);
    open_ = true;
    if (background) background->SetActive(true);
    if (substrate) SlideTo(substrate, 0);
}

void BuyMapLevelWindow::Hide() {
    open_ = false;
    if (!substrate) {
        if (background) background->SetActive(false);
        return;
    }
    SlideTo(substrate, kOutX, [this] {
        // Opened again while sliding out: stay open.
        if (!open_ && background) background->SetActive(false);
    });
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
