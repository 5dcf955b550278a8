// Figures: prefs_save_200x4k_ms, png_encode_720x1280_ms, png_decode_720x1280_ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/storage/PrefStore.h"

namespace {

// A scratch folder in the working directory, so the store sits on a real
// disk (a tmpfs /tmp would make every fsync free).
class ScratchDir {
public:
    // mkdtemp writes the chosen name over the X characters in place, so it gets the string's own
    // buffer. On failure the path stays empty, which the caller tests before opening a store.
    ScratchDir() {
        std::string tmpl = (std::filesystem::current_path() / "prefs-bench-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~ScratchDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do. An empty path means that no folder was made.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// 200 string keys of 4096 characters set and saved: a heavy progress save.
void BM_prefs_save_200x4k(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the store is gone by the time its
    // folder is removed.
    ScratchDir dir;
    engine::PrefStore store;
    if (dir.Path().empty() || !store.Open(dir.Path() + "/prefs.db")) {
        state.SkipWithError("cannot create the store");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) keys.push_back("game_progress_Room_1_picture" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        // The letter moves on each round, a to z and then a again, so a save always has values
        // that differ from those of the round before.
        const std::string value(4096, char('a' + round++ % 26));
        for (const std::string& k : keys) store.SetString(k, value);
        if (!store.Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_prefs_save_200x4k)->Unit(benchmark::kMillisecond);

// A screen-sized picture like a screenshot: flat tiles over a gradient.
engine::Image ScreenLikeImage() {
    engine::Image img(720, 1280);
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            bool tile = (x / 24 + y / 24) % 3 == 0;
            // The divisors are the last column and row, so the gradient spans the full range: x =
            // 719 gives 719 * 255 / 719 = 255.
            img.SetPixel(x, y,
                         tile ? engine::Color32{std::uint8_t(x / 24 * 9), std::uint8_t(y / 24 * 5), 200, 255}
                              : engine::Color32{std::uint8_t(x * 255 / 719), std::uint8_t(y * 255 / 1279), 90, 255});
        }
    }
    return img;
}

// The picture is drawn once outside the loop, so only the encoder is timed. DoNotOptimize keeps
// the unused result from being dropped.
void BM_png_encode_720x1280(benchmark::State& state) {
    const engine::Image img = ScreenLikeImage();
    for (auto _ : state) {
        engine::PngResult png = engine::EncodePng(img);
        benchmark::DoNotOptimize(png.bytes.data());
    }
}
BENCHMARK(BM_png_encode_720x1280)->Unit(benchmark::kMillisecond);

void BM_png_decode_720x1280(benchmark::State& state) {
    // The input is this encoder's own output, so a change to how EncodePng compresses can move the
    // decode figure too.
    const engine::PngResult png = engine::EncodePng(ScreenLikeImage());
    for (auto _ : state) {
        engine::ImageResult r = engine::DecodeImage(png.bytes);
        benchmark::DoNotOptimize(r.image.Data());
    }
}
BENCHMARK(BM_png_decode_720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
