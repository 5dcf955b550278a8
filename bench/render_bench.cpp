// Figures: frame_20k_quads_ms (engine) and frame_20k_quads_raw_ms (the same
// geometry through plain SDL_RenderGeometryRaw calls). One headless
// 720 x 1280 frame: two board-like meshes of 10 000 vertex-coloured quads
// each (full tiles and 0.95 covers, half of them transparent) and 1 000
// visible number labels.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

constexpr int kW = 720, kH = 1280;
constexpr int kGrid = 100;          // 100 x 100 quads per mesh
constexpr float kTile = 0.072f;     // world units: the grid spans 7.2 x 7.2
// 25 x 40 makes the 1 000 labels.
constexpr int kLabelCols = 25, kLabelRows = 40;
constexpr int kFontSize = 16;
constexpr float kCharSize = 0.01f;  // 16 px per em at 100 px per unit
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Builds the grid centred on the origin: 100 tiles of 0.072 span 7.2, hence the shift by 3.6. coef
// shrinks each quad about its own centre, so 0.95 leaves a thin gap between covers without moving
// them.
std::shared_ptr<Mesh> BoardMesh(float coef, bool cover) {
    auto m = Mesh::Create(cover ? "cover" : "main");
    m->vertices.reserve(kGrid * kGrid * 4);
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            float cx = (x + 0.5f) * kTile - 3.6f, cy = (y + 0.5f) * kTile - 3.6f, h = kTile * coef * 0.5f;
            // Taken before the insert, so it is the index of the first of the four corners about
            // to be added.
            int b = static_cast<int>(m->vertices.size());
            m->vertices.insert(m->vertices.end(), {{cx - h, cy - h}, {cx - h, cy + h}, {cx + h, cy + h}, {cx + h, cy - h}});
            // A checkerboard: odd x + y gives an opaque grey cover, even gives zero alpha. The
            // clear quads stay in the mesh, so both meshes carry the same 10 000 quads.
            Color32 c = cover ? ((x + y) % 2 ? Color32{200, 200, 200, 255} : Color32{0, 0, 0, 0})
                              : Color32{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 180, 255};
            m->colors.insert(m->colors.end(), {c, c, c, c});
            m->triangles.insert(m->triangles.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
        }
    // The arrays were filled directly, so the mesh has to be told that they changed.
    m->MarkDirty();
    return m;
}

// The scene that both benchmarks draw. RawFrame reads its geometry from the same camera, meshes
// and labels, so a change here reaches both paths.
struct Scene {
    World world;
    // Member initialisers run before the constructor body, so the device and the font are created
    // before the world is made current.
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(kW, kH);
    std::shared_ptr<Font> font = Font::Load(kFont);
    Camera* camera = nullptr;
    std::vector<MeshRenderer*> meshes;
    std::vector<TextMesh*> labels;

    Scene() {
        world.MakeCurrent();
        auto* cg = GameObject::Create("Camera");
        cg->transform().SetLocalPosition({0, 0, -10});
        camera = cg->AddComponent<Camera>();
        camera->orthographicSize = 6.4f;  // 100 px per unit
        camera->backgroundColor = {1, 1, 1, 1};
        for (int i = 0; i < 2; ++i) {
            auto* mr = GameObject::Create(i ? "Cover" : "Main")->AddComponent<MeshRenderer>();
            // The first mesh has full tiles and the second the shrunken covers; the sorting order
            // puts the covers on top.
            mr->mesh = BoardMesh(i ? 0.95f : 1.0f, i == 1);
            mr->sortingOrder = i;
            meshes.push_back(mr);
        }
        for (int r = 0; r < kLabelRows; ++r)
            for (int c = 0; c < kLabelCols; ++c) {
                auto* go = GameObject::Create("Label");
                // Centres run from -3.5 to 3.22 across and from 6.2 down to -5.89. The view
                // reaches 3.6 to each side and 6.4 up and down, so every label's centre is on
                // screen.
                go->transform().SetLocalPosition({-3.5f + c * 0.28f, 6.2f - r * 0.31f, 0});
                auto* tm = go->AddComponent<TextMesh>();
                tm->font = font;
                tm->fontSize = kFontSize;
                tm->characterSize = kCharSize;
                tm->anchor = TextAnchor::MiddleCenter;
                tm->color = {0.1f, 0.1f, 0.1f, 1};
                // Numbers run from 1 to 100 and repeat: row 3, column 24 gives 99 % 100 + 1 = 100,
                // and the next label starts at 1 again.
                tm->text = std::to_string((r * kLabelCols + c) % 100 + 1);
                tm->sortingOrder = 5;
                labels.push_back(tm);
            }
    }
};

// The same vertices, colours and glyph quads, prepared once for raw calls.
struct RawFrame {
    // Screen positions as x, y pairs, one list per mesh, at the same index as in meshes.
    std::vector<std::vector<float>> meshXy;
    // Borrowed from the scene, as Draw still reads colours and triangles from them; the scene must
    // outlive this object.
    std::vector<const Mesh*> meshes;
    std::vector<float> textXy, textUv;
    std::vector<SDL_Color> textColors;
    std::vector<int> textIndices;
    // Overwritten by each label. One pointer is enough because the labels share one font and size,
    // and Draw sends all text in a single call with one texture.
    const Texture* atlas = nullptr;

    explicit RawFrame(Scene& s) {
        Affine w2s = s.camera->WorldToScreenMatrix();
        for (auto* mr : s.meshes) {
            const Mesh& m = *mr->mesh;
            std::vector<float> xy;
            for (const Vec3& v : m.vertices) {
                // Local to world to screen is worked out once here, so the raw figure holds no
                // transform cost.
                Vec3 p = w2s.Apply(mr->transform().TransformPoint(v));
                xy.push_back(p.x);
                xy.push_back(p.y);
            }
            meshXy.push_back(std::move(xy));
            meshes.push_back(&m);
        }
        for (auto* tm : s.labels) {
            TextSettings ts;
            ts.text = tm->text;
            ts.size = static_cast<float>(kFontSize);
            ts.color = tm->color;
            TextLayout l = s.font->Layout(ts);
            atlas = l.atlas;
            Vec2 o = s.camera->WorldToScreenPoint(tm->transform().Position());
            // Half the text's size is taken off the projected point, which matches the
            // MiddleCenter anchor of the labels.
            float left = o.x - l.size.x * 0.5f, top = o.y - l.size.y * 0.5f;
            for (const GlyphQuad& q : l.quads) {
                // Two floats make a vertex, so after three glyphs textXy holds 24 floats and the
                // next quad starts at vertex 12.
                int b = static_cast<int>(textXy.size() / 2);
                // Only the top left corner is snapped to whole pixels, and the far corner is that
                // corner plus the glyph's size. The quad thus keeps its exact size: a left edge at
                // 10.4 with width 9 becomes 10 to 19.
                float x0 = std::round(left + q.dst.x), y0 = std::round(top + q.dst.y);
                float x1 = x0 + q.dst.w, y1 = y0 + q.dst.h;
                textXy.insert(textXy.end(), {x0, y0, x1, y0, x1, y1, x0, y1});
                float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.w, v1 = q.uv.y + q.uv.h;
                textUv.insert(textUv.end(), {u0, v0, u1, v0, u1, v1, u0, v1});
                SDL_Color c{q.color.r, q.color.g, q.color.b, q.color.a};
                textColors.insert(textColors.end(), {c, c, c, c});
                textIndices.insert(textIndices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
        }
    }

    // Clears, draws the two meshes and then the text over them, and presents. The strides are in
    // bytes: 8 for two floats, 4 for a colour, and the final 4 is the size of an index.
    void Draw(RenderDevice& d) {
        SDL_Renderer* r = d.Sdl();
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < meshes.size(); ++i) {
            const Mesh& m = *meshes[i];
            // The cast relies on Color32 having the four-byte layout of SDL_Color. Without a
            // texture no texture coordinates are needed, so those arguments are null and zero.
            SDL_RenderGeometryRaw(r, nullptr, meshXy[i].data(), 8, reinterpret_cast<const SDL_Color*>(m.colors.data()), 4,
                                  nullptr, 0, static_cast<int>(m.vertices.size()), m.triangles.data(),
                                  static_cast<int>(m.triangles.size()), 4);
        }
        SDL_RenderGeometryRaw(r, d.GpuTexture(atlas), textXy.data(), 8, textColors.data(), 4, textUv.data(), 8,
                              static_cast<int>(textXy.size() / 2), textIndices.data(),
                              static_cast<int>(textIndices.size()), 4);
        SDL_RenderPresent(r);
    }
};

void BM_frame_20k_quads(benchmark::State& state) {
    Scene s;
    s.world.System<RenderSystem>().Render(*s.device);  // warm caches, atlas upload
    // With the variable set, the warm-up frame is saved as a picture. This happens before the
    // loop, so it is not timed.
    if (const char* shot = std::getenv("PR_BENCH_SHOT")) SavePng(shot, s.device->ReadPixels());
    for (auto _ : state) {
        s.world.System<RenderSystem>().Render(*s.device);
        // Presenting is part of the timed work because the raw path presents inside Draw as well.
        s.device->Present();
    }
    const RenderStats& st = s.world.System<RenderSystem>().Stats();
    state.counters["drawn"] = st.renderersDrawn;
    state.counters["draw_calls"] = st.drawCalls;
}
BENCHMARK(BM_frame_20k_quads)->Unit(benchmark::kMillisecond);

void BM_frame_20k_quads_raw(benchmark::State& state) {
    Scene s;
    s.world.System<RenderSystem>().Render(*s.device);
    // Read back before the raw path clears and redraws the same device.
    Image engineFrame = s.device->ReadPixels();
    RawFrame raw(s);
    raw.Draw(*s.device);
    Image rawFrame = s.device->ReadPixels();
    for (auto _ : state) raw.Draw(*s.device);
    // Both paths must draw the same picture for the comparison to mean anything.
    int differ = 0;
    // Each differing pixel adds 1, out of 720 x 1280 = 921 600. The total is only reported as a
    // counter and does not fail the run, so it has to be looked at along with the time.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differ += !(engineFrame.GetPixel(x, y) == rawFrame.GetPixel(x, y));
    state.counters["pixels_differ"] = differ;
}
BENCHMARK(BM_frame_20k_quads_raw)->Unit(benchmark::kMillisecond);

}  // namespace
