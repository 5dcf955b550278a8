// RGBA images: 8-bit for what we write, float (premultiplied) while we filter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

// Rows run top to bottom, as in a PNG file.
struct Image8 {
    int w = 0, h = 0;
    std::vector<Rgba8> px;
    Image8() = default;
    Image8(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height)) {}
    Rgba8& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
    const Rgba8& at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

struct PremulF {
    float r = 0, g = 0, b = 0, a = 0;
};

struct ImageF {
    int w = 0, h = 0;
    std::vector<PremulF> px;
    ImageF() = default;
    ImageF(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height)) {}
    PremulF& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
    const PremulF& at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// Writes 8-bit RGBA without time stamps or text chunks, so equal pixels give
// equal files. Throws std::runtime_error naming the path on failure.
void WritePng(const std::string& path, const Image8& img);
Image8 ReadPng(const std::string& path);

// Source-over blend of src onto dst at (dx, dy), src scaled by integer-free
// nearest sampling to (sw x sh) pixels, optionally mirrored, with an extra
// opacity. Used for previews, the map and backgrounds.
void Blit(Image8& dst, const Image8& src, double dx, double dy, double sw, double sh,
          bool flipX = false, double opacity = 1.0);
void BlendPixel(Image8& dst, int x, int y, Rgba8 c, double opacity = 1.0);

} // namespace content
