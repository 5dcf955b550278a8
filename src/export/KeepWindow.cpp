#include "export/KeepWindow.h"

#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"

void KeepWindow::Awake() { instance = this; }

void KeepWindow::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void KeepWindow::Start() {
    using picture_export::Kind;
    if (pngButton) pngButton->onClick.Add([this] { Export(Kind::Png); });
    if (sheetButton) sheetButton->onClick.Add([this] { Export(Kind::Sheet); });
    if (timeLapseButton) timeLapseButton->onClick.Add([this] { Export(Kind::TimeLapse); });
    if (closeButton) closeButton->onClick.Add([this] { Close(); });
}

void KeepWindow::Open(Target target) {
    target_ = std::move(target);
    open_ = true;
    if (background) background->SetActive(true);
    if (!substrate) return;
    engine::Tweens::Kill(substrate);
    const engine::Vec3 p = substrate->transform().LocalPosition();
    engine::Tweens::MoveLocal(substrate, {0, p.y, p.z}, 0.3f);
}

void KeepWindow::Close() {
    open_ = false;
    if (!substrate) {
        if (background) background->SetActive(false);
        return;
    }
    engine::Tweens::Kill(substrate);
    const engine::Vec3 p = substrate->transform().LocalPosition();
    engine::Tweens::MoveLocal(substrate, {kOutX, p.y, p.z}, 0.3f).OnComplete([this] {
        if (!open_ && background) background->SetActive(false);
    });
}

picture_export::Outcome KeepWindow::Export(picture_export::Kind kind) {
    const picture_export::Picture picture =
        picture_export::PictureOf(target_.key, target_.color.get(), target_.gray.get());
    return picture_export::ExportAndTell(kind, picture);
}
