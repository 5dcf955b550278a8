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
    if (instance == this) instance = nullptr;
}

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
    const float widest = std::min(kMaxWidth, canvasWidth - 2 * kMargin) - kPaddingX;
    const float width = std::max(0.0f, std::min(messageTransform->PreferredWidth(), widest));
    // The width first: the wrapped height is measured at the text's rect width.
    backgroundTransform->SetSize({width + kPaddingX, backgroundTransform->Size().y});
    backgroundTransform->SetSize({width + kPaddingX, messageTransform->PreferredHeight() + kPaddingY});
}

void Toast::Hide() {
    animShow_ = false;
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
    float step = engine::Time::unscaledDeltaTime / 0.25f;
    group->alpha = group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
}

void Toast::SetChildrenActive(bool on) {
    for (size_t i = 0; i < gameObject()->ChildCount(); ++i) gameObject()->Child(i)->SetActive(on);
}
