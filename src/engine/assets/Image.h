// Image: CPU pixels, RGBA 8 bits a channel, rows stored top to bottom
// (row 0 is the top row, y grows downwards), no padding between rows.
// Pixel access, point and bilinear resize, crop; PNG and JPEG decoding and
// PNG encoding with size limits.
//
// Decoders refuse images over kMaxImageSide pixels a side or over
// kMaxImageBytes decoded, checked from the header before any pixel memory is
// allocated. Truncated or damaged data is refused. Every failure is returned
// as text in the result, never thrown.
//
// Not offered: GPU textures (Texture.h), colour management (ICC profiles and
// gamma chunks are ignored: stored values are used as they are), EXIF
// orientation, animation, other formats.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

inline constexpr int kMaxImageSide = 8192;
inline constexpr std::size_t kMaxImageBytes = std::size_t{64} << 20;  // decoded RGBA

enum class ResizeFilter { Point, Bilinear };

class Image {
public:
    Image() = default;
    // Filled with `fill` (transparent black by default). A size that is not
    // positive or over the limits gives an empty image.
    Image(int width, int height, Color32 fill = {});

    // True for sizes a decoder or Resize accepts.
    static bool SizeAllowed(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    std::size_t SizeBytes() const { return pixels_.size(); }
    // width * 4 bytes a row, the top row first.
    std::uint8_t* Data() { return pixels_.data(); }
    const std::uint8_t* Data() const { return pixels_.data(); }

    // Out of range reads give transparent black; out of range writes are ignored.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);

    // A copy scaled to width x height; empty when the size is not allowed.
    // Bilinear weights colours by alpha, so transparent pixels do not darken edges.
    Image Resized(int width, int height, ResizeFilter filter) const;
    // In place; false (and unchanged) when the size is not allowed.
    bool Resize(int width, int height, ResizeFilter filter);
    // The part of the rectangle (x, y from the top left) inside the image.
    Image Cropped(int x, int y, int width, int height) const;

    bool operator==(const Image&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

struct ImageResult {
    bool ok = false;
    std::string error;  // empty when ok
    Image image;
};

struct PngResult {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
};

struct SaveResult {
    bool ok = false;
    std::string error;
};

// PNG or JPEG, told apart by their signatures.
ImageResult DecodeImage(std::span<const std::uint8_t> bytes);
// The pixel size a PNG or JPEG header announces, read without decoding
// anything; false when no header is found.
bool PeekImageSize(std::span<const std::uint8_t> bytes, int& width, int& height);
ImageResult LoadImageFile(const std::string& path);
PngResult EncodePng(const Image& image);
// Written atomically: the old file stays whole until the new one is complete.
SaveResult SavePng(const std::string& path, const Image& image);

}  // namespace engine
