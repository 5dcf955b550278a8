/*
 * Runs a fireworks show from a fixed pool of particle bursts, used in pairs: one coloured, one
 * white, both at the same point. Awake builds the pool and registers the drawing callback,
 * OnEnable empties the pool, and Update ages the sparks and fires a pair when the countdown runs
 * out. The bursts and the camera stay disabled, so this class has to simulate and draw them
 * itself.
 */
#include "feedback/Salute.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "framework/Motion.h"

namespace {
// At the default interval a pair is reused after 6 x 0.35 = 2.1 s, when its sparks are gone. Below
// 0.25 s, reuse would cut living sparks short.
constexpr int kBursts = 6;  // fireworks alive at once: a spark lives 1.5 s at most
using engine::Color;
constexpr int kOverlayOrder = engine::UISystem::kOverlayOrder + 100;
}  // namespace

void Salute::Awake() {
    view_ = gameObject()->AddComponent<engine::Camera>();
    view_->SetEnabled(false);
    view_->orthographicSize = 6.4f;  // 1280 canvas units high
    // Each firework: coloured sparks flying wide, and white glitter at its heart.
    for (int i = 0; i < 2 * kBursts; ++i) {
        // Burst() relies on this order: even indices are coloured, and the glitter of the same
        // firework follows.
        const bool glitter = i % 2 == 1;
        auto* child = engine::GameObject::Create((glitter ? "Glitter_" : "Burst_") + std::to_string(i / 2 + 1),
                                                 gameObject());
        auto* burst = child->AddComponent<engine::ParticleBurst>();
        burst->SetEnabled(false);
        burst->playOnStart = false;
        burst->seed = 7919u * static_cast<uint32_t>(i + 1);
        burst->minSpeed = glitter ? 0.3f : 1.8f;
        burst->maxSpeed = glitter ? 1.2f : 3.6f;
        burst->minLifetime = glitter ? 0.5f : 0.9f;
        burst->maxLifetime = glitter ? 1.0f : 1.5f;
        burst->startSize = glitter ? 0.12f : 0.24f;
        burst->endSize = glitter ? 0.02f : 0.08f;
        burst->gravity = {0, glitter ? -0.6f : -2.4f};
        bursts_.push_back(burst);
    }
    // The callback can outlive this component, so it holds a Ref and checks it on each draw.
    engine::Ref<Salute> self(this);
    auto draw = [self](engine::RenderDevice& device) {
        if (Salute* s = self.Get(); s && s->IsActiveAndEnabled()) s->Draw(device);
    };
    if (over)
        over->drawnAfter = draw;
    else if (auto* render = engine::RenderSystem::Current())
        render->AddOverlay(kOverlayOrder, draw);
}

void Salute::OnEnable() {
    for (auto* burst : bursts_) burst->Clear();
    // Zero makes the next Update fire at once. rng_ is not reset, so a new showing gets new
    // positions.
    untilNext_ = 0;
    burstCount_ = 0;
}

void Salute::Update() {
    const float dt = engine::Time::deltaTime;
    // Older sparks age before Burst() adds new ones, which therefore start at age zero.
    for (auto* burst : bursts_) burst->Simulate(dt);
    untilNext_ -= dt;
    if (untilNext_ <= 0) {
        Burst();
        // Adding keeps the pace despite frame lengths: 0.01 s late makes the next wait 0.34 s.
        untilNext_ += interval > 0 ? interval : 1;
    }
}

void Salute::Burst() {
    if (bursts_.empty() || motion::Reduced()) return;
    engine::ParticleBurst* burst = bursts_[nextBurst_];
    engine::ParticleBurst* glitter = bursts_[nextBurst_ + 1];
    // Steps 0, 2, ... 10 and back to 0, so it stays on a coloured burst.
    nextBurst_ = (nextBurst_ + 2) % bursts_.size();
    // Upper screen, clear of the edges; the completion panel sits lower down.
    const engine::Rect seen = view_->WorldViewRect();
    const engine::Vec3 at{seen.x + seen.w * (0.15f + 0.7f * Random01()), seen.y + seen.h * (0.62f + 0.28f * Random01()),
                          0};
    // Colours go in turn: with five of them, the sixth firework takes the first again.
    const engine::Color c = colors.empty() ? engine::Color::White() : colors[static_cast<size_t>(burstCount_) % colors.size()];
    burst->count = sparksPerBurst;
    burst->sprite = sparkSprite;
    burst->startColor = c;
    burst->endColor = {c.r, c.g, c.b, 0};
    burst->Clear();
    burst->Emit(at);
    glitter->count = sparksPerBurst / 3;
    glitter->sprite = sparkSprite;
    glitter->startColor = Color::White();
    glitter->endColor = {1, 1, 0.85f, 0};
    glitter->Clear();
    glitter->Emit(at);
    ++burstCount_;
}

size_t Salute::SparkCount() const {
    size_t n = 0;
    for (const auto* burst : bursts_) n += burst->ParticleCount();
    return n;
}

// Xorshift generator. Its state must never be zero, or it would stay zero. The top 24 bits fit a
// float exactly, so the result is at least 0 and below 1.
float Salute::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void Salute::Draw(engine::RenderDevice& device) {
    auto* render = engine::RenderSystem::Current();
    if (!render || !view_) return;
    engine::DrawContext ctx(device, *render, *view_, view_->WorldToScreenMatrix(), view_->PixelsPerUnit(),
                            view_->WorldViewRect(), stats_, batch_);
    for (auto* burst : bursts_)
        if (burst->IsPlaying()) burst->Draw(ctx);
}
