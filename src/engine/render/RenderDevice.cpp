/*
 * Draws textured triangles, filled rectangles and cached layers through an SDL renderer, either on
 * a window or into an in-memory surface. While fingerprinting_ is set, the same drawing calls hash
 * their arguments into fingerprint_ instead of drawing, so two runs of equal calls from the same
 * starting value end in the same fingerprint. Textures get their GPU copy on first use in
 * GpuTexture, and textures_ remembers which ones hold a copy so that all can be released before
 * the renderer goes. Layers are screen-sized render targets, filled between BeginLayer and
 * EndLayer and shown by DrawLayer. Drawing calls expect the blend mode to be BLEND on entry and
 * put it back when they change it.
 */
#include "engine/render/RenderDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
// ARGB8888 is what the software renderer draws into and what accelerated
// drivers take natively; images are RGBA bytes and get converted on upload.
constexpr Uint32 kGpuFormat = SDL_PIXELFORMAT_ARGB8888;

// Rounds the edges, not the size, so rectangles that touch still touch in pixels. With x 0.4 and w
// 1.2 the edges 0.4 and 1.6 become 0 and 2, width 2, and a neighbour starting at 1.6 starts at
// pixel 2. A negative size becomes 0.
SDL_Rect ToSdl(Rect r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// One shared array of opaque white that only grows, so it may hold more than n entries. A later
// call with a larger n can move its storage, so use the pointer at once and don't keep it.
std::vector<Color32>& WhiteColors(int n) {
    static std::vector<Color32> white;
    if (white.size() < static_cast<size_t>(n)) white.assign(static_cast<size_t>(n), Color32{255, 255, 255, 255});
    return white;
}
}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        Log::Error("RenderDevice: no window");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Index -1 lets SDL pick the first driver that supports the flags.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        Log::Warning(std::string("RenderDevice: no accelerated renderer (") + SDL_GetError() + "), using software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("RenderDevice: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->renderer_ = r;
    d->window_ = window;
    SDL_RendererInfo info{};
    // Asked of the renderer itself rather than inferred from the branch taken above; CanUseLayers
    // depends on it.
    d->software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // With window_ set the arguments are ignored and the size is read from the renderer, so both
    // members must be assigned before this call.
    d->Resize(0, 0);
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->Resize(width, height);
    // Resize returns nothing; a renderer_ still null is how its failure shows here.
    if (!d->renderer_) return nullptr;
    return d;
}

RenderDevice::~RenderDevice() {
    // Order matters: SDL_DestroyRenderer frees the textures made with it, so their handles must be
    // released first, and a headless renderer draws into surface_, which therefore goes last.
    DropAllTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int RenderDevice::Width() const { return width_; }
int RenderDevice::Height() const { return height_; }

void RenderDevice::Resize(int width, int height) {
    if (window_) {
        int w = 0, h = 0;
        // The output size is in pixels, which on high-DPI displays can differ from the window's
        // own size.
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        // A grown window (maximised, fullscreen) keeps drawing into the old
        // viewport with some drivers until it is set again.
        if (w != width_ || h != height_) SDL_RenderSetViewport(renderer_, nullptr);
        width_ = w;
        height_ = h;
        return;
    }
    // An unchanged size keeps the renderer, and with it every uploaded texture and layer.
    if (renderer_ && width == width_ && height == height_) return;
    if (width <= 0 || height <= 0) {
        Log::Error("RenderDevice: bad headless size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    // The new surface and renderer are complete before the old ones are touched, so a failure
    // leaves the device working at its former size.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kGpuFormat);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        Log::Error(std::string("RenderDevice: cannot create a software renderer: ") + SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return;
    }
    // Textures belong to the renderer they were made with.
    DropAllTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = r;
    surface_ = s;
    software_ = true;
    width_ = width;
    height_ = height;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// Folds a block of bytes into fingerprint_, eight at a time, so both values and order of calls
// count. For 12 bytes, one full word is mixed in the loop and the remaining 4 bytes go into tail.
void RenderDevice::Mix(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t h = fingerprint_;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // Multiplication carries changes only towards higher bits; this shift brings them back
        // down for the next round.
        h ^= h >> 29;
    }
    // Starts as the length, so a block of exact words still ends with a distinct step: 16 bytes
    // make two rounds and leave tail at 16. The partial word overwrites only its first bytes.
    uint64_t tail = bytes;
    std::memcpy(&tail, p + i, bytes - i);
    h = (h ^ tail ^ (static_cast<uint64_t>(bytes) << 56)) * 0x100000001b3ull;
    fingerprint_ = h ^ (h >> 31);
}

// Hashes count elements, skipping the bytes between them, which may belong to other vertex fields.
// Packed data goes through Mix in one block, so the same values packed and interleaved give
// different fingerprints.
void RenderDevice::MixStrided(const void* data, int stride, int elementBytes, int count) {
    if (!data || count <= 0) {
        // A missing array still leaves a mark, so it differs from a call that never mentions one.
        const int none[2] = {-1, count};
        Mix(none, sizeof none);
        return;
    }
    if (stride == elementBytes) {
        Mix(data, static_cast<size_t>(elementBytes) * static_cast<size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i) Mix(static_cast<const uint8_t*>(data) + static_cast<size_t>(i) * stride, elementBytes);
}

// A texture counts by address, version and filter, not by its pixels, so a pixel change shows only
// through Version(). Textures not decoded yet are noted for DecodeNoted to handle together.
void RenderDevice::MixTexture(const Texture* tex) {
    struct {
        const Texture* tex;
        uint32_t version;
        int filter;
    } id{tex, tex ? tex->Version() : 0u, tex ? static_cast<int>(tex->filter) : -1};
    Mix(&id, sizeof id);
    if (tex && !tex->Decoded()) undecoded_.push_back(tex);
}

void RenderDevice::DecodeNoted() {
    Texture::DecodeAll(std::move(undecoded_));
    // A moved-from vector has unspecified contents; clearing makes it an empty list again.
    undecoded_.clear();
}

void RenderDevice::Clear(Color color) {
    Color32 c = Color32::From(color);
    if (fingerprinting_) {
        // Each kind of recorded call leads with its own number, so calls of different kinds with
        // equal arguments hash apart.
        const int op[2] = {1, 0};
        Mix(op, sizeof op);
        Mix(&c, sizeof c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void RenderDevice::FillRect(Rect screen, Color color) {
    Color32 c = Color32::From(color);
    SDL_Rect r = ToSdl(screen);
    if (fingerprinting_) {
        const int op[6] = {2, r.x, r.y, r.w, r.h, static_cast<int>(c.r | c.g << 8 | c.b << 16 | uint32_t(c.a) << 24)};
        Mix(op, sizeof op);
        return;
    }
    // An opaque colour simply replaces what is there, so blending would be wasted work.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderDevice::SetClip(const Rect* screenPixels) {
    if (fingerprinting_) {
        // ToSdl never returns a negative width or height, so this marker for no clip cannot equal
        // a real clip.
        SDL_Rect r = screenPixels ? ToSdl(*screenPixels) : SDL_Rect{-1, -1, -1, -1};
        const int op[5] = {3, r.x, r.y, r.w, r.h};
        Mix(op, sizeof op);
        return;
    }
    if (!screenPixels) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = ToSdl(*screenPixels);
    SDL_RenderSetClipRect(renderer_, &r);
}

// Returns this device's copy of tex, creating it, uploading pixels or changing its filter only
// where it is out of date. Null means nothing to draw: no texture, an empty one, or a failed
// creation. opaque is written only on success.
SDL_Texture* RenderDevice::GpuTexture(const Texture* tex, bool* opaque) {
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return nullptr;
    // The GPU copy list is bookkeeping, not part of the texture's value.
    auto* t = const_cast<Texture*>(tex);
    Texture::GpuCopy* g = t->FindGpuCopy(this);
    // An SDL texture's size is fixed at creation, so a resized image needs a new one.
    if (g && (g->width != tex->Width() || g->height != tex->Height())) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(g->handle));
        t->DropGpuCopy(this);
        g = nullptr;
    }
    if (!g) {
        SDL_Texture* s = SDL_CreateTexture(renderer_, kGpuFormat, SDL_TEXTUREACCESS_STATIC, tex->Width(), tex->Height());
        if (!s) {
            Log::Error("RenderDevice: cannot create texture '" + tex->name + "': " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
        g = &t->AddGpuCopy(this, s);
        g->width = tex->Width();
        g->height = tex->Height();
        g->filter = tex->filter;
        SDL_SetTextureScaleMode(s, tex->filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        textures_.insert(t);
    }
    auto* s = static_cast<SDL_Texture*>(g->handle);
    if (g->version != tex->Version()) {
        const Image& img = tex->Pixels();
        // Scratch space shared by all uploads; it keeps its capacity between them.
        static std::vector<uint8_t> converted;
        converted.resize(img.SizeBytes());
        SDL_ConvertPixels(img.Width(), img.Height(), SDL_PIXELFORMAT_RGBA32, img.Data(), img.Width() * 4, kGpuFormat,
                          converted.data(), img.Width() * 4);
        SDL_UpdateTexture(s, nullptr, converted.data(), img.Width() * 4);
        const uint8_t* px = img.Data();
        const size_t n = img.SizeBytes();
        // Walks the alpha bytes at 3, 7, 11 and so on, stopping at the first that is not 255. For
        // two pixels n is 8: if both are opaque i ends at 11 and the copy is opaque; a translucent
        // second pixel stops it at 7.
        size_t i = 3;
        while (i < n && px[i] == 255) i += 4;
        g->opaque = i >= n;
        g->version = tex->Version();
        ++counters_.uploads;
    }
    // The filter is a setting of the SDL texture, so changing it needs no new upload.
    if (g->filter != tex->filter) {
        SDL_SetTextureScaleMode(s, tex->filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        g->filter = tex->filter;
    }
    if (opaque) *opaque = g->opaque;
    return s;
}

// Erasing the pointer keeps DropAllTextures from visiting a texture that no longer exists.
void RenderDevice::OnTextureDestroyed(Texture* texture, void* gpuHandle) {
    if (gpuHandle) SDL_DestroyTexture(static_cast<SDL_Texture*>(gpuHandle));
    textures_.erase(texture);
}

// Releases only the GPU side. The Texture objects live on, and GpuTexture makes a new copy when
// one is next drawn.
void RenderDevice::DropAllTextures() {
    DropLayers();
    for (Texture* t : textures_) {
        if (Texture::GpuCopy* g = t->FindGpuCopy(this)) SDL_DestroyTexture(static_cast<SDL_Texture*>(g->handle));
        t->DropGpuCopy(this);
    }
    textures_.clear();
}

// Draws triangles from separate or interleaved arrays; strides are in bytes. A textured call
// without uv draws nothing, while null colours mean white. Without indices, each three vertices in
// a row form a triangle.
void RenderDevice::DrawGeometry(const Texture* tex, const float* xy, int xyStride, const Color32* colors,
                                int colorStride, const float* uv, int uvStride, int numVertices, const int* indices,
                                int numIndices) {
    if (!xy || numVertices <= 0) return;
    if (fingerprinting_) {
        // The -1 keeps a call without indices apart from one whose index list is empty.
        const int op[3] = {4, numVertices, indices ? numIndices : -1};
        Mix(op, sizeof op);
        MixTexture(tex);
        MixStrided(xy, xyStride, 8, numVertices);
        MixStrided(colors, colorStride, 4, numVertices);
        if (tex) MixStrided(uv, uvStride, 8, numVertices);
        if (indices) Mix(indices, static_cast<size_t>(numIndices) * sizeof(int));
        return;
    }
    SDL_Texture* s = nullptr;
    bool opaque = false;
    if (tex) {
        s = GpuTexture(tex, &opaque);
        if (!s || !uv) return;
    }
    if (!colors) {
        // The caller's stride described an array that isn't there, so it is replaced along with
        // the pointer.
        colors = WhiteColors(numVertices).data();
        colorStride = sizeof(Color32);
    }
    static_assert(sizeof(Color32) == sizeof(SDL_Color));
    // An opaque texture drawn untinted blends to exactly its own texels, and
    // SDL copies it several times faster unblended (the room's backdrop).
    bool plain = opaque;
    // Stops at the first tinted vertex. Without a texture plain is false from the start, so the
    // blend mode calls below never see a null s.
    for (int i = 0; i < numVertices && plain; ++i) {
        const auto* c = reinterpret_cast<const Color32*>(reinterpret_cast<const uint8_t*>(colors) + size_t(i) * colorStride);
        plain = c->r == 255 && c->g == 255 && c->b == 255 && c->a == 255;
    }
    if (plain) SDL_SetTextureBlendMode(s, SDL_BLENDMODE_NONE);
    int rc = SDL_RenderGeometryRaw(renderer_, s, xy, xyStride, reinterpret_cast<const SDL_Color*>(colors),
                                   colorStride, s ? uv : nullptr, s ? uvStride : 0, numVertices, indices,
                                   indices ? numIndices : 0, indices ? 4 : 0);
    if (plain) SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
    if (rc != 0 && !geometryErrorLogged_) {
        geometryErrorLogged_ = true;  // once: a bad call tends to repeat every frame
        Log::Error(std::string("RenderDevice: geometry not drawn: ") + SDL_GetError());
    }
    ++counters_.geometryCalls;
    counters_.vertices += static_cast<uint64_t>(numVertices);
}

// Corners run from (x, y) around the rectangle, and the two triangles share the diagonal from 0 to
// 2. A dst of 10, 20, 4, 2 gives (10,20), (14,20), (14,22), (10,22). The strides of 8 are two
// floats.
void RenderDevice::DrawTexturedQuad(const Texture* tex, Rect dst, Rect uv, Color32 tint) {
    float xy[8] = {dst.x, dst.y, dst.x + dst.w, dst.y, dst.x + dst.w, dst.y + dst.h, dst.x, dst.y + dst.h};
    float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.w, v1 = uv.y + uv.h;
    float uvs[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    Color32 c[4] = {tint, tint, tint, tint};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(tex, xy, 8, c, 4, tex ? uvs : nullptr, 8, 4, idx, 6);
}

// FillRects passes plain groups of four ints as SDL_Rect.
static_assert(sizeof(SDL_Rect) == 4 * sizeof(int));

// Both rectangles are x, y, width, height in whole texels and pixels, so no rounding takes place
// here. The blend mode belongs to the shared SDL texture and is set back to BLEND because
// DrawGeometry relies on it.
void RenderDevice::CopyTexels(const Texture* tex, const int src[4], const int dst[4], bool blend) {
    if (fingerprinting_) {
        const int op[10] = {5, src[0], src[1], src[2], src[3], dst[0], dst[1], dst[2], dst[3], blend ? 1 : 0};
        Mix(op, sizeof op);
        MixTexture(tex);
        return;
    }
    SDL_Texture* s = GpuTexture(tex);
    if (!s || dst[2] <= 0 || dst[3] <= 0 || src[2] <= 0 || src[3] <= 0) return;
    const SDL_Rect sr{src[0], src[1], src[2], src[3]}, dr{dst[0], dst[1], dst[2], dst[3]};
    SDL_SetTextureBlendMode(s, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, s, &sr, &dr);
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
    ++counters_.geometryCalls;
}

void RenderDevice::FillRects(const int* xywh, int count, Color32 c) {
    // Tested before fingerprinting, so a call that would change no pixel leaves the fingerprint
    // alone too.
    if (count <= 0 || c.a == 0) return;
    if (fingerprinting_) {
        const int op[2] = {6, count};
        Mix(op, sizeof op);
        Mix(&c, sizeof c);
        Mix(xywh, static_cast<size_t>(count) * 4 * sizeof(int));
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRects(renderer_, reinterpret_cast<const SDL_Rect*>(xywh), count);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++counters_.geometryCalls;
}

bool RenderDevice::CanUseLayers() const {
    return software_ && !layersFailed_ && renderer_ && SDL_RenderTargetSupported(renderer_);
}

// A linear search. The pointer holds only until a layer is added or removed.
RenderDevice::Layer* RenderDevice::FindLayer(uint64_t key) {
    for (auto& [k, layer] : layers_)
        if (k == key) return &layer;
    return nullptr;
}

const RenderDevice::Layer* RenderDevice::FindLayer(uint64_t key) const {
    return const_cast<RenderDevice*>(this)->FindLayer(key);
}

// Tells what the layer currently shows; 0 means nothing usable, as with an unknown key or while
// the layer is being redrawn.
uint64_t RenderDevice::LayerContent(uint64_t key) const {
    const Layer* layer = FindLayer(key);
    // A layer of another output size holds nothing the screen can use.
    return layer && layer->width == width_ && layer->height == height_ ? layer->content : 0;
}

// Reports whether content equals the value given for this key the last time, then remembers it.
// Calls with 7, 7, 9, 9 answer true on the second and fourth and false on the third. A new key
// gets an entry without a texture, which BeginLayer can fill later.
bool RenderDevice::LayerStill(uint64_t key, uint64_t content) {
    Layer* layer = FindLayer(key);
    if (!layer) layer = &layers_.emplace_back(key, Layer{}).second;
    const bool still = layer->lastStraight == content;
    layer->lastStraight = content;
    return still;
}

// Redirects drawing into the layer. Call EndLayer only after true; on false the target is
// unchanged and the caller draws directly.
bool RenderDevice::BeginLayer(uint64_t key) {
    if (fingerprinting_ || !CanUseLayers() || width_ <= 0 || height_ <= 0) return false;
    Layer* layer = FindLayer(key);
    if (!layer) layer = &layers_.emplace_back(key, Layer{}).second;
    if (layer->texture && (layer->width != width_ || layer->height != height_)) {
        SDL_DestroyTexture(layer->texture);
        layer->texture = nullptr;
    }
    // Cleared before drawing, so a layer that fails or is left half drawn is not taken for
    // finished.
    layer->content = 0;
    if (!layer->texture) {
        layer->texture = SDL_CreateTexture(renderer_, kGpuFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!layer->texture) {
            // Once: the frame is drawn straight from now on.
            layersFailed_ = true;
            Log::Error(std::string("RenderDevice: cannot make a layer: ") + SDL_GetError());
            return false;
        }
        layer->width = width_;
        layer->height = height_;
        // A layer replaces the pixels under it, alpha included, rather than blending with them.
        SDL_SetTextureBlendMode(layer->texture, SDL_BLENDMODE_NONE);
    }
    // EndLayer returns to this target. There is room for just one, so layers must not be nested.
    outerTarget_ = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, layer->texture) != 0) {
        layersFailed_ = true;
        Log::Error(std::string("RenderDevice: cannot draw into a layer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void RenderDevice::EndLayer(uint64_t key, uint64_t content) {
    if (fingerprinting_) return;
    SDL_SetRenderTarget(renderer_, outerTarget_);
    outerTarget_ = nullptr;
    // Only now, with the drawing done, does the layer claim its content.
    if (Layer* layer = FindLayer(key)) layer->content = content;
}

void RenderDevice::DrawLayer(uint64_t key, const int rect[4]) {
    if (fingerprinting_) {
        const int op[5] = {7, rect[0], rect[1], rect[2], rect[3]};
        Mix(op, sizeof op);
        const uint64_t content = LayerContent(key);
        // The content value stands for the layer's pixels, so redrawing it with other content
        // changes the fingerprint.
        Mix(&content, sizeof content);
        return;
    }
    Layer* layer = FindLayer(key);
    if (!layer || !layer->texture || rect[2] <= 0 || rect[3] <= 0) return;
    const SDL_Rect r{rect[0], rect[1], rect[2], rect[3]};
    // Source and destination are the same rectangle because a layer shares the screen's
    // coordinates; nothing is scaled.
    SDL_RenderCopy(renderer_, layer->texture, &r, &r);
    ++counters_.geometryCalls;
}

void RenderDevice::KeepLayers(const uint64_t* keys, size_t count) {
    if (fingerprinting_) return;
    // Runs backwards so that erasing an entry shifts only those already checked. With a count of 0
    // no key matches and every layer goes.
    for (size_t i = layers_.size(); i-- > 0;) {
        if (std::find(keys, keys + count, layers_[i].first) != keys + count) continue;
        if (layers_[i].second.texture) SDL_DestroyTexture(layers_[i].second.texture);
        layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RenderDevice::DropLayers() {
    // A layer may still be the render target, so drawing returns to the default one before the
    // textures are destroyed.
    if (renderer_ && !layers_.empty()) SDL_SetRenderTarget(renderer_, nullptr);
    outerTarget_ = nullptr;
    for (auto& [key, layer] : layers_)
        if (layer.texture) SDL_DestroyTexture(layer.texture);
    layers_.clear();
}

// Reads the current render target as RGBA bytes, the layout Image uses. Call it before Present,
// since SDL leaves the back buffer's contents undefined afterwards.
Image RenderDevice::ReadPixels() {
    Image img(width_, height_);
    if (img.Empty()) return img;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.Data(), width_ * 4) != 0)
        Log::Error(std::string("RenderDevice: cannot read pixels: ") + SDL_GetError());
    return img;
}

void RenderDevice::Present() { SDL_RenderPresent(renderer_); }

}  // namespace engine
