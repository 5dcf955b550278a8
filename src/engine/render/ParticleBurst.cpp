#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ParticleBurst::ParticleBurst() { wantsUpdate = true; }

uint64_t ParticleBurst::Random64() {
    if (rng_ == 0) rng_ = seed ? seed : 1;
    // xorshift64*: cheap and the same on every platform.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return rng_ * 0x2545F4914F6CDD1DULL;
}

namespace {
// Directions by a 1/4096 turn: a burst of many particles per painted tile
// spends its time in cos and sin otherwise.
constexpr int kDirections = 4096;
Vec2 UnitAt(float degrees) {
    static const std::vector<Vec2> table = [] {
        std::vector<Vec2> t(kDirections);
        for (int i = 0; i < kDirections; ++i) {
            const double a = 2 * std::numbers::pi * i / kDirections;
            t[static_cast<size_t>(i)] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
        }
        return t;
    }();
    static_assert((kDirections & (kDirections - 1)) == 0);
    const auto k = static_cast<int64_t>(std::floor(degrees * (kDirections / 360.0f) + 0.5f));
    return table[static_cast<size_t>(k & (kDirections - 1))];
}
}  // namespace

void ParticleBurst::Emit(Vec3 at) {
    const bool fresh = particles_.empty();
    if (count > 0) particles_.reserve(particles_.size() + static_cast<size_t>(count));
    // One 64-bit draw per particle gives its angle, speed and lifetime (21
    // bits each): a painted tile bursts every time, three draws cost more.
    constexpr float kUnit = 1.0f / static_cast<float>(1u << 21);
    const float da = angleMax - angleMin, ds = maxSpeed - minSpeed, dl = maxLifetime - minLifetime;
    for (int i = 0; i < count; ++i) {
        const uint64_t r = Random64();
        const float angle = angleMin + da * static_cast<float>(r & 0x1FFFFF) * kUnit;
        const float speed = minSpeed + ds * static_cast<float>((r >> 21) & 0x1FFFFF) * kUnit;
        const float life = std::max(0.001f, minLifetime + dl * static_cast<float>((r >> 42) & 0x1FFFFF) * kUnit);
        particles_.push_back({at.xy(), UnitAt(angle) * speed, 0.0f, life});
    }
    if (!fresh || particles_.empty()) {
        Simulate(0);
        return;
    }
    // A new burst (one a painted tile) sits on one point: its bounds need no
    // pass over the particles.
    const float half = std::max(startSize, endSize) * 0.5f;
    bounds_ = Rect{at.x - half, at.y - half, 2 * half, 2 * half};
}

void ParticleBurst::Emit() { Emit(transform().Position()); }

void ParticleBurst::Start() {
    if (playOnStart) Emit();
}

void ParticleBurst::Update() { Simulate(Time::deltaTime); }

void ParticleBurst::Simulate(float dt) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[w++] = p;
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    particles_.resize(w);
    float half = std::max(startSize, endSize) * 0.5f;
    bounds_ = w ? Rect{x0 - half, y0 - half, x1 - x0 + 2 * half, y1 - y0 + 2 * half} : Rect{};
}

Rect ParticleBurst::WorldBounds() { return bounds_; }

void ParticleBurst::Draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    Rect uv = tex ? sprite->UV() : Rect{0, 0, 1, 1};
    const Affine& m = ctx.worldToScreen;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float half = Lerp(startSize, endSize, t) * 0.5f;
        if (half <= 0) continue;
        Color32 c = Color32::From(Color::Lerp(startColor, endColor, t));
        if (c.a == 0) continue;
        Vec2 corners[4] = {m.Apply({p.position.x - half, p.position.y + half}).xy(),
                           m.Apply({p.position.x + half, p.position.y + half}).xy(),
                           m.Apply({p.position.x + half, p.position.y - half}).xy(),
                           m.Apply({p.position.x - half, p.position.y - half}).xy()};
        ctx.AddQuad(tex, corners, uv, c);
    }
}

}  // namespace engine
