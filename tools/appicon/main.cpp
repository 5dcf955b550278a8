// appicon: draws the game's desktop icon in the usual sizes from one of the
// game's own pictures: a pink rounded tile with a cream card, and on it the
// picture half in colour and half still grey, as on the painting board.
//
//   appicon COLOR.png GRAY.png OUTDIR [SIZE...]
// writes OUTDIR/SIZExSIZE.png for each size (default 16 24 32 48 64 128 256 512).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

Rgba Over(Rgba top, Rgba under) {
    const float k = 1 - top.a;
    return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

Rgba Solid(float r, float g, float b, float a = 1) { return {r * a, g * a, b * a, a}; }

// Inside a rounded square centred at 0.5, half side h, corner radius rad.
bool InRounded(float u, float v, float h, float rad) {
    const float dx = std::max(std::fabs(u - 0.5f) - (h - rad), 0.0f);
    const float dy = std::max(std::fabs(v - 0.5f) - (h - rad), 0.0f);
    return std::fabs(u - 0.5f) <= h && std::fabs(v - 0.5f) <= h && dx * dx + dy * dy <= rad * rad;
}

Rgba Sample(const engine::Image& img, float u, float v) {
    const int x = std::clamp(static_cast<int>(u * img.Width()), 0, img.Width() - 1);
    const int y = std::clamp(static_cast<int>(v * img.Height()), 0, img.Height() - 1);
    const engine::Color32 c = img.GetPixel(x, y);
    return Solid(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// The icon at a point of the unit square (v down).
Rgba Shade(const engine::Image& color, const engine::Image& gray, float u, float v) {
    Rgba out;
    if (InRounded(u, v, 0.47f, 0.11f)) out = Solid(1.0f, 0.44f - 0.10f * v, 0.64f - 0.08f * v);
    if (InRounded(u, v, 0.38f, 0.07f)) out = Solid(0.98f, 0.95f, 0.91f);
    const float lo = 0.19f, hi = 0.81f;
    if (u >= lo && u < hi && v >= lo && v < hi) {
        const float pu = (u - lo) / (hi - lo), pv = (v - lo) / (hi - lo);
        // Painted above the diagonal, still grey below it.
        const engine::Image& img = pu + pv < 1.15f ? color : gray;
        out = Over(Sample(img, pu, pv), out);
    }
    return out;
}

engine::Image Render(const engine::Image& color, const engine::Image& gray, int size) {
    engine::Image out(size, size);
    const int ss = 8;  // samples per pixel side
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    const Rgba s = Shade(color, gray, (x + (i + 0.5f) / ss) / size, (y + (j + 0.5f) / ss) / size);
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            const float n = ss * ss, a = sum.a / n;
            auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
            if (a <= 0) continue;
            out.SetPixel(x, y, {byte(sum.r / n / a), byte(sum.g / n / a), byte(sum.b / n / a), byte(a)});
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: appicon COLOR.png GRAY.png OUTDIR [SIZE...]\n");
        return 2;
    }
    engine::ImageResult color = engine::LoadImageFile(argv[1]);
    engine::ImageResult gray = engine::LoadImageFile(argv[2]);
    if (!color.ok || !gray.ok) {
        std::fprintf(stderr, "appicon: %s\n", (!color.ok ? color.error : gray.error).c_str());
        return 1;
    }
    std::vector<int> sizes;
    for (int i = 4; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    std::error_code ec;
    std::filesystem::create_directories(argv[3], ec);
    for (int s : sizes) {
        if (s < 8 || s > 1024) {
            std::fprintf(stderr, "appicon: bad size %d\n", s);
            return 2;
        }
        const std::string path = std::string(argv[3]) + "/" + std::to_string(s) + "x" + std::to_string(s) + ".png";
        engine::SaveResult r = engine::SavePng(path, Render(color.image, gray.image, s));
        if (!r.ok) {
            std::fprintf(stderr, "appicon: %s: %s\n", path.c_str(), r.error.c_str());
            return 1;
        }
    }
    return 0;
}
