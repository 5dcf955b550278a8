/*
 * Stores RGBA bytes in one packed vector and does clipped pixel access, filling, scaling and
 * cropping on it. Constructed sizes pass through SizeAllowed before any allocation, so a refused
 * size leaves an empty image instead of an error. Resized and Cropped build a new image and leave
 * the source untouched, while Resize replaces its own pixels with what Resized returns. All of
 * them rely on pixel (x, y) starting at byte (y * width + x) * 4.
 */
#include "engine/assets/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Image::SizeAllowed(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
    // Both sides are at most 8192 here, so the product is at most 256 MiB and cannot overflow
    // size_t. The byte limit can still refuse a size whose sides pass: 4096 x 4096 is exactly 64
    // MiB and is accepted, 8192 x 8192 is not.
    return std::size_t(width) * std::size_t(height) * 4 <= kMaxImageBytes;
}

Image::Image(int width, int height, Color32 fill) {
    // Returning before the members are set keeps 0 x 0 paired with an empty vector, so the bounds
    // tests below reject every coordinate of such an image.
    if (!SizeAllowed(width, height)) return;
    width_ = width;
    height_ = height;
    pixels_.resize(std::size_t(width) * std::size_t(height) * 4);
    Fill(fill);
}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::Fill(Color32 c) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

namespace {

// Source coordinate of a destination pixel centre.
inline float SourcePos(int dst, int dstSize, int srcSize) {
    // Maps centre to centre. Shrinking 4 pixels to 2 puts pixel 0 at 0.5 * 4 / 2 - 0.5 = 0.5,
    // midway between sources 0 and 1. Enlarging 2 to 4 gives -0.25, so the result needs clamping.
    return (float(dst) + 0.5f) * float(srcSize) / float(dstSize) - 0.5f;
}

}  // namespace

Image Image::Resized(int width, int height, ResizeFilter filter) const {
    if (!SizeAllowed(width, height) || Empty()) return {};
    Image out(width, height);
    const std::uint8_t* src = pixels_.data();
    std::uint8_t* dst = out.pixels_.data();
    const std::size_t stride = std::size_t(width_) * 4;

    if (filter == ResizeFilter::Point) {
        std::vector<int> xs(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            // Integer form of floor((x + 0.5) * width_ / width), in 64 bits to avoid overflow.
            // Going from 4 to 2 columns picks sources 1 and 3.
            xs[std::size_t(x)] = std::min(width_ - 1, int((std::int64_t(x) * 2 + 1) * width_ / (std::int64_t(width) * 2)));
        }
        for (int y = 0; y < height; ++y) {
            int sy = std::min(height_ - 1, int((std::int64_t(y) * 2 + 1) * height_ / (std::int64_t(height) * 2)));
            const std::uint8_t* row = src + std::size_t(sy) * stride;
            for (int x = 0; x < width; ++x, dst += 4) std::copy_n(row + std::size_t(xs[std::size_t(x)]) * 4, 4, dst);
        }
        return out;
    }

    // The two source indices to blend along one axis; i1 gets weight t and i0 gets 1 - t.
    struct Tap {
        int i0, i1;
        float t;
    };
    // Computed once per axis, since column weights are the same for every row. At the far edge i0
    // and i1 are both the last index and t is 0, so nothing is read outside the source.
    auto taps = [](int dstSize, int srcSize) {
        std::vector<Tap> v(static_cast<std::size_t>(dstSize));
        for (int d = 0; d < dstSize; ++d) {
            float s = std::clamp(SourcePos(d, dstSize, srcSize), 0.0f, float(srcSize - 1));
            int i0 = int(s);
            v[std::size_t(d)] = {i0, std::min(i0 + 1, srcSize - 1), s - float(i0)};
        }
        return v;
    };
    const std::vector<Tap> tx = taps(width, width_), ty = taps(height, height_);
    for (int y = 0; y < height; ++y) {
        const Tap& vy = ty[std::size_t(y)];
        const std::uint8_t* r0 = src + std::size_t(vy.i0) * stride;
        const std::uint8_t* r1 = src + std::size_t(vy.i1) * stride;
        for (int x = 0; x < width; ++x, dst += 4) {
            const Tap& vx = tx[std::size_t(x)];
            const std::uint8_t* p[4] = {r0 + vx.i0 * 4, r0 + vx.i1 * 4, r1 + vx.i0 * 4, r1 + vx.i1 * 4};
            const float w[4] = {(1 - vx.t) * (1 - vy.t), vx.t * (1 - vy.t), (1 - vx.t) * vy.t, vx.t * vy.t};
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                // Colour is weighted by alpha as well as by distance. Halfway between opaque red
                // and transparent black, a is 127.5 and r / a is still 255, so the result is pure
                // red with alpha 128.
                float wa = w[k] * p[k][3];
                a += wa;
                r += wa * p[k][0];
                g += wa * p[k][1];
                b += wa * p[k][2];
            }
            // The sum is 0 when no contributing pixel has alpha; there is then no colour to
            // recover and the division must be skipped.
            if (a > 0) {
                dst[0] = std::uint8_t(std::lround(std::min(255.0f, r / a)));
                dst[1] = std::uint8_t(std::lround(std::min(255.0f, g / a)));
                dst[2] = std::uint8_t(std::lround(std::min(255.0f, b / a)));
            } else {
                dst[0] = dst[1] = dst[2] = 0;
            }
            dst[3] = std::uint8_t(std::lround(std::min(255.0f, a)));
        }
    }
    return out;
}

bool Image::Resize(int width, int height, ResizeFilter filter) {
    // Resized reports refusal only through an empty image, so the same tests run first to keep
    // that from replacing the current pixels.
    if (!SizeAllowed(width, height) || Empty()) return false;
    *this = Resized(width, height, filter);
    return true;
}

Image Image::Cropped(int x, int y, int width, int height) const {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Summed in 64 bits so that a large width cannot wrap. In an image 100 wide, x = 90 with width
    // = 20 ends at 100 and yields 10 columns.
    int x1 = int(std::min<std::int64_t>(std::int64_t(x) + width, width_));
    int y1 = int(std::min<std::int64_t>(std::int64_t(y) + height, height_));
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(x1 - x0, y1 - y0);
    const std::size_t rowBytes = std::size_t(x1 - x0) * 4;
    for (int row = y0; row < y1; ++row) {
        std::copy_n(&pixels_[(std::size_t(row) * std::size_t(width_) + std::size_t(x0)) * 4], rowBytes,
                    &out.pixels_[std::size_t(row - y0) * rowBytes]);
    }
    return out;
}

}  // namespace engine
