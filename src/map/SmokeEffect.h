// SmokeEffect: puffs of smoke drawn on a canvas, for windows (world-space
// particles would draw under the UI). Each time its object is shown it
// fires `bursts` bursts of `count` puffs, `burstInterval` seconds apart;
// a puff drifts out and up from the centre, grows and fades.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {
class Sprite;
}

namespace Tamsel {

class SmokeEffect : public engine::Graphic {
public:
    SmokeEffect();

    std::shared_ptr<engine::Sprite> sprite;  // a puff; SoftPuff() when none
    int count = 16;
    int bursts = 3;
    float burstInterval = 0.25f;
    float radius = 70;                          // canvas units around the centre where puffs start
    float minSpeed = 50, maxSpeed = 170;        // canvas units per second, outwards
    float rise = 45;                            // added upwards, canvas units per second
    float minLifetime = 0.8f, maxLifetime = 1.3f;
    float startSize = 70, endSize = 200;
    engine::Color startColor{0.72f, 0.70f, 0.82f, 0.95f};
    engine::Color endColor{0.70f, 0.68f, 0.78f, 0};
    uint32_t seed = 7;

    // A white disc fading out to its rim (made once).
    static std::shared_ptr<engine::Sprite> SoftPuff();

    size_t PuffCount() const { return puffs_.size(); }
    int BurstsFired() const { return fired_; }
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    void Draw(engine::UIDrawContext& ctx, const engine::Rect& rect, engine::Color c) override;

private:
    struct Puff {
        engine::Vec2 position, velocity;
        float age, lifetime;
    };
    void Burst();
    float Random01();
    std::vector<Puff> puffs_;
    float clock_ = 0;
    int fired_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace Tamsel
