/*
 * Paints a tall scenic map and returns it with a JSON text saying where each room sits on it.
 * MakeMap sets one stop per room from the bottom upwards, threads a spline through them, then
 * paints background, scenery, road and framed thumbnails in that order, because later paint covers
 * earlier paint. Scenery is tested against road and stops, so both are computed before it.
 * Irregular choices come from Hash on fixed inputs, so they repeat from run to run.
 */
#include "MapArt.h"

#include "Pixelate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr int kWidth = 720, kHeight = 2800;
constexpr int kFrameW = 196, kFrameH = 340; // thumbnail 180 x 320 plus the frame
// Centres are counted up from the bottom edge. The seventh stands 300 + 6 * 370 = 2520 above it,
// at row 280, so its frame starts at row 110; an eighth would be at 2890, beyond the 2800 rows.
constexpr int kStopSpacing = 370, kFirstStop = 300;

uint32_t Hash(uint32_t x)
{
    x = (x ^ 61u) ^ (x >> 16);
    x *= 9u;
    x ^= x >> 4;
    x *= 0x27d4eb2du;
    return x ^ (x >> 15);
}

Rgba8 Lerp(Rgba8 a, Rgba8 b, double t)
{
    // The bytes are promoted to int, so a falling channel gives a negative difference. t must stay
    // in 0..1 or the cast back would wrap.
    auto m = [&](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

void Disc(Image8& img, double cx, double cy, double r, Rgba8 c, double alpha = 1.0)
{
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Coverage fades over one pixel at the rim: with r = 4 a pixel centre at distance 3.5
            // gets 1, at 4 gets 0.5 and at 4.5 gets 0.
            double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
            if (cover > 0)
                BlendPixel(img, x, y, c, cover * alpha);
        }
}

void RoundRect(Image8& img, int x0, int y0, int x1, int y1, int radius, Rgba8 c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // dx and dy are zero along the straight sides and grow only inside a corner square.
            // With x0 = 0 and radius 14, column 0 gives 13 and column 13 gives 0, so the distance
            // test below trims just the corners.
            int dx = std::max({x0 + radius - x - 1, 0, x - (x1 - radius)});
            int dy = std::max({y0 + radius - y - 1, 0, y - (y1 - radius)});
            double d = std::hypot(dx, dy);
            double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
            if (cover > 0)
                BlendPixel(img, x, y, c, cover);
        }
}

struct Pt {
    double x, y; // image rows from the top
};

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend it, which makes
// neighbouring segments join smoothly.
Pt CatmullRom(Pt p0, Pt p1, Pt p2, Pt p3, double t)
{
    double t2 = t * t, t3 = t2 * t;
    auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

} // namespace

MapOutput MakeMap(const std::vector<RoomScene>& rooms, const EmojiFont& emoji, const std::string& textFont)
{
    Image8 img(kWidth, kHeight);
    // Meadow at the bottom turning to dusk at the top, where the witch lives.
    const Rgba8 bottom{150, 205, 110, 255}, middle{110, 185, 150, 255}, top{92, 78, 140, 255};
    for (int y = 0; y < kHeight; ++y) {
        double t = 1.0 - double(y) / (kHeight - 1); // 0 bottom .. 1 top
        Rgba8 c = t < 0.55 ? Lerp(bottom, middle, t / 0.55) : Lerp(middle, top, (t - 0.55) / 0.45);
        for (int x = 0; x < kWidth; ++x) {
            bool speck = Hash(uint32_t(y * kWidth + x)) % 97 == 0;
            img.at(x, y) = speck ? Lerp(c, {255, 255, 255, 255}, 0.12) : c;
        }
    }
    for (int i = 0; i < 140; ++i) { // stars in the dusk
        int x = int(Hash(uint32_t(i * 2 + 1)) % kWidth), y = int(Hash(uint32_t(i * 2 + 2)) % 700);
        BlendPixel(img, x, y, {255, 250, 220, 255}, 0.5 + 0.5 * (y < 400));
        if (i % 4 == 0)
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                BlendPixel(img, x + dx, y + dy, {255, 250, 220, 255}, 0.5);
    }

    std::vector<Pt> stops;
    for (size_t i = 0; i < rooms.size(); ++i)
        stops.push_back({i % 2 ? 490.0 : 230.0, double(kHeight - (kFirstStop + int(i) * kStopSpacing))});
    // Both ends lie 80 pixels outside the picture, so the road runs off its edges.
    std::vector<Pt> path{{360, kHeight + 80.0}};
    path.insert(path.end(), stops.begin(), stops.end());
    path.push_back({360, -80.0});

    // The road, sampled densely along a spline through the stops.
    std::vector<Pt> road;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // The first and last segments lack an outer neighbour and reuse their end point. Samples
        // stop short of t = 1 because the next segment starts there.
        Pt p0 = path[i == 0 ? 0 : i - 1], p1 = path[i], p2 = path[i + 1], p3 = path[std::min(i + 2, path.size() - 1)];
        for (int s = 0; s < 120; ++s)
            road.push_back(CatmullRom(p0, p1, p2, p3, s / 120.0));
    }
    auto nearRoad = [&](double x, double y, double margin) {
        for (const Pt& p : road)
            if (std::hypot(p.x - x, p.y - y) < margin)
                return true;
        return false;
    };

    // Trees, flowers and stones scattered where they hide neither road nor stops.
    const uint32_t decor[] = {0x1F333, 0x1F332, 0x1F337, 0x1F33C, 0x1F344, 0x1FAA8, 0x1F333, 0x1F338};
    std::vector<Image8> decorImages;
    for (uint32_t cp : decor) {
        PixelOptions o;
        o.size = 24;
        // Simple decorations may have very few colours, and Pixelate throws below the minimum.
        o.minColors = 1;
        decorImages.push_back(Pixelate(emoji.Render(cp), o).color);
    }
    std::vector<Pt> placed;
    // Rejected spots use up tries, so a crowded map may end with fewer than 70 decorations instead
    // of looping forever.
    for (uint32_t i = 0; placed.size() < 70 && i < 4000; ++i) {
        double x = 30 + Hash(i * 3 + 11) % (kWidth - 60), y = 40 + Hash(i * 3 + 12) % (kHeight - 80);
        bool clear = !nearRoad(x, y, 70);
        // The vertical margin is wider than the sideways one because the title plate hangs below
        // the frame.
        for (const Pt& s : stops)
            if (std::fabs(s.x - x) < kFrameW / 2 + 40 && std::fabs(s.y - y) < kFrameH / 2 + 80)
                clear = false;
        for (const Pt& p : placed)
            if (std::hypot(p.x - x, p.y - y) < 70)
                clear = false;
        if (!clear)
            continue;
        placed.push_back({x, y});
        const Image8& d = decorImages[Hash(i * 3 + 13) % decorImages.size()];
        Disc(img, x, y + 22, 18, {0, 0, 0, 255}, 0.12);
        Blit(img, d, x - 24, y - 24, 48, 48, Hash(i) % 2 == 0);
    }

    // The dark border is finished along the whole road before the lighter surface starts;
    // alternating them would let each border disc cut into the surface already painted.
    for (const Pt& p : road)
        Disc(img, p.x, p.y, 30, {190, 150, 100, 255});
    for (const Pt& p : road)
        Disc(img, p.x, p.y, 25, {236, 214, 164, 255});
    for (size_t i = 0; i < road.size(); i += 14)
        Disc(img, road[i].x, road[i].y, 4, {255, 246, 220, 255});

    TextFont label(textFont, 26), badge(textFont, 24);
    nlohmann::ordered_json j;
    j["image"] = "map/map.png";
    j["size"] = {kWidth, kHeight};
    j["pixelsPerUnit"] = kPixelsPerUnit;
    j["levels"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < rooms.size(); ++i) {
        const RoomEntry& r = *rooms[i].entry;
        int cx = int(stops[i].x), cy = int(stops[i].y);
        int fx0 = cx - kFrameW / 2, fy0 = cy - kFrameH / 2;
        RoundRect(img, fx0 + 6, fy0 + 8, fx0 + kFrameW + 6, fy0 + kFrameH + 8, 14, {40, 30, 40, 90});
        RoundRect(img, fx0, fy0, fx0 + kFrameW, fy0 + kFrameH, 14, {110, 70, 45, 255});
        RoundRect(img, fx0 + 3, fy0 + 3, fx0 + kFrameW - 3, fy0 + kFrameH - 3, 12, {160, 110, 70, 255});
        // Rendering at 40 pixels per unit and averaging 2 x 2 blocks gives a smoother 20 per unit.
        // Sprites are drawn by their order value, so it must be assigned before this call.
        Image8 thumb = Shrink(RenderRoom(rooms[i], 40, true), 2);
        Blit(img, thumb, fx0 + 8, fy0 + 10, thumb.w, thumb.h);

        int tw = label.Measure(r.title);
        // The plate grows with the title and straddles the frame's lower edge, 22 rows above it
        // and 26 below.
        int lx0 = cx - tw / 2 - 22, lx1 = cx + tw / 2 + 22, ly0 = fy0 + kFrameH - 22, ly1 = ly0 + 48;
        RoundRect(img, lx0 + 3, ly0 + 4, lx1 + 3, ly1 + 4, 20, {40, 30, 40, 90});
        RoundRect(img, lx0, ly0, lx1, ly1, 20, {120, 76, 48, 255});
        RoundRect(img, lx0 + 3, ly0 + 3, lx1 - 3, ly1 - 3, 17, {255, 243, 214, 255});
        label.Draw(img, r.title, cx - tw / 2, ly0 + 33, {80, 48, 30, 255});

        std::string num = std::to_string(i + 1);
        Disc(img, fx0 + 4, fy0 + 4, 24, {120, 40, 40, 255});
        Disc(img, fx0 + 4, fy0 + 4, 21, {226, 84, 76, 255});
        badge.Draw(img, num, fx0 + 4 - badge.Measure(num) / 2, fy0 + 13, {255, 250, 240, 255});

        nlohmann::ordered_json lv;
        lv["level"] = r.key;
        lv["name"] = r.title;
        // Pixels from the bottom-left corner of the picture, y up.
        lv["anchor"] = {cx, kHeight - cy};
        // Rounded to four decimals: the first stop at 230, 300 gives 0.3194, 0.1071.
        lv["anchorNormalized"] = {std::round(cx * 10000.0 / kWidth) / 10000.0,
                                  std::round((kHeight - cy) * 10000.0 / kHeight) / 10000.0};
        // Left, bottom, right, top with y up, hence the swapped rows: the first frame gives 132,
        // 130, 328, 470.
        lv["frame"] = {fx0, kHeight - (fy0 + kFrameH), fx0 + kFrameW, kHeight - fy0};
        lv["label"] = {lx0, kHeight - ly1, lx1, kHeight - ly0};
        j["levels"].push_back(lv);
    }
    for (Rgba8& p : img.px)
        p.a = 255;
    return {img, j.dump(2) + "\n"};
}

} // namespace content
