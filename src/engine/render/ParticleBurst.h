// ParticleBurst: fire-and-forget particle bursts. Emit() spawns count
// particles at a world point flying out at a random angle within
// [angleMin, angleMax] degrees and a random speed, pulled by gravity,
// fading from startColor to endColor and scaling from startSize to endSize
// over their lifetime. Simulated in Update with scaled game time; drawn as
// coloured quads (or sprite quads when sprite is set) in world space.
// playOnStart emits once at the transform's position when it starts, after
// scene code had the chance to set colours. Deterministic for a seed.
// Emit only notes the burst, with its settings and colours of the moment;
// its particles are made when it is next simulated or drawn, so a burst
// cleared or ended before then costs a note, not its particles. With
// maxBursts set, one renderer carries many small bursts (each in colours of
// its own) and a new one ends the one emitted maxBursts before it.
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
    // Bursts kept at once, 0 for all. When set, each burst has the same
    // number of places (the count of the first after a clear; more are cut).
    int maxBursts = 0;

    void Emit(Vec3 at) { Emit(at, startColor, endColor); }
    void Emit();  // at the transform's position
    // A burst fading from start to end, whatever the renderer's colours.
    void Emit(Vec3 at, Color start, Color end) { Emit(at, Color32::From(start), Color32::From(end)); }
    void Emit(Vec3 at, Color32 start, Color32 end);
    bool IsPlaying() const { return (maxBursts > 0 ? alive_ : live_) != 0 || pendingHead_ < pending_.size(); }
    size_t ParticleCount() const;
    // Bursts emitted and neither cleared nor ended by newer ones (also those
    // whose particles all died already).
    size_t BurstCount() const { return static_cast<size_t>(nextSeq_ - firstSeq_); }
    // The start colour of the last burst emitted.
    Color32 LastStartColor() const { return lastStart_; }
    void Clear() {
        live_ = alive_ = 0;
        pending_.clear();
        pendingHead_ = 0;
        firstSeq_ = nextSeq_;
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

    // One particle, in the colours of its burst.
    struct Particle {
        Particle() {}
        float x, y, vx, vy;
        float age, lifetime;
        Color32 from, to;
    };

    // An emitted burst whose particles are not made yet, with the settings
    // they are drawn from as they were at Emit.
    struct Pending {
        Vec2 origin;
        uint64_t base;
        int count;
        float angleMin, da, minSpeed, ds, minLifetime, dl;
        Color32 from, to;
        uint32_t seq;
    };

private:
    void MakeAllPending();
    // Ends the bursts emitted before seq (pending, or flying in their slots).
    void EndBefore(uint32_t seq);
    // The first of the next n draws (the state moves past them).
    uint64_t NextDraws(int n);
    // The first live_ are flying, oldest first. With maxBursts they are
    // maxBursts slots of slotSize_ places, a burst in slot seq % maxBursts,
    // alive_ of them flying (an empty place has age >= lifetime).
    std::vector<Particle> particles_;
    size_t live_ = 0, alive_ = 0, slotSize_ = 0;
    std::vector<uint32_t> slotAlive_;  // flying in each slot (0 once its burst ended)
    std::vector<Pending> pending_;  // from pendingHead_ on, oldest first
    size_t pendingHead_ = 0;
    uint32_t nextSeq_ = 0, firstSeq_ = 0;
    Color32 lastStart_{255, 255, 255, 255};
    uint64_t rng_ = 0;
    Rect bounds_;
};

}  // namespace engine
