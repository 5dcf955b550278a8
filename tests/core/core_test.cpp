/*
 * Steps a World by hand, frame by frame, and checks when component callbacks, destruction,
 * routines, events and scene loads take effect. Probe components append their callbacks to one
 * global trace and routines append to a log of the test; comparing whole lists checks order as
 * well as presence. GameObject::Create is given no world, so the fixture makes its own World
 * current before a test creates objects. Time is global too: SetUp resets it and fixes the step at
 * 0.1 s, which the frame numbers expected of the routines rest on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_trace;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void Awake() override { g_trace.push_back(tag + ".Awake"); }
    void OnEnable() override { g_trace.push_back(tag + ".OnEnable"); }
    void Start() override { g_trace.push_back(tag + ".Start"); }
    void Update() override { g_trace.push_back(tag + ".Update"); }
    void OnDisable() override { g_trace.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(tag + ".OnDestroy"); }
};

// Time moves first so that the phases see the new frame. Destroys and scene loads come last, so
// objects doomed during a frame stay within reach of handles until it ends. With a fixed step set,
// dt does not drive the clock: one test passes 0 and its waits still end.
void Frame(World& w, float dt = 0.1f) {
    Time::BeginFrame(dt);
    w.RunStarts();
    w.RunUpdate();
    w.RunRoutines();
    w.RunLateUpdate();
    w.RunEndOfFrame();
    w.FlushDestroys();
    w.ProcessSceneLoad();
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        Time::Reset();
        Time::SetFixedDelta(0.1f);
        world.MakeCurrent();
    }
    void TearDown() override { Time::SetFixedDelta(0); }
    World world;
};

}  // namespace

TEST_F(CoreTest, BuildDefersAwakeUntilEveryObjectExistsThenStartsBeforeFirstUpdate) {
    world.BeginBuild();
    auto* a = GameObject::Create("A");
    a->AddComponent<Probe>("a");
    auto* b = GameObject::Create("B", a);
    b->AddComponent<Probe>("b");
    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Probe>("h");
    EXPECT_TRUE(g_trace.empty());
    world.EndBuild();
    // Both Awakes come before the first OnEnable, so an OnEnable can count on the other active
    // objects being awake.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    g_trace.clear();
    Frame(world);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
    g_trace.clear();
    hidden->SetActive(true);  // first activation wakes it
    EXPECT_EQ(g_trace, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
}

TEST_F(CoreTest, DeactivatingParentDisablesChildrenAndDestroyIsDeferredToFrameEnd) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root);
    auto* p = child->AddComponent<Probe>("c");
    Ref<Probe> ref(p);
    Ref<GameObject> childRef(child);
    Frame(world);
    g_trace.clear();
    root->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.OnDisable"}));
    root->SetActive(true);
    g_trace.clear();
    Destroy(root);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    // Lookup by path drops a doomed object at once, although handles still reach it.
    EXPECT_EQ(world.Find("Root/Child"), nullptr);
    Frame(world);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));  // no Update once doomed
}

TEST_F(CoreTest, HandleOfDestroyedObjectStaysNoneWhenSlotIsReused) {
    auto* a = GameObject::Create("A");
    Ref<GameObject> ra(a);
    DestroyImmediate(a);
    // B may take the slot A has just left; a handle that compared slots alone would then come
    // alive again and point at B.
    auto* b = GameObject::Create("B");
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(b).Get(), b);
}

TEST_F(CoreTest, TransformComposesAndReparentingCanKeepWorldPosition) {
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", p);
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalScale(2);
    c->transform().SetLocalPosition({1, 1, 0});
    // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(c->transform().Position(), Vec3(12, 2, 0));
    p->transform().SetLocalRotation(90);
    // A quarter turn takes the scaled offset (2, 2) to (-2, 2), so x is 10 - 2 = 8 while y stays
    // 2.
    Vec3 w = c->transform().Position();
    EXPECT_NEAR(w.x, 8, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    c->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().Position().x, 8, 1e-4);
    EXPECT_EQ(world.Find("C"), c);
}

namespace {
struct Host : Component {};
Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await Wait(0);
    log.push_back("after0@" + std::to_string(Time::frameCount));
    co_await Wait(0.25f);
    log.push_back("after025@" + std::to_string(Time::frameCount));
}
Routine Outer(std::vector<std::string>& log) {
    co_await Steps(log);
    log.push_back("outer");
}
}  // namespace

TEST_F(CoreTest, RoutinesWaitAtLeastOneFrameNestAndStopWithTheirOwner) {
    auto* g = GameObject::Create("G");
    auto* host = g->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Frame(world);  // frame 1: wait(0) ends
    Frame(world);  // t=0.2
    Frame(world);  // t=0.3 >= 0.1+0.25
    Frame(world);
    // The second wait begins in frame 1 at 0.1 s and is due at 0.35 s: frame 3, at 0.3 s, is too
    // early and frame 4 ends it. The outer routine goes on in that same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "after0@1", "after025@4", "outer"}));
    EXPECT_EQ(world.RoutineCount(), 0u);

    log.clear();
    host->StartRoutine(Steps(log));
    host->SetEnabled(false);
    for (int i = 0; i < 5; ++i) Frame(world);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(world.RoutineCount(), 0u);
}

namespace {
Routine WaitThenMark(float seconds, int64_t& endFrame) {
    co_await Wait(seconds);
    endFrame = Time::frameCount;
}
}  // namespace

TEST_F(CoreTest, WaitsTakeTheirFramesAfterHoursOfPlay) {
    Time::SetFixedDelta(1.0f / 60.0f);
    auto* host = GameObject::Create("G")->AddComponent<Host>();
    for (double hours : {0.0, 1.0, 30.0}) {
        SCOPED_TRACE(hours);
        Time::Reset();
        for (int64_t i = 0; i < static_cast<int64_t>(hours * 3600 * 60); ++i) Time::BeginFrame(0);
        // The tolerance grows with the time played; at 0 hours it is 0, so the clock must read
        // exactly 0 after the reset.
        EXPECT_NEAR(Time::timeAsDouble, hours * 3600, hours * 3600 * 1e-6);
        int64_t endFrame = -1;
        const int64_t start = Time::frameCount;
        host->StartRoutine(WaitThenMark(0.4f, endFrame));
        for (int i = 0; i < 30; ++i) Frame(world, 0);
        // A single-precision clock would be too coarse here: after 30 hours, at 108000 s, its
        // values lie 1/128 s apart, nearly half a step, and the count could slip.
        EXPECT_EQ(endFrame - start, 24);  // 0.4 s is 24 steps of 1/60 s at any hour
    }
}

TEST_F(CoreTest, EventInvokeToleratesListenersRemovingThemselvesAndOthers) {
    Event<int> ev;
    std::vector<int> got;
    Event<int>::Id second = 0;
    ev.Add([&](int v) { got.push_back(v); ev.RemoveAll(); ev.Add([&](int x) { got.push_back(100 + x); }); });
    second = ev.Add([&](int v) { got.push_back(-v); });
    ev.Invoke(1);  // removed listener is skipped, new one waits
    ev.Invoke(2);
    // Invoke(1) gives only 1: the second listener is gone before its turn, so no -1, and the new
    // one sits that call out, so no 101. Invoke(2) gives 102.
    EXPECT_EQ(got, (std::vector<int>{1, 102}));
    // This id went with RemoveAll, so removing it again must do nothing and leave the new listener
    // in place.
    ev.Remove(second);
    EXPECT_EQ(ev.Count(), 1u);
}

TEST_F(CoreTest, SceneLoadReplacesRootsButKeepsSurvivors) {
    World::RegisterScene(0, "Start", [](World&) {
        auto* keep = GameObject::Create("Keep");
        keep->AddComponent<Probe>("keep");
        DontDestroyOnLoad(keep);
        GameObject::Create("Gone")->AddComponent<Probe>("gone");
    });
    World::RegisterScene(1, "Game", [](World&) { GameObject::Create("Fresh")->AddComponent<Probe>("fresh"); });
    world.LoadSceneNow(0);
    Frame(world);
    g_trace.clear();
    // Only a request, unlike LoadSceneNow above: the swap happens in ProcessSceneLoad at the end
    // of the next Frame.
    world.LoadScene(1);
    EXPECT_NE(world.Find("Gone"), nullptr);  // deferred to the end of the frame
    Frame(world);
    EXPECT_NE(world.Find("Keep"), nullptr);
    EXPECT_EQ(world.Find("Gone"), nullptr);
    EXPECT_NE(world.Find("Fresh"), nullptr);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "gone.OnDestroy"), g_trace.end());
    EXPECT_EQ(std::find(g_trace.begin(), g_trace.end(), "keep.OnDestroy"), g_trace.end());
}

TEST_F(CoreTest, LogCaptureSeesLines) {
    LogCapture cap;
    Log::Error("boom 42");
    EXPECT_TRUE(cap.Contains("boom 42"));
}

namespace {
Routine DisablesItsOwner(Component* owner, std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    owner->SetEnabled(false);  // stops this very routine
    // Still reached, since disabling the owner cannot cut a running coroutine short; it only keeps
    // it from being resumed after the next wait.
    log.push_back("after disable");
    co_await NextFrame();
    log.push_back("never");
}
Routine StartsAnother(Component* owner, std::vector<std::string>& log) {
    for (int i = 0; i < 3; ++i) {
        owner->StartRoutine(Steps(log));  // grows the routine list while this one runs
        co_await NextFrame();
    }
}
}  // namespace

TEST_F(CoreTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    auto* host = GameObject::Create("G")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(DisablesItsOwner(host, log));
    for (int i = 0; i < 4; ++i) Frame(world);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after disable"}));
    EXPECT_EQ(world.RoutineCount(), 0u);

    // Stopped during its very first run, before it was ever resumed by the world.
    log.clear();
    host->SetEnabled(true);
    struct Stopper {
        static Routine Run(Component* c, std::vector<std::string>& l) {
            // Runs inside StartRoutine, so the owner is already disabled when the routine reaches
            // its first wait.
            c->SetEnabled(false);
            l.push_back("ran");
            co_await NextFrame();
            l.push_back("never");
        }
    };
    host->StartRoutine(Stopper::Run(host, log));
    for (int i = 0; i < 3; ++i) Frame(world);
    EXPECT_EQ(log, (std::vector<std::string>{"ran"}));

    log.clear();
    host->SetEnabled(true);
    host->StartRoutine(StartsAnother(host, log));
    for (int i = 0; i < 10; ++i) Frame(world);
    EXPECT_EQ(std::count(log.begin(), log.end(), "begin"), 3);
    EXPECT_EQ(world.RoutineCount(), 0u);
}
