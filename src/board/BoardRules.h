// The board's pure rules: which pixels are tiles, colour numbering, the
// progress string, quad geometry, palette layout and camera fit. Kept free of
// scene objects so they can be checked on their own.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/BottomInfo.h"
#include "engine/core/Math.h"

namespace board_rules {

// World units per tile.
inline constexpr float kTileSize = 0.1f;

// A pixel is a tile unless it is fully transparent or pure white. On 8-bit
// channels "within 1e-10 of white" can only mean all four at 255.
inline bool IsTilePixel(engine::Color32 p) {
    uint32_t v;
    std::memcpy(&v, &p, 4);
    return p.a != 0 && v != 0xFFFFFFFFu;
}

// The grey cover: the grey pixel moved 30 % towards white, alpha included.
inline engine::Color CoverGray(engine::Color g) {
    return {g.r + (1 - g.r) * 0.3f, g.g + (1 - g.g) * 0.3f, g.b + (1 - g.b) * 0.3f, g.a + (1 - g.a) * 0.3f};
}

// c moved towards white by t.
inline engine::Color TowardsWhite(engine::Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a + (1 - c.a) * t};
}

// Colour numbers by first appearance; colours are equal only when all four
// channels are.
class ColorNumbering {
public:
    // 1-based number of the colour, adding it when new.
    int NumberOf(engine::Color32 c) {
        const uint32_t key = Key(c);
        // Neighbouring pixels mostly share a colour; the few colours of a
        // picture are found in a small table before the map.
        if (lastNumber_ != 0 && key == lastKey_) return lastNumber_;
        // Probed a few slots on: colours sharing a slot do not push each
        // other out (they did, and half the lookups reached the map).
        size_t slot = (key * 2654435761u) >> (32 - kRecentBits);
        for (int probe = 0; probe < kProbes; ++probe, slot = (slot + 1) % kRecent) {
            if (recentNumber_[slot] == 0) {
                const int number = Add(key, c);
                recentKey_[slot] = key;
                recentNumber_[slot] = number;
                return number;
            }
            if (recentKey_[slot] == key) {
                lastKey_ = key;
                return lastNumber_ = recentNumber_[slot];
            }
        }
        return Add(key, c);  // a crowded stretch of the table: the map alone
    }
    const std::vector<engine::Color>& Colors() const { return colors_; }
    void Clear();

private:
    static uint32_t Key(engine::Color32 c) {
        return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
    }
    int Add(uint32_t key, engine::Color32 c);
    static constexpr int kRecentBits = 8;
    static constexpr size_t kRecent = size_t{1} << kRecentBits;
    static constexpr int kProbes = 8;
    uint32_t recentKey_[kRecent] = {};
    int recentNumber_[kRecent] = {};  // 0: empty
    std::unordered_map<uint32_t, int> numbers_;
    std::vector<engine::Color> colors_;
    uint32_t lastKey_ = 0;
    int lastNumber_ = 0;
};

// Stored progress of a picture of tileCount tiles: one character a tile,
// '1' painted, '0' not. Only what the string vouches for is painted: a
// position holding anything else, or missing, starts unpainted, and what
// lies past the last tile is dropped. `faults` counts the positions not
// vouched for plus the extra characters (0 for a well-formed string).
std::vector<int> ParseProgress(std::string_view stored, size_t tileCount, size_t* faults = nullptr);
std::string BuildProgress(const std::vector<int>& status);

// Appends the four corners of one tile's quad (bottom-left, top-left,
// top-right, bottom-right) at tile (x, y), scaled by coef around its centre.
void AppendQuad(std::vector<engine::Vec3>& vertices, int x, int y, float coef);
// Two triangles per quad for `quads` quads: (b, b+3, b+1), (b+3, b+2, b+1).
void BuildQuadTriangles(std::vector<int>& triangles, size_t quads);
// The same for a list that BuildQuadTriangles or this made before, for any
// count: the quads it already holds are kept as they are.
void ExtendQuadTriangles(std::vector<int>& triangles, size_t quads);

// One row of buttons, each a sixth of the canvas width, one page per colour.
BottomInfo MakeBottomInfo(float canvasWidth, int colorCount);

struct CameraFit {
    float maxOrthographicSize = 0;
    float cameraY = 0;
};
// Fits a board of boardSize world units above the palette. reserve is the
// canvas height kept free besides the palette (120 for a board of tiles, 0
// for the whole-picture view). On a wide screen, where the height decides,
// the picture's centre (world y, boardCentreY) is put midway between the
// palette and the reserve, keeping wideBottom over the palette and wideTop
// under the reserve free as well.
CameraFit FitCamera(float canvasHeight, const BottomInfo& info, float boardSize, float aspect, float reserve,
                    float boardCentreY = 0, float wideBottom = 0, float wideTop = 0);

// 0 with the whole picture in view, 1 at the closest zoom; not clamped. A
// picture whose full view is the closest zoom has no range: always 0.
inline float ZoomFraction(float cameraSize, float maxSize, float minSize) {
    if (minSize == maxSize) return 0;
    return (cameraSize - maxSize) / (minSize - maxSize);
}
// A zoom held to its limits. For a picture whose whole view is closer than
// the closest zoom the limits cross; the whole view wins, or clamping flips
// the size between the two every frame.
inline float ClampZoom(float size, float minSize, float maxSize) {
    return std::clamp(size, std::min(minSize, maxSize), maxSize);
}
// Highlight colour for a zoom fraction: far colour up to 30 %, close colour at 100 %.
inline engine::Color HighlightColor(engine::Color far, engine::Color close, float zoom) {
    return engine::Color::Lerp(far, close, engine::Clamp01((zoom - 0.3f) / 0.7f));
}

}  // namespace board_rules
