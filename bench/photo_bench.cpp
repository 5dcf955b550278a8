// Picture-from-a-photo figures, on the editor of the create tab (built
// alone on a canvas of the headless app):
//   photo_import_3000x4000_ms  decode a 3000 x 4000 JPEG, reduce it to a
//                              200-pixel short side with ThreadedScale, crop
//                              the frame and build the grey preview (LoadImage)
//   threaded_scale_ms          the reduction of the 3000 x 4000 photo alone
//   photo_apply_200_ms         Apply on a 200 x 200 frame at full resolution:
//                              merging, both PNG files, the two keys
//   photo_apply_200_noise_ms   the same on noise, where the backward colour
//                              scan runs longest
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "catalogue/CreateManager.h"
#include "catalogue/TextureScale.h"
#include "engine/app/App.h"
#include "engine/assets/Image.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "map/MapController.h"
#include "scenes/CreateScene.h"
#include "BenchApp.h"

using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A photo-like picture: smooth sky and hills, a sun, fine sensor noise.
std::vector<std::uint8_t> PhotoJpeg(int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::mt19937 rng(5);
    std::vector<JSAMPLE> row(std::size_t(w) * 3);
    while (c.next_scanline < c.image_height) {
        const float v = 1.0f - float(c.next_scanline) / float(h);
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / float(w);
            const float hill = 0.4f + 0.1f * std::sin(u * 8.0f);
            const float du = u - 0.7f, dv = v - 0.8f;
            float r, g, b;
            if (du * du + dv * dv < 0.006f) {
                r = 250, g = 215, b = 80;
            } else if (v < hill) {
                r = 50 + 80 * v, g = 140 + 100 * v, b = 50;
            } else {
                r = 110 + 80 * v, g = 160 + 50 * v, b = 240;
            }
            const int n = int(rng() % 13) - 6;
            row[std::size_t(x) * 3 + 0] = JSAMPLE(std::clamp(int(r) + n, 0, 255));
            row[std::size_t(x) * 3 + 1] = JSAMPLE(std::clamp(int(g) + n, 0, 255));
            row[std::size_t(x) * 3 + 2] = JSAMPLE(std::clamp(int(b) + n, 0, 255));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<std::uint8_t> out(mem, mem + size);
    std::free(mem);
    return out;
}

const std::vector<std::uint8_t>& BigPhoto() {
    static const std::vector<std::uint8_t> bytes = PhotoJpeg(3000, 4000);
    return bytes;
}

// The headless app with nothing but a canvas holding the editor.
class Editor : public bench::BenchApp {
public:
    Editor() : BenchApp("photo_bench", false) {
        // The new picture's name comes from the map's current level.
        engine::GameObject::Create("Controllers")->AddComponent<Tamsel::Map::MapController>();
        auto* canvasRt = engine::RectTransform::Create("canvas", nullptr);
        canvasRt->gameObject()->AddComponent<engine::Canvas>();
        auto* tab = engine::RectTransform::Create("Create", canvasRt->gameObject());
        tab->Stretch();
        screen = scenes::BuildCreateScreen(tab->gameObject(), nullptr);
        screen->SetActive(true);
        manager = screen->GetComponent<CreateManager>();
        app.Frame();
    }

    engine::GameObject* screen = nullptr;
    CreateManager* manager = nullptr;
};

void BM_photo_import_3000x4000(benchmark::State& state) {
    Editor e;
    const auto& bytes = BigPhoto();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::ImageResult decoded = engine::DecodeImage(bytes);
        if (!decoded.ok) {
            state.SkipWithError(decoded.error.c_str());
            return;
        }
        e.manager->LoadImage(engine::Texture::FromImage(std::move(decoded.image)));
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["preview_side"] = e.manager->colorTexture ? e.manager->colorTexture->Width() : 0;
}
BENCHMARK(BM_photo_import_3000x4000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_threaded_scale(benchmark::State& state) {
    engine::ImageResult decoded = engine::DecodeImage(BigPhoto());
    if (!decoded.ok) {
        state.SkipWithError(decoded.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto tex = engine::Texture::FromImage(decoded.image);
        const auto t0 = Clock::now();
        TextureScale::ThreadedScale(*tex, 200, 267, false);
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["threads"] = TextureScale::LastWorkerCount();
}
BENCHMARK(BM_threaded_scale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void ApplyBench(benchmark::State& state, engine::Image photo) {
    Editor e;
    e.manager->LoadImage(engine::Texture::FromImage(std::move(photo)));
    e.manager->slider->SetValue(e.manager->slider->maxValue);  // full resolution: 200 x 200
    for (auto _ : state) {
        e.manager->UpdateColorTexture();  // the unmerged pixels again
        const auto t0 = Clock::now();
        e.manager->Apply();
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["side"] = e.manager->colorTexture ? e.manager->colorTexture->Width() : 0;
}

void BM_photo_apply_200(benchmark::State& state) {
    engine::ImageResult decoded = engine::DecodeImage(BigPhoto());
    ApplyBench(state, std::move(decoded.image));
}
BENCHMARK(BM_photo_apply_200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

void BM_photo_apply_200_noise(benchmark::State& state) {
    engine::Image noise(200, 200);
    std::mt19937 rng(9);
    for (std::size_t i = 0; i < noise.SizeBytes(); ++i) noise.Data()[i] = (i % 4 == 3) ? 255 : std::uint8_t(rng());
    ApplyBench(state, std::move(noise));
}
BENCHMARK(BM_photo_apply_200_noise)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
