#include "engine/render/ParticleBurst.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A table of draws made once: a particle's direction, speed and lifetime
// are read from it instead of hashed and converted one by one. A burst
// starts at a place of its seed's choosing and reads on from there, so
// bursts differ while each is still fixed by its seed; 1 024 places are
// more than the chips of one screen ever show side by side.
// The table runs on past its end with its first draws, so a burst of up
// to kRunOn particles reads one straight stretch.
constexpr uint32_t kDraws = 1024, kRunOn = 64;
struct Draws {
    float dx[kDraws + kRunOn], dy[kDraws + kRunOn];  // unit direction at a random angle
    float turn[kDraws + kRunOn];                     // that angle as a fraction of the range
    float speed[kDraws + kRunOn], life[kDraws + kRunOn];
    Draws() {
        constexpr double kFraction = 1.0 / static_cast<double>(1u << 21);
        for (uint32_t i = 0; i < kDraws + kRunOn; ++i) {
            const uint64_t r = Mix(0xA24BAED4963EE407ULL + (i % kDraws) * 0x9E3779B97F4A7C15ULL);
            turn[i] = static_cast<float>(static_cast<double>(r & 0x1FFFFF) * kFraction);
            speed[i] = static_cast<float>(static_cast<double>((r >> 21) & 0x1FFFFF) * kFraction);
            life[i] = static_cast<float>(static_cast<double>((r >> 42) & 0x1FFFFF) * kFraction);
            const double a = 2 * std::numbers::pi * turn[i];
            dx[i] = static_cast<float>(std::cos(a));
            dy[i] = static_cast<float>(std::sin(a));
        }
    }
};
const Draws kDrawTable;

}  // namespace

void ParticleBurst::Emit(Vec3 at, Color32 start, Color32 end) {
    if (count <= 0) return;
    const Vec2 origin = at.xy();
    const bool first = !IsPlaying();
    const uint32_t seq = nextSeq_++;
    // Ended notes leave room at the front; squeezed out once they are the
    // larger part, so many emits between steps keep the list bounded.
    if (pendingHead_ > 0 && pendingHead_ >= pending_.size() - pendingHead_) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingHead_));
        pendingHead_ = 0;
    }
    pending_.push_back({origin, NextDraws(count), count, angleMin, angleMax - angleMin, minSpeed, maxSpeed - minSpeed,
                        minLifetime, maxLifetime - minLifetime, start, end, seq});
    lastStart_ = start;
    if (maxBursts > 0 && nextSeq_ - firstSeq_ > static_cast<uint32_t>(maxBursts))
        EndBefore(nextSeq_ - static_cast<uint32_t>(maxBursts));
    // New particles sit on their origin: the bounds take in that point.
    const float half = std::max(startSize, endSize) * 0.5f;
    const Rect at0{origin.x - half, origin.y - half, 2 * half, 2 * half};
    if (first) {
        bounds_ = at0;
    } else {
        const float x0 = std::min(bounds_.x, at0.x), y0 = std::min(bounds_.y, at0.y);
        const float x1 = std::max(bounds_.x + bounds_.w, at0.x + at0.w), y1 = std::max(bounds_.y + bounds_.h, at0.y + at0.h);
        bounds_ = Rect{x0, y0, x1 - x0, y1 - y0};
    }
}

void ParticleBurst::EndBefore(uint32_t seq) {
    // Sequence numbers compared by distance, so they may wrap. The oldest
    // burst is the first pending one, or else flies in its slot. That slot
    // is the next one burst seq fills: every step and draw makes the
    // pending bursts first, so an ended burst is never seen, only counted.
    const auto cap = static_cast<uint32_t>(maxBursts);
    while (static_cast<int32_t>(firstSeq_ - seq) < 0) {
        const uint32_t s = firstSeq_++;
        if (pendingHead_ < pending_.size() && pending_[pendingHead_].seq == s) {
            ++pendingHead_;
        } else if (cap > 0 && slotAlive_.size() == cap) {
            uint32_t& n = slotAlive_[s % cap];
            alive_ -= n;
            n = 0;
        }
    }
}

namespace {

// A new particle of burst e at its origin.
inline void Launch(ParticleBurst::Particle& p, const ParticleBurst::Pending& e, float vx, float vy, float lifetime) {
    p.x = e.origin.x;
    p.y = e.origin.y;
    p.vx = vx;
    p.vy = vy;
    p.age = 0;
    p.lifetime = std::max(0.001f, lifetime);
    p.from = e.from;
    p.to = e.to;
}

// The particles of one burst from draws [j, j + n) of the table. A burst is
// a handful of particles: vectorised by the compiler, its set-up costs more
// than the loop, so four at a time are made by hand where SSE2 is there.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((noinline, optimize("no-tree-vectorize")))
#endif
void MakeFrom(ParticleBurst::Particle* out, uint32_t j, int n, const ParticleBurst::Pending& e) {
    static_assert(sizeof(ParticleBurst::Particle) == 32, "two 16-byte halves");
    const Draws& d = kDrawTable;
    const float* dx = d.dx + j;
    const float* dy = d.dy + j;
    const float* speed = d.speed + j;
    const float* life = d.life + j;
    int i = 0;
#if defined(__SSE2__)
    const __m128 minSpeed = _mm_set1_ps(e.minSpeed), ds = _mm_set1_ps(e.ds);
    const __m128 minLife = _mm_set1_ps(e.minLifetime), dl = _mm_set1_ps(e.dl), least = _mm_set1_ps(0.001f);
    const __m128 origin = _mm_setr_ps(e.origin.x, e.origin.y, 0, 0);
    float colours[2];
    std::memcpy(&colours[0], &e.from, 4);
    std::memcpy(&colours[1], &e.to, 4);
    const __m128 tail = _mm_setr_ps(0, 0, colours[0], colours[1]);  // age 0, lifetime, from, to
    const __m128 lane1 = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
    for (; i + 4 <= n; i += 4) {
        const __m128 s = _mm_add_ps(minSpeed, _mm_mul_ps(ds, _mm_loadu_ps(speed + i)));
        const __m128 vx = _mm_mul_ps(_mm_loadu_ps(dx + i), s), vy = _mm_mul_ps(_mm_loadu_ps(dy + i), s);
        const __m128 lf = _mm_max_ps(least, _mm_add_ps(minLife, _mm_mul_ps(dl, _mm_loadu_ps(life + i))));
        const __m128 v01 = _mm_unpacklo_ps(vx, vy), v23 = _mm_unpackhi_ps(vx, vy);  // vx0 vy0 vx1 vy1, ...
        auto* o = reinterpret_cast<float*>(out + i);
        _mm_storeu_ps(o + 0, _mm_movelh_ps(origin, v01));
        _mm_storeu_ps(o + 4, _mm_or_ps(tail, _mm_and_ps(lane1, _mm_shuffle_ps(lf, lf, 0x00))));
        _mm_storeu_ps(o + 8, _mm_movelh_ps(origin, _mm_movehl_ps(v01, v01)));
        _mm_storeu_ps(o + 12, _mm_or_ps(tail, _mm_and_ps(lane1, _mm_shuffle_ps(lf, lf, 0x55))));
        _mm_storeu_ps(o + 16, _mm_movelh_ps(origin, v23));
        _mm_storeu_ps(o + 20, _mm_or_ps(tail, _mm_and_ps(lane1, _mm_shuffle_ps(lf, lf, 0xAA))));
        _mm_storeu_ps(o + 24, _mm_movelh_ps(origin, _mm_movehl_ps(v23, v23)));
        _mm_storeu_ps(o + 28, _mm_or_ps(tail, _mm_and_ps(lane1, _mm_shuffle_ps(lf, lf, 0xFF))));
    }
#endif
    for (; i < n; ++i) {
        const float s = e.minSpeed + e.ds * speed[i];
        Launch(out[i], e, dx[i] * s, dy[i] * s, e.minLifetime + e.dl * life[i]);
    }
}

}  // namespace

void ParticleBurst::MakeAllPending() {
    const Draws& d = kDrawTable;
    const auto cap = static_cast<size_t>(std::max(maxBursts, 0));
    size_t first = live_;
    if (cap == 0) {
        live_ = ParticleCount();
        // The store only grows: a reused burst writes its particles straight in.
        if (particles_.size() < live_) particles_.resize(std::max(live_, 2 * particles_.size()));
    } else if (live_ == 0 && pendingHead_ < pending_.size()) {
        // Slots as large as the first burst, all empty: they stay in place,
        // the store small enough to stay in the first cache level.
        slotSize_ = static_cast<size_t>(pending_[pendingHead_].count);
        live_ = cap * slotSize_;
        particles_.resize(live_);
        for (Particle& p : particles_) p.age = p.lifetime = 0;
        slotAlive_.assign(cap, 0);
        alive_ = 0;
    }
    for (size_t k = pendingHead_; k < pending_.size(); ++k) {
        const Pending& e = pending_[k];
        int n = e.count;
        Particle* out = nullptr;
        if (cap == 0) {
            out = particles_.data() + first;
            first += static_cast<size_t>(n);
        } else {
            const size_t slot = e.seq % cap;
            out = particles_.data() + slot * slotSize_;
            n = std::min(n, static_cast<int>(slotSize_));
            for (size_t i = static_cast<size_t>(n); i < slotSize_; ++i) out[i].age = out[i].lifetime = 0;
            alive_ += static_cast<size_t>(n) - slotAlive_[slot];  // its last burst ended: it was counted off
            slotAlive_[slot] = static_cast<uint32_t>(n);
        }
        const uint32_t start = static_cast<uint32_t>(Mix(e.base)) & (kDraws - 1);
        if (e.da == 360.0f && e.angleMin == 0.0f && n <= static_cast<int>(kRunOn)) {
            MakeFrom(out, start, n, e);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t j = (start + static_cast<uint32_t>(i)) & (kDraws - 1);
            const double a = static_cast<double>(e.angleMin + e.da * d.turn[j]) * (std::numbers::pi / 180.0);
            const float speed = e.minSpeed + e.ds * d.speed[j];
            Launch(out[i], e, static_cast<float>(std::cos(a)) * speed, static_cast<float>(std::sin(a)) * speed,
                   e.minLifetime + e.dl * d.life[j]);
        }
    }
    pending_.clear();
    pendingHead_ = 0;
}

size_t ParticleBurst::ParticleCount() const {
    const bool slotted = maxBursts > 0;
    size_t n = slotted ? alive_ : live_;
    for (size_t k = pendingHead_; k < pending_.size(); ++k) {
        const auto c = static_cast<size_t>(pending_[k].count);
        n += slotted && slotSize_ && live_ ? std::min(c, slotSize_) : c;
    }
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
    const bool slotted = maxBursts > 0;
    size_t w = 0, alive = 0;
    for (size_t i = 0; i < live_; ++i) {
        Particle p = particles_[i];
        if (slotted && p.age >= p.lifetime) continue;  // an empty slot place
        p.age += dt;
        if (p.age >= p.lifetime) {
            if (slotted) {
                particles_[i].age = p.age;  // ends in place
                --slotAlive_[i / slotSize_];
            }
            continue;
        }
        p.vx += gravity.x * dt;
        p.vy += gravity.y * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        particles_[slotted ? i : w++] = p;
        ++alive;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (slotted) {
        alive_ = alive;
    } else {
        live_ = w;
    }
    float half = std::max(startSize, endSize) * 0.5f;
    bounds_ = alive ? Rect{x0 - half, y0 - half, x1 - x0 + 2 * half, y1 - y0 + 2 * half} : Rect{};
}

Rect ParticleBurst::WorldBounds() { return bounds_; }

void ParticleBurst::Draw(DrawContext& ctx) {
    MakePending();
    if (!IsPlaying()) return;
    const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    Rect uv = tex ? sprite->UV() : Rect{0, 0, 1, 1};
    const Affine& m = ctx.worldToScreen;
    auto lerp = [](uint8_t a, uint8_t b, float t) {
        return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
    };
    for (size_t i = 0; i < live_; ++i) {
        const Particle& p = particles_[i];
        if (p.age >= p.lifetime) continue;  // an empty slot place
        float t = p.age / p.lifetime;
        float half = Lerp(startSize, endSize, t) * 0.5f;
        if (half <= 0) continue;
        const Color32 c{lerp(p.from.r, p.to.r, t), lerp(p.from.g, p.to.g, t), lerp(p.from.b, p.to.b, t),
                        lerp(p.from.a, p.to.a, t)};
        if (c.a == 0) continue;
        Vec2 corners[4] = {m.Apply({p.x - half, p.y + half}).xy(), m.Apply({p.x + half, p.y + half}).xy(),
                           m.Apply({p.x + half, p.y - half}).xy(), m.Apply({p.x - half, p.y - half}).xy()};
        ctx.AddQuad(tex, corners, uv, c);
    }
}

}  // namespace engine
