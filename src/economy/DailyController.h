// The seven-day daily bonus. The first return to the map from a finished
// picture offers the window once; after a claim, every start of the game
// scene a whole day or more after that claim offers it again. A claim grants
// the day's rewards and moves on to the next day (day 7 wraps to day 1);
// missed days never reset the calendar.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/DailyData.h"
#include "framework/Singleton.h"

namespace engine {
class AudioSource;
class Sprite;
}  // namespace engine

namespace Tamsel::Daily {

class DailyWindow;

class DailyController : public Singleton<DailyController> {
public:
    DailyController() = default;

    static constexpr const char* KEY_COMPELTE_FIRST = "CompleteFirst";
    static constexpr const char* KEY_TIME_DAILY = "TimeDaily";
    static constexpr const char* KEY_NUMBER_DAY = "NumberDay";
    static constexpr int DAYS = 7;

    // Scene values
    std::vector<DataDaily> dataDaily;
    std::vector<DataRewardSprites> rewardSprites;
    DailyWindow* dailyWindow = nullptr;
    engine::AudioSource* audioSource = nullptr;

    int numberDay = 0;  // the day the next claim grants, 0-6

    void Start() override;
    // Runs the offering that waited for a store read late (see below).
    void Update() override;

    // The first offering, 2 s after a finished picture was left for the map.
    void TryShowDaily();
    void ShowDaily();
    void ClickClaimButton();
    std::shared_ptr<engine::Sprite> GetRewardSprite(TypeDailyReward type) const;

    // "TimeDaily" text: the moment as UTC ticks (100 ns since 0001-01-01)
    // with the top bit set for a local time, in signed decimal.
    static std::string EncodeTime(double localSeconds);
    // Back to local seconds since 1970; nullopt when the text is no such number.
    static std::optional<double> DecodeTime(const std::string& text);
    // Whole days from the claim to now, truncated towards zero (negative
    // when the clock went back).
    static long long WholeDaysSince(double claimLocal, double nowLocal);

private:
    // The day and the claim time are the store's. While it has not read its
    // file (locked or a full disk at the start) nothing is offered: a day
    // claimed from the empty read would be granted twice and would reset the
    // streak. Once the file is read the day is read again and the offering
    // that was due (at the start, or after a finished picture) comes then.
    void ReadDay();
    void OfferAtStart();
    uint64_t storeMerges_ = 0;
    bool startOfferWaits_ = false;
    bool firstOfferWaits_ = false;
};

}  // namespace Tamsel::Daily
