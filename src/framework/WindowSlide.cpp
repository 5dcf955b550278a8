/*
 * Opens and closes windows by moving a panel along x and switching its background. SlideIn and
 * SlideOut each choose between a tween and an immediate placement by motion::Reduced(), and both
 * routes first kill the panel's running tween.
 */
#include "framework/WindowSlide.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "framework/Motion.h"

namespace window_slide {

namespace {
engine::Tween MoveX(engine::GameObject* panel, float x) {
    // A slide still under way would otherwise compete with the new one for the panel's position.
    engine::Tweens::Kill(panel);
    const engine::Vec3 p = panel->transform().LocalPosition();
    return engine::Tweens::MoveLocal(panel, {x, p.y, p.z}, kSlideTime);
}
// With reduce motion the panel is put in place at once.
void PutX(engine::GameObject* panel, float x) {
    engine::Tweens::Kill(panel);
    const engine::Vec3 p = panel->transform().LocalPosition();
    panel->transform().SetLocalPosition({x, p.y, p.z});
}
}  // namespace

void SlideIn(engine::GameObject* background, engine::GameObject* substrate) {
    if (background) background->SetActive(true);
    if (!substrate) return;
    if (motion::Reduced()) PutX(substrate, 0);
    else MoveX(substrate, 0);
}

void SlideOut(engine::GameObject* background, engine::GameObject* substrate, float outX,
              std::function<bool()> isOpen) {
    // Without a panel there is no move to wait for, so the background goes at once and isOpen is
    // not asked.
    if (!substrate) {
        if (background) background->SetActive(false);
        return;
    }
    if (motion::Reduced()) {
        PutX(substrate, outX);
        if (background && !(isOpen && isOpen())) background->SetActive(false);
        return;
    }
    MoveX(substrate, outX).OnComplete([background, isOpen = std::move(isOpen)] {
        // An empty isOpen counts as closed, so the background is hidden.
        if (background && !(isOpen && isOpen())) background->SetActive(false);
    });
}

}  // namespace window_slide
