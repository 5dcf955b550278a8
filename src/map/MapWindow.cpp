/*
 * Shows level records on the map's buttons and runs the animation towards one of them. Clicks go
 * to MapController by record Id, so SetData has to fill the buttons before they are used. The
 * animation locks input, scrolls, then runs on timers and tweens that end in one coroutine, which
 * fades the window out, restores the scroll view and raises the end event. The paths without a
 * flight use that coroutine too, so input comes back and listeners are told in each case.
 */
#include "map/MapWindow.h"

#include "framework/Motion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "framework/CUtils.h"
#include "framework/Timer.h"
#include "game/GameController.h"
#include "map/MapController.h"

namespace Tamsel::Map {

// ---------------------------------------------------------------- level button

engine::Vec2 LevelMapButton::GetPosScrollMap() const {
    if (!posScrollMap) return {0, 0};
    if (auto* rt = engine::RectTransform::Of(posScrollMap)) return rt->CanvasPosition();
    // Without a RectTransform the world position stands in for the canvas position.
    const engine::Vec3 p = posScrollMap->transform().Position();
    return {p.x, p.y};
}

void LevelMapButton::SetData(const LevelMapData& levelMapData) {
    idButton = levelMapData.Id;
    // Only Disable counts as locked, so Active and Complete levels look the same on the map.
    const bool locked = levelMapData.State == StateLevel::Disable;
    if (blackout) blackout->SetActive(locked);
    if (lockObject) lockObject->SetActive(locked);
    if (lockButton) lockButton->gameObject()->SetActive(locked);
    if (activeButton) activeButton->interactable = !locked;
}

void LevelMapButton::Start() {
    if (activeButton) {
        // The handler captures the button and reads idButton at the click, so it is added once and
        // still follows later SetData calls.
        activeButton->onClick.Add([this] {
            auto* map = MapController::Instance();
            if (!map) return;
            map->ClickLevelButton(idButton);
            if (auto* flow = GameController::instance) {
                flow->ClickStartButton();
                // The chosen room's pictures, whichever tab the map was opened from.
                flow->SetFooterActive(0);
            }
            // Has to come after ClickLevelButton, whose EnableCurrentLevel switches the map button
            // back on.
            map->DisableMapButton();
            // Choosing a level closes the map: the level's pictures are behind it.
            if (map->mapWindow) map->mapWindow->Hide();
        });
    }
    if (lockButton) {
        lockButton->onClick.Add([this] {
            if (auto* map = MapController::Instance()) map->ClickLockLevel(idButton);
        });
    }
}

// ---------------------------------------------------------------- window

void MapWindow::SetData(const std::vector<LevelMapData>& mapDatas) {
    if (levelMapButtons.size() != mapDatas.size())
        engine::Log::Error("Count levelMapButtons " + std::to_string(levelMapButtons.size()) +
                           " != mapDatas.Length " + std::to_string(mapDatas.size()));
    // A count mismatch is logged but does not stop the update: 6 buttons and 7 records fill the
    // first 6. Pairing is by position and levelKey is not compared, so the buttons must be listed
    // in record order.
    for (size_t i = 0; i < levelMapButtons.size() && i < mapDatas.size(); ++i)
        if (levelMapButtons[i]) levelMapButtons[i]->SetData(mapDatas[i]);
}

void MapWindow::Show() {
    // The animation opens the window through this method too, so it also asks for an ad.
    CUtils::ShowInterstitialAd();
    if (scrollView) scrollView->transform().SetLocalScale(1);
    if (background) background->gameObject()->SetActive(true);
}

void MapWindow::Hide() {
    if (isAnimating) return;  // the animation closes the window itself
    if (background) background->gameObject()->SetActive(false);
}

void MapWindow::ScrollTo(LevelKey keyLevel) {
    if (!scrollRect || !scrollRect->content.Get()) return;
    engine::RectTransform* content = scrollRect->content.Get();
    for (auto* button : levelMapButtons) {
        if (!button || button->levelKey != keyLevel || !button->posScrollMap) continue;
        auto* anchor = engine::RectTransform::Of(button->posScrollMap);
        const float height = content->Size().y;
        if (!anchor || height <= 0) return;
        // The anchor's height on the map, 0 at the bottom and 1 at the top.
        const float at = anchor->anchorMin.y;
        const engine::Rect view = scrollRect->ViewBounds();
        const float range = height - view.h;
        // A map no taller than the window has nothing to scroll, and a range of 0 would be divided
        // by below.
        if (range <= 0) return;
        // The wanted lower edge of the window, as a share of the scrollable range. With a map 3000
        // high, a window of 1000 and an anchor at 0.5, (1500 - 500) / 2000 gives 0.5. An anchor at
        // 0.1 gives -0.1, which is clamped to the bottom.
        scrollRect->SetVerticalNormalizedPosition(std::clamp((at * height - view.h / 2) / range, 0.f, 1.f));
        // Stops leftover scrolling from carrying the map away from the level.
        scrollRect->StopMovement();
        return;
    }
}

void MapWindow::SetButtonsInteractable(bool on) {
    // The lock buttons too: nothing on the map reacts while it flies.
    if (background) background->interactable = on;
    for (auto* button : levelMapButtons)
        if (button)
            if (auto* own = button->gameObject()->GetComponent<engine::Button>()) own->interactable = on;
}

void MapWindow::ShowAnimScroll(LevelKey keyLevel) {
    SetButtonsInteractable(false);
    isAnimating = true;
    ScrollTo(keyLevel);  // the flight starts with the level in sight
    if (!scrollView) {
        engine::Log::Error("MapWindow has no scroll view");
        // The coroutine still runs here, because it unlocks the buttons, clears isAnimating and
        // raises the event.
        StartRoutine(CoStopAnimScroll());
        return;
    }
    auto* rt = engine::RectTransform::Of(scrollView);
    const engine::Vec2 start = rt ? rt->CanvasPosition()
                                  : engine::Vec2{scrollView->transform().Position().x,
                                                 scrollView->transform().Position().y};
    // Saved before any tween starts, so CoStopAnimScroll can put the view back.
    startScrollPos = scrollView->transform().LocalPosition();
    engine::Vec2 anchor{0, 0};
    for (auto* button : levelMapButtons)
        if (button && button->levelKey == keyLevel) anchor = button->GetPosScrollMap();
    // Distance from the level's anchor to the view's own position, measured after ScrollTo has
    // moved the map. A view at (500, 300) and an anchor at (700, 900) give a move of (-200, -600).
    const engine::Vec3 offset{start.x - anchor.x, start.y - anchor.y, scrollView->transform().LocalPosition().z};
    const float timeAnim = kAnimTime;
    const engine::Vec3 scale{kTargetScale, kTargetScale, kTargetScale};

    Show();
    if (motion::Reduced()) {
        // No flight: the map with the level in sight, then the short fade out.
        StartRoutine(CoStopAnimScroll());
        return;
    }
    // The mask stays on: unclipped, the grown map spills over the window and
    // leaves strips of the home screen at the screen's edges.
    if (scrollRect) {
        scrollRect->StopMovement();
        // Scrolling stays off during the flight and is enabled again in CoStopAnimScroll.
        scrollRect->SetEnabled(false);
    }
    engine::Ref<engine::GameObject> view(scrollView);
    if (keyLevel == LevelKey::FlyingShip) {
        // For the flying ship the move runs from 1 s to 3 s and the zoom from 2 s to 4 s, so they
        // overlap for a second. For other levels both run from 2 s to 4 s. The fade starts at 4 s
        // either way.
        Timer::Schedule(this, 1, [view, offset, timeAnim] {
            if (auto* v = view.Get()) engine::Tweens::MoveBy(v, {offset.x, offset.y, 0}, timeAnim);
        });
        Timer::Schedule(this, 2, [this, view, scale, timeAnim] {
            if (auto* v = view.Get()) engine::Tweens::Scale(v, scale, timeAnim);
            // Scheduled outside the check on the view, so the closing steps run even if the view
            // has gone.
            Timer::Schedule(this, timeAnim, [this] { StartRoutine(CoStopAnimScroll()); });
        });
    } else {
        Timer::Schedule(this, 2, [this, view, offset, scale, timeAnim] {
            if (auto* v = view.Get()) {
                engine::Tweens::MoveBy(v, {offset.x, offset.y, 0}, timeAnim);
                engine::Tweens::Scale(v, scale, timeAnim);
            }
            Timer::Schedule(this, timeAnim, [this] { StartRoutine(CoStopAnimScroll()); });
        });
    }
}

engine::Routine MapWindow::CoStopAnimScroll() {
    // From full alpha this takes about 20 steps of 0.05 with 0.015 s between them, roughly 0.3 s.
    while (background && background->alpha > 0) {
        background->alpha -= kFadeStep;
        co_await engine::Wait(kFadeWait);
    }
    SetButtonsInteractable(true);
    if (scrollView) {
        // Tweens are killed first, since one still running would overwrite the restored position
        // and scale.
        engine::Tweens::Kill(scrollView);
        scrollView->transform().SetLocalPosition(startScrollPos);
        scrollView->transform().SetLocalScale(1);
    }
    isAnimating = false;
    if (background) {
        // The window is hidden before its alpha returns to 1, so it does not flash up again, and
        // the next Show finds it opaque.
        background->gameObject()->SetActive(false);
        background->alpha = 1;
    }
    if (maskView) maskView->SetEnabled(true);
    if (scrollRect) scrollRect->SetEnabled(true);
    // Raised last, so listeners find the window closed and restored, and Hide is no longer blocked
    // by isAnimating.
    EndAninEvent.Invoke();
}

void MapWindow::Start() {
    if (closeButton) closeButton->onClick.Add([this] { Hide(); });
}

}  // namespace Tamsel::Map
