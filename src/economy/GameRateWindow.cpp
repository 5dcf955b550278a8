/*
 * Asks for a rating and remembers the answer in the preference store. OpenWindow turns back on a
 * stored rating or opt-out, or without a usable store page, and otherwise counts the showing and
 * slides the panel in. The buttons lead to Rate or Hide, and Rate passes the player to RatePrompt,
 * whose result comes back to PopupClosedMethod and is only logged.
 */
#include "economy/GameRateWindow.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/Motion.h"
#include "framework/WindowSlide.h"
#include "framework/CUtils.h"
#include "services/Analytics.h"

void GameRateWindow::Start() {
    if (rateButton) rateButton->onClick.Add([this] { Rate(); });
    if (laterButton) laterButton->onClick.Add([this] { Hide(); });
    if (closeButton) closeButton->onClick.Add([this] { Hide(); });
    if (dontShowAgainButton)
        dontShowAgainButton->onClick.Add([this] {
            CUtils::Prefs().SetInt(DONT_SHOW_AGAIN, 1);
            CUtils::Prefs().Save();
            Hide();
        });
}

float GameRateWindow::HiddenX() const {
    auto* rt = substrate ? engine::RectTransform::Of(substrate) : nullptr;
    engine::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas) return HIDDEN_X;
    // Half the canvas plus half the panel puts a centred panel just past the edge, and 40 is the
    // gap. With a canvas of 2400 and a panel of 800 that is 1200 + 400 + 40 = 1640; a canvas of
    // 1080 gives 980, so HIDDEN_X wins with 1000.
    return std::max(HIDDEN_X, canvas->Size().x * 0.5f + rt->Size().x * 0.5f + 40);
}

bool GameRateWindow::HasStorePage() {
    const std::string url = engine::Settings::Get("store_url");
    return !url.empty() && engine::Platform::IsOpenableUrl(url);
}

void GameRateWindow::OpenWindow() {
    auto& prefs = CUtils::Prefs();
    if (prefs.GetInt(IS_RATE_KEY, 0) == 1 || prefs.GetInt(DONT_SHOW_AGAIN, 0) == 1) return;
    // Asking for a rating that "Rate now" could not take anywhere is not asked at all.
    if (!HasStorePage()) {
        engine::Log::Info("DEBUG - no store page (store_url): the rate window is not shown");
        return;
    }
    // Showings before this one, 0 the first time. Calls refused above are not counted.
    const int count = prefs.GetInt(COUNT_SHOW, 0);
    prefs.SetInt(COUNT_SHOW, count + 1);
    prefs.Save();
    if (dontShowAgainButton) dontShowAgainButton->gameObject()->SetActive(count == 1);
    analytics::SendToBoth("rate_window_shown");
    open_ = true;
    if (background) background->SetActive(true);
    if (substrate) {
        engine::Tweens::Kill(substrate);
        const engine::Vec3 p = substrate->transform().LocalPosition();
        // From the parked place on the right, whatever the screen's width.
        substrate->transform().SetLocalPosition({HiddenX(), p.y, p.z});
        engine::Tweens::MoveLocal(substrate, {0, p.y, p.z}, motion::MoveTime(SLIDE_TIME));
    }
}

void GameRateWindow::Hide() {
    open_ = false;
    // The callback reads open_ when it is called, so it can tell of a reopening during the slide.
    window_slide::SlideOut(background, substrate, HiddenX(), [this] { return open_; });
}

void GameRateWindow::Rate() {
    engine::Log::Info("DEBUG - Game rate start");
    try {
        RatePrompt* prompt = RatePrompt::instance;
        // Thrown to reach the catch below: the window then stays open and IS_RATE_KEY is not
        // written, so the prompt can come again.
        if (!prompt) throw std::runtime_error("no rating popup in the scene");
        prompt->ForceShowPopup([](RatePromptResult result, const std::string& message) {
            if (GameRateWindow::HasInstance()) GameRateWindow::Instance()->PopupClosedMethod(result, message);
        });
        analytics::SendToBoth("rate_button_pressed");
        Hide();
        // Set once the popup was asked for without an exception, whatever the player then does in
        // it.
        CUtils::Prefs().SetInt(IS_RATE_KEY, 1);
        CUtils::Prefs().Save();
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("DEBUG - ERROR game rate ") + e.what());
    }
    engine::Log::Info("DEBUG - Game rate finish");
}

void GameRateWindow::PopupClosedMethod(RatePromptResult result, const std::string& message) {
    engine::Log::Info(std::string("DEBUG - Popup Closed-> Result: ") + RatePromptResultName(result) +
                      ", Message: " + message + " -> Resume Game");
}
