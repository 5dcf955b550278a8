// RenderDevice: one SDL_Renderer, either accelerated in a window or
// software-rendered into an RGBA surface (headless: needs no video driver,
// works with SDL_VIDEODRIVER=dummy or without SDL_Init).
//
// Screen coordinates are pixels, origin top-left, y down. Texture
// coordinates passed here are normalized with v DOWN (row 0 at the top).
// Textures get their GPU copy on first use and again whenever their
// Version() changes; their filter maps to SDL_SetTextureScaleMode.
// Software renderer notes: it draws upright single-colour quads given as
// top-left, top-right, bottom-right, bottom-left with indices 0,1,2, 0,2,3
// as exact rectangle copies (the batcher emits that layout); other textured
// triangles are sampled nearest with texel rounding that shifts very small
// textures.
// Not thread-safe: use from the thread that created it.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class RenderDevice final : public TextureCacheOwner {
public:
    // Accelerated renderer for the window; falls back to the software one
    // when no accelerated driver works. nullptr (logged) on failure.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync = true);
    // Software renderer drawing into a w x h surface.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Output size in pixels (a window's drawable size).
    int Width() const;
    int Height() const;
    // Headless: new surface of that size (GPU copies are dropped and made
    // again on demand). Window: re-reads the drawable size.
    void Resize(int width, int height);
    bool IsHeadless() const { return surface_ != nullptr; }

    void Clear(Color color);
    // Fills a screen rectangle (blended when the colour is translucent).
    void FillRect(Rect screen, Color color);
    // nullptr = no clip.
    void SetClip(const Rect* screenPixels);

    // Maps to SDL_RenderGeometryRaw. Strides are in BYTES. colors may be
    // nullptr (white); uv may be nullptr when tex is nullptr; indices may
    // be nullptr (vertices taken three by three).
    void DrawGeometry(const Texture* tex, const float* xy, int xyStride, const Color32* colors, int colorStride,
                      const float* uv, int uvStride, int numVertices, const int* indices, int numIndices);
    void DrawTexturedQuad(const Texture* tex, Rect dstScreen, Rect uv, Color32 tint);
    // Whole-pixel forms (x, y, w, h each): a texel rect (row 0 at the top)
    // scaled onto a screen rect, nearest or linear as the texture's filter
    // says (blend false: alpha ignored, a plain copy); and rects filled with one colour (blended when translucent).
    void CopyTexels(const Texture* tex, const int src[4], const int dst[4], bool blend = true);
    void FillRects(const int* xywh, int count, Color32 color);

    // Fingerprint run: between these, draw calls (clear, fills, clip,
    // geometry, copies) draw and upload nothing and only fold what they were
    // given (texture identity and version included) into a 64-bit value.
    // Two runs with equal values draw the same pixels, so an unchanged frame
    // need not be drawn again.
    // The run also notes the art not decoded yet, which its end decodes side
    // by side (Texture::DecodeAll): the draws that follow need it.
    void BeginFingerprint() { fingerprinting_ = true; fingerprint_ = 0x9e3779b97f4a7c15ull; }
    uint64_t EndFingerprint() {
        fingerprinting_ = false;
        if (!undecoded_.empty()) DecodeNoted();
        return fingerprint_;
    }
    bool Fingerprinting() const { return fingerprinting_; }

    // Layers: offscreen copies of the output, by key, each remembering the
    // fingerprint of what was drawn into it, so a part of the frame that
    // stays the same is drawn once and then copied. Only the software
    // renderer has them (a GPU blends sprites for nothing); the pixels are
    // the ones drawing straight to the screen gives.
    bool CanUseLayers() const;
    // The fingerprint the layer holds (0: none).
    uint64_t LayerContent(uint64_t key) const;
    // Notes a frame of the key drawn straight; true when it was the same as
    // the one before (the part stands still: worth a layer).
    bool LayerStill(uint64_t key, uint64_t content);
    // Draws go to the layer (the output's size) until EndLayer, which gives
    // them back to where they went before (the screen, or the layer a layer
    // is drawn inside: one level deep); false when it cannot be made (draws
    // stay where they were).
    bool BeginLayer(uint64_t key);
    void EndLayer(uint64_t key, uint64_t content);
    // Copies a rect of the layer onto the same rect of the screen, unblended.
    void DrawLayer(uint64_t key, const int rect[4]);
    // Drops every layer whose key is not in keys.
    void KeepLayers(const uint64_t* keys, size_t count);

    // The current contents (finishes pending drawing), row 0 at the top.
    Image ReadPixels();
    void Present();
    SDL_Renderer* Sdl() const { return renderer_; }

    // The GPU copy of a texture, uploaded if stale; nullptr on failure.
    // opaque: set to whether every texel of it has alpha 255.
    SDL_Texture* GpuTexture(const Texture* tex, bool* opaque = nullptr);

    // Counters since creation (or ResetCounters).
    struct Counters {
        uint64_t geometryCalls = 0;
        uint64_t vertices = 0;
        uint64_t uploads = 0;
    };
    const Counters& GetCounters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }

    void OnTextureDestroyed(Texture* texture, void* gpuHandle) override;

private:
    RenderDevice() = default;
    void DropAllTextures();
    void DropLayers();
    struct Layer {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t content = 0;
        uint64_t lastStraight = 0;
    };
    std::vector<std::pair<uint64_t, Layer>> layers_;
    Layer* FindLayer(uint64_t key);
    const Layer* FindLayer(uint64_t key) const;
    bool software_ = false;
    bool layersFailed_ = false;
    SDL_Texture* outerTarget_ = nullptr;  // what EndLayer draws into again

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    int width_ = 0, height_ = 0;
    std::unordered_set<Texture*> textures_;  // textures holding a copy of ours
    Counters counters_;
    bool geometryErrorLogged_ = false;
    void Mix(const void* data, size_t bytes);
    void MixStrided(const void* data, int stride, int elementBytes, int count);
    void MixTexture(const Texture* tex);
    bool fingerprinting_ = false;
    uint64_t fingerprint_ = 0;
    std::vector<const Texture*> undecoded_;  // seen by the fingerprint run under way
    void DecodeNoted();
};

}  // namespace engine
