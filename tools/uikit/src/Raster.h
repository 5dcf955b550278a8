// Small anti-aliased vector rasteriser built on signed distance functions.
// A shape is a function giving the signed distance (in pixels, negative
// inside) from a point to its edge; coverage is taken from that distance, so
// every edge gets a one-pixel smooth ramp without supersampling.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace uikit {

struct V {
    double x = 0, y = 0;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
inline V operator*(V a, double s) { return {a.x * s, a.y * s}; }
double dot(V a, V b);
double len(V a);

// Straight-alpha sRGB colour, channels 0..1.
struct C {
    double r = 0, g = 0, b = 0, a = 1;
};
C hex(uint32_t rgb, double a = 1.0);
C mix(C a, C b, double t);
C withAlpha(C c, double a);
C shade(C c, double f);  // f < 1 darker, f > 1 lighter (towards white)

using Sdf = std::function<double(V)>;
using Paint = std::function<C(V)>;

// Shapes.
Sdf circle(V c, double r);
Sdf ellipse(V c, V radii);
Sdf roundBox(V c, V half, double radius);
Sdf roundBox4(V c, V half, double rTopLeft, double rTopRight, double rBottomRight, double rBottomLeft);
Sdf capsule(V a, V b, double r);
Sdf polygon(std::vector<V> pts);
Sdf polyline(std::vector<V> pts, double r);
Sdf ring(V c, double radius, double halfWidth);
// Arc of a ring from angle a0 to a1 (radians, y down so positive turns clockwise), round caps.
Sdf arc(V c, double radius, double halfWidth, double a0, double a1);
Sdf star(V c, int points, double rOuter, double rInner, double rotation = 0.0);
Sdf heart(V c, double size);

Sdf unite(Sdf a, Sdf b);
Sdf unite(std::vector<Sdf> parts);
Sdf inter(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf grow(Sdf a, double r);      // r > 0 expands, r < 0 shrinks
Sdf stroke(Sdf a, double width);  // band of the given width centred on the edge
Sdf move(Sdf a, V d);
Sdf rotate(Sdf a, V centre, double radians);
Sdf scale(Sdf a, V centre, double s);

// Paints.
Paint solid(C c);
Paint linear(V p0, C c0, V p1, C c1);
Paint vgrad(double y0, C c0, double y1, C c1);
Paint radial(V c, double r, C inner, C outer);

// Single-channel coverage mask, used for text.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : a[size_t(y) * size_t(w) + size_t(x)];
    }
};
Mask dilate(const Mask& m, double r);

// Premultiplied RGBA float canvas.
class Canvas {
public:
    Canvas(int w, int h);
    int w() const { return w_; }
    int h() const { return h_; }

    // Fills shape with paint; soft widens the edge ramp (pixels) for glows and shadows.
    void fill(const Sdf& shape, const Paint& paint, double soft = 1.0);
    void fill(const Sdf& shape, C c, double soft = 1.0) { fill(shape, solid(c), soft); }
    void fillMask(const Mask& m, const Paint& paint, int dx = 0, int dy = 0);
    // Draws another canvas over this one at an offset (integer pixels).
    void draw(const Canvas& src, int dx, int dy);
    // Draws the source rectangle of src stretched onto the destination rectangle
    // (bilinear, samples clamped to the source rectangle so patches do not bleed).
    void drawPatch(const Canvas& src, int sx, int sy, int sw, int sh, double dx, double dy, double dw, double dh);
    // Recolours every pixel from its luminance between dark and light, keeping alpha.
    void tintByLuma(C dark, C light);

    C get(int x, int y) const;  // straight alpha
    void clear(C c);
    std::vector<uint8_t> rgba8() const;
    const std::vector<float>& data() const { return px_; }

private:
    int w_, h_;
    std::vector<float> px_;  // premultiplied r, g, b, a
};

bool writePng(const std::string& path, const Canvas& c, std::string& err);

// Text via FreeType.
class Font {
public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    bool ok() const { return face_ != nullptr; }
    // Renders text at pixel size px with its ink box centred on (cx, cy) in a w x h mask.
    Mask text(const std::string& s, double px, int w, int h, double cx, double cy) const;

private:
    void* lib_ = nullptr;
    void* face_ = nullptr;
};

}  // namespace uikit
