// Booster figures, in the game scene:
//   bucket_10k_cpu_ms        CPU time of a whole bucket routine over 10 000
//                            unpainted tiles of one number, the tap and every
//                            routine step of its frames summed, with the
//                            making of the painted tiles' particles (their
//                            flight and the frames' drawing are not part of it)
//   bomb_select_100x100_us   AddBombTiles and the tile matching for one bomb in
//                            the middle of a 100 x 100 picture, every tile
//                            unpainted (the first bomb after the load is
//                            also reported, as first_call_us)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/Board.h"
#include "board/Tile.h"
#include "economy/BucketController.h"
#include "engine/render/ParticleBurst.h"
#include "feedback/EffectsController.h"
#include "engine/app/App.h"
#include "engine/assets/Texture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "scenes/Scenes.h"
#include "BenchApp.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::Picture;

// n x n, every pixel a tile; the first `first` tiles (column by column) of one
// colour, the others of a second one.
Picture MakePicture(int n, int first) {
    auto color = engine::Texture::Create(n, n);
    auto gray = engine::Texture::Create(n, n);
    int k = 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y, ++k) {
            const engine::Color32 c = k < first ? engine::Color32{200, 40, 60, 255} : engine::Color32{40, 120, 220, 255};
            const auto v = static_cast<uint8_t>(0.299f * c.r + 0.587f * c.g + 0.114f * c.b + 0.5f);
            color->SetPixel(x, y, c);
            gray->SetPixel(x, y, {v, v, v, 255});
        }
    return {engine::Sprite::Create(color), engine::Sprite::Create(gray)};
}

// The real game scene with the picture reload the figures need.
class Scene : public bench::BenchApp {
public:
    Scene() : BenchApp("boosters_bench") {}
    void Open(const Picture& p) { bench::OpenOnBoard(*this, p); }
    // The same picture again, unpainted (the board reloads while it stays shown).
    void Reload() {
        board()->DeleteProgress();
        board()->EnableStep();
        Frames(2);
    }
    Board* board() { return Board::Instance(); }
};

void BM_bucket_10k_cpu(benchmark::State& state) {
    Scene s;
    // 10 001 tiles of number 1 (the tapped one and 10 000 more) and 200 of number 2.
    static const Picture picture = MakePicture(101, 10001);
    s.Open(picture);
    engine::World& world = s.app.GetWorld();
    auto* bucket = BucketController::Instance();
    auto* effects = EffectsController::Instance();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Reload();
        bucket->counterBucket = 5;
        bucket->CancelPaint();
        bucket->TrySelectBucket();
        GameState::selectedNumber = 2;
        Tile* tapped = s.board()->tiles.front();
        frames = 0;
        state.ResumeTiming();

        tapped->Paint();
        // The routine steps of each frame, as the frames would run them, and
        // the making of the painted tiles' particles, which the effects do
        // at their next step (their flight was never part of the figure).
        while (bucket->isPaintBucketNow) {
            engine::Time::BeginFrame(1.0f / 60.0f);
            world.RunRoutines();
            if (engine::ParticleBurst* burst = effects->PaintBurst()) burst->MakePending();
            ++frames;
        }
    }
    if (s.board()->GetCountNotPaintedTiles(1) != 0) state.SkipWithError("the bucket left tiles unpainted");
    state.counters["frames"] = frames;
    state.counters["tiles"] = 10000;
}
// Run five times, reported as the median (it swings with the machine's load).
BENCHMARK(BM_bucket_10k_cpu)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

void BM_bomb_select_100x100(benchmark::State& state) {
    Scene s;
    static const Picture picture = MakePicture(100, 5000);
    s.Open(picture);
    Board* board = s.board();
    Tile* middle = nullptr;
    for (Tile* t : board->tiles)
        if (t->x == 50 && t->y == 50) middle = t;
    const engine::Vec3 p = middle->Position();

    const auto t0 = Clock::now();
    board->AddBombTiles(p.x, p.y);
    const auto t1 = Clock::now();
    state.counters["first_call_us"] = std::chrono::duration<double, std::micro>(t1 - t0).count();

    for (auto _ : state) {
        board->AddBombTiles(p.x, p.y);
        benchmark::DoNotOptimize(board->bombTiles.data());
    }
    state.counters["candidates"] = static_cast<double>(board->positionBombTiles.size());
    state.counters["tiles"] = static_cast<double>(board->bombTiles.size());
}
BENCHMARK(BM_bomb_select_100x100)->Unit(benchmark::kMicrosecond);

}  // namespace
