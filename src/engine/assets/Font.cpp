/*
 * Rasterizes font glyphs on demand into one texture atlas per pixel size and lays text out as
 * coloured quads on it. Layout picks a raster size, splits the text into coloured characters,
 * breaks lines, which loads the glyphs, and then places the quads. All measuring is done in raster
 * pixels and scaled back to the caller's units at the end. An atlas that grows moves to a new
 * texture and raises its epoch, so a stored layout has to pass IsCurrent before it is drawn again.
 */
#include "engine/assets/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Far above any font the game ships (under 1 MiB); a bigger file is refused.
constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;

// The static initializer runs once, so a failed start is remembered and logged a single time
// instead of being tried again for each font.
bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font: SDL_ttf init failed: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

struct Glyph {
    bool loaded = false;
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels of the bitmap (w = 0: nothing to draw)
    int offX = 0, offY = 0;          // bitmap top-left from the pen x and the line top
    int advance = 0;
    uint32_t code = 0;               // what was rasterized (a stand-in for missing glyphs)
};

// Rounds up to a power of two: 72 becomes 128, 64 stays 64, and anything below 2 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// UTF-8 decoding; bad bytes become U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte tells the length; 0 marks a stray continuation byte or an invalid lead. Those,
    // and a sequence cut off by the end of the text, use up one byte, so the caller's loop always
    // moves on.
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. For C3 A9 the length is 2, the mask 0x1F leaves 3,
    // and (3 << 6) | 0x29 gives U+00E9.
    uint32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = b(i + k);
        if ((cc & 0xC0) != 0x80) {
            // Skips only the lead byte, so a good character that follows a broken sequence is
            // still decoded.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

// Expects the digits without the '#'. Six digits leave alpha at 255: "ff8000" gives 255, 128, 0,
// 255. The output is written only on success.
bool ParseHex(std::string_view h, Color32& out) {
    if (h.size() != 6 && h.size() != 8) return false;
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < h.size(); k += 2) {
        int n = 0;
        for (size_t j = k; j < k + 2; ++j) {
            char ch = h[j];
            int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (d < 0) return false;
            n = n * 16 + d;
        }
        v[k / 2] = static_cast<uint8_t>(n);
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Only the text's side is lowered for the comparison, so names in the table must be lower case.
bool NamedColor(std::string_view n, Color32& out) {
    static const std::pair<const char*, Color32> names[] = {
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},       {"red", {255, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},      {"yellow", {255, 255, 0, 255}},
        {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}}, {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},  {"orange", {255, 165, 0, 255}},  {"purple", {128, 0, 128, 255}},
        {"lime", {0, 255, 0, 255}},      {"brown", {165, 42, 42, 255}},
    };
    for (auto& [name, c] : names)
        if (n.size() == std::strlen(name) && std::equal(n.begin(), n.end(), name, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            out = c;
            return true;
        }
    return false;
}

struct Char {
    uint32_t code;
    Color32 color;
};

// Splits text into characters with their colour, reading colour tags.
std::vector<Char> ParseRich(const std::string& text, bool rich, Color32 base) {
    std::vector<Char> out;
    // A character takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    std::vector<Color32> stack;
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            std::string_view rest(text.data() + i, text.size() - i);
            if (rest.starts_with("</color>")) {
                // A closing tag with nothing open falls through and is shown as plain text, as is
                // an opening tag with an unknown colour or no '>'. A colour never closed lasts to
                // the end of the text.
                if (!stack.empty()) {
                    stack.pop_back();
                    i += 8;
                    continue;
                }
            } else if (rest.starts_with("<color=")) {
                size_t close = rest.find('>');
                if (close != std::string_view::npos) {
                    std::string_view v = rest.substr(7, close - 7);
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                        v = v.substr(1, v.size() - 2);
                    Color32 c;
                    bool ok = !v.empty() && v[0] == '#' ? ParseHex(v.substr(1), c) : NamedColor(v, c);
                    if (ok) {
                        // Scales the tag's alpha by the base alpha, so fading the whole text fades
                        // its coloured parts too. With both at 128, (16384 + 127) / 255 gives 64.
                        c.a = static_cast<uint8_t>((c.a * base.a + 127) / 255);
                        stack.push_back(c);
                        i += close + 1;
                        continue;
                    }
                }
            }
        }
        uint32_t cp = NextCodepoint(text, i);
        out.push_back({cp, stack.empty() ? base : stack.back()});
    }
    return out;
}

}  // namespace

// One raster size: its SDL_ttf font, metrics, glyphs and atlas.
struct SizeAtlas {
    int pixelSize = 0;
    TTF_Font* ttf = nullptr;
    int ascent = 0, descent = 0, height = 0, lineSkip = 0;
    // ASCII is looked up by index; the rest goes through the map, whose element references stay
    // valid when later glyphs are inserted.
    Glyph ascii[128];
    std::unordered_map<uint32_t, Glyph> other;
    std::shared_ptr<Texture> texture;
    // Atlases outgrown, kept to the end of the frame they were replaced in.
    std::vector<std::pair<std::shared_ptr<Texture>, int64_t>> retired;
    // Next free spot, the current row's top and its tallest glyph. Starting at 1 and stepping one
    // extra pixel keeps a gap around each glyph, so bilinear filtering does not pick up a
    // neighbour.
    int penX = 1, penY = 1, rowH = 0;
    // Goes up when the atlas grows; layouts store it to tell whether their uvs still fit.
    uint32_t epoch = 1;
    // Set when glyph pixels were written but Apply has not yet been called on the texture.
    bool pendingApply = false;

    ~SizeAtlas() {
        if (ttf) TTF_CloseFont(ttf);
    }

    Glyph& Slot(uint32_t cp) { return cp < 128 ? ascii[cp] : other[cp]; }

    // Copies a rendered glyph surface into the atlas, growing it when full.
    bool Place(int w, int h, int& outX, int& outY) {
        Image& img = texture->Pixels();
        int W = img.Width();
        // Too wide for any row even with its gaps. The caller then leaves the glyph's width at 0:
        // it advances the pen but draws nothing.
        if (w + 2 > W) return false;
        // In a 64-wide atlas with the pen at 50, a glyph 14 wide needs 65 and starts a new row
        // below the tallest glyph of this one.
        if (penX + w + 1 > W) {
            penX = 1;
            penY += rowH + 1;
            rowH = 0;
        }
        if (penY + h + 1 > img.Height()) {
            int newH = img.Height() * 2;
            while (penY + h + 1 > newH) newH *= 2;
            if (!Image::SizeAllowed(W, newH)) return false;
            Image bigger(W, newH);
            // Only the height grows, so rows keep their length and one block copy leaves each
            // glyph at its old x and y.
            std::memcpy(bigger.Data(), img.Data(), img.SizeBytes());
            // A new texture: quads laid out on the old one may still wait in
            // a draw batch of this frame, and stay right on it until drawn.
            auto grown = Texture::FromImage(std::move(bigger));
            grown->name = texture->name;
            grown->filter = texture->filter;
            retired.push_back({std::move(texture), Time::frameCount});
            texture = std::move(grown);
            ++epoch;  // every earlier uv is now wrong
        }
        outX = penX;
        outY = penY;
        penX += w + 1;
        rowH = std::max(rowH, h);
        return true;
    }

    const Glyph& Get(uint32_t cp) {
        Glyph& g = Slot(cp);
        if (g.loaded) return g;
        // Set before anything can fail, so a glyph that cannot be rendered is not tried again on
        // each layout; it stays empty.
        g.loaded = true;
        uint32_t code = cp;
        // A character the font lacks is drawn as U+FFFD, or as '?' if that is missing too.
        if (!TTF_GlyphIsProvided32(ttf, code)) code = TTF_GlyphIsProvided32(ttf, 0xFFFD) ? 0xFFFD : '?';
        g.code = code;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(ttf, code, &minx, &maxx, &miny, &maxy, &adv) != 0) return g;
        g.advance = adv;
        // Rendered white because only the alpha, the coverage, is kept; the colour comes from the
        // quad.
        SDL_Surface* s = TTF_RenderGlyph32_Blended(ttf, code, SDL_Color{255, 255, 255, 255});
        if (!s) return g;
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            SDL_LockSurface(argb);
            // Crop to the inked pixels; the surface's left edge is at
            // min(minx, 0) from the pen and its top at the line top.
            int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < argb->w; ++x)
                    if (row[x] >> 24) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            }
            // Still -1 when no pixel had ink, as for a space. Such a glyph keeps its advance and
            // takes no room in the atlas.
            if (x1 >= 0) {
                int w = x1 - x0 + 1, h = y1 - y0 + 1, ax = 0, ay = 0;
                if (Place(w, h, ax, ay)) {
                    // Has to be fetched after Place, which may have swapped in a bigger texture.
                    Image& img = texture->Pixels();
                    for (int y = 0; y < h; ++y) {
                        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + (y0 + y) * argb->pitch);
                        uint8_t* dst = img.Data() + (static_cast<size_t>(ay + y) * img.Width() + ax) * 4;
                        for (int x = 0; x < w; ++x) {
                            dst[x * 4 + 0] = 255;
                            dst[x * 4 + 1] = 255;
                            dst[x * 4 + 2] = 255;
                            dst[x * 4 + 3] = static_cast<uint8_t>(row[x0 + x] >> 24);
                        }
                    }
                    g.x = ax;
                    g.y = ay;
                    g.w = w;
                    g.h = h;
                    // With minx = -2 and ink from column 0, the offset is -2 and the glyph reaches
                    // left of the pen; with minx = 3 the ink starts at column 3 and the offset is
                    // 3.
                    g.offX = x0 + std::min(minx, 0);
                    g.offY = y0;
                    pendingApply = true;
                }
            }
            SDL_UnlockSurface(argb);
            // The converted copy is a surface of its own; without a conversion both names point to
            // the same one, which must be freed once.
            if (argb != s) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
        return g;
    }

    int Kerning(uint32_t prev, uint32_t cp) const {
        if (!prev) return 0;
        return TTF_GetFontKerningSizeGlyphs32(ttf, prev, cp);
    }
};

struct Font::Impl {
    // SDL_ttf reads from this buffer for as long as a font is open. It must stay unchanged and be
    // declared before the sizes, since members are destroyed in reverse order and the fonts have
    // to close first.
    std::vector<uint8_t> bytes;
    // Keyed by raster size. A null entry records a size that failed to open, so the error is
    // logged once.
    std::map<int, std::unique_ptr<SizeAtlas>> sizes;

    SizeAtlas* Get(int px, const std::string& name) {
        auto it = sizes.find(px);
        if (it != sizes.end()) {
            SizeAtlas* a = it->second.get();
            if (a && !a->retired.empty())
                std::erase_if(a->retired, [](const auto& r) { return r.second < Time::frameCount; });
            return a;
        }
        auto a = std::make_unique<SizeAtlas>();
        a->pixelSize = px;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 passes ownership of the stream to SDL_ttf, so it is not closed here.
        a->ttf = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!a->ttf) {
            Log::Error("Font " + name + ": cannot open at " + std::to_string(px) + " px: " + TTF_GetError());
            sizes.emplace(px, nullptr);
            return nullptr;
        }
        a->ascent = TTF_FontAscent(a->ttf);
        a->descent = TTF_FontDescent(a->ttf);
        a->height = TTF_FontHeight(a->ttf);
        a->lineSkip = TTF_FontLineSkip(a->ttf);
        // Glyphs are rendered as text first needs them: a screen uses a few
        // dozen of each size. The atlas starts with room for about a row of
        // glyphs and doubles its height when full.
        int W = std::clamp(NextPow2((px + 2) * 4), 64, 2048);
        int H = std::clamp(NextPow2(2 * (a->height + 2)), 32, 4096);
        a->texture = Texture::Create(W, H);
        a->texture->name = name + "@" + std::to_string(px);
        a->texture->filter = FilterMode::Bilinear;
        // Taken before the move, which leaves the local pointer empty.
        SizeAtlas* raw = a.get();
        sizes.emplace(px, std::move(a));
        return raw;
    }
};

Font::Font(std::unique_ptr<Impl> impl, std::string name) : impl_(std::move(impl)), name_(std::move(name)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes, nullptr, kMaxFontBytes)) {
        Log::Error("Font: cannot read " + path);
        return nullptr;
    }
    size_t slash = path.find_last_of('/');
    // The name is the part after the last slash and serves for log messages and texture names.
    return FromMemory(std::move(bytes), slash == std::string::npos ? path : path.substr(slash + 1));
}

// Takes over the bytes and returns null, with a logged reason, when SDL_ttf is not available, the
// data is empty or it does not open as a font.
std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string name) {
    if (!EnsureTtf()) return nullptr;
    if (bytes.empty()) {
        Log::Error("Font " + name + ": empty file");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    // Check once that the data is a font at all.
    SDL_RWops* rw = SDL_RWFromConstMem(impl->bytes.data(), static_cast<int>(impl->bytes.size()));
    TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (!probe) {
        Log::Error("Font " + name + ": not a font: " + TTF_GetError());
        return nullptr;
    }
    TTF_CloseFont(probe);
    return std::shared_ptr<Font>(new Font(std::move(impl), std::move(name)));
}

int Font::RasterSize(float pixels) {
    // Exact sizes where text is small and most read; coarser steps above so
    // zooming does not make an atlas for every pixel size.
    int p = static_cast<int>(std::lround(pixels));
    if (p < 1) return 1;
    if (p <= 48) return p;
    // Rounds to the nearest step of 4, then 8, then 16: 50 becomes 52, 100 becomes 104, 200
    // becomes 208. Above 256 the 256-pixel glyphs are stretched.
    if (p <= 96) return (p + 2) / 4 * 4;
    if (p <= 192) return (p + 4) / 8 * 8;
    return std::min(256, (p + 8) / 16 * 16);
}

// Takes a raster size as it is, such as a layout's pixelSize, without the rounding of RasterSize.
// The atlas keeps ownership, and a later Layout may replace the texture.
Texture* Font::Atlas(int pixelSize) {
    SizeAtlas* a = impl_->Get(std::max(1, pixelSize), name_);
    return a ? a->texture.get() : nullptr;
}

float Font::LineHeight(float size) const {
    // The lookup may create the atlas, hence the cast. The metric is scaled back from the raster
    // size: a size of 50 uses the 52-pixel font times 50 / 52.
    auto* a = const_cast<Impl*>(impl_.get())->Get(RasterSize(size), name_);
    return a ? a->height * size / a->pixelSize : 0;
}

float Font::LineSkip(float size) const {
    auto* a = const_cast<Impl*>(impl_.get())->Get(RasterSize(size), name_);
    return a ? a->lineSkip * size / a->pixelSize : 0;
}

bool Font::IsCurrent(const TextLayout& layout) const {
    // A layout without an atlas has no quads that could go stale.
    if (!layout.atlas) return true;
    auto it = impl_->sizes.find(layout.pixelSize);
    return it != impl_->sizes.end() && it->second && it->second->epoch == layout.atlasEpoch &&
           it->second->texture.get() == layout.atlas;
}

Vec2 Font::PreferredSize(const TextSettings& settings) {
    TextSettings s = settings;
    // Only the box is cleared. maxWidth stays, so the result is the size after wrapping.
    s.boxWidth = s.boxHeight = 0;
    return Layout(s).size;
}

// Returns an empty layout for a size of zero or less, or when the font cannot be opened at the
// raster size.
TextLayout Font::Layout(const TextSettings& st) {
    TextLayout out;
    if (st.size <= 0) return out;
    int px = RasterSize(st.size * (st.pixelScale > 0 ? st.pixelScale : 1));
    SizeAtlas* a = impl_->Get(px, name_);
    if (!a) return out;
    // Size 20 at pixel scale 2.5 asks for 50 pixels, rasters at 52, and makes k = 20 / 52.
    // Dividing by k goes to raster pixels, multiplying goes back to units.
    const float k = st.size / static_cast<float>(px);  // units per raster pixel
    out.pixelSize = px;

    std::vector<Char> chars = ParseRich(st.text, st.richText, Color32::From(st.color));
    // Dropping '\r' makes a CRLF count as one line break; a tab is then treated as a single space.
    std::erase_if(chars, [](const Char& c) { return c.code == '\r'; });
    for (auto& c : chars)
        if (c.code == '\t') c.code = ' ';

    // Break into lines: [begin, end) ranges of chars, with pixel widths.
    struct Line {
        size_t begin, end;
        int width;
    };
    std::vector<Line> lines;
    // Zero means no wrapping; lines then end only at '\n'.
    const float wrapPx = st.maxWidth > 0 ? st.maxWidth / k : 0;
    auto advanceOf = [&](size_t i, uint32_t prev) {
        const Glyph& g = a->Get(chars[i].code);
        return g.advance + a->Kerning(prev, g.code);
    };
    // Width of [b, e) without trailing spaces.
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && chars[e - 1].code == ' ') --e;
        int w = 0;
        uint32_t prev = 0;
        for (size_t i = b; i < e; ++i) {
            w += advanceOf(i, prev);
            prev = a->Get(chars[i].code).code;
        }
        return w;
    };
    {
        size_t lineStart = 0;
        size_t i = 0;
        int pen = 0;
        uint32_t prev = 0;
        size_t lastBreak = SIZE_MAX;  // index after the last space on this line
        // Runs one step past the last character to close the final line, so "a\n" gives two lines,
        // the second one empty.
        while (i <= chars.size()) {
            if (i == chars.size() || chars[i].code == '\n') {
                lines.push_back({lineStart, i, widthOf(lineStart, i)});
                if (i == chars.size()) break;
                ++i;
                lineStart = i;
                pen = 0;
                prev = 0;
                lastBreak = SIZE_MAX;
                continue;
            }
            int adv = advanceOf(i, prev);
            bool isSpace = chars[i].code == ' ';
            // A space never starts a wrap, and the last condition leaves at least one character on
            // each line, so a width smaller than a glyph cannot loop forever.
            if (wrapPx > 0 && !isSpace && pen + adv > wrapPx && i > lineStart) {
                // Cuts after the last space, or inside the word if the line has none. With
                // 10-pixel characters and a limit of 35, "ab cd" overflows at 'c' (40), is cut at
                // index 3 and gives lines of 20 each.
                size_t cut = lastBreak != SIZE_MAX && lastBreak > lineStart ? lastBreak : i;
                lines.push_back({lineStart, cut, widthOf(lineStart, cut)});
                lineStart = cut;
                while (lineStart < chars.size() && chars[lineStart].code == ' ') ++lineStart;
                // Goes back to the cut, so the characters carried over are measured again from the
                // start of the new line.
                i = lineStart;
                pen = 0;
                prev = 0;
                lastBreak = SIZE_MAX;
                continue;
            }
            pen += adv;
            prev = a->Get(chars[i].code).code;
            ++i;
            if (isSpace) lastBreak = i;
        }
    }
    // The loop gives one empty line even for empty text; removing it makes the size zero.
    if (st.text.empty()) lines.clear();

    int widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    const float skipPx = a->lineSkip * (st.lineSpacing > 0 ? st.lineSpacing : 1);
    const int n = static_cast<int>(lines.size());
    // The last line counts its full height instead of the skip: three lines with skip 20 and
    // height 19 take 2 * 20 + 19 = 59.
    const float textHpx = n > 0 ? (n - 1) * skipPx + a->height : 0;
    out.lineCount = n;
    out.size = {widest * k, textHpx * k};

    // Alignment needs a width: the box if set, else the wrap width, else the widest line.
    float boxWpx = st.boxWidth > 0 ? st.boxWidth / k : (st.maxWidth > 0 ? wrapPx : static_cast<float>(widest));
    float boxHpx = st.boxHeight > 0 ? st.boxHeight / k : textHpx;
    float top = 0;
    // Negative when the text is taller than the box, so it sticks out equally above and below.
    // Rounding keeps glyphs on whole raster pixels.
    if (st.valign == VAlign::Middle) top = std::round((boxHpx - textHpx) * 0.5f);
    if (st.valign == VAlign::Bottom) top = std::round(boxHpx - textHpx);

    const float invW = 1.0f / a->texture->Width(), invH = 1.0f / a->texture->Height();
    out.quads.reserve(chars.size());
    for (int li = 0; li < n; ++li) {
        const Line& l = lines[li];
        float x = 0;
        if (st.align == HAlign::Center) x = std::round((boxWpx - l.width) * 0.5f);
        if (st.align == HAlign::Right) x = std::round(boxWpx - l.width);
        float y = top + std::round(li * skipPx);
        uint32_t prev = 0;
        float pen = x;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = a->Get(chars[i].code);
            // The same kerning and advance as in advanceOf, so what is drawn matches the widths
            // used for wrapping and alignment.
            pen += a->Kerning(prev, g.code);
            if (g.w > 0) {
                GlyphQuad q;
                q.dst = {(pen + g.offX) * k, (y + g.offY) * k, g.w * k, g.h * k};
                q.uv = {g.x * invW, g.y * invH, g.w * invW, g.h * invH};
                q.color = chars[i].color;
                out.quads.push_back(q);
            }
            pen += g.advance;
            prev = g.code;
        }
    }
    // Every glyph was loaded while breaking lines, so the atlas size used
    // for the uvs is final.
    if (a->pendingApply) {
        // Done once for all glyphs this layout added, not once per glyph.
        a->texture->Apply();
        a->pendingApply = false;
    }
    // The atlas may have grown into a new texture while glyphs were added.
    out.atlas = a->texture.get();
    // IsCurrent compares this and the texture pointer with the atlas before the quads are used
    // again.
    out.atlasEpoch = a->epoch;
    return out;
}

}  // namespace engine
