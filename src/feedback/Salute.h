// Salute: the celebration shown with the completion view: firework bursts
// at random points of the upper screen, one every `interval` seconds while
// the object is shown. The bursts are drawn right after the canvas `over`
// (the completion view's), so windows opened over the view cover them;
// without one, above the whole interface. Screen space of 100 canvas units
// per unit, centred on the screen.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {
class Camera;
class Canvas;
class ParticleBurst;
class RenderDevice;
class Sprite;
}  // namespace engine

class Salute : public engine::Component {
public:
    Salute() { wantsUpdate = true; }

    // Scene values
    std::vector<engine::Color> colors{{1.00f, 0.36f, 0.45f, 1}, {1.00f, 0.80f, 0.20f, 1}, {0.35f, 0.85f, 0.45f, 1},
                                      {0.30f, 0.65f, 1.00f, 1}, {0.75f, 0.45f, 1.00f, 1}};
    std::shared_ptr<engine::Sprite> sparkSprite;
    engine::Canvas* over = nullptr;  // set before the object wakes
    float interval = 0.35f;
    int sparksPerBurst = 48;

    // Bursts emitted since the object was last shown.
    int BurstCount() const { return burstCount_; }
    // Sparks alive now.
    size_t SparkCount() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Burst();
    void Draw(engine::RenderDevice& device);
    float Random01();

    engine::Camera* view_ = nullptr;  // never enabled: only maps salute space to the screen
    std::vector<engine::ParticleBurst*> bursts_;  // disabled: simulated and drawn here
    size_t nextBurst_ = 0;
    float untilNext_ = 0;
    int burstCount_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
    engine::RenderStats stats_;
    engine::QuadBatch batch_;
};
