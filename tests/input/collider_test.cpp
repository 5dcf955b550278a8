#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Collider.h"
#include "engine/input/PointerColliderSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

struct TileProbe : Component, PointerColliderHandler {
    TileProbe() { wantsUpdate = false; }
    void Note(const char* what) { g_log.push_back(gameObject()->Name() + ":" + what); }
    void OnPointerPressed() override { Note("pressed"); }
    void OnPointerOver() override { Note("over"); }
    void OnPointerReleased() override { Note("released"); }
    void OnPointerEnter() override { Note("enter"); }
    void OnPointerExit() override { Note("exit"); }
};

class ColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        g_log.clear();
    }
    void NextFrame() { Time::BeginFrame(1 / 60.0f); }

    BoxCollider2D* Box(const char* name, Vec3 pos, Vec2 size = {1, 1}, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform().SetLocalPosition(pos);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size = size;
        go->AddComponent<TileProbe>();
        return c;
    }
    std::string Name(Collider* c) { return c ? c->gameObject()->Name() : "none"; }
    PointerColliderSystem& Sys() { return world.System<PointerColliderSystem>(); }

    World world;
};

}  // namespace

TEST_F(ColliderTest, TopmostIsPriorityThenNearestZThenLastEnabled) {
    auto* a = Box("A", {0, 0, 0}, {4, 4});
    auto* b = Box("B", {1, 0, 0}, {4, 4});  // enabled after A
    auto* c = Box("C", {0, 1, 5}, {4, 4});  // farther away
    struct Case {
        Vec2 at;
        const char* want;
    } cases[] = {
        {{0.5f, 0.5f}, "B"},   // A, B, C overlap: same priority, A and B nearer than C, B later
        {{-1.9f, 0}, "A"},     // only A (and C's z is larger)
        {{-1.9f, 2.5f}, "C"},  // only C
        {{9, 9}, "none"},
    };
    for (auto& k : cases) EXPECT_EQ(Name(Sys().Pick(k.at)), k.want) << k.at.x << "," << k.at.y;

    a->priority = 1;  // read live, no rebuild needed
    EXPECT_EQ(Name(Sys().Pick({0.5f, 0.5f})), "A");
    a->priority = 0;
    c->transform().SetLocalPosition({0, 1, -1});  // now nearest
    NextFrame();
    EXPECT_EQ(Name(Sys().Pick({0.5f, 0.5f})), "C");

    std::vector<Collider*> all;
    Sys().PickAll({0.5f, 0.5f}, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(Name(all[0]), "C");
    EXPECT_EQ(Name(all[1]), "B");
    EXPECT_EQ(Name(all[2]), "A");

    b->gameObject()->layer = 3;  // masked out
    EXPECT_EQ(Name(Sys().Pick({2.5f, 0}, ~(1u << 3))), "none");
    EXPECT_EQ(Name(Sys().Pick({2.5f, 0})), "B");
}

TEST_F(ColliderTest, ShapeFollowsScaleRotationOffsetAndMoves) {
    auto* board = GameObject::Create("Board");
    board->transform().SetLocalScale({2, 3, 1});
    board->transform().SetLocalPosition({10, 0, 0});
    auto* t = Box("T", {1, 1, 0}, {1, 1}, board);  // world centre (12, 3), 2 x 3
    t->offset = {0.5f, 0};                           // shifted by 1 world unit in x
    EXPECT_EQ(Name(Sys().Pick({12.1f, 1.6f})), "T");
    EXPECT_EQ(Name(Sys().Pick({13.9f, 4.4f})), "T");
    EXPECT_EQ(Name(Sys().Pick({11.9f, 3})), "none");
    Rect wb = t->WorldBounds();
    EXPECT_FLOAT_EQ(wb.x, 12);
    EXPECT_FLOAT_EQ(wb.w, 2);
    EXPECT_FLOAT_EQ(wb.h, 3);

    // A 45 degree square: inside its bounds but outside the diamond misses.
    auto* r = Box("R", {0, 0, 0}, {2, 2});
    r->transform().SetLocalRotation(45);
    NextFrame();
    EXPECT_EQ(Name(Sys().Pick({1.3f, 0})), "R");
    EXPECT_EQ(Name(Sys().Pick({0.9f, 0.9f})), "none");
    EXPECT_TRUE(r->OverlapPoint({0, 1.3f}));

    // Moving the parent moves the child; resizing is seen too.
    board->transform().SetLocalPosition({-10, 0, 0});
    NextFrame();
    EXPECT_EQ(Name(Sys().Pick({-7.5f, 3})), "T");
    EXPECT_EQ(Name(Sys().Pick({12.5f, 3})), "none");
    t->size = {2, 1};
    NextFrame();
    EXPECT_EQ(Name(Sys().Pick({-6.5f, 3})), "T");

    // Disabled, inactive and destroyed colliders are gone from picking.
    t->SetEnabled(false);
    EXPECT_EQ(Name(Sys().Pick({-7.5f, 3})), "none");
    t->SetEnabled(true);
    EXPECT_EQ(Name(Sys().Pick({-7.5f, 3})), "T");
    board->SetActive(false);
    EXPECT_EQ(Name(Sys().Pick({-7.5f, 3})), "none");
    DestroyImmediate(r->gameObject());
    EXPECT_EQ(Name(Sys().Pick({1.3f, 0})), "none");
    EXPECT_EQ(Sys().Count(), 0u);
}

TEST_F(ColliderTest, GridAgreesWithBruteForceOnMixedColliders) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-50, 50), size(0.2f, 6), rot(0, 90), unit(0, 1);
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        auto* c = Box(("C" + std::to_string(i)).c_str(), {pos(rng), pos(rng), static_cast<float>(i % 3)},
                      {size(rng), size(rng)});
        if (i % 4 == 0) c->transform().SetLocalRotation(rot(rng));
        if (i % 7 == 0) c->priority = 1;
        all.push_back(c);
    }
    all.push_back(Box("Huge", {0, 0, 9}, {200, 200}));  // kept outside the cells, still found

    // Colliders were enabled in the order of `all`, so on a tie the later wins.
    auto above = [](Collider* a, Collider* b) {
        if (a->priority != b->priority) return a->priority > b->priority;
        float za = a->transform().Position().z, zb = b->transform().Position().z;
        return za <= zb;
    };
    int hits = 0;
    std::vector<Collider*> list;
    for (int i = 0; i < 3000; ++i) {
        Vec2 p{pos(rng) * 1.1f, pos(rng) * 1.1f};
        Collider* best = nullptr;
        size_t count = 0;
        for (auto* c : all)
            if (c->OverlapPoint(p)) {
                ++count;
                if (!best || above(c, best)) best = c;
            }
        ASSERT_EQ(Sys().Pick(p), best);
        Sys().PickAll(p, list);
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list.front(), best);
        hits += count > 1;
    }
    EXPECT_GT(hits, 100);  // the points did land on the small colliders too
}

TEST_F(ColliderTest, PressDragReleaseAcrossTilesSendsReleaseToThePressedTile) {
    Box("A", {0, 0, 0});
    Box("B", {1, 0, 0});
    auto frame = [&](Vec2 world, bool pressed, bool released, bool held, bool present = true) {
        NextFrame();
        PointerState p;
        p.present = present;
        p.pressed = pressed;
        p.released = released;
        p.held = held;
        Sys().TickWorld(world, p);
    };
    frame({0, 0}, false, false, false);   // hover A
    frame({0, 0}, true, false, true);     // press on A
    frame({0.2f, 0}, false, false, true); // still on A
    frame({1, 0.1f}, false, false, true); // drag onto B
    frame({5, 0}, false, false, true);    // off every tile
    frame({1, 0}, false, true, false);    // release over B
    frame({1, 0}, false, false, false, false);  // pointer gone
    std::vector<std::string> want = {
        "A:enter", "A:over",
        "A:pressed", "A:over",
        "A:over",
        "A:exit", "B:enter", "B:over",
        "B:exit",
        "A:released", "B:enter", "B:over",
        "B:exit",
    };
    EXPECT_EQ(g_log, want);

    // A press that starts on nothing releases nothing; a press on a tile whose
    // handler is disabled reaches no one.
    g_log.clear();
    frame({5, 0}, true, false, true);
    frame({0, 0}, false, true, false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:enter", "A:over"}));
    g_log.clear();
    world.Find("B")->GetComponent<TileProbe>()->SetEnabled(false);
    frame({1, 0}, true, false, true);
    frame({1, 0}, false, true, false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:exit"}));
}

TEST_F(ColliderTest, DestroyedPressedTileIsSkippedQuietly) {
    Box("A", {0, 0, 0});
    PointerState p;
    p.present = p.pressed = p.held = true;
    NextFrame();
    Sys().TickWorld({0, 0}, p);
    DestroyImmediate(world.Find("A"));
    g_log.clear();
    p.pressed = p.held = false;
    p.released = true;
    NextFrame();
    Sys().TickWorld({0, 0}, p);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(Sys().PressedOn(), nullptr);
    EXPECT_EQ(Sys().Hovered(), nullptr);
}

TEST_F(ColliderTest, TickMapsScreenPointsThroughTheCamera) {
    world.System<RenderSystem>().SetScreenSize({200, 400});
    auto* camGo = GameObject::Create("Cam");
    camGo->tag = "MainCamera";
    camGo->transform().SetLocalPosition({10, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 2;   // 100 px per unit
    cam->viewport = {0, 0.5f, 1, 0.5f};  // top half of the screen
    Box("A", {10.5f, 0.5f, 0});

    PointerState p;
    p.present = true;
    p.position = {150, 50};  // 0.5 right, 0.5 up of the viewport centre (100, 100)
    NextFrame();
    Sys().Tick(nullptr, p);
    EXPECT_EQ(Name(Sys().Hovered()), "A");
    p.position = {150, 350};  // bottom half: outside the camera's viewport
    NextFrame();
    Sys().Tick(cam, p);
    EXPECT_EQ(Sys().Hovered(), nullptr);
}
