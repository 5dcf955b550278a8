// Colour maths shared by the pipeline and the content checks: sRGB <-> CIELAB
// (D65) and the CIEDE2000 difference, which is how we judge whether a player
// can tell two palette colours apart.
#pragma once

#include <cmath>
#include <cstdint>

namespace content {

struct Lab {
    double L = 0, a = 0, b = 0;
};

// Below this CIEDE2000 difference two colours of one picture count as too
// close: side by side on the palette bar they would look like one colour.
inline constexpr double kMinColorDistance = 6.0;

inline double SrgbToLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline Lab RgbToLab(double r, double g, double b) // components in 0..1
{
    double lr = SrgbToLinear(r), lg = SrgbToLinear(g), lb = SrgbToLinear(b);
    double x = (0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb) / 0.95047;
    double y = (0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb);
    double z = (0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

inline Lab RgbToLab(uint8_t r, uint8_t g, uint8_t b)
{
    return RgbToLab(r / 255.0, g / 255.0, b / 255.0);
}

inline double LinearToSrgb(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Inverse of RgbToLab; components clamped to 0..1.
inline void LabToRgb(const Lab& lab, double& r, double& g, double& b)
{
    double fy = (lab.L + 16.0) / 116.0;
    double fx = fy + lab.a / 500.0;
    double fz = fy - lab.b / 200.0;
    auto finv = [](double t) {
        double t3 = t * t * t;
        return t3 > 216.0 / 24389.0 ? t3 : (116.0 * t - 16.0) * 27.0 / 24389.0;
    };
    double x = finv(fx) * 0.95047, y = finv(fy), z = finv(fz) * 1.08883;
    double lr = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    double lg = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    double lb = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    auto clamp01 = [](double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); };
    r = clamp01(LinearToSrgb(clamp01(lr)));
    g = clamp01(LinearToSrgb(clamp01(lg)));
    b = clamp01(LinearToSrgb(clamp01(lb)));
}

// CIEDE2000 (Sharma, Wu, Dalal 2005), kL = kC = kH = 1.
inline double DeltaE2000(const Lab& p, const Lab& q)
{
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [](double rad) { return rad * 180.0 / kPi; };
    auto rad = [](double d) { return d * kPi / 180.0; };
    double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    double cMean = (c1 + c2) / 2.0;
    double c7 = std::pow(cMean, 7.0);
    double gfac = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    double a1 = (1.0 + gfac) * p.a, a2 = (1.0 + gfac) * q.a;
    double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [&](double bb, double aa) {
        if (bb == 0 && aa == 0)
            return 0.0;
        double h = deg(std::atan2(bb, aa));
        return h < 0 ? h + 360.0 : h;
    };
    double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
    double lMean = (p.L + q.L) / 2.0, cpMean = (c1p + c2p) / 2.0;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360)
            hMean = (h1 + h2 + 360) / 2.0;
        else
            hMean = (h1 + h2 - 360) / 2.0;
    }
    double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
               0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    double dTheta = 30.0 * std::exp(-((hMean - 275) / 25) * ((hMean - 275) / 25));
    double cp7 = std::pow(cpMean, 7.0);
    double rc = 2.0 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
    double l50 = (lMean - 50) * (lMean - 50);
    double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    double sc = 1 + 0.045 * cpMean;
    double sh = 1 + 0.015 * cpMean * t;
    double rt = -std::sin(rad(2 * dTheta)) * rc;
    double tl = dL / sl, tc = dC / sc, th = dH / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

// The grey level the game shows for an unpainted tile of colour (r, g, b):
// round-half-even of 255 * (0.299 r + 0.587 g + 0.114 b) with r, g, b in 0..1.
inline uint8_t GrayLevel(uint8_t r, uint8_t g, uint8_t b)
{
    double v = 255.0 * (0.299 * (r / 255.0) + 0.587 * (g / 255.0) + 0.114 * (b / 255.0));
    double f = std::floor(v);
    double diff = v - f;
    double out = diff > 0.5 ? f + 1 : (diff < 0.5 ? f : (std::fmod(f, 2.0) == 0 ? f : f + 1));
    return static_cast<uint8_t>(out > 255 ? 255 : out);
}

} // namespace content
