/*
 * Shows queued messages one after another and keeps the toast clear of given panels. ShowMessage
 * queues on the current instance; from there timers drive a cycle of Show, Hide and
 * CompleteHiding, which starts the next message. isShowing is held through the whole cycle, so
 * messages that arrive meanwhile wait in the queue. Each new text is measured by FitToText, which
 * then has Place choose the height, while Update fades the group towards the state in animShow_.
 */
#include "framework/I18n.h"
#include "framework/Toast.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Timer.h"

Toast* Toast::instance = nullptr;

void Toast::Awake() {
    instance = this;
    SetChildrenActive(false);
}

void Toast::OnDestroy() {
    // Another toast may have taken over the pointer in its Awake, so only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

// With no toast alive the message goes to the log and is not queued for later.
void Toast::ShowMessage(const std::string& msg, float time) {
    if (!instance) {
        engine::Log::Warning("Toast: " + msg);
        return;
    }
    instance->queue.push_back({msg, time});
    instance->ShowOldestToast();
}

void Toast::ShowOldestToast() {
    if (queue.empty() || isShowing) return;
    AToast next = queue.front();
    queue.pop_front();
    Show(next);
}

void Toast::Show(const AToast& aToast) {
    SetMessage(aToast.msg);
    // The children go active before Hide is scheduled; the toast's own object stays active
    // throughout, as timers are lost when their owner is disabled.
    SetChildrenActive(true);
    animShow_ = true;
    Timer::Schedule(this, aToast.time, [this] { Hide(); });
    isShowing = true;
}

void Toast::SetMessage(const std::string& msg) {
    if (messageTransform) messageTransform->text = msg;
    FitToText();
    // Glyphs new to the font atlas may change the layout a moment later.
    Timer::Schedule(this, 0.1f, [this] { FitToText(); });
}

void Toast::FitToText() {
    if (!backgroundTransform || !messageTransform) return;
    float canvasWidth = 720;
    if (auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>()) canvasWidth = canvas->Size().x;
    // Padding is taken off here and added back to the size below. On a canvas 720 wide the text
    // gets min(900, 720 - 48) - 30 = 642, making a toast of 672 with 24 free on each side.
    const float widest = std::min(kMaxWidth, canvasWidth - 2 * kMargin) - kPaddingX;
    const float width = std::max(0.0f, std::min(messageTransform->PreferredWidth(), widest));
    // The width first: the wrapped height is measured at the text's rect width.
    backgroundTransform->SetSize({width + kPaddingX, backgroundTransform->Size().y});
    backgroundTransform->SetSize({width + kPaddingX, messageTransform->PreferredHeight() + kPaddingY});
    Place();
}

namespace {

// A panel with whatever of it stands out (the title ribbon over its top edge).
engine::Rect ShownBounds(engine::GameObject* object, engine::Rect bounds) {
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        engine::GameObject* child = object->Child(i);
        if (!child->ActiveSelf()) continue;
        if (const auto* rt = engine::RectTransform::Of(child)) {
            const engine::Rect r = rt->CanvasRect();
            // The far edges are worked out before x and y move, since they depend on the old
            // origin. Bounds from 100 to 500 joined with a ribbon from 480 to 540 become 100 to
            // 540.
            const float x1 = std::max(bounds.x + bounds.w, r.x + r.w), y1 = std::max(bounds.y + bounds.h, r.y + r.h);
            bounds.x = std::min(bounds.x, r.x);
            bounds.y = std::min(bounds.y, r.y);
            bounds.w = x1 - bounds.x;
            bounds.h = y1 - bounds.y;
        }
        // Also descends through children that have no RectTransform; an inactive child was skipped
        // above with everything below it.
        bounds = ShownBounds(child, bounds);
    }
    return bounds;
}

}  // namespace

void Toast::Place() {
    // The home height is read once, before the first move made here. Read again later, it could be
    // a height chosen to avoid a panel, and the toast would not return home.
    if (!homeKnown_) {
        homeY_ = backgroundTransform->AnchoredPosition().y;
        homeKnown_ = true;
    }
    auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    if (!canvas) return;
    // Canvas space, y up from the bottom; the background hangs from the bottom edge by its centre.
    const float canvasHeight = canvas->Size().y;
    const float half = backgroundTransform->Size().y / 2;
    const engine::Rect own = backgroundTransform->CanvasRect();
    float y = homeY_;
    for (const auto& ref : keepClearOf) {
        engine::RectTransform* panel = ref.Get();
        if (!panel || !panel->gameObject()->ActiveInHierarchy()) continue;
        const engine::Rect r = ShownBounds(panel->gameObject(), panel->CanvasRect());
        if (own.x >= r.x + r.w || own.x + own.w <= r.x) continue;  // beside it
        if (y - half >= r.y + r.h + kMargin || y + half <= r.y - kMargin) continue;  // clear already
        // Centre heights that leave kMargin to the panel. With half = 40 and a panel from 300 to
        // 700, under is 236 and over is 764; under wins, as its lower edge at 196 is above the
        // margin of 24.
        const float under = r.y - kMargin - half;
        const float over = r.y + r.h + kMargin + half;
        if (under - half >= kMargin) y = under;
        else if (over + half <= canvasHeight - kMargin) y = over;
        // No room either side: inside the screen, on the roomier side.
        else y = r.y > canvasHeight - (r.y + r.h) ? std::max(under, kMargin + half)
                                                  : std::min(over, canvasHeight - kMargin - half);
    }
    backgroundTransform->SetAnchoredPosition({backgroundTransform->AnchoredPosition().x, y});
}

void Toast::Hide() {
    animShow_ = false;
    // The fade takes a quarter of a second, so the children are still active while it runs;
    // isShowing stays set until then and holds back the next message.
    Timer::Schedule(this, 1.0f, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenActive(false);
    isShowing = false;
    ShowOldestToast();
}

void Toast::Update() {
    // The store keeps retrying by itself; the player hears about it once.
    if (auto* prefs = engine::PrefStore::Default(); prefs && prefs->TakeTroubleNotice())
        ShowMessage(prefs->NewerVersion() ? _(kNewerStoreMessage) : _(kCannotSaveMessage), prefs->NewerVersion() ? 5.0f : 3.0f);
    if (!group) return;
    float target = animShow_ ? 1.0f : 0.0f;
    // A full fade lasts 0.25 s of unscaled time: a frame of 0.05 s moves alpha by 0.2, and the min
    // and max below stop it at the target.
    float step = engine::Time::unscaledDeltaTime / 0.25f;
    group->alpha = group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
}

void Toast::SetChildrenActive(bool on) {
    for (size_t i = 0; i < gameObject()->ChildCount(); ++i) gameObject()->Child(i)->SetActive(on);
}
