/*
 * Draws antialiased 2D art in software and saves it as PNG. A shape is a function from a point to
 * its signed distance from the edge in pixels, negative inside, so shapes combine by wrapping one
 * function in another, and nothing is rasterised until a canvas fill samples the result at pixel
 * centres. Fills turn distance into coverage, take a colour from a paint function and blend it in
 * call order, later calls on top. Canvas pixels are premultiplied float RGBA, while paints, get()
 * and the exported bytes use straight alpha. Text takes another route: FreeType glyphs become a
 * coverage mask, which can be dilated and then filled like a shape. Y grows downward throughout.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

namespace uikit {

namespace {
constexpr double kPi = 3.14159265358979323846;
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double smooth(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double len(V a) { return std::sqrt(dot(a, a)); }

// Takes 0xRRGGBB, with alpha passed separately: 0xFF8000 gives r = 1, g = 128/255 (about 0.502), b
// = 0.
C hex(uint32_t rgb, double a) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}
// Interpolates straight colours and alpha. t is not clamped here, so the gradients clamp it before
// calling.
C mix(C a, C b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
C withAlpha(C c, double a) { return {c.r, c.g, c.b, a}; }
// Factors up to 1 multiply towards black; above 1, the excess is the share of the way to white.
// 0.5 halves each channel, 1.25 goes a quarter of the way to white, and 2 or more gives white.
// Alpha is kept.
C shade(C c, double f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    double t = std::min(1.0, f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// ---- shapes ---------------------------------------------------------------

Sdf circle(V c, double r) {
    return [=](V p) { return len(p - c) - r; };
}

// An approximation that is zero exactly on the outline: the scaled distance k0 is corrected by its
// gradient k1. With radii 10 and 5, a point 20 right of the centre has k0 = 2 and k1 = 0.2, giving
// 2 * 1 / 0.2 = 10. Both radii must be non-zero.
Sdf ellipse(V c, V r) {
    return [=](V p) {
        V q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
        double k0 = len(q);
        double k1 = len(V{(p.x - c.x) / (r.x * r.x), (p.y - c.y) / (r.y * r.y)});
        // At the centre k1 is zero and the division would fail; the nearest edge there is the
        // smaller radius away.
        if (k1 < 1e-12) return -std::min(r.x, r.y);
        return k0 * (k0 - 1.0) / k1;
    };
}

Sdf roundBox(V c, V half, double radius) {
    return roundBox4(c, half, radius, radius, radius, radius);
}

// Each quadrant uses its own corner radius, picked by the signs of d; negative y is the top. With
// half size 10 and radius 4, a point 10 right of the centre has qx = 4 and qy = -6, so the result
// is 4 + 0 - 4 = 0, on the edge. At the centre it is 0 - 6 - 4 = -10.
Sdf roundBox4(V c, V half, double tl, double tr, double br, double bl) {
    return [=](V p) {
        V d = p - c;
        double r = d.y < 0 ? (d.x < 0 ? tl : tr) : (d.x < 0 ? bl : br);
        double qx = std::fabs(d.x) - half.x + r;
        double qy = std::fabs(d.y) - half.y + r;
        double outside = len(V{std::max(qx, 0.0), std::max(qy, 0.0)});
        return outside + std::min(std::max(qx, qy), 0.0) - r;
    };
}

Sdf capsule(V a, V b, double r) {
    return [=](V p) {
        V pa = p - a, ba = b - a;
        // h is the nearest position along the segment, 0 at a and 1 at b; clamping it makes the
        // round caps. The floor on the divisor lets a equal b, which leaves a plain circle.
        double h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-12), 0.0, 1.0);
        return len(pa - ba * h) - r;
    };
}

// Takes the nearest edge for the distance and counts edge crossings for the sign, so either
// winding works and self-overlapping areas alternate between inside and outside. The last vertex
// joins the first by itself. At least one vertex is required, since v[0] is read unconditionally.
Sdf polygon(std::vector<V> v) {
    return [v = std::move(v)](V p) {
        size_t n = v.size();
        double d = dot(p - v[0], p - v[0]);
        double s = 1.0;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            V e = v[j] - v[i];
            V w = p - v[i];
            V b = w - e * std::clamp(dot(w, e) / std::max(dot(e, e), 1e-12), 0.0, 1.0);
            d = std::min(d, dot(b, b));
            // Each crossing flips the sign. One end is tested with >= and the other with <, so a
            // vertex at exactly the height of p is not counted for both of its edges.
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        // Distances stay squared in the loop, so one square root is enough.
        return s * std::sqrt(d);
    };
}

// Overlapping capsules give round joins and ends. Fewer than two points produce no parts, and so
// an empty shape.
Sdf polyline(std::vector<V> pts, double r) {
    std::vector<Sdf> parts;
    for (size_t i = 0; i + 1 < pts.size(); ++i) parts.push_back(capsule(pts[i], pts[i + 1], r));
    return unite(std::move(parts));
}

Sdf ring(V c, double radius, double halfWidth) {
    return [=](V p) { return std::fabs(len(p - c) - radius) - halfWidth; };
}

// Runs from a0 towards increasing angle, clockwise on screen, with round caps at e0 and e1. Angles
// are in radians and a1 should not be below a0.
Sdf arc(V c, double radius, double hw, double a0, double a1) {
    V e0 = c + V{std::cos(a0), std::sin(a0)} * radius;
    V e1 = c + V{std::cos(a1), std::sin(a1)} * radius;
    double span = a1 - a0;
    return [=](V p) {
        V d = p - c;
        // Wraps the angle to an offset from a0 in [0, 2*pi), so arcs may cross the atan2 seam. For
        // 170 to 190 degrees, a point at 185 reads as -175; minus 170 is -345, plus 360 is 15,
        // within the span of 20.
        double t = std::fmod(std::atan2(d.y, d.x) - a0, 2 * kPi);
        if (t < 0) t += 2 * kPi;
        if (t <= span) return std::fabs(len(d) - radius) - hw;
        return std::min(len(p - e0), len(p - e1)) - hw;
    };
}

// Alternates outer and inner vertices, starting with an outer one straight up when rot is 0. Five
// points make ten vertices, 36 degrees apart.
Sdf star(V c, int points, double ro, double ri, double rot) {
    std::vector<V> v;
    for (int i = 0; i < points * 2; ++i) {
        double a = rot - kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? ro : ri;
        v.push_back(c + V{std::cos(a), std::sin(a)} * r);
    }
    return polygon(std::move(v));
}

Sdf heart(V c, double size) {
    return [=](V p) {
        // Works in unit space with the bottom tip at the origin, y pointing up and the left half
        // mirrored onto the right. The tip therefore lies half a size below c.
        V q{std::fabs(p.x - c.x) / size, (c.y + 0.5 * size - p.y) / size};
        double d;
        // Above the line x + y = 1 the nearest edge is the round lobe. Below it, the nearest is
        // either the notch at (0, 1) or the straight side along x = y, with points right of that
        // side being outside.
        if (q.y + q.x > 1.0) {
            d = len(q - V{0.25, 0.75}) - std::sqrt(2.0) / 4.0;
        } else {
            V a = q - V{0.0, 1.0};
            double m = 0.5 * std::max(q.x + q.y, 0.0);
            V b = q - V{m, m};
            d = std::sqrt(std::min(dot(a, a), dot(b, b))) * (q.x - q.y > 0 ? 1.0 : -1.0);
        }
        // Scales back to pixels so that edge softness does not depend on the size.
        return d * size;
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [=](V p) { return std::min(a(p), b(p)); };
}
Sdf unite(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](V p) {
        // With no parts this large distance remains, so the shape covers nothing.
        double d = 1e9;
        for (const auto& s : parts) d = std::min(d, s(p));
        return d;
    };
}
Sdf inter(Sdf a, Sdf b) {
    return [=](V p) { return std::max(a(p), b(p)); };
}
// Negating b swaps its inside and outside, so the result is a intersected with everything outside
// b.
Sdf subtract(Sdf a, Sdf b) {
    return [=](V p) { return std::max(a(p), -b(p)); };
}
Sdf grow(Sdf a, double r) {
    return [=](V p) { return a(p) - r; };
}
// The line is centred on the outline of a: a width of 6 reaches 3 pixels to each side.
Sdf stroke(Sdf a, double width) {
    return [=](V p) { return std::fabs(a(p)) - width / 2; };
}
Sdf move(Sdf a, V d) {
    return [=](V p) { return a(p - d); };
}
// Turns the sample point by -ang, which turns the shape by +ang, clockwise on screen because y
// points down.
Sdf rotate(Sdf a, V c, double ang) {
    double cs = std::cos(-ang), sn = std::sin(-ang);
    return [=](V p) {
        V d = p - c;
        return a(c + V{d.x * cs - d.y * sn, d.x * sn + d.y * cs});
    };
}
// Samples the shape at the shrunken point, then multiplies by s to return to pixel distances.
// Without that factor, s = 2 would make the antialiased edge twice as wide. s must not be zero.
Sdf scale(Sdf a, V c, double s) {
    return [=](V p) { return a(c + (p - c) * (1.0 / s)) * s; };
}

// ---- paints ---------------------------------------------------------------

Paint solid(C c) {
    return [=](V) { return c; };
}
// Projects p onto the line from p0 to p1; beyond either end the end colour continues. With y from
// 10 to 30, a point at 15 gets t = 0.25. If both ends coincide the result is c0.
Paint linear(V p0, C c0, V p1, C c1) {
    V d = p1 - p0;
    double dd = std::max(dot(d, d), 1e-12);
    return [=](V p) { return mix(c0, c1, clamp01(dot(p - p0, d) / dd)); };
}
Paint vgrad(double y0, C c0, double y1, C c1) { return linear({0, y0}, c0, {0, y1}, c1); }
Paint radial(V c, double r, C inner, C outer) {
    return [=](V p) { return mix(inner, outer, clamp01(len(p - c) / r)); };
}

// Widens a mask by about r pixels, giving each pixel the strongest weighted neighbour. With r = 2,
// a neighbour 1 away counts fully, one 2 away counts half, and one 2.5 or more away is ignored.
// The search reaches past the mask borders, so it relies on at() accepting such coordinates. Work
// grows with the square of r.
Mask dilate(const Mask& m, double r) {
    Mask out{m.w, m.h, std::vector<float>(m.a.size(), 0.0f)};
    int ir = int(std::ceil(r)) + 1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            double best = 0;
            for (int dy = -ir; dy <= ir; ++dy)
                for (int dx = -ir; dx <= ir; ++dx) {
                    double w = clamp01(r + 0.5 - std::sqrt(double(dx * dx + dy * dy)));
                    if (w <= 0) continue;
                    best = std::max(best, w * m.at(x + dx, y + dy));
                }
            out.a[size_t(y) * size_t(m.w) + size_t(x)] = float(best);
        }
    return out;
}

// ---- canvas ---------------------------------------------------------------

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4, 0.0f) {}

namespace {
// Source-over blending into a premultiplied pixel: the straight colour c is multiplied by its
// alpha and coverage here, so callers must not premultiply it first.
void over(float* d, C c, double cov) {
    double a = c.a * cov;
    if (a <= 0) return;
    double k = 1.0 - a;
    d[0] = float(c.r * a + d[0] * k);
    d[1] = float(c.g * a + d[1] * k);
    d[2] = float(c.b * a + d[2] * k);
    d[3] = float(a + d[3] * k);
}
}  // namespace

void Canvas::fill(const Sdf& shape, const Paint& paint, double soft) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            V p{x + 0.5, y + 0.5};
            double d = shape(p);
            // Up to a soft value of 1 the edge ramps over one pixel, with half coverage on the
            // outline itself. Larger values spread a smooth ramp over that many pixels: at 8,
            // coverage runs from 0 at d = 4 through 0.5 at d = 0 to 1 at d = -4, which suits
            // shadows and glows.
            double cov = soft <= 1.0 ? clamp01(0.5 - d) : smooth(0.5 - d / soft);
            if (cov <= 0) continue;
            over(&px_[(size_t(y) * size_t(w_) + size_t(x)) * 4], paint(p), cov);
        }
}

void Canvas::fillMask(const Mask& m, const Paint& paint, int dx, int dy) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            double cov = m.at(x - dx, y - dy);
            if (cov <= 0) continue;
            // The paint is sampled in canvas coordinates, so moving the mask by dx, dy does not
            // move a gradient with it.
            over(&px_[(size_t(y) * size_t(w_) + size_t(x)) * 4], paint(V{x + 0.5, y + 0.5}), cov);
        }
}

void Canvas::draw(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            const float* s = &src.px_[(size_t(y) * size_t(src.w_) + size_t(x)) * 4];
            float* d = &px_[(size_t(ty) * size_t(w_) + size_t(tx)) * 4];
            // The source is already premultiplied, so its colour is added as it stands, without
            // another multiplication by alpha.
            float k = 1.0f - s[3];
            for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * k;
        }
}

// Stretches the source rectangle sx, sy, sw, sh over a destination that may have fractional
// position and size, with bilinear filtering. The destination is clipped to this canvas, but the
// source rectangle must lie wholly inside src.
void Canvas::drawPatch(const Canvas& src, int sx, int sy, int sw, int sh, double dx, double dy, double dw, double dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    int x0 = int(std::floor(dx)), y0 = int(std::floor(dy));
    int x1 = int(std::ceil(dx + dw)), y1 = int(std::ceil(dy + dh));
    for (int ty = std::max(0, y0); ty < std::min(h_, y1); ++ty)
        for (int tx = std::max(0, x0); tx < std::min(w_, x1); ++tx) {
            // Maps pixel centre to pixel centre, hence the two halves. Stretching 10 pixels to 40,
            // the first target pixel gives 0.5 / 40 * 10 - 0.5 = -0.375, which the clamp below
            // moves to 0.
            double u = (tx + 0.5 - dx) / dw * sw - 0.5;
            double v = (ty + 0.5 - dy) / dh * sh - 0.5;
            if (u < -0.5 || v < -0.5 || u > sw - 0.5 || v > sh - 0.5) continue;
            // Clamping to the patch keeps the filter from blending in source pixels beyond its
            // border, which would show as seams between nine-slice parts.
            u = std::clamp(u, 0.0, double(sw - 1));
            v = std::clamp(v, 0.0, double(sh - 1));
            int iu = int(u), iv = int(v);
            int iu1 = std::min(iu + 1, sw - 1), iv1 = std::min(iv + 1, sh - 1);
            double fu = u - iu, fv = v - iv;
            float s[4];
            for (int i = 0; i < 4; ++i) {
                auto at = [&](int xx, int yy) {
                    return src.px_[(size_t(sy + yy) * size_t(src.w_) + size_t(sx + xx)) * 4 + size_t(i)];
                };
                double top = at(iu, iv) * (1 - fu) + at(iu1, iv) * fu;
                double bot = at(iu, iv1) * (1 - fu) + at(iu1, iv1) * fu;
                s[i] = float(top * (1 - fv) + bot * fv);
            }
            float* d = &px_[(size_t(ty) * size_t(w_) + size_t(tx)) * 4];
            float k = 1.0f - s[3];
            for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * k;
        }
}

// Recolours by brightness: black becomes dark, white becomes light, and greys fall between.
// Coverage is kept, and the alpha of both arguments is ignored.
void Canvas::tintByLuma(C dark, C light) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        if (a <= 0) continue;
        // Brightness must come from the straight colour; premultiplied values would make
        // translucent edges count as darker.
        double r = px_[i] / a, g = px_[i + 1] / a, b = px_[i + 2] / a;
        double l = 0.299 * r + 0.587 * g + 0.114 * b;
        C c = mix(dark, light, l);
        px_[i] = float(c.r * a);
        px_[i + 1] = float(c.g * a);
        px_[i + 2] = float(c.b * a);
    }
}

// Returns the straight colour, or all zeros for a transparent pixel, where dividing by alpha is
// impossible. x and y must be inside the canvas.
C Canvas::get(int x, int y) const {
    const float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::clear(C c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = float(c.r * c.a);
        px_[i + 1] = float(c.g * c.a);
        px_[i + 2] = float(c.b * c.a);
        px_[i + 3] = float(c.a);
    }
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        double a = std::clamp(double(px_[i + 3]), 0.0, 1.0);
        auto a8 = uint8_t(std::lround(a * 255));
        out[i + 3] = a8;
        if (a8 == 0) {
            out[i] = out[i + 1] = out[i + 2] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k) out[i + size_t(k)] = uint8_t(std::lround(std::clamp(px_[i + size_t(k)] / a, 0.0, 1.0) * 255));
    }
    return out;
}

bool writePng(const std::string& path, const Canvas& c, std::string& err) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        err = "cannot open " + path + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so the cleanup here also serves
    // failures in the png calls further down. The null checks come first because png_jmpbuf needs
    // a valid struct.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        err = "libpng failed writing " + path;
        return false;
    }
    std::vector<uint8_t> px = c.rgba8();
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(c.w()), png_uint_32(c.h()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.h(); ++y) png_write_row(png, &px[size_t(y) * size_t(c.w()) * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a late write error such as a full disk can surface here.
    return std::fclose(f) == 0;
}

// ---- text -----------------------------------------------------------------

Font::Font(const std::string& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        return;
    }
    lib_ = lib;
    face_ = face;
}

Font::~Font() {
    // The face goes first, because closing the library also destroys the faces it still owns.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (lib_) FT_Done_FreeType(static_cast<FT_Library>(lib_));
}

// Renders s into a w by h mask, with the bounding box of its glyphs centred on cx, cy. The first
// pass collects glyphs and bounds, the second places them, since the offset depends on the whole
// string. Each byte is taken as one character code, and glyphs that fail to load are skipped. No
// kerning is applied.
Mask Font::text(const std::string& s, double px, int w, int h, double cx, double cy) const {
    Mask m{w, h, std::vector<float>(size_t(w) * size_t(h), 0.0f)};
    auto face = static_cast<FT_Face>(face_);
    if (!face) return m;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::lround(px)));
    struct G {
        std::vector<uint8_t> bits;
        int bw, bh, left, top, pen;
    };
    std::vector<G> glyphs;
    int pen = 0, minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
    for (unsigned char ch : s) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        G gl{{}, int(g->bitmap.width), int(g->bitmap.rows), g->bitmap_left, g->bitmap_top, pen};
        // The pixels are copied because the next FT_Load_Char reuses the glyph slot. Rows are
        // stepped by pitch, which can differ from the width.
        for (int y = 0; y < gl.bh; ++y)
            for (int x = 0; x < gl.bw; ++x) gl.bits.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
        minX = std::min(minX, pen + gl.left);
        maxX = std::max(maxX, pen + gl.left + gl.bw);
        // FreeType measures top upwards from the baseline, while mask rows grow downward, hence
        // the minus sign.
        minY = std::min(minY, -gl.top);
        maxY = std::max(maxY, -gl.top + gl.bh);
        // Advances are in 1/64 pixel, so 640 moves the pen by 10.
        pen += int(g->advance.x >> 6);
        glyphs.push_back(std::move(gl));
    }
    if (glyphs.empty()) return m;
    // With bounds from 1 to 21 and cx = 64, the offset is 64 - 11 = 53.
    int ox = int(std::lround(cx - (minX + maxX) / 2.0));
    int oy = int(std::lround(cy - (minY + maxY) / 2.0));
    for (const G& g : glyphs)
        for (int y = 0; y < g.bh; ++y)
            for (int x = 0; x < g.bw; ++x) {
                int tx = ox + g.pen + g.left + x, ty = oy - g.top + y;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                float& d = m.a[size_t(ty) * size_t(w) + size_t(tx)];
                // Where glyph boxes overlap, the stronger coverage wins, so a neighbour's empty
                // pixels cannot erase ink and the sum cannot exceed 1.
                d = std::max(d, g.bits[size_t(y) * size_t(g.bw) + size_t(x)] / 255.0f);
            }
    return m;
}

}  // namespace uikit
