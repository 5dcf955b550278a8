/*
 * Reduces a large premultiplied glyph to a small square picture with few colours, plus its grey
 * twin. Pixelate calls PixelateOnce with stronger and stronger settings until one attempt
 * succeeds. Each attempt filters the glyph down, keeps the pixels that are at least half covered,
 * shades them in Lab, and builds a palette by median cut, k-means and merging. Pixels are then
 * held as palette indices while strays and rare colours are removed, and are turned into colours
 * only at the end.
 */
#include "Pixelate.h"

#include "Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace content {

namespace {

struct Box {
    int x0, y0, x1, y1; // inclusive-exclusive
};

Box OpaqueBounds(const ImageF& img, float threshold)
{
    // Starts inside out, so the first pixel found sets all four sides.
    Box b{img.w, img.h, 0, 0};
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y).a > threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    // No pixel passed the threshold; the whole image is used so that the caller's side length is
    // not negative.
    if (b.x1 <= b.x0)
        b = {0, 0, img.w, img.h};
    return b;
}

struct Sample {
    Lab lab;
    int pixel; // index into the picture
};

struct Cluster {
    Lab mean;
    double count = 0;
};

// Squared distance is enough for ranking and spares a root in the innermost loop of KMeans.
// Perceptual comparisons use DeltaE2000 instead.
double Dist2(const Lab& p, const Lab& q)
{
    double dl = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

// Median cut in Lab space: repeatedly split the box with the largest squared
// error at the median of its widest axis. Deterministic: stable sorts only.
std::vector<Cluster> MedianCut(std::vector<Sample> samples, int k)
{
    // A half-open range of samples. The parts always tile the whole list, and sorting inside one
    // part leaves the others alone. The list is the function's own copy, so the caller's order is
    // kept.
    struct Part {
        size_t begin, end;
    };
    std::vector<Part> parts{{0, samples.size()}};
    auto axisValue = [](const Lab& l, int axis) { return axis == 0 ? l.L : (axis == 1 ? l.a : l.b); };
    // Returns the squared error summed over the three axes and reports the axis with the largest
    // share. It divides by the range length, so the range must not be empty.
    auto sse = [&](const Part& p, int& bestAxis) {
        double best = -1, total = 0;
        for (int axis = 0; axis < 3; ++axis) {
            double mean = 0;
            for (size_t i = p.begin; i < p.end; ++i)
                mean += axisValue(samples[i].lab, axis);
            mean /= double(p.end - p.begin);
            double var = 0;
            for (size_t i = p.begin; i < p.end; ++i) {
                double d = axisValue(samples[i].lab, axis) - mean;
                var += d * d;
            }
            total += var;
            if (var > best) {
                best = var;
                bestAxis = axis;
            }
        }
        return total;
    };
    // Ends with fewer than k parts when the samples have too few different colours to split
    // further.
    while (int(parts.size()) < k) {
        int pick = -1, pickAxis = 0;
        double pickErr = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].end - parts[i].begin < 2)
                continue;
            int axis = 0;
            double e = sse(parts[i], axis);
            // Starting from zero with a strict comparison means that a part whose samples are all
            // equal is not picked, and that a tie keeps the earlier part.
            if (e > pickErr) {
                pickErr = e;
                pick = int(i);
                pickAxis = axis;
            }
        }
        if (pick < 0)
            break;
        Part p = parts[size_t(pick)];
        std::stable_sort(samples.begin() + long(p.begin), samples.begin() + long(p.end),
                         [&](const Sample& s, const Sample& t) {
                             return axisValue(s.lab, pickAxis) < axisValue(t.lab, pickAxis);
                         });
        // With at least two samples both halves are non-empty: a range 10..15 splits at 12 into
        // two and three samples. The means below rely on this.
        size_t mid = p.begin + (p.end - p.begin) / 2;
        parts[size_t(pick)] = {p.begin, mid};
        parts.push_back({mid, p.end});
    }
    std::vector<Cluster> out;
    for (const Part& p : parts) {
        Cluster c;
        for (size_t i = p.begin; i < p.end; ++i) {
            c.mean.L += samples[i].lab.L;
            c.mean.a += samples[i].lab.a;
            c.mean.b += samples[i].lab.b;
        }
        c.count = double(p.end - p.begin);
        c.mean = {c.mean.L / c.count, c.mean.a / c.count, c.mean.b / c.count};
        out.push_back(c);
    }
    return out;
}

// Alternates between giving each sample to its nearest mean and recomputing the means. The cluster
// list may come back shorter, so callers must not keep indices into it across the call.
void KMeans(const std::vector<Sample>& samples, std::vector<Cluster>& clusters, int iterations)
{
    std::vector<int> assign(samples.size(), 0);
    for (int it = 0; it < iterations; ++it) {
        bool changed = false;
        for (size_t i = 0; i < samples.size(); ++i) {
            int best = 0;
            double bestD = 1e300;
            for (size_t c = 0; c < clusters.size(); ++c) {
                double d = Dist2(samples[i].lab, clusters[c].mean);
                // On a tie the lower index wins, which keeps the result repeatable.
                if (d < bestD) {
                    bestD = d;
                    best = int(c);
                }
            }
            if (assign[i] != best || it == 0) {
                changed = changed || assign[i] != best;
                assign[i] = best;
            }
        }
        std::vector<Cluster> next(clusters.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            Cluster& c = next[size_t(assign[i])];
            c.mean.L += samples[i].lab.L;
            c.mean.a += samples[i].lab.a;
            c.mean.b += samples[i].lab.b;
            c.count += 1;
        }
        for (size_t c = 0; c < clusters.size(); ++c) {
            if (next[c].count > 0)
                clusters[c] = {{next[c].mean.L / next[c].count, next[c].mean.a / next[c].count,
                                next[c].mean.b / next[c].count},
                               next[c].count};
            else
                clusters[c].count = 0;
        }
        // Clusters that lost all their samples are dropped. This shifts the indices held in
        // assign, but the next round works out each assignment again before the sums use it.
        clusters.erase(std::remove_if(clusters.begin(), clusters.end(),
                                      [](const Cluster& c) { return c.count <= 0; }),
                       clusters.end());
        // The first round compares against the initial zeros rather than a real earlier
        // assignment, so it cannot count as settled.
        if (!changed && it > 0)
            break;
    }
}

Rgba8 ToRgb8(const Lab& lab)
{
    double r, g, b;
    LabToRgb(lab, r, g, b);
    Rgba8 c{uint8_t(std::lround(r * 255)), uint8_t(std::lround(g * 255)), uint8_t(std::lround(b * 255)),
            255};
    // Only the exact triple is moved; a colour such as 255, 255, 254 stays as it is.
    if (c.r == 255 && c.g == 255 && c.b == 255)
        c = {254, 254, 254, 255}; // pure white is background in the game
    return c;
}

Lab ToLab(Rgba8 c) { return RgbToLab(c.r, c.g, c.b); }

// Merges the closest pair while any pair is closer than minDistance.
void MergeNear(const std::vector<Sample>& samples, std::vector<Cluster>& clusters, double minDistance)
{
    // Each pass removes at least one cluster, so the loop ends. Distances are measured again from
    // scratch every time because the KMeans call below moves the remaining means.
    for (;;) {
        double best = 1e300;
        size_t bi = 0, bj = 0;
        for (size_t i = 0; i < clusters.size(); ++i)
            for (size_t j = i + 1; j < clusters.size(); ++j) {
                // Converting to 8 bits and back measures the colours that will really be painted,
                // including rounding and the replacement of pure white.
                double d = DeltaE2000(ToLab(ToRgb8(clusters[i].mean)), ToLab(ToRgb8(clusters[j].mean)));
                if (d < best) {
                    best = d;
                    bi = i;
                    bj = j;
                }
            }
        if (clusters.size() < 2 || best >= minDistance)
            return;
        Cluster& a = clusters[bi];
        const Cluster& b = clusters[bj];
        double n = a.count + b.count;
        // Weighted by sample count: 30 samples at L 50 and 10 at L 70 give L 55.
        a.mean = {(a.mean.L * a.count + b.mean.L * b.count) / n, (a.mean.a * a.count + b.mean.a * b.count) / n,
                  (a.mean.b * a.count + b.mean.b * b.count) / n};
        a.count = n;
        // bj is greater than bi, so erasing it leaves the reference a valid, while b must not be
        // used after this line.
        clusters.erase(clusters.begin() + long(bj));
        KMeans(samples, clusters, 4);
    }
}

} // namespace

ImageF Downscale(const ImageF& glyph, int size, int margin)
{
    // The low threshold ignores almost invisible fringe pixels that would otherwise make the
    // object smaller in its square.
    Box b = OpaqueBounds(glyph, 0.02f);
    double side = std::max(b.x1 - b.x0, b.y1 - b.y0);
    // Example: an object 300 wide with size 32 and margin 1 gives 300 * 32 / 30 = 320 source
    // pixels, so each target pixel covers 10 and the object fills 30 of them. The size must be
    // greater than twice the margin.
    double total = side * double(size) / double(size - 2 * margin); // source pixels across the picture
    double cx = (b.x0 + b.x1) / 2.0, cy = (b.y0 + b.y1) / 2.0;
    double ox = cx - total / 2.0, oy = cy - total / 2.0, step = total / size;
    ImageF out(size, size);
    for (int ty = 0; ty < size; ++ty)
        for (int tx = 0; tx < size; ++tx) {
            double sx0 = ox + tx * step, sx1 = sx0 + step;
            double sy0 = oy + ty * step, sy1 = sy0 + step;
            double r = 0, g = 0, bl = 0, a = 0;
            for (int y = int(std::floor(sy0)); y < int(std::ceil(sy1)); ++y) {
                // The part of this source row that lies inside the target pixel. For a span of 3.5
                // to 6, row 3 weighs 0.5 and rows 4 and 5 weigh 1.
                double wy = std::min<double>(y + 1, sy1) - std::max<double>(y, sy0);
                if (wy <= 0 || y < 0 || y >= glyph.h)
                    continue;
                for (int x = int(std::floor(sx0)); x < int(std::ceil(sx1)); ++x) {
                    double wx = std::min<double>(x + 1, sx1) - std::max<double>(x, sx0);
                    if (wx <= 0 || x < 0 || x >= glyph.w)
                        continue;
                    const PremulF& p = glyph.at(x, y);
                    double w = wx * wy;
                    r += p.r * w;
                    g += p.g * w;
                    bl += p.b * w;
                    a += p.a * w;
                }
            }
            // Dividing by the full area, even where the square reaches past the glyph, makes the
            // outside count as transparent. Premultiplied sums keep transparent pixels from
            // tinting the average.
            double area = step * step;
            out.at(tx, ty) = {float(r / area), float(g / area), float(bl / area), float(a / area)};
        }
    return out;
}

Image8 MakeGray(const Image8& color)
{
    Image8 gray(color.w, color.h);
    for (size_t i = 0; i < color.px.size(); ++i) {
        const Rgba8& c = color.px[i];
        if (c.a == 0)
            continue;
        uint8_t v = GrayLevel(c.r, c.g, c.b);
        gray.px[i] = {v, v, v, 255};
    }
    return gray;
}

// One attempt with fixed settings. It throws when no pixel is solid enough or too few colours
// remain, and Pixelate uses that as the signal to try again.
static Picture PixelateOnce(const ImageF& glyph, const PixelOptions& opt)
{
    const int n = opt.size;
    const double minDistance = opt.minDistance > 0 ? opt.minDistance : kMinColorDistance;
    ImageF small = Downscale(glyph, n, opt.margin);

    // Binary alpha: a pixel is part of the object when at least half covered.
    std::vector<Sample> samples;
    // Samples list only solid pixels, so this grid is kept to answer quickly whether a neighbour
    // belongs to the object.
    std::vector<bool> opaque(size_t(n) * size_t(n), false);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const PremulF& p = small.at(x, y);
            if (p.a < 0.5f)
                continue;
            int idx = y * n + x;
            opaque[size_t(idx)] = true;
            // Divides the alpha back out to get the true colour; alpha is at least 0.5 here. The
            // cap removes any small excess over 1.
            samples.push_back({RgbToLab(std::min(1.0, double(p.r / p.a)), std::min(1.0, double(p.g / p.a)),
                                        std::min(1.0, double(p.b / p.a))),
                               idx});
        }
    if (samples.empty())
        throw std::runtime_error("picture is empty");

    // Flat emoji colours would give a palette of three or four colours; a soft
    // light from the top left and a darker rim give every area two or three
    // tones, as hand-made pixel art would have.
    {
        int bx0 = n, by0 = n, bx1 = 0, by1 = 0;
        for (const Sample& s : samples) {
            int x = s.pixel % n, y = s.pixel / n;
            bx0 = std::min(bx0, x);
            by0 = std::min(by0, y);
            bx1 = std::max(bx1, x);
            by1 = std::max(by1, y);
        }
        // A single-pixel object has no extent, and the minimum of 1 avoids dividing by zero.
        double span = std::max(1, (bx1 - bx0) + (by1 - by0));
        for (Sample& s : samples) {
            int x = s.pixel % n, y = s.pixel / n;
            double t = double((x - bx0) + (y - by0)) / span; // 0 top left .. 1 bottom right
            // With shade 16 the top left corner gains 8, the middle is unchanged and the bottom
            // right loses 8.
            double dl = opt.shade * (0.5 - t);
            bool edge = false;
            for (int k = 0; k < 4 && !edge; ++k) {
                // k steps through right, left, down and up. A neighbour outside the picture counts
                // as empty, so objects touching the border get a rim there too.
                int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                edge = nx < 0 || ny < 0 || nx >= n || ny >= n || !opaque[size_t(ny * n + nx)];
            }
            if (edge)
                dl -= opt.rim;
            // Very dark pixels move by half so that they keep some detail. With a shift of -18, L
            // 60 becomes 42, while L 5 would reach -4 and is clamped to 0.
            s.lab.L = std::clamp(s.lab.L + dl * (s.lab.L > 8 ? 1.0 : 0.5), 0.0, 100.0);
        }
    }

    // The limit of 24 matches the votes array further down, which is indexed by palette colour;
    // raising one requires raising the other.
    std::vector<Cluster> clusters = MedianCut(samples, std::min(opt.maxColors, 24));
    KMeans(samples, clusters, 30);
    MergeNear(samples, clusters, minDistance);

    std::vector<Rgba8> palette;
    std::vector<Lab> paletteLab;
    for (const Cluster& c : clusters) {
        palette.push_back(ToRgb8(c.mean));
        paletteLab.push_back(ToLab(palette.back()));
    }
    // -1 transparent, else palette index
    std::vector<int> label(size_t(n) * size_t(n), -1);
    for (const Sample& s : samples) {
        int best = 0;
        double bestD = 1e300;
        for (size_t c = 0; c < paletteLab.size(); ++c) {
            // Pixels are matched again, now perceptually and against the rounded palette, so a
            // pixel may leave its k-means cluster and a palette entry may end up unused.
            double d = DeltaE2000(s.lab, paletteLab[c]);
            if (d < bestD) {
                bestD = d;
                best = int(c);
            }
        }
        label[size_t(s.pixel)] = best;
    }

    // Stray single pixels (no 8-neighbour of their own colour) take the most
    // common colour around them; an opaque pixel with no opaque neighbour goes.
    for (int pass = 0; pass < 8; ++pass) {
        bool changed = false;
        // Decisions read label and write next, so the outcome of a pass does not depend on the
        // scanning direction.
        std::vector<int> next = label;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int me = label[size_t(y * n + x)];
                if (me < 0)
                    continue;
                std::array<int, 24> votes{};
                bool same = false, any = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (!dx && !dy)
                            continue;
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= n || ny >= n)
                            continue;
                        int o = label[size_t(ny * n + nx)];
                        if (o < 0)
                            continue;
                        any = true;
                        if (o == me)
                            same = true;
                        // Side neighbours weigh twice as much as diagonal ones: two at the sides
                        // give 4 votes and beat three diagonals with 3.
                        votes[size_t(o)] += (dx == 0 || dy == 0) ? 2 : 1;
                    }
                if (same)
                    continue;
                changed = true;
                if (!any) {
                    next[size_t(y * n + x)] = -1;
                    continue;
                }
                int best = -1;
                for (size_t c = 0; c < palette.size(); ++c) {
                    if (votes[c] == 0)
                        continue;
                    // Equal votes go to the colour closest to the pixel's present one.
                    if (best < 0 || votes[c] > votes[size_t(best)] ||
                        (votes[c] == votes[size_t(best)] &&
                         DeltaE2000(paletteLab[c], paletteLab[size_t(me)]) <
                             DeltaE2000(paletteLab[size_t(best)], paletteLab[size_t(me)])))
                        best = int(c);
                }
                next[size_t(y * n + x)] = best;
            }
        label.swap(next);
        // The pass limit matters because two adjacent lone pixels of different colours would swap
        // colours in each pass and never settle.
        if (!changed)
            break;
    }

    // Colours with only a handful of pixels are tedious to find; fold them
    // into their nearest neighbour colour.
    for (;;) {
        // Counted afresh each round, since the previous fold enlarged one colour and emptied
        // another.
        std::vector<int> count(palette.size(), 0);
        for (int l : label)
            if (l >= 0)
                ++count[size_t(l)];
        int used = 0;
        for (int c : count)
            used += c > 0;
        int worst = -1;
        for (size_t c = 0; c < palette.size(); ++c)
            if (count[c] > 0 && count[c] < opt.minPixelsPerColor && (worst < 0 || count[c] < count[size_t(worst)]))
                worst = int(c);
        // Folding stops at the minimum palette size, even if some rare colours remain, so this
        // step does not itself cause the error below.
        if (worst < 0 || used <= opt.minColors)
            break;
        int target = -1;
        double bestD = 1e300;
        for (size_t c = 0; c < palette.size(); ++c) {
            if (int(c) == worst || count[c] == 0)
                continue;
            double d = DeltaE2000(paletteLab[c], paletteLab[size_t(worst)]);
            if (d < bestD) {
                bestD = d;
                target = int(c);
            }
        }
        // The folded colour keeps its palette slot with a count of zero, which leaves the other
        // indices valid.
        for (int& l : label)
            if (l == worst)
                l = target;
    }

    Picture pic;
    pic.color = Image8(n, n);
    std::vector<bool> usedColor(palette.size(), false);
    for (size_t i = 0; i < label.size(); ++i)
        if (label[i] >= 0) {
            pic.color.px[i] = palette[size_t(label[i])];
            usedColor[size_t(label[i])] = true;
        }
    for (bool u : usedColor)
        pic.colors += u;
    if (pic.colors < opt.minColors)
        throw std::runtime_error("only " + std::to_string(pic.colors) + " distinct colours (need " +
                                 std::to_string(opt.minColors) + ")");
    pic.gray = MakeGray(pic.color);
    return pic;
}

Picture Pixelate(const ImageF& glyph, const PixelOptions& opt)
{
    // Flat glyphs need more light and rim to reach the minimum palette; try
    // a fixed ladder of stronger settings before giving up.
    std::string last;
    // The first success is returned, so a glyph gets the mildest settings that work. The last step
    // adds 42 to shade and 21 to rim; with a maxColors of 16 the palette limit reaches 24 at the
    // fifth attempt.
    for (int attempt = 0; attempt < 8; ++attempt) {
        PixelOptions o = opt;
        o.shade = opt.shade + 6.0 * attempt;
        o.rim = opt.rim + 3.0 * attempt;
        o.maxColors = std::min(24, opt.maxColors + 2 * attempt);
        try {
            return PixelateOnce(glyph, o);
        } catch (const std::runtime_error& e) {
            last = e.what();
        }
    }
    throw std::runtime_error(last);
}

} // namespace content
