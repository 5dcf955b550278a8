/*
 * Runs a paged guide in which counterTutor, counted from zero, is the one record of the current
 * page. Advance and the swipe in Update change it and then call ChangeTutorial, which redraws the
 * text, markers, picture and next button from it. Start draws the first page while the window is
 * still hidden; ShowWindow then sets shown_, without which Update ignores swipes. HideWindow
 * removes the button handlers, and ShowWindow does not put them back.
 */
#include "economy/TutorialWindow.h"

#include <cmath>

#include "economy/TutorialController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/I18n.h"
#include "framework/Motion.h"
#include "framework/Timer.h"

void LabelTutorial::Init() {
    // An image already assigned is kept; the lookup on the own object is the fallback.
    if (!image) image = gameObject()->GetComponent<engine::UIImage>();
}

void LabelTutorial::EnableColor() {
    if (image) image->color = enableColor;
    gameObject()->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
}

void LabelTutorial::DisableColor() {
    if (image) image->color = disableColor;
    gameObject()->transform().SetLocalScale({1, 1, 1});
}

void TutorAnimation::SetTrigger(const std::string& name) {
    // Recorded even when the name is then rejected below.
    lastTrigger = name;
    const std::string prefix = TutorialWindow::NAME_ANIM;
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test.
    if (name.rfind(prefix, 0) != 0 || !image) return;
    // "Tutor_3" gives 3 and shows pages[2]. A name without digits gives 0, which the range check
    // rejects.
    const int page = std::atoi(name.c_str() + prefix.size());
    if (page < 1 || static_cast<size_t>(page) > pages.size()) return;
    image->sprite = pages[static_cast<size_t>(page) - 1];
    // The page's entrance: a small pop of the picture.
    engine::GameObject* object = image->gameObject();
    // Quick paging can arrive during the last pop; that one is stopped so the new one starts
    // cleanly from 0.85.
    engine::Tweens::Kill(object);
    object->transform().SetLocalScale({0.85f, 0.85f, 1});
    engine::Tweens::Scale(object, engine::Vec3{1, 1, 1}, motion::MoveTime(0.25f));
}

void TutorialWindow::Start() {
    if (substrate) startSubstratePosition = substrate->transform().Position();
    if (closeButton)
        closeButton->onClick.Add([this] {
            HideWindow();
            if (auto* t = TutorialController::Instance()) t->CloseTutorial();
        });
    // The markers need their images before ChangeTutorial colours them.
    for (LabelTutorial* label : labels)
        if (label) label->Init();
    ChangeTutorial();
}

void TutorialWindow::ShowWindow() {
    shown_ = true;
    // A press left over from before the opening must not be completed as a swipe here.
    pressed_ = false;
    if (background) background->SetActive(true);
    if (substrate && background) {
        engine::Tweens::Kill(substrate);
        engine::Tweens::Move(substrate, background->transform().Position(), motion::MoveTime(SLIDE_TIME));
    }
}

void TutorialWindow::HideWindow() {
    // Stops swipes at once, while the panel is still sliding out.
    shown_ = false;
    // The window is used once a run.
    if (closeButton) closeButton->onClick.RemoveAll();
    if (nextButton) nextButton->onClick.RemoveAll();
    if (substrate) {
        engine::Tweens::Kill(substrate);
        engine::Tweens::Move(substrate, startSubstratePosition, motion::MoveTime(SLIDE_TIME));
    }
    Timer::Schedule(this, SLIDE_TIME, [this] {
        if (!shown_ && background) background->SetActive(false);
    });
}

void TutorialWindow::Advance() {
    // The number of markers sets the limit. With four, page index 3 fails 4 < 4 and stays, so a
    // swipe on the last page doesn't close the window.
    if (counterTutor + 1 < static_cast<int>(labels.size())) {
        ++counterTutor;
        ChangeTutorial();
    }
}

void TutorialWindow::ChangeTutorial() {
    const int p = counterTutor;
    // tutorInfo holds the source strings for translation; a page without one leaves the previous
    // text standing.
    if (tutorText && p >= 0 && static_cast<size_t>(p) < tutorInfo.size()) tutorText->text = _(tutorInfo[p]);
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]) continue;
        if (static_cast<int>(i) == p)
            labels[i]->EnableColor();
        else
            labels[i]->DisableColor();
    }
    // Pages count from 0 here but from 1 in the trigger, so index 0 sends "Tutor_1".
    if (tutorImage) tutorImage->SetTrigger(std::string(NAME_ANIM) + std::to_string(p + 1));
    if (nextButtonText) nextButtonText->text = p == LAST_PAGE ? _("Close") : _("Next");
    if (!nextButton) return;
    // The old handler goes first; otherwise they would pile up with each page and one tap would
    // advance several times.
    nextButton->onClick.RemoveAll();
    if (p == LAST_PAGE) {
        nextButton->onClick.Add([this] {
            if (auto* t = TutorialController::Instance()) t->EndTutorial();
            HideWindow();
        });
    } else {
        nextButton->onClick.Add([this] { Advance(); });
    }
}

void TutorialWindow::Update() {
    if (!shown_) return;
    const engine::PointerState pointer = engine::Input::Pointer();
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    if (pointer.pressed) {
        startSwipePos = cam->ScreenToWorldPoint(pointer.position);
        startScreen_ = pointer.position;
        pressed_ = true;
    }
    // A release whose press was not seen while the window was shown is ignored.
    if (!pointer.released || !pressed_) return;
    pressed_ = false;
    // Both ends through the camera as it is now: the board camera may still
    // be settling after the picture opened, and a tap must never page.
    startSwipePos = cam->ScreenToWorldPoint(startScreen_);
    const engine::Vec3 end = cam->ScreenToWorldPoint(pointer.position);
    const float dx = end.x - startSwipePos.x;
    const float dy = end.y - startSwipePos.y;
    // The full length is compared, in world units, but the sign of dx alone picks the direction:
    // dx -0.3 and dy 0.4 make 0.5, which passes the default 0.2 and goes forward.
    if (std::sqrt(dx * dx + dy * dy) <= minSwipeDistance) return;
    // Dragging to the right goes back a page, and does nothing on the first one.
    if (dx > 0) {
        if (counterTutor - 1 >= 0) {
            --counterTutor;
            ChangeTutorial();
        }
    } else {
        Advance();
    }
}
