#include "feedback/AnimationController.h"

#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "feedback/Sound.h"
#include "framework/Motion.h"
#include "framework/Timer.h"

void AnimationController::ShowAnimGridDelete(engine::GameObject* grid) {
    if (!grid) return;
    // Keep the page where it is on screen while it changes parent.
    auto* rt = grid->GetComponent<engine::RectTransform>();
    engine::Vec2 at = rt ? rt->CanvasPosition() : engine::Vec2{};
    if (parentGridDelete) {
        grid->SetParent(parentGridDelete, true);
        if (rt) rt->SetCanvasPosition(at);
    }
    // A finished number can no longer be chosen while it flies.
    auto* group = grid->GetComponent<engine::CanvasGroup>();
    if (!group) group = grid->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    Sound::Play(gridSound);
    if (motion::Reduced()) {
        // No flight: the finished number fades where it is.
        engine::Tweens::Value(group->alpha, 0, motion::Time(1.0f), [group](float a) { group->alpha = a; })
            .SetTarget(grid);
    } else {
        engine::Tweens::Rotate(grid, 180, 1.0f);
    }
    if (!finisGridPositions.empty() && !motion::Reduced()) {
        static std::minstd_rand rng{12345};
        auto* target = finisGridPositions[rng() % finisGridPositions.size()];
        if (target) {
            auto* targetRt = target->GetComponent<engine::RectTransform>();
            if (rt && targetRt) {
                // UI objects move in canvas space: tween the anchored position.
                engine::Vec2 delta = targetRt->CanvasPosition() - rt->CanvasPosition();
                engine::Vec3 to = grid->transform().LocalPosition() + engine::Vec3{delta.x, delta.y, 0};
                engine::Tweens::MoveLocal(grid, to, 1.5f).SetEase(engine::Ease::OutSine);
            } else {
                engine::Tweens::Move(grid, target->transform().Position(), 1.5f);
            }
        }
    }
    engine::Ref<engine::GameObject> ref(grid);
    Timer::Schedule(this, 1.5f, [ref] {
        if (auto* g = ref.Get()) g->SetActive(false);
    });
}
