// Particle bursts: emission, scaled-time simulation, end of life, drawing.
#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleBurst.h"

using namespace engine;
using rtest::RenderTest;

namespace {
void Step(World& w, float dt) {
    Time::SetFixedDelta(dt);  // measured deltas are capped, fixed ones are not
    Time::BeginFrame(dt);
    w.RunStarts();
    w.RunUpdate();
    w.RunLateUpdate();
}
}  // namespace

TEST_F(RenderTest, BurstFliesFadesAndEnds) {
    Time::Reset();
    MakeCamera({0, 0, -10}, 5);
    auto* go = GameObject::Create("Burst");
    go->transform().SetLocalPosition({2, 1, 0});
    auto* pb = go->AddComponent<ParticleBurst>();
    pb->count = 12;
    pb->minSpeed = pb->maxSpeed = 2;
    pb->minLifetime = pb->maxLifetime = 0.5f;
    pb->gravity = {0, 0};
    pb->startSize = pb->endSize = 0.4f;
    pb->startColor = {1, 0, 0, 1};
    pb->endColor = {1, 0, 0, 1};

    EXPECT_FALSE(pb->IsPlaying()) << "plays on start, not before";
    Step(world, 0.1f);  // Start emits at the object, then Update moves 0.1 s
    ASSERT_EQ(pb->ParticleCount(), 12u);
    Rect b = pb->WorldBounds();
    EXPECT_NEAR(b.Center().x, 2, 0.1f);
    EXPECT_NEAR(b.Center().y, 1, 0.1f);
    EXPECT_LE(b.w, 2 * 0.2f + 0.4f + 1e-4f) << "all at radius speed * t";
    EXPECT_GE(b.w, 0.2f + 0.4f);
    Image img = Frame();
    EXPECT_GT(System().Stats().renderersDrawn, 0);
    Vec2 onRing = Camera::Main()->WorldToScreenPoint({2.2f, 1});
    EXPECT_EQ(At(img, onRing), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(System().Stats().drawCalls, 1) << "one batch of quads";

    // Scaled time: nothing moves at time scale 0.
    Time::timeScale = 0;
    Step(world, 0.1f);
    EXPECT_EQ(pb->WorldBounds(), b);
    Time::timeScale = 1;
    Step(world, 0.3f);
    EXPECT_TRUE(pb->IsPlaying());
    Step(world, 0.2f);
    EXPECT_FALSE(pb->IsPlaying());
    Frame();
    EXPECT_EQ(System().Stats().renderersDrawn, 0) << "an empty burst has no bounds in view";

    // Emit again anywhere; gravity pulls the burst down.
    pb->gravity = {0, -10};
    pb->Emit({-3, 0, 0});
    float y = pb->WorldBounds().Center().y;
    pb->Simulate(0.2f);
    EXPECT_LT(pb->WorldBounds().Center().y, y - 0.1f);
    Time::SetFixedDelta(0);
    Time::Reset();
}

TEST(ParticleBurstTest, SameSeedSameBurst) {
    World w;
    w.MakeCurrent();
    auto make = [&](uint32_t seed) {
        auto* pb = GameObject::Create("B")->AddComponent<ParticleBurst>();
        pb->seed = seed;
        pb->playOnStart = false;
        pb->Emit({0, 0, 0});
        pb->Simulate(0.1f);
        return pb->WorldBounds();
    };
    Rect a = make(7), b = make(7), c = make(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Emit only notes a burst: what it flies with is fixed at Emit, and a burst
// cleared before the next step leaves nothing.
TEST(ParticleBurstTest, ABurstFliesWithTheSettingsOfItsEmit) {
    World w;
    w.MakeCurrent();
    auto* pb = GameObject::Create("B")->AddComponent<ParticleBurst>();
    pb->playOnStart = false;
    pb->count = 8;
    pb->minSpeed = pb->maxSpeed = 1;
    pb->minLifetime = pb->maxLifetime = 1;
    pb->gravity = {0, 0};
    pb->startSize = pb->endSize = 0;
    pb->angleMin = pb->angleMax = 0;  // all fly along +x
    pb->Emit({0, 0, 0});
    EXPECT_TRUE(pb->IsPlaying());
    EXPECT_EQ(pb->ParticleCount(), 8u);
    pb->minSpeed = pb->maxSpeed = 10;
    pb->count = 3;
    pb->Emit({5, 0, 0});
    EXPECT_EQ(pb->ParticleCount(), 11u);
    EXPECT_NEAR(pb->WorldBounds().x, 0, 1e-5f) << "bounds take in both origins at once";
    EXPECT_NEAR(pb->WorldBounds().w, 5, 1e-5f);
    pb->Simulate(0.5f);
    const Rect b = pb->WorldBounds();
    EXPECT_NEAR(b.x, 0.5f, 0.01f) << "the first burst flies at 1";
    EXPECT_NEAR(b.x + b.w, 10, 0.01f) << "the second at 10";

    pb->Clear();
    pb->Emit({0, 0, 0});
    pb->Clear();
    EXPECT_FALSE(pb->IsPlaying());
    pb->Simulate(0.1f);
    EXPECT_EQ(pb->ParticleCount(), 0u);
}

// One renderer carrying many bursts: each keeps the colours of its emit, and
// past maxBursts a new one ends the oldest, made or not.
TEST_F(RenderTest, CappedBurstsKeepTheirColoursAndANewOneEndsTheOldest) {
    MakeCamera({0, 0, -10}, 5);
    auto* pb = GameObject::Create("B")->AddComponent<ParticleBurst>();
    pb->playOnStart = false;
    pb->maxBursts = 2;
    pb->count = 6;
    pb->minSpeed = pb->maxSpeed = 0.5f;
    pb->minLifetime = pb->maxLifetime = 1;
    pb->gravity = {0, 0};
    pb->startSize = pb->endSize = 0.6f;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    pb->Emit({-3, 0, 0}, red, red);
    pb->Simulate(0.1f);  // the first is made before the cap ends it
    pb->Emit({0, 0, 0}, green, green);
    pb->Emit({3, 0, 0}, blue, blue);
    EXPECT_EQ(pb->BurstCount(), 2u);
    EXPECT_EQ(pb->ParticleCount(), 12u);
    EXPECT_EQ(pb->LastStartColor(), (Color32{0, 0, 255, 255}));
    Image img = Frame();
    auto at = [&](float x) { return At(img, Camera::Main()->WorldToScreenPoint({x, 0})); };
    EXPECT_EQ(at(0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(at(3), (Color32{0, 0, 255, 255}));
    EXPECT_NE(at(-3), (Color32{255, 0, 0, 255})) << "ended by the third";

    pb->Emit({-3, 0, 0}, red, red);  // the green one, not yet made, ends too
    pb->Simulate(0.1f);
    EXPECT_EQ(pb->ParticleCount(), 12u);
    EXPECT_GT(pb->WorldBounds().x, -3.5f);
    EXPECT_LT(pb->WorldBounds().x + pb->WorldBounds().w, 3.5f);
    img = Frame();
    EXPECT_NE(at(0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(at(-3), (Color32{255, 0, 0, 255}));
}
