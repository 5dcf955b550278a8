/*
 * Drives the tween system by hand and checks values, callback times and live tween counts after
 * exact amounts of time. The fixture makes its world current first, because objects and tweens are
 * created through static calls that are given no world. A test then starts tweens, moves time on
 * with Step, and reads the result from the object, from a variable set by a Value callback, or
 * from the tween's handle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    TweenSystem& Sys() { return world.System<TweenSystem>(); }
    // The clock moves before the tick, so a callback that reads now during the tick sees the time
    // at the tick's end. Passing dt twice makes scaled and unscaled time run alike; a test that
    // needs them apart calls Tick itself.
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            now += dt;
            Sys().Tick(dt, dt);
        }
    }
    GameObject* Obj(const char* name = "obj") { return GameObject::Create(name); }

    World world;
    float now = 0;
};

// A component with its own alpha, faded through a registered hook.
struct Glow : Component {
    float alpha = 1;
};

}  // namespace

// The wanted values follow from the curve formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
// InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutExpo at 0.5 is 1 - 2^-5, or 1 - 1/32.
TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t, want;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::OutExpo, 0.5f, 1 - 1 / 32.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.want, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    // Walks the enum by number from 0 up to OutElastic. An ease numbered after OutElastic would go
    // unchecked, so the bound must move with the enum. Time 2 must give 1, which shows that input
    // past the end is clamped.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-6f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-6f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 2), 1, 1e-6f) << e;
    }
}

TEST_F(TweenTest, EachCallUsesItsFamilysDefaultEase) {
    // Both are values at half time: OutSine gives sin(45 degrees) = sqrt(0.5), about 0.707, and
    // OutQuad gives 0.75, far enough apart to tell the two families from each other.
    const float sine = std::sqrt(0.5f), quad = 0.75f;
    float value = 0;
    struct Case {
        const char* name;
        std::function<Tween(GameObject*)> start;
        std::function<float(GameObject*)> progress;  // 0 at start, 1 at the end
        float want;
    } cases[] = {
        {"Move", [](GameObject* g) { return Tweens::Move(g, {10, 0, 0}, 1); },
         [](GameObject* g) { return g->transform().Position().x / 10; }, sine},
        {"MoveBy", [](GameObject* g) { return Tweens::MoveBy(g, {0, 10, 0}, 1); },
         [](GameObject* g) { return g->transform().Position().y / 10; }, sine},
        {"Scale", [](GameObject* g) { return Tweens::Scale(g, 3, 1); },
         [](GameObject* g) { return (g->transform().LocalScale().x - 1) / 2; }, sine},
        {"Rotate", [](GameObject* g) { return Tweens::Rotate(g, 90, 1); },
         [](GameObject* g) { return g->transform().LocalRotation() / 90; }, sine},
        {"Fade", [](GameObject* g) { return Tweens::Fade(g, 0, 1); },
         [](GameObject* g) { return 1 - g->GetComponent<SpriteRenderer>()->color.a; }, sine},
        {"MoveLocal", [](GameObject* g) { return Tweens::MoveLocal(g, {10, 0, 0}, 1); },
         [](GameObject* g) { return (g->transform().LocalPosition().x - 5) / 5; }, quad},
        {"Value", [&](GameObject*) { return Tweens::Value(0, 1, 1, [&](float v) { value = v; }); },
         [&](GameObject*) { return value; }, quad},
    };
    for (auto& c : cases) {
        auto* parent = Obj("parent");
        // With the child at local (5, 5) its world position starts at 0, so Move and MoveBy
        // progress is position / 10, while MoveLocal starts from 5. A Move that worked in local
        // space would end at world x 5 and fail.
        parent->transform().SetLocalPosition({-5, -5, 0});  // Move is in world space
        auto* g = GameObject::Create(c.name, parent);
        g->transform().SetLocalPosition({5, 5, 0});
        g->AddComponent<SpriteRenderer>();
        Tween t = c.start(g);
        Step(0.5f);
        EXPECT_NEAR(c.progress(g), c.want, 1e-4f) << c.name;
        Step(0.5f);
        EXPECT_NEAR(c.progress(g), 1, 1e-4f) << c.name;
        EXPECT_TRUE(t.IsComplete()) << c.name;
        EXPECT_EQ(Sys().ActiveCount(), 0u) << c.name;
    }
}

TEST_F(TweenTest, MoveByFollowsTheObjectsOwnAxesAndAddsUpWithOtherMoves) {
    auto* g = Obj();
    g->transform().SetLocalRotation(90);
    // Both tweens run on one object at once, so each has to add its own share of movement; writing
    // absolute positions would let one wipe out the other.
    Tweens::MoveBy(g, {2, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::MoveBy(g, {0, 0, 3}, 1).SetEase(Ease::Linear);
    Step(0.5f, 2);
    Vec3 p = g->transform().Position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);  // x of a 90-degree-turned object points up
    EXPECT_NEAR(p.z, 3, 1e-4f);
}

TEST_F(TweenTest, SequenceRunsAppendJoinIntervalAndCallbacksOnTime) {
    std::vector<std::string> log;
    auto note = [&](std::string what) { return [&log, this, what] { log.push_back(what + "@" + std::to_string(now)); }; };
    auto* a = Obj("a");
    auto* b = Obj("b");
    float v = -1;
    Sequence s = Sequence::Create();
    // The move of a runs from 0 to 0.5 and b is joined at the same start. The interval ends at
    // 1.0, where cb sits; the delay holds v until 1.25 and it ends at 1.75. The inserted callback
    // lands at 0.125 and adds no length.
    s.Append(Tweens::MoveLocal(a, {1, 0, 0}, 0.5f).OnComplete(note("a")))
        .Join(Tweens::MoveLocal(b, {1, 0, 0}, 0.25f).OnComplete(note("b")))
        .AppendInterval(0.5f)
        .AppendCallback(note("cb"))
        .Append(Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; }).SetDelay(0.25f).OnComplete(note("v")))
        .InsertCallback(0.125f, note("early"))
        .OnComplete(note("seq"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);

    Step(0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"early@0.125000"}));
    Step(0.125f, 8);  // to 1.125: inside the value tween's delay
    EXPECT_FLOAT_EQ(v, -1);
    EXPECT_EQ(a->transform().LocalPosition().x, 1);
    Step(0.125f, 5);  // to 1.75
    EXPECT_EQ(v, 1);
    // Order follows time, not the order of the calls that built the sequence: b ends before a. At
    // 1.75 the child's completion comes before the sequence's own.
    std::vector<std::string> want = {"early@0.125000", "b@0.250000", "a@0.500000", "cb@1.000000", "v@1.750000",
                                     "seq@1.750000"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Sys().ActiveCount(), 0u);  // children never ran on their own

    // A sequence that is only an interval completes after it.
    log.clear();
    Sequence::Create().AppendInterval(0.3f).OnComplete(note("interval"));
    Step(0.1f, 3);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenTest, DelayReadsStartValuesLateAndUnscaledIgnoresTimeScale) {
    auto* g = Obj();
    Tweens::MoveLocal(g, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    float unscaled = 0, scaled = 0;
    Tweens::Value(0, 1, 1, [&](float x) { unscaled = x; }).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Tweens::Value(0, 1, 1, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    Step(0.25f);
    g->transform().SetLocalPosition({6, 0, 0});  // moved while the tween waits
    Sys().Tick(0, 0.25f);                        // time scale 0: game time stands still
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_EQ(g->transform().LocalPosition().x, 6);
    Step(0.5f);  // 0.25 s past the delay, from 6 towards 10
    // Start 6, target 10, a quarter of the way: 6 + 4 * 0.25 = 7. Had the start been read at
    // creation, from 0, the result would be 2.5.
    EXPECT_FLOAT_EQ(g->transform().LocalPosition().x, 7);
}

TEST_F(TweenTest, KillAndDestroyStopTweensQuietly) {
    int completes = 0;
    auto done = [&] { ++completes; };
    auto* a = Obj("a");
    auto* b = Obj("b");
    Tweens::Move(a, {5, 0, 0}, 1).OnComplete(done);
    Tweens::Scale(a, 2, 1).OnComplete(done);
    Sequence s = Sequence::Create();
    s.Append(Tweens::MoveLocal(a, {0, 5, 0}, 1)).Append(Tweens::MoveLocal(b, {0, 5, 0}, 1).OnComplete(done));
    Step(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(a), 3);  // both own tweens and the one inside the sequence
    EXPECT_FALSE(Tweens::IsTweening(a));
    Vec3 at = a->transform().Position();
    Step(0.5f, 4);
    EXPECT_EQ(a->transform().Position(), at);
    EXPECT_EQ(completes, 1);  // the sequence went on with b
    EXPECT_EQ(b->transform().Position().y, 5);

    // Destroying the target: no callback, gone from the system.
    completes = 0;
    Tween t = Tweens::Move(b, {1, 1, 0}, 1).OnComplete(done);
    // Create(b) ties the sequence to b although it contains no tween on b. The steps add up to
    // 1.25 s, past both lengths, so a survivor would have raised completes.
    Sequence owned = Sequence::Create(b).AppendInterval(1).OnComplete(done);
    Step(0.25f);
    DestroyImmediate(b);
    Step(1);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(owned.IsActive());
    EXPECT_EQ(Sys().ActiveCount(), 0u);

    // Kill with complete jumps to the end and runs OnComplete once.
    auto* c = Obj("c");
    Tween k = Tweens::MoveLocal(c, {4, 0, 0}, 1).OnComplete(done);
    Step(0.25f);
    k.Kill(true);
    k.Kill(true);
    EXPECT_EQ(c->transform().LocalPosition().x, 4);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, FadeChangesEveryHookedComponentOfTheTreeFromItsOwnAlpha) {
    // The getter is offered components of other types too, so it returns true only for a Glow. The
    // setter casts without a check and relies on receiving only components the getter accepted.
    int hook = Tweens::RegisterFadeHook({[](Component* c, float* a) {
                                             auto* g = dynamic_cast<Glow*>(c);
                                             if (g) *a = g->alpha;
                                             return g != nullptr;
                                         },
                                         [](Component* c, float a) { static_cast<Glow*>(c)->alpha = a; }});
    auto* root = Obj("root");
    auto* sprite = root->AddComponent<SpriteRenderer>();
    auto* child = GameObject::Create("child", root);
    child->SetActive(false);  // hidden children fade too
    auto* mesh = child->AddComponent<MeshRenderer>();
    // Starting at half alpha shows that the fade works from each component's own value: halfway to
    // 0 it stands at 0.25, not 0.5.
    mesh->color.a = 0.5f;
    auto* glow = GameObject::Create("glow", child)->AddComponent<Glow>();
    auto* other = Obj("other")->AddComponent<SpriteRenderer>();

    Tweens::Fade(root, 0, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    EXPECT_FLOAT_EQ(mesh->color.a, 0.25f);
    EXPECT_FLOAT_EQ(glow->alpha, 0.5f);
    EXPECT_FLOAT_EQ(other->color.a, 1);
    EXPECT_FLOAT_EQ(sprite->color.r, 1);  // only alpha changes

    // Zero time: at once, before any tick; OnComplete at the next tick.
    bool completed = false;
    Tweens::Fade(root, 1, 0).OnComplete([&] { completed = true; });
    EXPECT_FLOAT_EQ(mesh->color.a, 1);
    EXPECT_FALSE(completed);
    Step(0.01f);
    EXPECT_TRUE(completed);
    // The hook was registered through a static call and not on the fixture's world, so the test
    // takes it out itself.
    Tweens::UnregisterFadeHook(hook);
}

TEST_F(TweenTest, LoopsAndTweensStartedFromCallbacks) {
    float v = 0;
    Tween yoyo = Tweens::Value(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Step(0.5f, 3);
    EXPECT_FLOAT_EQ(v, 0.5f);  // on the way back
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_TRUE(yoyo.IsComplete());

    int rounds = 0;
    Sequence forever = Sequence::Create().AppendInterval(0.25f).AppendCallback([&] { ++rounds; });
    // A count of -1 repeats until Kill. Each 0.25 s step ends exactly one round, giving four
    // rounds in four steps.
    forever.SetLoops(-1);
    Step(0.25f, 4);
    EXPECT_EQ(rounds, 4);
    forever.Kill();

    // A tween made inside a tick waits for the next tick.
    float chained = -1;
    Tweens::Value(0, 1, 0.5f, [](float) {}).OnComplete([&] {
        Tweens::Value(0, 1, 0.5f, [&](float x) { chained = x; }).SetEase(Ease::Linear);
    });
    Step(0.5f);
    EXPECT_EQ(chained, -1);
    // The inner tween's first 0.25 s of 0.5 s gives 0.5; before this tick its setter had not run
    // even once.
    Step(0.25f);
    EXPECT_FLOAT_EQ(chained, 0.5f);
}
