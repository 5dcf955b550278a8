// Texture: CPU pixels (always readable and writable) plus lazily created GPU
// copies, one per render device, re-uploaded when Version() changes.
// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
//
// Pixel coordinates of GetPixel/SetPixel and Sprite::rect are y up: y = 0 is
// the BOTTOM row, as in typical engines. Pixels() is the raw Image, row 0 at
// the top. After writing pixels call Apply() so devices upload them again.
// Not thread-safe; the GPU side is handled by engine::RenderDevice.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/core/Math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture;

// Implemented by a render device that keeps GPU copies of textures.
class TextureCacheOwner {
public:
    virtual void OnTextureDestroyed(Texture* texture, void* gpuHandle) = 0;

protected:
    ~TextureCacheOwner() = default;
};

class Texture {
public:
    // Transparent black pixels.
    static std::shared_ptr<Texture> Create(int width, int height);
    static std::shared_ptr<Texture> FromImage(Image image);
    // PNG or JPEG; logs an error and returns nullptr on failure.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // For the game's own art: reads the file and its header now (nullptr
    // as Load when either fails) and decodes the pixels when they are first
    // read, usually at the first draw, so art no screen has shown yet costs
    // neither start-up time nor memory. Pixels that fail to decode then are
    // logged and left transparent.
    static std::shared_ptr<Texture> LoadDeferred(const std::string& path);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // Inline: painting checks the board's texture size once a tile.
    int Width() const { return Decoded() ? image_.Width() : deferredWidth_; }
    int Height() const { return Decoded() ? image_.Height() : deferredHeight_; }

    Image& Pixels() {
        Decode();
        return image_;
    }
    const Image& Pixels() const {
        Decode();
        return image_;
    }
    // False until the pixels of a deferred load are decoded.
    bool Decoded() const { return !encoded_.load(std::memory_order_acquire); }
    // Decodes the pending ones of these side by side on a few threads (a
    // screen's first frame needs a dozen at once); the rest of the texture
    // is touched on the calling thread only, which logs any failure.
    static void DecodeAll(std::vector<const Texture*> textures);
    // y = 0 is the bottom row. Out of range reads give transparent black,
    // out of range writes are ignored.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Replaces the pixels (and size) at once; marks the GPU copy stale.
    void SetImage(Image image);
    // Marks the GPU copies stale; they are uploaded before the next draw.
    void Apply() { ++version_; }
    uint32_t Version() const { return version_; }

    FilterMode filter = FilterMode::Bilinear;
    std::string name;

    // GPU copies, for render devices only.
    struct GpuCopy {
        TextureCacheOwner* owner = nullptr;
        void* handle = nullptr;
        uint32_t version = 0;
        FilterMode filter = FilterMode::Bilinear;
        int width = 0, height = 0;
        bool opaque = false;  // every texel of the uploaded version has alpha 255
    };
    GpuCopy* FindGpuCopy(const TextureCacheOwner* owner);
    GpuCopy& AddGpuCopy(TextureCacheOwner* owner, void* handle);
    // Forgets the copy without notifying its owner (the owner destroys it).
    void DropGpuCopy(const TextureCacheOwner* owner);

private:
    explicit Texture(Image image);
    void Decode() const {
        if (encoded_.load(std::memory_order_acquire)) DecodeNow();
    }
    void DecodeNow() const;
    // Takes the decoded pixels (or logs why there are none); decodeMutex_ held.
    void Adopt(ImageResult r) const;
    mutable Image image_;
    // The file of a deferred load, until its pixels are decoded.
    mutable std::atomic<std::vector<uint8_t>*> encoded_{nullptr};
    mutable std::mutex decodeMutex_;
    std::string path_;
    int deferredWidth_ = 0, deferredHeight_ = 0;
    uint32_t version_ = 1;
    std::vector<GpuCopy> gpu_;
};

// Nine-slice border in pixels.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Border&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    std::shared_ptr<Texture> texture;
    Rect rect;                  // pixels within the texture, y up from the bottom
    Vec2 pivot{0.5f, 0.5f};     // normalized within rect
    float pixelsPerUnit = 100;
    std::string name;
    Border border;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100, std::string name = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    // rect size / pixelsPerUnit.
    Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    // rect as normalized texture coordinates with v DOWN from the top (what
    // RenderDevice expects). {0,0,1,1} when there is no texture.
    Rect UV() const;
};

}  // namespace engine
