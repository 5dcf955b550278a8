/*
 * Shows a rating popup and reports one result for each opening. ForceShowPopup() stores the
 * callback and slides the panel in; the buttons lead to Close(), which starts the slide out, tries
 * the store page for a Rated result and then runs the callback. The flag shown_ links the steps:
 * it makes a second Close() do nothing, and it tells the end of the slide out whether the popup
 * was opened again.
 */
#include "services/sdk/RatePrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "framework/Motion.h"

RatePrompt* RatePrompt::instance = nullptr;

const char* RatePromptResultName(RatePromptResult result) {
    switch (result) {
        case RatePromptResult::Rated: return "Rated";
        case RatePromptResult::NotNow: return "NotNow";
        case RatePromptResult::Never: return "Never";
        case RatePromptResult::NativeReviewSucceeded: return "NativeReviewSucceeded";
        case RatePromptResult::NativeReviewFailed: return "NativeReviewFailed";
    }
    return "Unknown";
}

void RatePrompt::Awake() { instance = this; }

void RatePrompt::OnDestroy() {
    // If a newer prompt has already taken over instance, destroying the older one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

void RatePrompt::Start() {
    if (rateButton) rateButton->onClick.Add([this] { Close(RatePromptResult::Rated); });
    if (notNowButton) notNowButton->onClick.Add([this] { Close(RatePromptResult::NotNow); });
    if (neverButton) neverButton->onClick.Add([this] { Close(RatePromptResult::Never); });
}

void RatePrompt::ForceShowPopup(Callback callback) {
    callback_ = std::move(callback);
    shown_ = true;
    if (background) background->SetActive(true);
    if (substrate && background) {
        // A slide out may still be running from the last close, and it would work against the move
        // that starts here.
        engine::Tweens::Kill(substrate);
        engine::Tweens::Move(substrate, background->transform().Position(), motion::MoveTime(SLIDE_TIME));
    }
}

void RatePrompt::Hide() {
    if (!substrate) {
        if (background) background->SetActive(false);
        return;
    }
    engine::Tweens::Kill(substrate);
    engine::Vec3 out = background ? background->transform().Position() : engine::Vec3{};
    out.y -= 1600;  // below the screen in either orientation
    engine::Tweens::Move(substrate, out, motion::MoveTime(SLIDE_TIME)).OnComplete([this] {
        // The background stays active until the slide ends. Reopening during the slide sets shown_
        // again, and then it must not be switched off.
        if (!shown_ && background) background->SetActive(false);
    });
}

void RatePrompt::Close(RatePromptResult result) {
    if (!shown_) return;  // one outcome per opening
    shown_ = false;
    Hide();
    std::string message;
    // The result stays Rated even when no page opens; only the message tells these cases apart.
    if (result == RatePromptResult::Rated) {
        const std::string url = engine::Settings::Get("store_url");
        if (url.empty()) {
            message = "no store page is set";
        } else if (!engine::Platform::IsOpenableUrl(url)) {
            message = "the store address is not http or https";
            engine::Log::Warning("DEBUG - store_url refused: only http and https addresses open");
        } else {
            message = engine::Platform::OpenURL(url) ? "store page opened" : "the store page could not be opened";
        }
    } else {
        message = result == RatePromptResult::Never ? "the player asked not to be asked again" : "maybe later";
    }
    // The member is emptied before the call, so a callback that opens the popup again can store a
    // new callback without losing it here.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(result, message);
}
