/*
 * Simulates and draws short-lived smoke puffs. OnEnable resets the clock, the burst count and the
 * random state; Update then drives Simulate, which fires the bursts that are due, moves the puffs
 * and drops expired ones. Draw blends each remaining puff between its start and end look by age.
 */
#include "map/SmokeEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/Texture.h"
#include "engine/core/Time.h"

namespace Tamsel {

SmokeEffect::SmokeEffect() {
    wantsUpdate = true;
    raycastTarget = false;
}

std::shared_ptr<engine::Sprite> SmokeEffect::SoftPuff() {
    static std::shared_ptr<engine::Sprite> puff = [] {
        constexpr int side = 64;
        auto tex = engine::Texture::Create(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / side * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / side * 2 - 1;
                // Falls from 1 at the centre to 0 at the rim; the max keeps the corners, which lie
                // beyond the rim, fully transparent.
                const float fall = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
                // Smooths the falloff at both ends: 0 and 1 stay put, and 0.5 gives 0.5, stored as
                // 127.
                const auto a = static_cast<uint8_t>(255 * fall * fall * (3 - 2 * fall));
                tex->SetPixel(x, y, {255, 255, 255, a});
            }
        }
        tex->Apply();
        return engine::Sprite::Create(tex);
    }();
    return puff;
}

float SmokeEffect::Random01() {
    // Unsigned overflow wraps by design. The upper 24 bits fit a float exactly, so the result
    // stays below 1.
    rng_ = rng_ * 1664525u + 1013904223u;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void SmokeEffect::OnEnable() {
    // Every showing plays the whole effect again.
    puffs_.clear();
    clock_ = 0;
    fired_ = 0;
    // Reseeding makes each showing repeat the same puffs for the same settings.
    rng_ = seed;
}

void SmokeEffect::Burst() {
    ++fired_;
    for (int i = 0; i < count; ++i) {
        const float angle = Random01() * 2 * std::numbers::pi_v<float>;
        const engine::Vec2 dir{std::cos(angle), std::sin(angle)};
        const float speed = minSpeed + (maxSpeed - minSpeed) * Random01();
        Puff p;
        p.position = dir * (radius * Random01());
        p.velocity = dir * speed + engine::Vec2{0, rise};
        p.age = 0;
        p.lifetime = minLifetime + (maxLifetime - minLifetime) * Random01();
        puffs_.push_back(p);
    }
}

void SmokeEffect::Simulate(float dt) {
    // Bursts fall due at 0, 0.25 and 0.5 with the default interval, so a single long step of 0.6
    // fires all three at once.
    clock_ += dt;
    while (fired_ < bursts && clock_ >= static_cast<float>(fired_) * burstInterval) Burst();
    for (Puff& p : puffs_) {
        p.age += dt;
        p.position += p.velocity * dt;
        // A step of 0.02 keeps 0.97 of the speed; the max stops a step above two thirds of a
        // second from reversing it.
        p.velocity = p.velocity * std::max(0.0f, 1 - 1.5f * dt);  // smoke slows down
    }
    std::erase_if(puffs_, [](const Puff& p) { return p.age >= p.lifetime; });
}

void SmokeEffect::Update() { Simulate(engine::Time::deltaTime); }

void SmokeEffect::Draw(engine::UIDrawContext& ctx, const engine::Rect& rect, engine::Color c) {
    if (!sprite) sprite = SoftPuff();
    const engine::Texture* tex = sprite->texture.get();
    const engine::Rect uv = sprite->UV();
    const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
    for (const Puff& p : puffs_) {
        // Simulate has already removed puffs that reached their lifetime, so t stays below 1.
        const float t = p.age / p.lifetime;
        const float size = startSize + (endSize - startSize) * t;
        engine::Color col{startColor.r + (endColor.r - startColor.r) * t,
                          startColor.g + (endColor.g - startColor.g) * t,
                          startColor.b + (endColor.b - startColor.b) * t,
                          (startColor.a + (endColor.a - startColor.a) * t) * c.a};
        const engine::Vec2 at = centre + p.position;
        ctx.AddQuad(tex, engine::Rect{at.x - size / 2, at.y - size / 2, size, size}, uv, engine::Color32::From(col));
    }
}

}  // namespace Tamsel
