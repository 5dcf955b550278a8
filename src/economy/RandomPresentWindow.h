// The gift window: a present drawn at random (2 bombs, 2 buckets or 30
// gold) that the player takes by watching a rewarded advert. Opened by the
// gift button of the home screen.
#pragma once
#include <memory>
#include <random>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

enum class TypePresentReward { Bomb = 0, Bucket = 1, Gold = 2 };

class RandomPresentWindow : public engine::Component {
public:
    RandomPresentWindow() { wantsUpdate = false; }

    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr float HIDDEN_X = 1200;  // at least; wide screens park it further out
    static constexpr int COUNT_BOOSTERS = 2;
    static constexpr int COUNT_GOLD = 30;

    // Scene values
    engine::GameObject* background = nullptr;
    engine::GameObject* substrate = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* getPresentButton = nullptr;
    engine::UIImage* presentImage = nullptr;
    std::shared_ptr<engine::Sprite> bombSprite, bucketSprite, goldSprite;
    engine::Text* countRewardText = nullptr;
    engine::AudioSource* soundSource = nullptr;  // found on the same object when not set

    TypePresentReward typePresentReward = TypePresentReward::Gold;

    void Start() override;
    void OpenWindow();
    void HideWindow();
    void ClickGetPresent();
    bool IsOpen() const { return open_; }
    // Draws with a fixed seed from now on (tests).
    void Seed(unsigned seed) { rng_.seed(seed); }

private:
    float HiddenX() const;
    void Grant(TypePresentReward type);
    bool open_ = false;
    std::mt19937 rng_{std::random_device{}()};
};
