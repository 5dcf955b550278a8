// Pointer picking among the tiles of a 100 x 100 board.
//   pick_10k_colliders_us            one pointer pick (screen -> world, grid
//                                    lookup, notices to the tile's handler)
//   pick_10k_colliders_new_frame_us  the same in a new frame, which first
//                                    checks all 10 000 transforms for movement
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Collider.h"
#include "engine/input/PointerColliderSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// A handler that only counts its notices, so the pick is timed with next to no handler work on
// top. It turns wantsUpdate off because it has nothing to do per frame.
struct Tile : Component, PointerColliderHandler {
    int overs = 0;
    Tile() { wantsUpdate = false; }
    void OnPointerOver() override { ++overs; }
};

// A fixed scene and a fixed list of 1024 pointer positions. The seeded generator gives the same
// positions on each run, so two runs time the same picks.
struct Board {
    World world;
    Camera* camera = nullptr;
    std::vector<PointerState> pointers;

    Board() {
        // GameObject::Create takes no world, so this one has to be current before the first object
        // is made.
        world.MakeCurrent();
        world.System<RenderSystem>().SetScreenSize({720, 1280});
        auto* root = GameObject::Create("Board");
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                auto* t = GameObject::Create("Tile", root);
                t->transform().SetLocalPosition({x + 0.5f, y + 0.5f, 0});
                t->AddComponent<BoxCollider2D>();
                t->AddComponent<Tile>();
            }
        auto* cam = GameObject::Create("Camera");
        cam->transform().SetLocalPosition({50, 50, -10});
        camera = cam->AddComponent<Camera>();
        // Half the view's height: 180 units fill 1280 px, about 7.1 px per unit, and 720 px show
        // 101.25 units. A little over half of the random pointers therefore land within the
        // board's square and the rest miss.
        camera->orthographicSize = 90;  // the whole board in view
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> sx(0, 720), sy(0, 1280);
        for (int i = 0; i < 1024; ++i) {
            PointerState p;
            p.present = true;
            p.position = {sx(rng), sy(rng)};
            pointers.push_back(p);
        }
        // Run here so that the grid is built before the timing loops and before the rebuild count
        // is read.
        world.System<PointerColliderSystem>().Tick(camera, pointers[0]);  // first build
    }
};

void BM_pick_10k_colliders(benchmark::State& state) {
    Board b;
    auto& sys = b.world.System<PointerColliderSystem>();
    uint64_t rebuilds = sys.Rebuilds();
    size_t i = 0;
    for (auto _ : state) {
        // 1023 works as a wrap-around mask because pointers holds exactly 1024 entries, a power of
        // two.
        sys.Tick(b.camera, b.pointers[i++ & 1023]);
        benchmark::DoNotOptimize(sys.Hovered());
    }
    if (sys.Rebuilds() != rebuilds) state.SkipWithError("grid was rebuilt while nothing moved");
}
BENCHMARK(BM_pick_10k_colliders)->Unit(benchmark::kMicrosecond);

void BM_pick_10k_colliders_new_frame(benchmark::State& state) {
    Board b;
    auto& sys = b.world.System<PointerColliderSystem>();
    size_t i = 0;
    for (auto _ : state) {
        // Advancing the frame count by hand is what makes each pick pay for the movement check;
        // the benchmark above leaves it alone.
        ++Time::frameCount;
        sys.Tick(b.camera, b.pointers[i++ & 1023]);
        benchmark::DoNotOptimize(sys.Hovered());
    }
}
BENCHMARK(BM_pick_10k_colliders_new_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
