/*
 * Runs the window that saves the picture handed to Open. Open stores the target and slides the
 * panel in, the buttons wired in Start export that target, and Close slides the panel out but
 * keeps the target.
 */
#include "export/KeepWindow.h"

#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "framework/WindowSlide.h"

void KeepWindow::Awake() { instance = this; }

void KeepWindow::OnDestroy() {
    // Another window may have taken over instance since, and its entry must survive.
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
    window_slide::SlideIn(background, substrate);
}

void KeepWindow::Close() {
    open_ = false;
    // The callback reads open_ when it is called, so it sees an Open made after this Close.
    window_slide::SlideOut(background, substrate, kOutX, [this] { return open_; });
}

picture_export::Outcome KeepWindow::Export(picture_export::Kind kind) {
    const picture_export::Picture picture =
        picture_export::PictureOf(target_.key, target_.color.get(), target_.gray.get());
    return picture_export::ExportAndTell(kind, picture);
}
