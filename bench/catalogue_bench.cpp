// Home grid figures, in the game scene (headless, 720 x 1280):
//   home_grid_build_ms   building the level grid of 24 pictures as opening a
//                        level does: the previous cells go, 24 cells are made
//                        and started (status, marks, thumbnails: 8 grey, 8
//                        finished, 8 in progress read from their snapshots)
//                        and the grid is laid out
//   picture_refuse_4096_us  a listed 4096 x 4096 PNG refused as a board
//                        picture (from its header, nothing decoded)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/App.h"
#include "engine/assets/Image.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Layout.h"
#include "catalogue/PictureLoader.h"
#include "framework/CUtils.h"
#include "game/GameController.h"
#include "scenes/Scenes.h"
#include "BenchApp.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPictures = 24;
constexpr int kSide = 40;

engine::Image Picture(int seed, bool grey) {
    engine::Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int k = (x / 5 + y / 5 + seed) % 6;
            const auto c = static_cast<uint8_t>(30 + 35 * k);
            image.SetPixel(x, y, grey ? engine::Color32{c, c, c, 255} : engine::Color32{c, uint8_t(220 - c), 90, 255});
        }
    return image;
}

LevelSpritesData MakeLevel() {
    LevelSpritesData level;
    level.LevelKey = Tamsel::Map::LevelKey::Room_1;
    level.AdLevels = {5, 12};
    for (int i = 0; i < kPictures; ++i) {
        auto color = engine::Sprite::Create(engine::Texture::FromImage(Picture(i, false)));
        color->name = std::to_string(i + 1);
        level.ColorImages.push_back(color);
        level.GrayImages.push_back(engine::Sprite::Create(engine::Texture::FromImage(Picture(i, true))));
    }
    return level;
}

void BM_home_grid_build_ms(benchmark::State& state) {
    bench::BenchApp b("catalogue_bench");
    engine::App& app = b.app;

    GameController* flow = GameController::instance;
    flow->levelsSpriteData = {MakeLevel()};
    auto& prefs = CUtils::Prefs();
    for (int n = 1; n <= kPictures; ++n) {
        const std::string key = "Room_1_" + std::to_string(n);
        if (n % 3 == 1) {
            prefs.SetString("item_status_" + key, "complete");
        } else if (n % 3 == 2) {
            prefs.SetString("item_status_" + key, "painting");
            engine::SavePng(engine::DataFolder::FilePath(key + ".png"), Picture(n + 7, false));
        }
    }
    prefs.Save();

    engine::World& world = app.GetWorld();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        flow->ClickStartButton();
        world.RunStarts();
        world.FlushDestroys();
        engine::LayoutRebuilder::Rebuild(flow->gridLayout);
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (flow->allItems.size() != kPictures) state.SkipWithError("the grid lost pictures");
    }
    state.counters["cells"] = static_cast<double>(flow->gridLayout->ChildCount());
}
BENCHMARK(BM_home_grid_build_ms)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BM_picture_refuse_4096_us(benchmark::State& state) {
    // A real file: the solid colour compresses to a few kilobytes, as in the listed one.
    const engine::PngResult png = engine::EncodePng(engine::Image(4096, 4096, {200, 40, 40, 255}));
    if (!png.ok) return state.SkipWithError("cannot encode the picture");
    for (auto _ : state) {
        engine::ImageResult r = PictureLoader::DecodePicture(png.bytes);
        if (r.ok) state.SkipWithError("a 4096 x 4096 picture was taken");
        benchmark::DoNotOptimize(r);
    }
    state.counters["file_kb"] = static_cast<double>(png.bytes.size()) / 1024.0;
}
BENCHMARK(BM_picture_refuse_4096_us)->Unit(benchmark::kMicrosecond);

}  // namespace
