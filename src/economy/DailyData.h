// The daily calendar's records: the rewards of one day and the icon of each
// reward type. Seven days make a calendar; day 7 is the big one.
#pragma once
#include <memory>
#include <vector>

namespace engine {
class Sprite;
}

namespace Tamsel::Daily {

enum class TypeDailyReward { Gold = 0, Bucket = 1, Bomb = 2, BigGold = 3 };

struct DataRewardDaily {
    TypeDailyReward Type = TypeDailyReward::Gold;
    int Count = 0;
};

struct DataDaily {
    std::vector<DataRewardDaily> DataRewardDailies;
};

struct DataRewardSprites {
    TypeDailyReward Type = TypeDailyReward::Gold;
    std::shared_ptr<engine::Sprite> Sprite;
};

// The game's calendar: small gifts that grow over the week, a chest on day 7.
std::vector<DataDaily> DefaultCalendar();

}  // namespace Tamsel::Daily
