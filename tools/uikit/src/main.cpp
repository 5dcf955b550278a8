// uikit: draws the game's interface art into assets/ui.
//
//   uikit --out assets/ui --font assets/fonts/DejaVuSans-Bold.ttf [--sheet sheet.png]
//
// Output is deterministic: the same inputs give the same bytes.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Art.h"
#include "Raster.h"

using namespace uikit;

namespace {

// A stretchable image must repeat exactly in its middle band, or stretching
// shows seams; returns an empty string when it does.
std::string checkNineSlice(const Asset& a, const Canvas& c) {
    const NineSlice& b = a.borders;
    // The >= leaves at least one middle column and one middle row, so b.left and b.top are valid
    // indices for the reference lines used below. The comparison works on 8-bit values, so float
    // differences that vanish in the conversion to bytes do not count.
    if (b.left + b.right >= c.w() || b.top + b.bottom >= c.h()) return "borders leave no middle";
    auto px = c.rgba8();
    auto at = [&](int x, int y, int k) { return px[(size_t(y) * size_t(c.w()) + size_t(x)) * 4 + size_t(k)]; };
    // Each middle column is compared with the first one, over the full height. For a 48 pixel wide
    // image with borders of 20, columns 21 to 27 must equal column 20. The second loop does the
    // same for rows.
    for (int y = 0; y < c.h(); ++y)
        for (int x = b.left + 1; x < c.w() - b.right; ++x)
            for (int k = 0; k < 4; ++k)
                if (at(x, y, k) != at(b.left, y, k))
                    return "middle columns differ at x=" + std::to_string(x) + " y=" + std::to_string(y);
    for (int y = b.top + 1; y < c.h() - b.bottom; ++y)
        for (int x = 0; x < c.w(); ++x)
            for (int k = 0; k < 4; ++k)
                if (at(x, y, k) != at(x, b.top, k))
                    return "middle rows differ at x=" + std::to_string(x) + " y=" + std::to_string(y);
    return {};
}

// Cuts source and destination at four edges per axis and draws the nine patches between them.
// Corners keep their size and only the middle bands stretch: a 100 pixel wide source with borders
// of 20, drawn 140 wide, has its 60 pixel middle stretched to 100. w and h must be at least the
// sum of the opposite borders, or the middle patch gets a negative size.
void drawNineSlice(Canvas& dst, const Canvas& src, const NineSlice& b, double x, double y, double w, double h) {
    int sx[4] = {0, b.left, src.w() - b.right, src.w()};
    int sy[4] = {0, b.top, src.h() - b.bottom, src.h()};
    double dx[4] = {x, x + b.left, x + w - b.right, x + w};
    double dy[4] = {y, y + b.top, y + h - b.bottom, y + h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            dst.drawPatch(src, sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j], dx[i], dy[j], dx[i + 1] - dx[i],
                          dy[j + 1] - dy[j]);
}

// Everything on one sheet, once on mid-grey and once on white, with the
// stretchable images also shown stretched.
Canvas contactSheet(const std::vector<Asset>& assets, const std::vector<Canvas>& images) {
    const int cols = 8, cell = 140, halfW = cols * cell + 20;
    int iconRows = 0, icons = 0;
    for (const Asset& a : assets) icons += a.group == "icon" ? 1 : 0;
    // Rounds up, so a partly filled last row still gets its height: 17 icons give (17 + 7) / 8 = 3
    // rows.
    iconRows = (icons + cols - 1) / cols;
    // The top margin, the icon rows and the 220 pixel tutorial band are repeated as y offsets
    // below, so change them together.
    const int h = 20 + iconRows * cell + 220 + 920 + 20;
    Canvas sheet(halfW * 2, h);
    const C backs[2] = {hex(0x808080), hex(0xFFFFFF)};
    for (int half = 0; half < 2; ++half) {
        // clear has no rectangle argument, so each half's background is made as its own canvas and
        // drawn into place.
        Canvas bg(halfW, h);
        bg.clear(backs[half]);
        sheet.draw(bg, half * halfW, 0);
        int ox = half * halfW + 10, n = 0;
        for (size_t i = 0; i < assets.size(); ++i) {
            if (assets[i].group != "icon") continue;
            // n counts icons only, so other assets leave no gaps in the grid. The tenth icon has n
            // = 9 and lands in column 1 of row 1.
            sheet.draw(images[i], ox + (n % cols) * cell + 6, 20 + (n / cols) * cell);
            ++n;
        }
        int y = 20 + iconRows * cell, x = ox;
        for (size_t i = 0; i < assets.size(); ++i) {
            if (assets[i].group != "tutorial") continue;
            sheet.draw(images[i], x, y);
            x += 270;
        }
        y += 220;
        x = ox;
        int rowH = 0;
        for (size_t i = 0; i < assets.size(); ++i) {
            if (!assets[i].nineSlice) continue;
            const Canvas& img = images[i];
            // Buttons are stretched in width only, other images in both directions.
            double sw = img.w() * (assets[i].group == "button" ? 1.4 : 2.0);
            double sh = assets[i].group == "button" ? img.h() : img.h() * 1.4;
            // Wraps when the image and its stretched copy would pass the right edge of this half.
            // A 140 pixel wide button takes 140 + 196 + 30 = 366, so three fit in the 1140 pixel
            // half before a new row starts.
            if (x + img.w() + sw + 30 > half * halfW + halfW) {
                x = ox;
                y += rowH + 16;
                rowH = 0;
            }
            sheet.draw(img, x, y);
            drawNineSlice(sheet, img, assets[i].borders, x + img.w() + 10, y, sw, sh);
            x += int(img.w() + sw + 30);
            rowH = std::max(rowH, int(std::max<double>(img.h(), sh)));
        }
    }
    return sheet;
}

std::string nineSliceJson(const std::vector<Asset>& assets) {
    std::string s = "{\n";
    bool first = true;
    for (const Asset& a : assets) {
        if (!a.nineSlice) continue;
        // The separator goes before every entry but the first, which avoids a trailing comma that
        // JSON does not allow.
        if (!first) s += ",\n";
        first = false;
        s += "  \"" + a.name + "\": {\"file\": \"" + a.name + ".png\", \"width\": " + std::to_string(a.w) +
             ", \"height\": " + std::to_string(a.h) + ", \"left\": " + std::to_string(a.borders.left) +
             ", \"top\": " + std::to_string(a.borders.top) + ", \"right\": " + std::to_string(a.borders.right) +
             ", \"bottom\": " + std::to_string(a.borders.bottom) + "}";
    }
    return s + "\n}\n";
}

}  // namespace

// Returns 2 for bad usage and 1 when loading, checking or writing fails. It stops at the first
// failure, so images written before that stay on disk.
int main(int argc, char** argv) {
    std::string out, fontPath, sheetPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--out") out = argv[i + 1];
        else if (k == "--font") fontPath = argv[i + 1];
        else if (k == "--sheet") sheetPath = argv[i + 1];
        else {
            std::fprintf(stderr, "uikit: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (out.empty() || fontPath.empty()) {
        std::fprintf(stderr, "usage: uikit --out DIR --font BOLD.ttf [--sheet FILE.png]\n");
        return 2;
    }
    Font bold(fontPath);
    if (!bold.ok()) {
        std::fprintf(stderr, "uikit: cannot load font %s\n", fontPath.c_str());
        return 1;
    }
    // The art code gets a pointer, not a copy. bold lives until main returns, so it outlasts the
    // draw calls below.
    setArtFont(&bold);

    std::vector<Asset> assets = allAssets();
    std::vector<Canvas> images;
    for (const Asset& a : assets) {
        Canvas c(a.w, a.h);
        a.draw(c);
        if (a.nineSlice) {
            // Checked before writing, so an image that would show seams never reaches the output
            // directory.
            std::string why = checkNineSlice(a, c);
            if (!why.empty()) {
                std::fprintf(stderr, "uikit: %s: %s\n", a.name.c_str(), why.c_str());
                return 1;
            }
        }
        std::string err;
        if (!writePng(out + "/" + a.name + ".png", c, err)) {
            std::fprintf(stderr, "uikit: %s: %s\n", a.name.c_str(), err.c_str());
            return 1;
        }
        // Each failure above returns, so images[i] always belongs to assets[i], which contactSheet
        // relies on.
        images.push_back(std::move(c));
    }
    // Binary mode keeps line ends as plain \n on Windows too, so the bytes do not depend on the
    // platform.
    std::ofstream js(out + "/nineslice.json", std::ios::binary);
    js << nineSliceJson(assets);
    // Writing to a stream that failed to open also sets its error state, so this one test covers a
    // failed open as well.
    if (!js) {
        std::fprintf(stderr, "uikit: cannot write %s/nineslice.json\n", out.c_str());
        return 1;
    }
    if (!sheetPath.empty()) {
        std::string err;
        if (!writePng(sheetPath, contactSheet(assets, images), err)) {
            std::fprintf(stderr, "uikit: %s\n", err.c_str());
            return 1;
        }
    }
    std::printf("uikit: wrote %zu images to %s\n", assets.size(), out.c_str());
    return 0;
}
