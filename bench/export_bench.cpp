// Export figures on a 100 x 100 picture whose every pixel is a tile (24
// colours), painted in a scattered order; each includes writing the file:
//   export_png_100x100_ms   PNG at 16 pixels a tile (1600 x 1600)
//   export_gif_100x100_ms   the time-lapse at its default length
//   export_pdf_100x100_ms   the printable sheet, A4
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>

#include "export/Exporter.h"

namespace {

picture_export::Picture ScatteredPicture() {
    constexpr int kSide = 100, kColours = 24;
    picture_export::Picture p;
    p.key = "bench";
    p.color = engine::Image(kSide, kSide);
    p.gray = engine::Image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int k = (x * 7 + y * 3) % kColours;
            p.color.SetPixel(x, y, {uint8_t(20 + k * 9), uint8_t(200 - k * 7), uint8_t(40 + (k * 37) % 200), 255});
            const auto g = static_cast<uint8_t>(60 + k * 5);
            p.gray.SetPixel(x, y, {g, g, g, 255});
        }
    p.order.resize(kSide * kSide);
    std::iota(p.order.begin(), p.order.end(), 0);
    std::shuffle(p.order.begin(), p.order.end(), std::mt19937(7));
    return p;
}

void RunExport(benchmark::State& state, picture_export::Kind kind) {
    const picture_export::Picture picture = ScatteredPicture();
    const std::string folder = std::filesystem::temp_directory_path() / ("pr_export_bench_" + std::to_string(::getpid()));
    for (auto _ : state) {
        const picture_export::Outcome out = picture_export::Export(kind, picture, folder);
        if (!out.ok) state.SkipWithError(out.message.c_str());
        state.PauseTiming();
        std::filesystem::remove(out.path);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}

void BM_export_png_100x100(benchmark::State& state) { RunExport(state, picture_export::Kind::Png); }
void BM_export_gif_100x100(benchmark::State& state) { RunExport(state, picture_export::Kind::TimeLapse); }
void BM_export_pdf_100x100(benchmark::State& state) { RunExport(state, picture_export::Kind::Sheet); }

}  // namespace

BENCHMARK(BM_export_png_100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_gif_100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_export_pdf_100x100)->Unit(benchmark::kMillisecond);
