// The daily bonus window: seven day cells, the highlight frame on the
// current day (a larger frame for day 7), claim and close. The panel
// (`substrate`) slides in over the backdrop and back to its parked place.
#pragma once
#include <memory>
#include <vector>

#include "economy/DailyData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

namespace Tamsel::Daily {

class RewardDailyView : public engine::Component {
public:
    RewardDailyView() { wantsUpdate = false; }
    engine::Text* countRewardText = nullptr;
    engine::UIImage* rewardImage = nullptr;

    void SetData(int count, const std::shared_ptr<engine::Sprite>& sprite);
};

class DailyView : public engine::Component {
public:
    DailyView() { wantsUpdate = false; }
    engine::UIImage* daySubstrateImage = nullptr;  // the current day's backing
    engine::Text* dayText = nullptr;
    std::vector<RewardDailyView*> rewardsView;
    engine::GameObject* blackout = nullptr;  // dims every other day
    engine::Graphic* outline = nullptr;      // the current day's rim

    void SetData(int day, const std::vector<DataRewardDaily>& rewards, bool isActive);
};

class DailyWindow : public engine::Component {
public:
    DailyWindow() { wantsUpdate = false; }
    static constexpr float SLIDE_TIME = 0.3f;

    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    std::vector<DailyView*> views;
    engine::Button* closeButton = nullptr;
    engine::Button* claimButton = nullptr;
    engine::GameObject* currentDailyImage = nullptr;     // days 1-6
    engine::GameObject* currentDailyBigImage = nullptr;  // day 7
    engine::Vec3 startSubstratePosition;
    int numberDay = 0;

    void Start() override;
    void SetData(const std::vector<DataDaily>& dataDailies, int numberDay);
    void Show();
    void Hide();
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
    bool started_ = false;
};

}  // namespace Tamsel::Daily
