#include "services/SimulatedAd.h"

#include "engine/core/Settings.h"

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
    loaded_ = false;
    ++presentCount;
    stage_ = Stage::Presenting;
    stageLeft_ = Setting("latency", 0.3);
}

void SimulatedAd::Tick(float deltaTime) {
    if (loading_) {
        loadLeft_ -= deltaTime;
        if (loadLeft_ <= 0) {
            loading_ = false;
            if (Setting("ready", 1) != 0)
                loaded_ = true;
            else
                OnFailedToLoad.Invoke("no fill");
        }
    }
    if (stage_ == Stage::None) return;
    stageLeft_ -= deltaTime;
    if (stageLeft_ > 0) return;
    if (stage_ == Stage::Presenting) {
        if (Setting("fail", 0) != 0) {
            stage_ = Stage::None;
            OnFailedToShow.Invoke("the advert could not be shown");
        } else {
            stage_ = Stage::Showing;
            stageLeft_ = Setting("duration", 1);
            OnShown.Invoke();
        }
    } else {
        stage_ = Stage::None;
        OnClosed.Invoke();
    }
}
