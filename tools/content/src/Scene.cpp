/*
 * Draws a room's background from its word lists, gives sprites their stacking order and exports or
 * renders the assembled scene. PaintBackground feeds each entry to Draw, which reads values
 * through Args and paints on a Canvas that maps world units to pixels. AssignSortingOrders has to
 * run before RoomJson and a full RenderRoom, since both use the stored order values. World
 * coordinates have y pointing up while image rows run down, so conversions flip the vertical axis.
 */
#include "Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace content {

namespace {

constexpr int P = kBackgroundPixelsPerUnit;

Rgba8 ParseHex(const std::string& s)
{
    if (s.size() != 7 || s[0] != '#')
        throw std::runtime_error("expected a colour like #a0b0c0, got '" + s + "'");
    // The six digits are read as one number and split by shifting: #80ff00 gives 128, 255, 0.
    unsigned v = unsigned(std::stoul(s.substr(1), nullptr, 16));
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
}

Rgba8 Mix(Rgba8 a, Rgba8 b, double t)
{
    auto m = [&](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

Rgba8 Scale(Rgba8 a, double f)
{
    // Factors above 1 are used for highlights, so the result is clamped: 250 * 1.04 = 260 becomes
    // 255.
    auto s = [&](uint8_t x) { return uint8_t(std::clamp<long>(std::lround(x * f), 0, 255)); };
    return {s(a.r), s(a.g), s(a.b), a.a};
}

// Deterministic hash for patterns that should look irregular.
uint32_t Hash(int x, int y)
{
    // Unsigned arithmetic wraps on overflow, which this mixing depends on; signed overflow would
    // be undefined.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The drawing surface for one room, addressed in world units. Edges are rounded rather than
// widths, so two rectangles sharing a world edge meet without a gap or overlap.
struct Canvas {
    Image8 img;
    Canvas() : img(int((kRoomRight - kRoomLeft) * P), int((kRoomTop - kRoomBottom) * P)) {}
    int X(double wx) const { return int(std::lround((wx - kRoomLeft) * P)); }
    int Y(double wy) const { return int(std::lround((kRoomTop - wy) * P)); } // row of the top edge
    void Put(int x, int y, Rgba8 c, double alpha = 1.0) { BlendPixel(img, x, y, c, alpha); }
    // Pixel rectangle of a world rectangle; fn(x, y, u, v) gives the colour,
    // u and v in pixels from the rectangle's left and bottom edges.
    void Fill(double x0, double y0, double x1, double y1, const std::function<Rgba8(int, int)>& fn)
    {
        // The world top y1 becomes the first row because of the flip. Ranges are half-open, so a
        // rectangle with no width or height, or with swapped corners, paints nothing.
        int px0 = X(x0), px1 = X(x1), py0 = Y(y1), py1 = Y(y0);
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x)
                Put(x, y, fn(x - px0, py1 - 1 - y));
    }
    void Rect(double x0, double y0, double x1, double y1, Rgba8 c)
    {
        Fill(x0, y0, x1, y1, [&](int, int) { return c; });
    }
    void Ellipse(double cx, double cy, double rx, double ry, Rgba8 c, double alpha = 1.0)
    {
        int px0 = X(cx - rx), px1 = X(cx + rx), py0 = Y(cy + ry), py1 = Y(cy - ry);
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x) {
                // The pixel's centre is converted back to world units for the test, which gives a
                // hard edge without smoothing, in keeping with pixel art.
                double wx = kRoomLeft + (x + 0.5) / P, wy = kRoomTop - (y + 0.5) / P;
                double d = ((wx - cx) / rx) * ((wx - cx) / rx) + ((wy - cy) / ry) * ((wy - cy) / ry);
                if (d <= 1)
                    Put(x, y, c, alpha);
            }
    }
};

// Colour of one pixel in a repeating pattern. a is the main colour and b the joints, lines or
// marks; u and v must not be negative, as the remainders below assume.
Rgba8 PatternColor(const std::string& pattern, Rgba8 a, Rgba8 b, int u, int v)
{
    if (pattern == "plain")
        return a;
    if (pattern == "stripes") // vertical, half a unit
        return (u / (P / 4)) % 2 ? b : a;
    if (pattern == "pinstripes")
        return u % (P / 2) < 2 ? b : a;
    if (pattern == "dots") {
        int cell = P / 2, cu = u % cell, cv = v % cell;
        int row = v / cell;
        // Odd rows shift by half a cell, which staggers the dots.
        cu = (u + (row % 2) * cell / 2) % cell;
        int dx = cu - cell / 2, dy = cv - cell / 2;
        // The limit of 5 gives a rounded dot of 21 pixels: a 5 x 5 block without its corners.
        return dx * dx + dy * dy <= 5 ? b : a;
    }
    if (pattern == "diamonds") {
        int cell = P * 3 / 4;
        int du = u % cell, dv = v % cell;
        // Adding the horizontal and vertical distances gives diamond-shaped contours. The outline
        // takes two steps of that distance, and the small core gets a blend of both colours.
        int d = std::abs(du - cell / 2) + std::abs(dv - cell / 2);
        return d == cell / 2 || d == cell / 2 - 1 ? b : (d < cell / 6 ? Mix(a, b, 0.5) : a);
    }
    if (pattern == "bricks" || pattern == "stone") {
        int bh = pattern == "bricks" ? P / 4 : P * 3 / 8;
        int bw = pattern == "bricks" ? P / 2 : P * 5 / 8;
        int row = v / bh;
        // Odd rows move by half a block so that joints do not line up; stone adds a shift hashed
        // from the row for a less regular wall.
        int off = (row % 2) * bw / 2 + (pattern == "stone" ? int(Hash(row, 7) % unsigned(bw)) : 0);
        int col = (u + off) / bw;
        if (v % bh == 0 || (u + off) % bw == 0)
            return b;
        // Hashing column and row gives the whole block one tone, between 0.94 and just under 1 of
        // the base colour.
        double shade = 0.94 + 0.06 * double(Hash(col, row) % 100) / 100.0;
        return Scale(a, shade);
    }
    if (pattern == "tiles" || pattern == "checker") {
        int cell = P / 2;
        bool odd = ((u / cell) + (v / cell)) % 2;
        if (pattern == "checker")
            return odd ? b : a;
        return (u % cell == 0 || v % cell == 0) ? b : a;
    }
    if (pattern == "bigtiles") {
        int cell = P;
        return (u % cell == 0 || v % cell == 0) ? b : a;
    }
    if (pattern == "planks") { // horizontal floor boards
        int bh = P / 4, bw = P * 2;
        int row = v / bh;
        // Each row of boards starts at its own hashed offset, so the end joints are scattered over
        // the floor.
        int off = int(Hash(row, 3) % unsigned(bw));
        if (v % bh == 0 || (u + off) % bw == 0)
            return b;
        double shade = 0.95 + 0.05 * double(Hash((u + off) / bw, row) % 100) / 100.0;
        return Scale(a, shade);
    }
    if (pattern == "boards") { // vertical wall boards
        int bw = P / 3;
        if (u % bw == 0)
            return b;
        return Scale(a, 0.96 + 0.04 * double(Hash(u / bw, 11) % 100) / 100.0);
    }
    if (pattern == "grid") {
        return (u % (P / 2) == 0 || v % (P / 2) == 0) ? b : a;
    }
    throw std::runtime_error("unknown pattern '" + pattern + "'");
}

// A cursor over the words of one draw entry. It starts at 1 because word 0 is the shape name, and
// each read moves it forward. It holds a reference, so the words must outlive it.
struct Args {
    const std::vector<std::string>& w;
    size_t at = 1;
    double Num()
    {
        if (at >= w.size())
            throw std::runtime_error("'" + w[0] + "' needs more values");
        size_t used = 0;
        double v = std::stod(w[at], &used);
        // stod accepts a valid beginning and ignores the rest, so the length check is what rejects
        // input such as 1.5x.
        if (used != w[at].size())
            throw std::runtime_error("bad number '" + w[at] + "'");
        ++at;
        return v;
    }
    Rgba8 Col()
    {
        if (at >= w.size())
            throw std::runtime_error("'" + w[0] + "' needs more values");
        return ParseHex(w[at++]);
    }
    std::string Word()
    {
        if (at >= w.size())
            throw std::runtime_error("'" + w[0] + "' needs more values");
        return w[at++];
    }
};

// Paints one shape; words must hold at least the shape name. Values are read into variables before
// use because the order in which function arguments are evaluated is unspecified, and reading them
// inside one call could mix them up.
void Draw(Canvas& c, const std::vector<std::string>& words)
{
    Args a{words};
    const std::string& shape = words[0];
    if (shape == "fill") { // x0 y0 x1 y1 #a #b pattern
        double x0 = a.Num(), y0 = a.Num(), x1 = a.Num(), y1 = a.Num();
        Rgba8 ca = a.Col(), cb = a.Col();
        std::string pattern = a.Word();
        // A trial call whose result is dropped: it reports an unknown pattern name even when the
        // rectangle covers no pixels.
        PatternColor(pattern, ca, cb, 0, 0);
        c.Fill(x0, y0, x1, y1, [&](int u, int v) { return PatternColor(pattern, ca, cb, u, v); });
    } else if (shape == "rect") { // x0 y0 x1 y1 #c
        double x0 = a.Num(), y0 = a.Num(), x1 = a.Num(), y1 = a.Num();
        c.Rect(x0, y0, x1, y1, a.Col());
    } else if (shape == "shade") { // y0 y1 #c alpha0 alpha1: vertical gradient veil
        double y0 = a.Num(), y1 = a.Num();
        Rgba8 col = a.Col();
        double a0 = a.Num(), a1 = a.Num();
        // Only the rows are sorted, not the values, so y0 may lie above y1. The opacity still runs
        // from alpha0 at y0 to alpha1 at y1: 0 and 0.4 give 0.2 halfway.
        int py0 = c.Y(std::max(y0, y1)), py1 = c.Y(std::min(y0, y1));
        for (int y = py0; y < py1; ++y) {
            double wy = kRoomTop - (y + 0.5) / P;
            double t = (wy - y0) / (y1 - y0);
            for (int x = 0; x < c.img.w; ++x)
                c.Put(x, y, col, a0 + (a1 - a0) * t);
        }
    } else if (shape == "window") { // x0 y0 x1 y1 #frame #glass #sky2
        double x0 = a.Num(), y0 = a.Num(), x1 = a.Num(), y1 = a.Num();
        Rgba8 frame = a.Col(), glass = a.Col(), glass2 = a.Col();
        double t = 0.12;
        c.Rect(x0 - t, y0 - t, x1 + t, y1 + t, frame);
        c.Fill(x0, y0, x1, y1, [&](int, int v) {
            // v counts from the bottom, so the third colour is at the lower edge and blends
            // towards the second at the top.
            return Mix(glass2, glass, double(v) / std::max(1.0, (y1 - y0) * P));
        });
        double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        // The bars come after the glass, which would otherwise cover them.
        c.Rect(mx - t / 2, y0, mx + t / 2, y1, frame);
        c.Rect(x0, my - t / 2, x1, my + t / 2, frame);
        c.Rect(x0 - 2 * t, y0 - 2 * t, x1 + 2 * t, y0 - t, Scale(frame, 0.8)); // sill
    } else if (shape == "door") { // x0 y0 x1 y1 #wood #knob
        double x0 = a.Num(), y0 = a.Num(), x1 = a.Num(), y1 = a.Num();
        Rgba8 wood = a.Col(), knob = a.Col();
        c.Rect(x0 - 0.12, y0, x1 + 0.12, y1 + 0.12, Scale(wood, 0.7));
        c.Rect(x0, y0, x1, y1, wood);
        // Panels are inset by 18 percent of the door's width. Their fixed 0.3 gaps at top and
        // bottom mean that doors lower than about 0.67 units show no panels.
        double pw = (x1 - x0) * 0.18;
        c.Rect(x0 + pw, y0 + (y1 - y0) * 0.55, x1 - pw, y1 - 0.3, Scale(wood, 0.88));
        c.Rect(x0 + pw, y0 + 0.3, x1 - pw, y0 + (y1 - y0) * 0.45, Scale(wood, 0.88));
        c.Ellipse(x1 - pw * 0.6, y0 + (y1 - y0) * 0.5, 0.09, 0.09, knob);
    } else if (shape == "shelf") { // x0 x1 y #wood
        double x0 = a.Num(), x1 = a.Num(), y = a.Num();
        Rgba8 wood = a.Col();
        // y is the upper surface and the board hangs below it, so an object whose bottom is at y
        // stands on the shelf.
        c.Rect(x0, y - 0.16, x1, y, wood);
        c.Rect(x0, y - 0.2, x1, y - 0.16, Scale(wood, 0.7));
        // The brackets are 0.1 wide, so 0.3 and 0.4 leave the same 0.3 gap at both ends.
        for (double bx : {x0 + 0.3, x1 - 0.4})
            c.Rect(bx, y - 0.5, bx + 0.1, y - 0.16, Scale(wood, 0.75));
    } else if (shape == "counter") { // x0 x1 y0 y1 #top #front
        double x0 = a.Num(), x1 = a.Num(), y0 = a.Num(), y1 = a.Num();
        Rgba8 top = a.Col(), front = a.Col();
        c.Rect(x0, y0, x1, y1, front);
        // About one panel per 1.4 units, stretched to fit: a width of 5 gives 3 panels of 1.67
        // each. The minimum of 1 also avoids dividing by zero.
        int panels = std::max(1, int((x1 - x0) / 1.4));
        double pw = (x1 - x0) / panels;
        for (int i = 0; i < panels; ++i) {
            double px0 = x0 + i * pw + 0.15, px1 = x0 + (i + 1) * pw - 0.15;
            c.Rect(px0, y0 + 0.2, px1, y1 - 0.35, Scale(front, 0.9));
            c.Rect(px0, y0 + 0.2, px1, y0 + 0.25, Scale(front, 1.08));
        }
        c.Rect(x0 - 0.1, y1 - 0.2, x1 + 0.1, y1, top);
        c.Rect(x0 - 0.1, y1 - 0.24, x1 + 0.1, y1 - 0.2, Scale(top, 0.75));
        c.Rect(x0, y0, x1, y0 + 0.08, Scale(front, 0.6));
    } else if (shape == "table") { // cx ytop w yfloor #top #leg
        double cx = a.Num(), yt = a.Num(), w = a.Num(), yf = a.Num();
        Rgba8 top = a.Col(), leg = a.Col();
        // The floor shadow goes first so that the legs stand on top of it.
        c.Ellipse(cx, yf, w * 0.45, 0.12, {0, 0, 0, 255}, 0.18);
        c.Rect(cx - w / 2 + 0.15, yf, cx - w / 2 + 0.28, yt, leg);
        c.Rect(cx + w / 2 - 0.28, yf, cx + w / 2 - 0.15, yt, leg);
        c.Rect(cx - w / 2, yt - 0.16, cx + w / 2, yt, top);
        c.Rect(cx - w / 2, yt - 0.22, cx + w / 2, yt - 0.16, Scale(top, 0.72));
    } else if (shape == "cloth") { // cx ytop w yfloor #cloth #leg: round table with cloth
        double cx = a.Num(), yt = a.Num(), w = a.Num(), yf = a.Num();
        Rgba8 cloth = a.Col(), leg = a.Col();
        c.Ellipse(cx, yf, w * 0.5, 0.14, {0, 0, 0, 255}, 0.2);
        c.Rect(cx - 0.08, yf, cx + 0.08, yt, leg);
        c.Rect(cx - 0.35, yf, cx + 0.35, yf + 0.08, leg);
        c.Fill(cx - w / 2, yt - 0.55, cx + w / 2, yt, [&](int u, int) {
            return (u / 4) % 2 ? Scale(cloth, 0.93) : cloth;
        });
        // Painted last, the lighter ellipse hides the straight upper edge of the hanging cloth and
        // makes the table look round.
        c.Ellipse(cx, yt, w / 2, 0.14, Scale(cloth, 1.04));
    } else if (shape == "rug") { // cx cy rx ry #a #b
        double cx = a.Num(), cy = a.Num(), rx = a.Num(), ry = a.Num();
        Rgba8 ca = a.Col(), cb = a.Col();
        // Four ellipses from large to small, each covering the middle of the one before, leave a
        // border, a field, an inner ring and a centre.
        c.Ellipse(cx, cy, rx, ry, cb);
        c.Ellipse(cx, cy, rx - 0.18, ry - 0.12, ca);
        c.Ellipse(cx, cy, rx * 0.6, ry * 0.55, cb);
        c.Ellipse(cx, cy, rx * 0.6 - 0.1, ry * 0.55 - 0.07, ca);
    } else if (shape == "lamp") { // x ybottom #shade #cord
        double x = a.Num(), yb = a.Num();
        Rgba8 shade = a.Col(), cord = a.Col();
        c.Rect(x - 0.03, yb + 0.5, x + 0.03, kRoomTop, cord);
        c.Fill(x - 0.5, yb, x + 0.5, yb + 0.5, [&](int u, int v) {
            int half = P / 2;
            int inset = (v * 6) / P; // narrower towards the top
            // Fill visits the whole rectangle, so pixels beyond the slanted sides get a colour
            // with zero alpha. The inset reaches at most 2 pixels, since v stays below P / 2.
            return (u < inset || u >= 2 * half - inset) ? Rgba8{0, 0, 0, 0}
                                                         : (v < 2 ? Scale(shade, 0.8) : shade);
        });
        c.Ellipse(x, yb - 0.04, 0.14, 0.08, {255, 240, 170, 255});
    } else if (shape == "frame") { // x0 y0 x1 y1 #frame #inner
        double x0 = a.Num(), y0 = a.Num(), x1 = a.Num(), y1 = a.Num();
        Rgba8 frame = a.Col(), inner = a.Col();
        c.Rect(x0, y0, x1, y1, frame);
        c.Rect(x0 + 0.12, y0 + 0.12, x1 - 0.12, y1 - 0.12, inner);
    } else if (shape == "disc") { // cx cy rx ry #c alpha
        double cx = a.Num(), cy = a.Num(), rx = a.Num(), ry = a.Num();
        Rgba8 col = a.Col();
        double alpha = a.Num();
        c.Ellipse(cx, cy, rx, ry, col, alpha);
    } else if (shape == "stars") { // x0 y0 x1 y1 #c count
        double x0 = a.Num(), y0 = a.Num(), x1 = a.Num(), y1 = a.Num();
        Rgba8 col = a.Col();
        int count = int(a.Num());
        for (int i = 0; i < count; ++i) {
            // The position depends only on the star's index, so two star fields with equal counts
            // have the same layout scaled to their rectangles. The fraction ends at 0.999, just
            // short of the far edge.
            double sx = x0 + (x1 - x0) * double(Hash(i, 1) % 1000) / 1000.0;
            double sy = y0 + (y1 - y0) * double(Hash(i, 2) % 1000) / 1000.0;
            int px = c.X(sx), py = c.Y(sy);
            c.Put(px, py, col);
            if (i % 3 == 0) {
                c.Put(px - 1, py, col, 0.5);
                c.Put(px + 1, py, col, 0.5);
                c.Put(px, py - 1, col, 0.5);
                c.Put(px, py + 1, col, 0.5);
            }
        }
    } else {
        throw std::runtime_error("unknown shape '" + shape + "'");
    }
    // Leftover words point to a mistake in the entry. The shape is already painted by then, but
    // the exception makes PaintBackground abandon the canvas.
    if (a.at != words.size())
        throw std::runtime_error("'" + shape + "' has too many values");
}

double Round3(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

} // namespace

Image8 PaintBackground(const RoomEntry& room)
{
    Canvas c;
    for (const DrawEntry& d : room.draws) {
        try {
            Draw(c, d.words);
        } catch (const std::exception& e) {
            // Number parsing can throw standard exceptions other than runtime_error, so the broad
            // catch turns them all into one error naming the room and line.
            throw std::runtime_error(room.key + " draw line " + std::to_string(d.line) + ": " + e.what());
        }
    }
    for (Rgba8& p : c.img.px)
        p.a = 255; // the background is opaque everywhere
    return c.img;
}

void AssignSortingOrders(RoomScene& scene)
{
    // Elements and parts are ranked together through pointers into the scene, so its vectors must
    // not grow or shrink until the orders are written.
    std::vector<PlacedSprite*> all;
    for (auto& e : scene.elements)
        all.push_back(&e);
    for (auto& p : scene.parts)
        all.push_back(&p);
    std::stable_sort(all.begin(), all.end(), [](const PlacedSprite* a, const PlacedSprite* b) {
        if (a->layer != b->layer)
            return a->layer < b->layer;
        // Within a layer, a sprite whose bottom is higher comes first, so objects standing lower
        // overlap those behind them. Position and name only settle ties.
        if (a->bottomY != b->bottomY)
            return a->bottomY > b->bottomY;
        if (a->cx != b->cx)
            return a->cx < b->cx;
        return a->name < b->name;
    });
    int rank = 0, layer = -1;
    for (PlacedSprite* s : all) {
        if (s->layer != layer) {
            layer = s->layer;
            rank = 0;
        }
        // The rank restarts in each layer: the third sprite of layer 2 gets 202. Layers keep
        // separate ranges as long as none holds more than 100 sprites.
        s->order = 100 * s->layer + rank++;
    }
}

double CentreForBottom(const Image8& img, double world, double bottomY)
{
    // Scans upwards for the last row with any visible pixel, so the object itself touches bottomY
    // and not the transparent margin below it.
    int lowest = -1;
    for (int y = img.h - 1; y >= 0 && lowest < 0; --y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y).a > 0) {
                lowest = y;
                break;
            }
    // A fully transparent image is treated as if it reached its last row, which makes the gap
    // zero.
    if (lowest < 0)
        lowest = img.h - 1;
    double pixel = world / img.h;
    double gap = (img.h - 1 - lowest) * pixel; // empty rows below the object
    // Example: 32 rows, world 2, bottomY 1 and a lowest visible row of 30 give a gap of 0.0625 and
    // a centre of 1.9375.
    return bottomY - gap + world / 2;
}

std::string RoomJson(const RoomScene& scene)
{
    using nlohmann::ordered_json;
    // The scene only points to its entry and images, so these must still exist when the text is
    // built.
    const RoomEntry& r = *scene.entry;
    ordered_json j;
    j["level"] = r.key;
    j["roomClass"] = r.roomClass;
    j["name"] = r.title;
    j["pixelsPerUnit"] = kPixelsPerUnit;
    j["bounds"] = {kRoomLeft, kRoomBottom, kRoomRight, kRoomTop};
    // A malformed backdrop colour makes the whole export throw.
    Rgba8 bg = ParseHex(r.backdrop);
    j["colorBackground"] = {Round3(bg.r / 255.0), Round3(bg.g / 255.0), Round3(bg.b / 255.0), 1.0};
    j["animTime"] = r.animTime;
    ordered_json b;
    b["sprite"] = "rooms/" + r.key + "/background.png";
    b["position"] = {(kRoomLeft + kRoomRight) / 2, (kRoomBottom + kRoomTop) / 2};
    b["scale"] = kPixelsPerUnit / kBackgroundPixelsPerUnit;
    b["order"] = 0;
    j["background"] = b;
    auto sprite = [](const PlacedSprite& s) {
        ordered_json e;
        e["name"] = s.name;
        e["picture"] = s.picture;
        e["sprite"] = s.sprite;
        e["position"] = {Round3(s.cx), Round3(s.cy)};
        e["scale"] = Round3(s.scale);
        e["flipX"] = s.flipX;
        e["order"] = s.order;
        // World size after scaling, derived from the image so that it agrees with the scale
        // written above.
        e["size"] = {Round3(s.image->w * s.scale / kPixelsPerUnit), Round3(s.image->h * s.scale / kPixelsPerUnit)};
        return e;
    };
    j["elements"] = ordered_json::array();
    for (const PlacedSprite& s : scene.elements)
        j["elements"].push_back(sprite(s));
    j["parts"] = ordered_json::array();
    for (const PlacedSprite& s : scene.parts)
        j["parts"].push_back(sprite(s));
    return j.dump(2) + "\n";
}

Image8 RenderRoom(const RoomScene& scene, int ppu, bool full)
{
    Image8 out(int((kRoomRight - kRoomLeft) * ppu), int((kRoomTop - kRoomBottom) * ppu));
    Blit(out, scene.background, 0, 0, out.w, out.h);
    if (!full)
        return out;
    std::vector<const PlacedSprite*> all;
    for (const auto& s : scene.elements)
        all.push_back(&s);
    for (const auto& s : scene.parts)
        all.push_back(&s);
    // The list joins elements and parts, so it must be sorted by order for later sprites to cover
    // earlier ones correctly.
    std::stable_sort(all.begin(), all.end(),
                     [](const PlacedSprite* a, const PlacedSprite* b) { return a->order < b->order; });
    for (const PlacedSprite* s : all) {
        double w = s->image->w * s->scale / kPixelsPerUnit, h = s->image->h * s->scale / kPixelsPerUnit;
        // Sprites are stored by their centre, while Blit gets a top left corner; the vertical axis
        // is flipped here too.
        double left = (s->cx - w / 2 - kRoomLeft) * ppu, top = (kRoomTop - (s->cy + h / 2)) * ppu;
        Blit(out, *s->image, left, top, w * ppu, h * ppu, s->flipX);
    }
    return out;
}

Image8 Shrink(const Image8& img, int factor)
{
    // Integer division drops leftover columns and rows: a width of 5 with factor 2 becomes 2.
    Image8 out(img.w / factor, img.h / factor);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgba8& p = img.at(x * factor + dx, y * factor + dy);
                    // Weighting by alpha keeps hidden colours out of the average. One opaque red
                    // pixel among three transparent ones gives pure red with alpha 64, not a
                    // darker red.
                    double pa = p.a / 255.0;
                    r += p.r * pa;
                    g += p.g * pa;
                    b += p.b * pa;
                    a += pa;
                }
            if (a > 0)
                out.at(x, y) = {uint8_t(std::lround(r / a)), uint8_t(std::lround(g / a)), uint8_t(std::lround(b / a)),
                                uint8_t(std::lround(a / (factor * factor) * 255))};
        }
    return out;
}

} // namespace content
