/*
 * Acts out an ad placement as a state machine that moves on with Tick. Load starts a timer that
 * ends in a loaded advert or a failure; Present uses that advert up, and Tick takes it through
 * presenting, countdown and closing, with stageLeft_ as the timer of each stage. A banner needs no
 * stages: its impression comes once it is both visible and loaded, whichever happens last.
 * SimulatedMediation does the same for start-up with one timer and one event.
 */
#include "services/SimulatedAd.h"

#include <cctype>

#include "engine/core/Settings.h"

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

AdImpression SimulatedAd::MakeImpression() const {
    AdImpression i;
    i.network = engine::Settings::Get(prefix_ + "_network", "Simulator");
    std::string unit = AdFormatName(format_);
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    i.unitId = engine::Settings::Get(prefix_ + "_unit_id", "sim_" + unit);
    i.format = format_;
    i.revenue = Setting("revenue", 0.002);
    return i;
}

void SimulatedAd::SetVisible(bool visible) {
    // Repeated calls with the same value stop here, so they make no further impression.
    if (visible_ == visible) return;
    visible_ = visible;
    // Each change starts afresh. A banner made visible before its load ends gets its impression in
    // Tick instead.
    impressed_ = false;
    if (visible_ && loaded_) {
        impressed_ = true;
        OnShown.Invoke();
        OnImpression.Invoke(MakeImpression());
    }
}

double SimulatedAd::Setting(const char* name, double fallback) const {
    return engine::Settings::GetDouble(prefix_ + "_" + name, fallback);
}

bool SimulatedAd::IsReady() const { return loaded_ && Setting("ready", 1) != 0; }

void SimulatedAd::Load() {
    if (loading_ || loaded_) return;
    loading_ = true;
    loadLeft_ = Setting("load_latency", 0);
}

void SimulatedAd::Present() {
    if (!IsReady()) return;
    // The advert is used up even if showing it fails later; another Load is needed before the next
    // Present.
    loaded_ = false;
    ++presentCount;
    stage_ = Stage::Presenting;
    stageLeft_ = Setting("latency", 0.3);
}

void SimulatedAd::Tick(float deltaTime) {
    if (loading_) {
        loadLeft_ -= deltaTime;
        if (loadLeft_ <= 0) {
            // Cleared before the events, so a listener to OnFailedToLoad can call Load again at
            // once.
            loading_ = false;
            if (Setting("ready", 1) != 0) {
                loaded_ = true;
                if (visible_ && !impressed_) {
                    impressed_ = true;
                    OnShown.Invoke();
                    OnImpression.Invoke(MakeImpression());
                }
            } else {
                OnFailedToLoad.Invoke("no fill");
            }
        }
    }
    if (stage_ == Stage::None) return;
    // closeAfter_ was read when the countdown ended, so it belongs to this advert; a negative
    // value stops the timer.
    if (CanClose() && closeAfter_ < 0) return;  // waits for the player's Close
    stageLeft_ -= deltaTime;
    if (stageLeft_ > 0) return;
    if (stage_ == Stage::Presenting) {
        if (Setting("fail", 0) != 0) {
            stage_ = Stage::None;
            OnFailedToShow.Invoke("the advert could not be shown");
        } else {
            // The new state is complete before the events, so listeners find the advert on screen
            // with its full countdown.
            stage_ = Stage::Showing;
            countdownDone_ = false;
            stageLeft_ = Setting("duration", format_ == AdFormat::Rewarded ? 15 : 5);
            OnShown.Invoke();
            OnImpression.Invoke(MakeImpression());
        }
    } else if (!countdownDone_) {
        countdownDone_ = true;
        closeAfter_ = Setting("close_after", -1);
        // The timer is reused for the wait after the countdown: 3 closes the advert about three
        // seconds later, 0 closes it in this tick, and -1 leaves it open.
        stageLeft_ = closeAfter_;
        if (closeAfter_ >= 0 && stageLeft_ <= 0) Close();  // on the countdown's last tick
    } else {
        Close();
    }
}

void SimulatedAd::Close() {
    if (!CanClose()) return;
    // Reset before OnClosed, so a second Close does nothing and a listener can already load the
    // next advert.
    stage_ = Stage::None;
    countdownDone_ = false;
    OnClosed.Invoke();
}

void SimulatedMediation::Initialize() {
    // Ignored while waiting and after success, so OnInitialized is raised once.
    if (pending_ || initialized_) return;
    pending_ = true;
    left_ = engine::Settings::GetDouble("ads_init_latency", 0);
}

void SimulatedMediation::Tick(float deltaTime) {
    if (!pending_) return;
    left_ -= deltaTime;
    if (left_ > 0) return;
    pending_ = false;
    initialized_ = true;
    OnInitialized.Invoke();
}
