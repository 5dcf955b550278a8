#include "board/BoardRules.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace board_rules {

int ColorNumbering::Add(uint32_t key, engine::Color32 c) {
    auto [it, added] = numbers_.try_emplace(key, static_cast<int>(colors_.size()) + 1);
    if (added) colors_.push_back(c.ToColor());
    lastKey_ = key;
    lastNumber_ = it->second;
    return it->second;
}

void ColorNumbering::Clear() {
    numbers_.clear();
    colors_.clear();
    lastNumber_ = 0;
    std::fill(std::begin(recentNumber_), std::end(recentNumber_), 0);
}

std::vector<int> ParseProgress(std::string_view stored, size_t tileCount, size_t* faults) {
    std::vector<int> out(tileCount, 0);
    size_t bad = stored.size() > tileCount ? stored.size() - tileCount : tileCount - stored.size();
    const size_t n = std::min(stored.size(), tileCount);
    for (size_t i = 0; i < n; ++i) {
        if (stored[i] == '1')
            out[i] = 1;
        else if (stored[i] != '0')
            ++bad;
    }
    if (faults) *faults = bad;
    return out;
}

std::string BuildProgress(const std::vector<int>& status) {
    // One digit a tile (a booster's save writes 10 000 of them at its tap).
    std::string out(status.size(), '0');
    for (size_t i = 0; i < status.size(); ++i) {
        const int s = status[i];
        if (s >= 0 && s <= 9) {
            out[i] = static_cast<char>('0' + s);
        } else {
            // Never stored by the game; written as before, digits and all.
            out.resize(i);
            for (size_t k = i; k < status.size(); ++k) out += std::to_string(status[k]);
            break;
        }
    }
    return out;
}

void AppendQuad(std::vector<engine::Vec3>& vertices, int x, int y, float coef) {
    const float s = kTileSize;
    const float cx = (static_cast<float>(x) + 0.5f) * s;
    const float cy = (static_cast<float>(y) + 0.5f) * s;
    const float h = s / 2 * coef;
    vertices.push_back({cx - h, cy - h, 0});
    vertices.push_back({cx - h, cy + h, 0});
    vertices.push_back({cx + h, cy + h, 0});
    vertices.push_back({cx + h, cy - h, 0});
}

namespace {
// Quads [from, quads) of a list sized for them.
void WriteQuadTriangles(std::vector<int>& triangles, size_t from, size_t quads) {
    int* t = triangles.data() + from * 6;
    for (size_t k = from; k < quads; ++k, t += 6) {
        const int b = static_cast<int>(k * 4);
        t[0] = b;
        t[1] = b + 3;
        t[2] = b + 1;
        t[3] = b + 3;
        t[4] = b + 2;
        t[5] = b + 1;
    }
}
}  // namespace

void BuildQuadTriangles(std::vector<int>& triangles, size_t quads) {
    triangles.resize(quads * 6);
    WriteQuadTriangles(triangles, 0, quads);
}

void ExtendQuadTriangles(std::vector<int>& triangles, size_t quads) {
    const size_t kept = std::min(triangles.size() / 6, quads);
    triangles.resize(quads * 6);
    WriteQuadTriangles(triangles, kept, quads);
}

BottomInfo MakeBottomInfo(float canvasWidth, int colorCount) {
    BottomInfo info;
    info.width = canvasWidth / 6;
    info.cellSize = canvasWidth / 6;
    info.column = 1;
    info.row = std::min(colorCount, 1);
    info.numGrids = info.row == 0 ? 0 : (colorCount + info.row - 1) / info.row;
    return info;
}

CameraFit FitCamera(float canvasHeight, const BottomInfo& info, float boardSize, float aspect, float reserve,
                    float boardCentreY, float wideBottom, float wideTop) {
    const float H = canvasHeight;
    const float w = info.width;
    const float c = info.cellSize;
    const float r = static_cast<float>(info.row);
    const float A = H - c * r - reserve;
    CameraFit fit;
    fit.maxOrthographicSize = std::max(w / A, 1.0f) * boardSize * 0.5f / aspect;
    fit.cameraY = fit.maxOrthographicSize * (1 - 2 * (c * r + std::max((A - w) / 2, 0.0f)) / H) - boardSize / 2;
    // A wide window (a desktop in landscape): fitting the width would let the
    // picture run off the top and under the palette, so the height decides
    // and the picture sits centred between the palette and the reserve.
    // There the booster row and the banner no longer sit beside the picture
    // but over it, so they are kept free too.
    const float free = A - wideBottom - wideTop;
    const float heightFit = free > 0 ? boardSize * 0.5f * H / free : 0;
    if (heightFit > fit.maxOrthographicSize) {
        fit.maxOrthographicSize = heightFit;
        const float centre = (c * r + wideBottom + H - reserve - wideTop) / 2;  // canvas units from the bottom
        fit.cameraY = heightFit * (1 - 2 * centre / H) + boardCentreY;
    }
    return fit;
}

}  // namespace board_rules
