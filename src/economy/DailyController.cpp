/*
 * Offers a daily reward once at least 24 hours have passed since the last claim, and grants it.
 * Start looks at the store; if its file is still unread, a flag is left and Update makes the offer
 * later, once the home screen is free. ClickClaimButton pays the rewards of numberDay, moves to
 * the next day and stores the time, which OfferAtStart compares with the clock on a later start.
 * The very first offer goes through TryShowDaily and needs no claim time.
 */
#include "economy/DailyController.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "economy/BombController.h"
#include "economy/BucketController.h"
#include "economy/DailyWindow.h"
#include "economy/GoldController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "framework/CUtils.h"
#include "game/BackKey.h"
#include "game/GameController.h"
#include "services/Analytics.h"

namespace Tamsel::Daily {
namespace {

// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochTicks = 621355968000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;
constexpr uint64_t kLocalKind = 1ULL << 63;
// The low 62 bits hold the ticks. The two bits above them are masked off on reading, and only the
// top one is tested.
constexpr uint64_t kTicksMask = (1ULL << 62) - 1;

}  // namespace

std::vector<DataDaily> DefaultCalendar() {
    using T = TypeDailyReward;
    // numberDay is the row index, so row 0 is day 1 and the order of rows is the order of days.
    return {
        {{{T::Gold, 20}}},
        {{{T::Bucket, 1}, {T::Bomb, 1}}},
        {{{T::Gold, 40}}},
        {{{T::Bomb, 2}}},
        {{{T::Gold, 60}, {T::Bucket, 1}}},
        {{{T::Bucket, 2}, {T::Bomb, 2}}},
        {{{T::BigGold, 150}, {T::Bucket, 3}, {T::Bomb, 3}}},
    };
}

std::string DailyController::EncodeTime(double localSeconds) {
    const double utc = localSeconds - engine::Clock::LocalOffsetAt(localSeconds);
    const auto ticks = static_cast<int64_t>(std::llround(utc * kTicksPerSecond)) + kEpochTicks;
    // Setting the top bit makes the signed number negative. Local second 0 with a zero offset
    // gives 621355968000000000 ticks and is stored as -8602016068854775808.
    const uint64_t bits = (static_cast<uint64_t>(ticks) & kTicksMask) | kLocalKind;
    return std::to_string(static_cast<int64_t>(bits));
}

std::optional<double> DailyController::DecodeTime(const std::string& text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits: an empty text, "12x" and an overflowing number
    // give no value.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const auto bits = static_cast<uint64_t>(value);
    const auto ticks = static_cast<int64_t>(bits & kTicksMask);
    const double seconds = static_cast<double>(ticks - kEpochTicks) / kTicksPerSecond;
    // A local-time value holds UTC ticks; other kinds are taken as they are.
    if (bits & kLocalKind) return seconds + engine::Clock::LocalOffsetAt(seconds);
    return seconds;
}

long long DailyController::WholeDaysSince(double claimLocal, double nowLocal) {
    // Full 24-hour spans are counted, not calendar dates: 23 hours give 0, 47 hours give 1. A
    // claim time ahead of the clock gives 0 or less, so nothing is offered.
    const double days = (nowLocal - claimLocal) / 86400.0;
    if (!std::isfinite(days)) return 0;
    return static_cast<long long>(std::trunc(days));
}

void DailyController::ReadDay() {
    auto& prefs = CUtils::Prefs();
    storeMerges_ = prefs.Merges();
    numberDay = prefs.HasKey(KEY_NUMBER_DAY) ? prefs.GetInt(KEY_NUMBER_DAY, 0) : 0;
    // A stored day outside the calendar starts it over rather than indexing past it.
    if (numberDay < 0 || numberDay >= DAYS) numberDay = 0;
}

void DailyController::Start() {
    ReadDay();
    if (CUtils::Prefs().Unread()) {
        startOfferWaits_ = true;
        return;
    }
    OfferAtStart();
}

void DailyController::OfferAtStart() {
    auto& prefs = CUtils::Prefs();
    if (!prefs.HasKey(KEY_COMPELTE_FIRST) || !prefs.HasKey(KEY_TIME_DAILY)) return;
    const auto claim = DecodeTime(prefs.GetString(KEY_TIME_DAILY));
    if (!claim) {
        engine::Log::Warning("DEBUG - TimeDaily is not a time: the daily bonus waits");
        return;
    }
    // One day or ten give the same offer; missed days neither skip nor reset numberDay.
    if (WholeDaysSince(*claim, CUtils::GetCurrentTime()) > 0) ShowDaily();
}

void DailyController::Update() {
    // The flags stay up while one of the checks below returns, so the offer is tried again on the
    // next update.
    if (!startOfferWaits_ && !firstOfferWaits_) return;
    auto& prefs = CUtils::Prefs();
    if (prefs.Unread()) return;
    // Offered on the home screen, where the start's offering comes too.
    auto* flow = GameController::instance;
    if (flow && flow->canvasHome && !flow->canvasHome->ActiveInHierarchy()) return;
    if (flow && flow->canvasMain && flow->canvasMain->ActiveInHierarchy()) return;
    // Not over a window the player has open (the settings panel, the map...).
    if (back_key::FindTopWindow().shown) return;
    ReadDay();
    const bool atStart = startOfferWaits_, first = firstOfferWaits_;
    startOfferWaits_ = firstOfferWaits_ = false;
    engine::Log::Info("daily bonus: the store was read late, day " + std::to_string(numberDay + 1) + " is next");
    // The store just read may show that the first offer was already made; then only a waiting
    // start offer is left to check.
    if (first && !prefs.HasKey(KEY_COMPELTE_FIRST))
        TryShowDaily();
    else if (atStart)
        OfferAtStart();
}

void DailyController::TryShowDaily() {
    auto& prefs = CUtils::Prefs();
    if (prefs.Unread()) {
        firstOfferWaits_ = true;
        return;
    }
    if (prefs.HasKey(KEY_COMPELTE_FIRST)) return;
    // Marked and saved before the window opens, so leaving the game without claiming doesn't bring
    // the first offer back.
    prefs.SetInt(KEY_COMPELTE_FIRST, 1);
    prefs.Save();
    ShowDaily();
}

void DailyController::ShowDaily() {
    if (dailyWindow) {
        dailyWindow->SetData(dataDaily, numberDay);
        dailyWindow->Show();
    }
    if (audioSource) audioSource->Play();
}

void DailyController::ClickClaimButton() {
    // The store read its file since the day was read: the stored day counts.
    if (CUtils::Prefs().Merges() != storeMerges_) ReadDay();
    if (audioSource) audioSource->Play();
    analytics::SendToBoth("daily_bonus_" + std::to_string(numberDay + 1) + "_claim");
    if (numberDay >= 0 && static_cast<size_t>(numberDay) < dataDaily.size()) {
        // Rewards are paid in row order, and a booster reward ends in a tap on its button. In the
        // default calendar's second row the bucket is selected first, then the bomb takes over.
        for (const DataRewardDaily& reward : dataDaily[static_cast<size_t>(numberDay)].DataRewardDailies) {
            switch (reward.Type) {
                case TypeDailyReward::Bucket:
                    if (auto* b = BucketController::Instance()) b->GetRewardBucket(reward.Count);
                    break;
                case TypeDailyReward::Bomb:
                    if (auto* b = BombController::Instance()) b->GetRewardBomb(reward.Count);
                    break;
                case TypeDailyReward::Gold:
                case TypeDailyReward::BigGold:
                    if (auto* g = GoldController::Instance()) g->AddGold(reward.Count);
                    break;
            }
        }
    }
    // The day moves on only after the rewards are paid, since the loop above finds them by
    // numberDay. After DAYS - 1 it wraps to 0.
    numberDay = numberDay + 1 >= DAYS ? 0 : numberDay + 1;
    auto& prefs = CUtils::Prefs();
    prefs.SetInt(KEY_NUMBER_DAY, numberDay);
    prefs.SetString(KEY_TIME_DAILY, EncodeTime(CUtils::GetCurrentTime()));
    prefs.Save();
}

std::shared_ptr<engine::Sprite> DailyController::GetRewardSprite(TypeDailyReward type) const {
    // The first matching row wins; a type without a row gives nullptr.
    for (const auto& row : rewardSprites)
        if (row.Type == type) return row.Sprite;
    return nullptr;
}

}  // namespace Tamsel::Daily
