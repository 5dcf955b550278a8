// Board figures, in the game scene, on a 100 x 100 picture whose every pixel is a tile (24
// colours) unless named otherwise:
//   board_load_100x100_ms       enable step with the tile pool warm
//   board_load_100x100_cold_ms  the first load after the scene starts
//   paint_tile_us               Tile.Paint through Board.PaintTile, per tile
//                               (timed in batches of 32 tiles)
//   paint_tile_32x32_us         the same on a 32 x 32 picture
//   zoom_update_10k_ms          a zoom change with 10 000 unpainted tiles
//   zoom_numbers_on_10k_ms      the zoom change that turns the numbers on
//   frame_board_10k_ms          one headless 720 x 1280 frame of the painting
//                               screen at full view
//   frame_board_10k_raw_ms      the same four meshes with plain SDL calls
//   save_progress_100x100_ms    SaveProgress, snapshot included
//   board_load_200x200_ms, paint_tile_200x200_us, frame_board_40k_ms (and
//   _raw_ms), save_progress_200x200_ms: the same on 200 x 200 (40 000 tiles)
//   board_load_256x256_ms       the load of the largest picture accepted
//   rss_board_200x200_mb        resident memory with the 200 x 200 picture open
//   frame_board_numbers_40k_ms  a frame of the 200 x 200 picture zoomed in just
//                               past where the numbers appear
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "board/Board.h"
#include "board/Tile.h"
#include "board/TileNumbers.h"
#include "camera/CameraZoom.h"
#include "engine/app/App.h"
#include "engine/assets/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/GameController.h"
#include "game/GameState.h"
#include "scenes/Scenes.h"
#include "BenchApp.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSide = 100;
// The per-tile figures swing with what else the machine runs: they are run
// this many times and reported as the median.
constexpr int kRepeats = 5;
constexpr int kColours = 24;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

using bench::Picture;

// n x n, every pixel a tile, `colours` colours in stripes of pixels.
Picture MakeFullPicture(int n, int colours) {
    auto color = engine::Texture::Create(n, n);
    auto gray = engine::Texture::Create(n, n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int k = (x * n + y) % colours;
            const engine::Color32 c{static_cast<uint8_t>(20 + k * 9), static_cast<uint8_t>(200 - k * 7),
                                    static_cast<uint8_t>(40 + (k * 37) % 200), 255};
            const auto v = static_cast<uint8_t>(0.299f * c.r + 0.587f * c.g + 0.114f * c.b + 0.5f);
            color->SetPixel(x, y, c);
            gray->SetPixel(x, y, {v, v, v, 255});
        }
    return {engine::Sprite::Create(color), engine::Sprite::Create(gray)};
}

const Picture& BigPicture() {
    static const Picture p = MakeFullPicture(kSide, kColours);
    return p;
}

// The real game scene with the board helpers the figures use.
class GameScene : public bench::BenchApp {
public:
    GameScene() : BenchApp("board_bench") {}
    static void Select(const Picture& p) {
        GameState::colorImage = p.color;
        GameState::grayImage = p.gray;
        GameState::libraryItemName = "Room_1_1";
    }
    void Open(const Picture& p) { bench::OpenOnBoard(*this, p); }
    void Leave() {
        GameController::instance->OnMainBackClick(false);
        Frames(1);
    }
    engine::GameObject* Screen() { return GameController::instance->mainScreenObjects; }
    Board* board() { return Board::Instance(); }
    engine::Camera* Cam() { return board()->boardCam; }
};

void LoadWarm(benchmark::State& state, const Picture& picture) {
    GameScene s;
    s.Open(picture);
    for (auto _ : state) {
        s.Leave();
        GameScene::Select(picture);
        GameController::instance->canvasMain->SetActive(true);
        const auto t0 = Clock::now();
        s.Screen()->SetActive(true);
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        s.Frames(1);
    }
    state.counters["tiles"] = static_cast<double>(s.board()->tiles.size());
}

void BM_board_load_100x100_ms(benchmark::State& state) { LoadWarm(state, BigPicture()); }
BENCHMARK(BM_board_load_100x100_ms)->Unit(benchmark::kMillisecond)->UseManualTime();

const Picture& Picture200();
void BM_board_load_200x200_ms(benchmark::State& state) { LoadWarm(state, Picture200()); }
BENCHMARK(BM_board_load_200x200_ms)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(kRepeats);

void BM_board_load_100x100_cold_ms(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<GameScene>();
        GameScene::Select(BigPicture());
        GameController::instance->canvasMain->SetActive(true);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        s->Screen()->SetActive(true);
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_board_load_100x100_cold_ms)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Paints the picture tile by tile the way a player does, number after number;
// reloads it unpainted (untimed) when it is nearly done. A timed stretch is a batch of
// tiles, so the clock's own cost (tens of nanoseconds here) is not counted as
// painting; the figure is the batch's time over its tiles. Each tile's
// number is read just before its batch, as the player's tap reads it.
constexpr int kPaintBatch = 32;

void PaintTiles(benchmark::State& state, const Picture& picture) {
    GameScene s;
    s.Open(picture);
    std::vector<Tile*> order;
    auto prepare = [&] {
        order = s.board()->tiles;
        std::stable_sort(order.begin(), order.end(), [](Tile* a, Tile* b) { return a->number < b->number; });
        order.pop_back();  // the last tile would complete the picture
        std::reverse(order.begin(), order.end());
    };
    prepare();
    Tile* batch[kPaintBatch];
    int numbers[kPaintBatch];
    for (auto _ : state) {
        if (order.size() < kPaintBatch) {
            // Unpainted again: leaving saved the progress, which the next
            // open would restore (and its paints would then do nothing).
            s.Leave();
            s.board()->DeleteProgress();
            s.Open(picture);
            prepare();
            if (s.board()->notPaintedTiles.Count() != s.board()->tiles.size())
                state.SkipWithError("the picture did not open unpainted");
        }
        for (int i = 0; i < kPaintBatch; ++i) {
            batch[i] = order.back();
            order.pop_back();
            numbers[i] = batch[i]->number;
        }
        const auto t0 = Clock::now();
        for (int i = 0; i < kPaintBatch; ++i) {
            GameState::selectedNumber = numbers[i];
            batch[i]->Paint();
        }
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1) / kPaintBatch);
    }
    state.counters["tiles_per_batch"] = kPaintBatch;
}

void BM_paint_tile_us(benchmark::State& state) { PaintTiles(state, BigPicture()); }
BENCHMARK(BM_paint_tile_us)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30000 / kPaintBatch)->Repetitions(kRepeats);

const Picture& Picture200() {
    static const Picture p = MakeFullPicture(200, kColours);
    return p;
}

void BM_paint_tile_200x200_us(benchmark::State& state) { PaintTiles(state, Picture200()); }
BENCHMARK(BM_paint_tile_200x200_us)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(60000 / kPaintBatch)->Repetitions(kRepeats);

void BM_paint_tile_32x32_us(benchmark::State& state) {
    static const Picture small = MakeFullPicture(32, kColours);
    PaintTiles(state, small);
}
BENCHMARK(BM_paint_tile_32x32_us)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30000 / kPaintBatch);

void SetZoom(GameScene& s, float fraction) {
    Board& b = *s.board();
    s.Cam()->orthographicSize = b.maxOrthographicSize + fraction * (b.minOrthographicSize - b.maxOrthographicSize);
}

void BM_zoom_update_10k_ms(benchmark::State& state) {
    GameScene s;
    s.Open(BigPicture());
    bool flip = false;
    for (auto _ : state) {
        SetZoom(s, flip ? 0.40f : 0.45f);
        flip = !flip;
        const auto t0 = Clock::now();
        s.board()->Update();
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["unpainted"] = static_cast<double>(s.board()->GetNotPaintedTiles().size());
}
BENCHMARK(BM_zoom_update_10k_ms)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_zoom_numbers_on_10k_ms(benchmark::State& state) {
    GameScene s;
    s.Open(BigPicture());
    bool in = false;
    for (auto _ : state) {
        in = !in;
        SetZoom(s, in ? 0.9f : 0.5f);  // numbers on below size 2.6, off above
        const auto t0 = Clock::now();
        s.board()->Update();
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
    }
}
BENCHMARK(BM_zoom_numbers_on_10k_ms)->Unit(benchmark::kMillisecond)->UseManualTime();

void FrameBoard(benchmark::State& state, const Picture& picture) {
    GameScene s;
    s.Open(picture);
    // The still screen: the interface settles in the first dozen frames after the open.
    s.Frames(30);
    for (auto _ : state) s.app.Frame();
    // What the timed frames drew.
    if (const char* shot = std::getenv("PR_BENCH_BOARD_SHOT")) s.app.SaveScreenshotNow(shot, nullptr);
    const auto& st = s.app.GetWorld().System<engine::RenderSystem>().Stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["renderers"] = st.renderersDrawn;
}

// The board's four meshes drawn with plain SDL triangle calls, nothing else.
void FrameBoardRaw(benchmark::State& state, const Picture& picture) {
    GameScene s;
    s.Open(picture);
    Board& b = *s.board();
    struct RawMesh {
        const engine::Mesh* mesh;
        std::vector<float> xy;
    };
    std::vector<RawMesh> raw;
    const engine::Affine w2s = s.Cam()->WorldToScreenMatrix();
    for (engine::GameObject* o : {b.mainObject, b.coverObject, b.highlightObject, b.errorObject}) {
        auto* mr = o->GetComponent<engine::MeshRenderer>();
        RawMesh m{mr->mesh.get(), {}};
        for (const engine::Vec3& v : m.mesh->vertices) {
            const engine::Vec3 p = w2s.Apply(mr->transform().TransformPoint(v));
            m.xy.push_back(p.x);
            m.xy.push_back(p.y);
        }
        raw.push_back(std::move(m));
    }
    SDL_Renderer* r = s.app.Device()->Sdl();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 242, 242, 247, 255);
        SDL_RenderClear(r);
        for (const RawMesh& m : raw) {
            if (m.mesh->vertices.empty()) continue;
            SDL_RenderGeometryRaw(r, nullptr, m.xy.data(), 8, reinterpret_cast<const SDL_Color*>(m.mesh->colors.data()),
                                  4, nullptr, 0, static_cast<int>(m.mesh->vertices.size()), m.mesh->triangles.data(),
                                  static_cast<int>(m.mesh->triangles.size()), 4);
        }
        SDL_RenderPresent(r);
    }
}

void BM_frame_board_10k_ms(benchmark::State& state) { FrameBoard(state, BigPicture()); }
BENCHMARK(BM_frame_board_10k_ms)->Unit(benchmark::kMillisecond);
void BM_frame_board_10k_raw_ms(benchmark::State& state) { FrameBoardRaw(state, BigPicture()); }
BENCHMARK(BM_frame_board_10k_raw_ms)->Unit(benchmark::kMillisecond);
void BM_frame_board_40k_ms(benchmark::State& state) { FrameBoard(state, Picture200()); }
BENCHMARK(BM_frame_board_40k_ms)->Unit(benchmark::kMillisecond);
void BM_frame_board_40k_raw_ms(benchmark::State& state) { FrameBoardRaw(state, Picture200()); }
BENCHMARK(BM_frame_board_40k_raw_ms)->Unit(benchmark::kMillisecond);

// The same 200 x 200 picture zoomed in just past where the numbers appear:
// the most numbers a frame draws (two digits from 10 on).
void BM_frame_board_numbers_40k_ms(benchmark::State& state) {
    GameScene s;
    s.Open(Picture200());
    Board& b = *s.board();
    if (b.cameraZoom) b.cameraZoom->SetEnabled(false);  // it would put its own size back
    s.Cam()->orthographicSize = b.markedOrthographicSize * 0.98f;
    s.Frames(2);
    if (!b.NumbersShown()) state.SkipWithError("the numbers did not turn on");
    for (auto _ : state) s.app.Frame();
    if (const char* shot = std::getenv("PR_BENCH_NUMBERS_SHOT")) s.app.SaveScreenshotNow(shot, nullptr);
    state.counters["glyphs"] = b.Numbers() ? b.Numbers()->LastQuadCount() : 0;
    state.counters["draw_calls"] = s.app.GetWorld().System<engine::RenderSystem>().Stats().drawCalls;
}
BENCHMARK(BM_frame_board_numbers_40k_ms)->Unit(benchmark::kMillisecond);

void SaveProgress(benchmark::State& state, const Picture& picture) {
    GameScene s;
    s.Open(picture);
    Board& b = *s.board();
    size_t next = 0;
    for (auto _ : state) {
        // A new tile each time, so every save has a change to write.
        state.PauseTiming();
        Tile* t = b.tiles[next];
        next += kColours;
        if (next >= b.tiles.size()) next = next % kColours + 1;
        GameState::selectedNumber = t->number;
        t->Paint();
        state.ResumeTiming();
        b.SaveProgress();
    }
}

void BM_save_progress_100x100_ms(benchmark::State& state) { SaveProgress(state, BigPicture()); }
BENCHMARK(BM_save_progress_100x100_ms)->Unit(benchmark::kMillisecond);
void BM_save_progress_200x200_ms(benchmark::State& state) { SaveProgress(state, Picture200()); }
BENCHMARK(BM_save_progress_200x200_ms)->Unit(benchmark::kMillisecond);

// Resident memory of the process with a 200 x 200 picture open (the figure
// is the "value" counter, in megabytes).
void BM_rss_board_200x200_mb(benchmark::State& state) {
    GameScene s;
    s.Open(Picture200());
    for (auto _ : state) s.Frames(1);
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    state.counters["value"] = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_rss_board_200x200_mb)->Iterations(5);

// The largest picture the game accepts. Last: its 65 536 tiles stay in the
// process's memory, which the figure above measures.
void BM_board_load_256x256_ms(benchmark::State& state) {
    static const Picture p = MakeFullPicture(256, kColours);
    LoadWarm(state, p);
}
BENCHMARK(BM_board_load_256x256_ms)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(kRepeats);

}  // namespace
