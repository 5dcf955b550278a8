// The time-lapse: an animated GIF (giflib) of the tiles appearing in the
// order they were painted. The first frame is the whole grey picture; every
// later frame carries only the tiles that changed, over a transparent rest,
// so the file stays small and quick to write whatever the tile count.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "board/BoardRules.h"
#include "export/PictureExport.h"

namespace picture_export {
namespace {

constexpr int kTransparent = 255;  // palette entry of "unchanged" pixels

// giflib's write callback. It returns the number of bytes taken, and anything other than length
// would count as a write error.
int AppendGif(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A colour over white paper: GIF has no partial transparency.
engine::Color32 OverWhite(engine::Color32 c) {
    // Adding 127 rounds to the nearest value: black with alpha 128 gives (0 + 255 * 127 + 127) /
    // 255 = 127.
    auto mix = [a = c.a](uint8_t v) { return static_cast<uint8_t>((v * a + 255 * (255 - a) + 127) / 255); };
    return {mix(c.r), mix(c.g), mix(c.b), 255};
}

uint32_t Rgb(engine::Color32 c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// Up to 255 colours keep their exact value; more share a 6 x 7 x 6 cube.
class Palette {
public:
    explicit Palette(const std::vector<engine::Color32>& colors) {
        for (engine::Color32 c : colors) exact_.try_emplace(Rgb(c), 0);
        // The limit is 255 and not 256 because entry 255 is kept for kTransparent. The cube stays
        // below it too: its highest index is (5 * 7 + 6) * 6 + 5 = 251.
        cube_ = exact_.size() > 255;
        map_.fill({0, 0, 0});
        if (cube_) {
            for (int r = 0; r < 6; ++r)
                for (int g = 0; g < 7; ++g)
                    for (int b = 0; b < 6; ++b)
                        map_[static_cast<size_t>((r * 7 + g) * 6 + b)] = {
                            static_cast<GifByteType>(r * 51), static_cast<GifByteType>(g * 255 / 6),
                            static_cast<GifByteType>(b * 51)};
            return;
        }
        int next = 0;
        // The map's iteration order is arbitrary, which does no harm: each colour's index is
        // stored back beside it as its entry is filled.
        for (auto& [rgb, index] : exact_) {
            index = next;
            map_[static_cast<size_t>(next++)] = {static_cast<GifByteType>(rgb >> 16),
                                                 static_cast<GifByteType>(rgb >> 8), static_cast<GifByteType>(rgb)};
        }
    }
    // Without the cube, the colour must be one given to the constructor, or at() throws. With it,
    // each channel goes to its nearest level: (200, 100, 50) gives levels 4, 2 and 1, index (4 * 7
    // + 2) * 6 + 1 = 181, which is stored as (204, 85, 51).
    GifByteType IndexOf(engine::Color32 c) const {
        if (!cube_) return static_cast<GifByteType>(exact_.at(Rgb(c)));
        const int r = (c.r * 5 + 127) / 255, g = (c.g * 6 + 127) / 255, b = (c.b * 5 + 127) / 255;
        return static_cast<GifByteType>((r * 7 + g) * 6 + b);
    }
    const std::array<GifColorType, 256>& Map() const { return map_; }

private:
    std::unordered_map<uint32_t, int> exact_;
    std::array<GifColorType, 256> map_{};
    bool cube_ = false;
};

// Writes the control block for the image that follows, so it must come just before that image's
// descriptor. DISPOSE_DO_NOT leaves earlier frames on screen, which is what lets later frames
// carry only their own tiles.
bool PutDelay(GifFileType* gif, int centiseconds, bool transparent) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = centiseconds;
    gcb.TransparentColor = transparent ? kTransparent : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
}

bool PutLoopForever(GifFileType* gif) {
    static const GifByteType kNetscape[] = "NETSCAPE2.0";
    // Sub-block id 1, then a 16-bit loop count, low byte first, where 0 means no end.
    static const GifByteType kLoop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, kNetscape) == GIF_OK && EGifPutExtensionBlock(gif, 3, kLoop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

}  // namespace

int TimeLapseTilePixels(int side, const TimeLapseTiming& timing) {
    if (side <= 0) return 1;
    // A side of 50 gives 480 / 50 = 9 pixels a tile, 450 in all. A side of 10 is held at 16, and
    // one above 480 gets 1.
    return std::clamp(timing.targetSide / side, 1, 16);
}

Encoded EncodeTimeLapse(const Picture& picture, const TimeLapseTiming& timing) {
    Encoded result;
    const engine::Image& color = picture.color;
    const Tiles tiles = ScanTiles(color);
    if (tiles.cells.empty()) {
        result.error = "the picture has no tiles";
        return result;
    }
    // The order as it applies to this picture: known tiles, each once.
    const int w = color.Width(), h = color.Height();
    const size_t n = tiles.cells.size();
    // Frame in which each pixel takes its colour: 0 = from the start (not a
    // tile, or painted before the order was kept).
    std::vector<int> frameOf(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<int> ordered;
    ordered.reserve(std::min(n, picture.order.size()));
    {
        // The order may hold any integers, and indices count tiles in ScanTiles order, not pixels.
        // A repeated tile keeps its first place.
        std::vector<bool> seen(n, false);
        for (int i : picture.order)
            if (i >= 0 && static_cast<size_t>(i) < n && !seen[static_cast<size_t>(i)]) {
                seen[static_cast<size_t>(i)] = true;
                ordered.push_back(i);
            }
    }
    if (ordered.empty()) {
        result.error = "the picture has no painting order";
        return result;
    }
    // The check above keeps the upper bound at 1 or more, as clamp needs. No more frames than
    // tiles also means that each frame gets at least one tile.
    const int frames = std::clamp(timing.growFrames, 1, static_cast<int>(ordered.size()));
    for (int k = 1; k <= frames; ++k) {
        // Integer bounds share out the remainder and leave no gap: 7 tiles in 3 frames split at 0,
        // 2, 4 and 7, giving 2, 2 and 3 tiles.
        const size_t from = ordered.size() * static_cast<size_t>(k - 1) / static_cast<size_t>(frames);
        const size_t to = ordered.size() * static_cast<size_t>(k) / static_cast<size_t>(frames);
        for (size_t i = from; i < to; ++i) {
            const Cell& c = tiles.cells[static_cast<size_t>(ordered[i])];
            frameOf[static_cast<size_t>(c.y) * static_cast<size_t>(w) + static_cast<size_t>(c.x)] = k;
        }
    }

    // Colours of every pixel, painted and grey.
    const bool hasGray = picture.gray.Width() == w && picture.gray.Height() == h;
    // Pixels that are not tiles stay white in both sets; their frame is 0, so the first frame
    // draws them.
    std::vector<engine::Color32> painted(frameOf.size(), engine::Color32{255, 255, 255, 255});
    std::vector<engine::Color32> grey = painted;
    for (const Cell& c : tiles.cells) {
        const size_t p = static_cast<size_t>(c.y) * static_cast<size_t>(w) + static_cast<size_t>(c.x);
        const engine::Color32 pc = color.GetPixel(c.x, c.y);
        engine::Color32 g = hasGray ? picture.gray.GetPixel(c.x, c.y) : pc;
        if (!hasGray) {
            // The weights add up to 1000, so the result never passes 255.
            const auto l = static_cast<uint8_t>((pc.r * 299 + pc.g * 587 + pc.b * 114) / 1000);
            g = {l, l, l, pc.a};
        }
        painted[p] = OverWhite(pc);
        grey[p] = OverWhite(engine::Color32::From(board_rules::CoverGray(g.ToColor())));
    }
    // One palette covers both sets because all frames share the global colour map.
    std::vector<engine::Color32> all = painted;
    all.insert(all.end(), grey.begin(), grey.end());
    const Palette palette(all);
    std::vector<GifByteType> paintedIndex(frameOf.size()), greyIndex(frameOf.size());
    for (size_t p = 0; p < frameOf.size(); ++p) {
        paintedIndex[p] = palette.IndexOf(painted[p]);
        greyIndex[p] = palette.IndexOf(grey[p]);
    }

    const int s = TimeLapseTilePixels(std::max(w, h), timing);
    const int width = w * s, height = h * s;
    // 300 centiseconds over 50 frames give 6 each. Rounding can shift the total a little, as 7
    // frames of 43 take 301. The floor of 2 is there because many viewers replace shorter delays
    // with a much longer one.
    const int step = std::max(2, static_cast<int>(std::lround(double(timing.growCentiseconds) / frames)));

    int error = 0;
    GifFileType* gif = EGifOpen(&result.bytes, AppendGif, &error);
    if (!gif) {
        result.error = std::string("cannot start the GIF: ") + GifErrorString(error);
        return result;
    }
    ColorMapObject* map = GifMakeMapObject(256, palette.Map().data());
    std::vector<GifByteType> row(static_cast<size_t>(width));
    bool ok = map != nullptr;
    // Must come before the screen descriptor, which writes the file header: the delay,
    // transparency and loop extensions belong to GIF89a.
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK && PutLoopForever(gif);

    // One frame: the rectangle of pixels (in tiles) whose frame is k; with
    // k = 0 the whole picture as it starts.
    auto putFrame = [&](int k, int x0, int y0, int x1, int y1, int delay) {
        // After the first failure the remaining frames do nothing, and control still reaches the
        // clean-up below.
        if (!ok) return;
        ok = PutDelay(gif, delay, k > 0) &&
             EGifPutImageDesc(gif, x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s, false, nullptr) == GIF_OK;
        for (int y = y0; y < y1 && ok; ++y) {
            GifByteType* out = row.data();
            for (int x = x0; x < x1; ++x) {
                const size_t p = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                const int f = frameOf[p];
                // The first frame shows tiles without a recorded place in colour and the others in
                // grey. Frame k paints only its own tiles; tiles painted earlier are transparent
                // here too, since their colour is already on screen.
                const GifByteType v =
                    k == 0 ? (f == 0 ? paintedIndex[p] : greyIndex[p]) : (f == k ? paintedIndex[p] : kTransparent);
                std::fill_n(out, s, v);
                out += s;
            }
            // The row is built once and written s times, which makes each tile square.
            for (int r = 0; r < s && ok; ++r) ok = EGifPutLine(gif, row.data(), (x1 - x0) * s) == GIF_OK;
        }
    };

    putFrame(0, 0, 0, w, h, timing.firstCentiseconds);
    // Bounding rectangles of each frame's tiles.
    std::vector<int> bx0(static_cast<size_t>(frames) + 1, w), by0(bx0.size(), h), bx1(bx0.size(), 0),
        by1(bx0.size(), 0);
    for (const Cell& c : tiles.cells) {
        const auto k = static_cast<size_t>(frameOf[static_cast<size_t>(c.y) * static_cast<size_t>(w) + c.x]);
        bx0[k] = std::min(bx0[k], c.x);
        by0[k] = std::min(by0[k], c.y);
        bx1[k] = std::max(bx1[k], c.x + 1);
        by1[k] = std::max(by1[k], c.y + 1);
    }
    for (int k = 1; k <= frames; ++k) {
        const auto i = static_cast<size_t>(k);
        const int delay = k == frames ? step + timing.holdCentiseconds : step;
        putFrame(k, bx0[i], by0[i], bx1[i], by1[i], delay);
    }

    // giflib made its own copy of the map for the screen descriptor, so this one is freed here
    // whether or not writing succeeded.
    if (map) GifFreeMapObject(map);
    // Closing runs even after a failure, since it also releases gif. Its own error is reported
    // only if nothing failed earlier.
    if (EGifCloseFile(gif, &error) != GIF_OK && ok) {
        ok = false;
        result.error = std::string("cannot finish the GIF: ") + GifErrorString(error);
    }
    if (!ok) {
        result.bytes.clear();
        if (result.error.empty()) result.error = "cannot write the GIF";
    }
    return result;
}

}  // namespace picture_export
