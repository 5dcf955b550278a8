#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ParticleBurst::ParticleBurst() { wantsUpdate = true; }

uint64_t ParticleBurst::NextDraws(int n) {
    if (rng_ == 0) rng_ = seed ? seed : 1;
    const uint64_t first = rng_;
    rng_ += static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ULL;
    return first;
}

namespace {

// splitmix64's mix: draw k of a burst depends on k alone, so the draws of
// one burst are computed side by side rather than one after another.
inline uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Directions by a 1/256 turn, from a table small enough to stay in the first
// cache level: a painted tile bursts every time, and cos, sin or a larger
// table cost more than the chips ever show.
constexpr int kDirections = 256;
struct Directions {
    Vec2 at[kDirections];
    Directions() {
        for (int i = 0; i < kDirections; ++i) {
            const double a = 2 * std::numbers::pi * i / kDirections;
            at[i] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
        }
    }
};
const Directions kUnit;

Vec2 UnitAt(float degrees) {
    static_assert((kDirections & (kDirections - 1)) == 0);
    // Shifted by whole turns to stay positive, so truncation rounds down
    // (angles within +-100 turns).
    constexpr float kTurns = 100.0f * kDirections;
    const auto k = static_cast<int64_t>(degrees * (kDirections / 360.0f) + 0.5f + kTurns);
    return kUnit.at[k & (kDirections - 1)];
}

}  // namespace

void ParticleBurst::Emit(Vec3 at) {
    if (count <= 0) return;
    const Vec2 origin = at.xy();
    pending_.push_back({origin, NextDraws(count), count, angleMin, angleMax - angleMin, minSpeed, maxSpeed - minSpeed,
                        minLifetime, maxLifetime - minLifetime});
    // New particles sit on their origin: the bounds take in that point.
    const float half = std::max(startSize, endSize) * 0.5f;
    const Rect at0{origin.x - half, origin.y - half, 2 * half, 2 * half};
    if (particles_.empty() && pending_.size() == 1) {
        bounds_ = at0;
    } else {
        const float x0 = std::min(bounds_.x, at0.x), y0 = std::min(bounds_.y, at0.y);
        const float x1 = std::max(bounds_.x + bounds_.w, at0.x + at0.w), y1 = std::max(bounds_.y + bounds_.h, at0.y + at0.h);
        bounds_ = Rect{x0, y0, x1 - x0, y1 - y0};
    }
}

void ParticleBurst::MakePending() {
    if (pending_.empty()) return;
    // One 64-bit draw per particle gives its direction (8 bits; a full turn
    // takes them as the table index), speed and lifetime (21 bits each).
    constexpr float kFraction = 1.0f / static_cast<float>(1u << 21);
    for (const Pending& e : pending_) {
        const size_t first = particles_.size();
        particles_.resize(first + static_cast<size_t>(e.count));
        Particle* out = particles_.data() + first;
        const bool fullTurn = e.da == 360.0f && e.angleMin == 0.0f;
        for (int i = 0; i < e.count; ++i) {
            const uint64_t r = Mix(e.base + static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ULL);
            const Vec2 dir = fullTurn ? kUnit.at[r & (kDirections - 1)]
                                      : UnitAt(e.angleMin + e.da * static_cast<float>((r >> 8) & 0x1FFFFF) * kFraction);
            const float speed = e.minSpeed + e.ds * static_cast<float>((r >> 29) & 0x1FFFFF) * kFraction;
            const float life =
                std::max(0.001f, e.minLifetime + e.dl * static_cast<float>((r >> 43) & 0x1FFFFF) * kFraction);
            out[i] = {e.origin, dir * speed, 0.0f, life};
        }
    }
    pending_.clear();
}

size_t ParticleBurst::ParticleCount() const {
    size_t n = particles_.size();
    for (const Pending& e : pending_) n += static_cast<size_t>(e.count);
    return n;
}

void ParticleBurst::Emit() { Emit(transform().Position()); }

void ParticleBurst::Start() {
    if (playOnStart) Emit();
}

void ParticleBurst::Update() { Simulate(Time::deltaTime); }

void ParticleBurst::Simulate(float dt) {
    MakePending();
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
    MakePending();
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
