#include "feedback/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"

void SettingsWindow::Start() {
    if (openButton) openButton->onClick.Add([this] { Show(); });
    if (closeButton) closeButton->onClick.Add([this] { Hide(); });
}

void SettingsWindow::Show() {
    open_ = true;
    if (background) background->SetActive(true);
    if (!substrate) return;
    engine::Tweens::Kill(substrate);
    engine::Vec3 p = substrate->transform().LocalPosition();
    engine::Tweens::MoveLocal(substrate, {0, p.y, p.z}, 0.3f);
}

void SettingsWindow::Hide() {
    open_ = false;
    if (!substrate) {
        if (background) background->SetActive(false);
        return;
    }
    engine::Tweens::Kill(substrate);
    engine::Vec3 p = substrate->transform().LocalPosition();
    engine::Tweens::MoveLocal(substrate, {kOutX, p.y, p.z}, 0.3f).OnComplete([this] {
        if (!open_ && background) background->SetActive(false);
    });
}
