#include "game/RevealStage.h"

#include <algorithm>

#include "camera/Zoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "map/MapController.h"

void RevealStage::Awake() { instance = this; }

void RevealStage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 1 && h > 1;
}

}  // namespace

std::vector<engine::Ref<engine::CanvasGroup>> RevealStage::CoversOverRoom() {
    std::vector<engine::Ref<engine::CanvasGroup>> out;
    for (engine::GameObject* cover : covers) {
        if (!cover) continue;
        if (roomView) {
            auto* rt = engine::RectTransform::Of(cover);
            if (!Overlap(rt->ScreenRect(), roomView->ScreenRect())) continue;
        }
        auto* group = cover->GetComponent<engine::CanvasGroup>();
        if (!group) group = cover->AddComponent<engine::CanvasGroup>();
        out.emplace_back(group);
    }
    return out;
}

void RevealStage::FadeCovers(float alpha, float seconds) {
    // Out: the covers over the room now; back: every one faded out before.
    if (alpha < 1) faded_ = CoversOverRoom();
    const int fade = ++fade_;
    engine::Ref<RevealStage> self(this);
    for (const auto& ref : faded_) {
        engine::CanvasGroup* group = ref.Get();
        if (!group) continue;
        // Hidden controls take no taps; the tap that ends the hold lands on the room.
        group->blocksRaycasts = alpha > 0;
        group->interactable = alpha > 0;
        engine::GameObject* object = group->gameObject();
        if (seconds <= 0) {
            group->alpha = alpha;
            continue;
        }
        // A later fade (or the stage going away) overrides this one.
        engine::Tweens::Value(group->alpha, alpha, seconds, [ref, self, fade](float v) {
            RevealStage* stage = self.Get();
            if (!stage || stage->fade_ != fade) return;
            if (auto* g = ref.Get()) g->alpha = v;
        }).SetTarget(object);
    }
}

void RevealStage::Begin(std::function<void()> after) {
    if (running_) End();
    running_ = true;
    elapsed_ = 0;
    startFrame_ = engine::Time::frameCount;
    after_ = std::move(after);
    FadeCovers(0, kStepAside);
}

void RevealStage::Update() {
    if (!running_) return;
    elapsed_ += engine::Time::deltaTime;
    // The press that left the board is not a tap on the room.
    const bool tapped = engine::Input::Pointer().pressed && engine::Time::frameCount > startFrame_;
    if (tapped || elapsed_ >= kHold) End();
}

void RevealStage::End() {
    if (!running_) return;
    running_ = false;
    // The piece stands as stored (a tap skips the rest of its fade).
    if (auto* map = Tamsel::Map::MapController::Instance())
        if (map->currentLevel) map->currentLevel->ChangeStateElements();
    if (Zoom::Instance) Zoom::Instance->ReturnToOverview(kReturn);
    FadeCovers(1, gameObject()->ActiveInHierarchy() ? kStepAside : 0);
    if (auto after = std::move(after_)) after();
}

void RevealStage::OnDisable() {
    // Home hidden mid-reveal, or the scene going: nothing may stay faded
    // out. Only the covers are touched (the room may be gone already).
    if (!running_) return;
    running_ = false;
    after_ = {};
    ++fade_;
    for (const auto& ref : faded_)
        if (engine::CanvasGroup* group = ref.Get()) {
            group->alpha = 1;
            group->blocksRaycasts = true;
            group->interactable = true;
        }
}
