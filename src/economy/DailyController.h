// Daily bonus entry point of the game flow. The calendar, its window and
// its keys come with the daily bonus work; until then the first offering is
// only noted (no key is written, so the real window still gets its turn).
#pragma once
#include "engine/core/Log.h"
#include "framework/Singleton.h"

namespace Tamsel::Daily {

class DailyController : public Singleton<DailyController> {
public:
    DailyController() { wantsUpdate = false; }

    int tryShowDailyCalls = 0;

    // The first offering, 2 s after a completed picture was left for the map.
    void TryShowDaily() {
        ++tryShowDailyCalls;
        engine::Log::Info("Daily bonus offered (its window comes later)");
    }
};

}  // namespace Tamsel::Daily
