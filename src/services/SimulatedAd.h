// A stand-in for one advert placement of an ad SDK: load requests, a ready
// test, presenting, and the events the game listens to. Nothing is shown;
// what happens is read from settings (engine::Settings, or the environment
// as PIXELROOMS_<KEY>) at the moment each step runs, so a run or a test can
// force every outcome. With the prefix "ads_reward":
//   ads_reward_ready         1 (default): loads fill. 0: every load fails
//                            ("no fill") and a loaded advert is not ready
//   ads_reward_load_latency  seconds a load takes (default 0)
//   ads_reward_latency       seconds from present to shown or failed (0.3)
//   ads_reward_fail          1: presenting fails to show (default 0)
//   ads_reward_duration      seconds from shown to closed (default 1)
// Steps advance with Tick (game time); even a zero wait ends on the next tick.
#pragma once
#include <string>

#include "engine/core/Event.h"

class SimulatedAd {
public:
    explicit SimulatedAd(std::string prefix) : prefix_(std::move(prefix)) {}

    engine::Event<std::string> OnFailedToLoad;
    engine::Event<std::string> OnFailedToShow;
    engine::Event<> OnShown;
    engine::Event<> OnClosed;

    bool IsReady() const;
    // Starts a load unless one runs or an advert is already loaded.
    void Load();
    // Presents the loaded advert; nothing when not ready.
    void Present();
    void Tick(float deltaTime);

    bool IsLoading() const { return loading_; }
    bool IsShowing() const { return stage_ != Stage::None; }
    int presentCount = 0;  // adverts presented so far

private:
    enum class Stage { None, Presenting, Showing };
    double Setting(const char* name, double fallback) const;

    std::string prefix_;
    bool loaded_ = false;
    bool loading_ = false;
    double loadLeft_ = 0;
    Stage stage_ = Stage::None;
    double stageLeft_ = 0;
};
