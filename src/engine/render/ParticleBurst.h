// ParticleBurst: fire-and-forget particle bursts. Emit() spawns count
// particles at a world point flying out at a random angle within
// [angleMin, angleMax] degrees and a random speed, pulled by gravity,
// fading from startColor to endColor and scaling from startSize to endSize
// over their lifetime. Simulated in Update with scaled game time; drawn as
// coloured quads (or sprite quads when sprite is set) in world space.
// playOnStart emits once at the transform's position when it starts, after
// scene code had the chance to set colours. Deterministic for a seed.
// Emit only notes the burst; its particles are made when it is next
// simulated or drawn, so a burst cleared before then (a reused effect, many
// painted in one frame) costs a note, not its particles.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleBurst : public Renderer {
public:
    ParticleBurst();

    int count = 16;
    float minSpeed = 1, maxSpeed = 3;     // world units / second
    float minLifetime = 0.4f, maxLifetime = 0.8f;
    float startSize = 0.15f, endSize = 0;  // world units (quad side)
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    Vec2 gravity{0, -6};
    float angleMin = 0, angleMax = 360;
    std::shared_ptr<Sprite> sprite;
    bool playOnStart = true;
    uint32_t seed = 1;

    void Emit(Vec3 at);
    void Emit();  // at the transform's position
    bool IsPlaying() const { return live_ != 0 || !pending_.empty(); }
    size_t ParticleCount() const;
    void Clear() {
        live_ = 0;
        pending_.clear();
    }
    // Advances the simulation; Update calls it with Time::deltaTime.
    void Simulate(float dt);
    // Makes the particles of the bursts emitted since the last step or draw
    // (both do it first).
    void MakePending() {
        if (!pending_.empty()) MakeAllPending();
    }

    void Start() override;
    void Update() override;
    Rect WorldBounds() override;
    void Draw(DrawContext& ctx) override;

    // Plain floats: growing the list for a burst writes nothing before
    // the particles themselves.
    struct Particle {
        Particle() {}
        Particle(Vec2 p, Vec2 v, float life) : x(p.x), y(p.y), vx(v.x), vy(v.y), age(0), lifetime(life) {}
        float x, y, vx, vy;
        float age, lifetime;
    };

private:
    void MakeAllPending();
    // An emitted burst whose particles are not made yet, with the settings
    // they are drawn from as they were at Emit.
    struct Pending {
        Vec2 origin;
        uint64_t base;
        int count;
        float angleMin, da, minSpeed, ds, minLifetime, dl;
    };
    // The first of the next n draws (the state moves past them).
    uint64_t NextDraws(int n);
    std::vector<Particle> particles_;  // the first live_ are flying
    size_t live_ = 0;
    std::vector<Pending> pending_;
    uint64_t rng_ = 0;
    Rect bounds_;
};

}  // namespace engine
