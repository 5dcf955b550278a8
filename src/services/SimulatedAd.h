// A stand-in for one advert placement of an ad SDK: load requests, a ready
// test, presenting, and the events the game listens to. The game draws what
// is shown (AdvertCard: our own house advert). What happens is read from
// settings (engine::Settings, or the environment as PIXELROOMS_<KEY>) at the
// moment each step runs, so a run or a test can force every outcome. With the prefix "ads_reward":
//   ads_reward_ready         1 (default): loads fill. 0: every load fails
//                            ("no fill") and a loaded advert is not ready
//   ads_reward_load_latency  seconds a load takes (default 0)
//   ads_reward_latency       seconds from present to shown or failed (0.3)
//   ads_reward_fail          1: presenting fails to show (default 0)
//   ads_reward_duration      seconds the advert counts down once shown before
//                            it may be closed (default 15; interstitials 5)
//   ads_reward_close_after   seconds after the countdown when the advert
//                            closes itself as if its close button was
//                            pressed (default: never, it waits for Close)
//   ads_reward_revenue       US dollars one impression earns (default 0.002)
//   ads_reward_network       the ad network named in impressions ("Simulator")
//   ads_reward_unit_id       the ad unit identifier ("sim_rewarded")
// Steps advance with Tick (game time); even a zero wait ends on the next tick.
// An interstitial or rewarded advert makes its impression when shown; a
// banner when it is loaded and visible, once each time it becomes visible.
#pragma once
#include <algorithm>
#include <string>

#include "engine/core/Event.h"

enum class AdFormat { Banner, Interstitial, Rewarded };
// The format's name as impressions report it.
const char* AdFormatName(AdFormat format);

// One advert impression: who served it, where, and what it earned.
struct AdImpression {
    std::string network;
    std::string unitId;
    AdFormat format = AdFormat::Banner;
    double revenue = 0;  // US dollars
};

class SimulatedAd {
public:
    SimulatedAd(std::string prefix, AdFormat format) : prefix_(std::move(prefix)), format_(format) {}

    engine::Event<std::string> OnFailedToLoad;
    engine::Event<std::string> OnFailedToShow;
    engine::Event<> OnShown;
    engine::Event<> OnClosed;
    engine::Event<AdImpression> OnImpression;

    bool IsReady() const;
    // Starts a load unless one runs or an advert is already loaded.
    void Load();
    // Presents the loaded advert; nothing when not ready.
    void Present();
    void Tick(float deltaTime);
    // Banners: shown on screen or not (an impression each time it appears loaded).
    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }
    AdFormat Format() const { return format_; }
    AdImpression MakeImpression() const;

    bool IsLoading() const { return loading_; }
    // Presented and not closed yet (the latency before shown included).
    bool IsShowing() const { return stage_ != Stage::None; }
    // On screen: shown and not closed.
    bool IsOnScreen() const { return stage_ == Stage::Showing; }
    // Seconds of the countdown left while on screen (0 once it ended).
    double CountdownLeft() const { return IsOnScreen() && !countdownDone_ ? std::max(0.0, stageLeft_) : 0; }
    // On screen with the countdown over: the close button is offered.
    bool CanClose() const { return IsOnScreen() && countdownDone_; }
    // The player closes the advert (only once the countdown is over).
    void Close();
    int presentCount = 0;  // adverts presented so far

private:
    enum class Stage { None, Presenting, Showing };
    double Setting(const char* name, double fallback) const;

    std::string prefix_;
    AdFormat format_;
    bool visible_ = false;
    bool impressed_ = false;  // the visible banner has made its impression
    bool loaded_ = false;
    bool loading_ = false;
    double loadLeft_ = 0;
    Stage stage_ = Stage::None;
    double stageLeft_ = 0;
    bool countdownDone_ = false;
    double closeAfter_ = -1;  // read when the countdown ends
};

// The stand-in of the mediation SDK's manager: an initialise request and
// the initialised event, raised on the tick after ads_init_latency seconds
// (default 0) of game time.
class SimulatedMediation {
public:
    // The mediation platform's short name, as impressions report it.
    static constexpr const char* kPlatformName = "SimulatedMediation";

    engine::Event<> OnInitialized;

    void Initialize();
    void Tick(float deltaTime);
    bool IsInitialized() const { return initialized_; }

private:
    bool pending_ = false;
    bool initialized_ = false;
    double left_ = 0;
};
