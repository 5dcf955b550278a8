// GridRenderer: a grid of square cells drawn from a texture of one texel per
// cell, as one nearest-neighbour copy, with an optional ring (a border of
// ringWidth of a cell, in ringColor) inside the cells flagged in `ringed`.
//
//   grid->cells = Texture::Create(cols, rows);   // texel (x, y) = cell (x, y), y up
//   grid->cellSize = 0.1f;                       // bottom-left corner at the object's origin
//   grid->SetRinged(x, y, true);
//
// Every screen pixel whose centre lies in a cell takes that cell's texel,
// so neighbouring cells of one colour never show a line between them at any
// zoom. Cell edges, the copy and the rings are worked out in whole pixels
// here: the copy never reaches past the camera's pixel rect (clipping a
// scaled copy would move its texels), cells cut by that rect are filled one
// by one. Drawn axis-aligned; a rotated camera or object draws nothing.
// Change texels with Texture::SetPixel then Apply(); rings show from the
// next frame.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/Renderer.h"

namespace engine {

class GridRenderer : public Renderer {
public:
    std::shared_ptr<Texture> cells;
    float cellSize = 1;
    Color32 ringColor{255, 255, 255, 255};
    float ringWidth = 0;  // fraction of a cell, each side
    // false: texels are copied opaque (alpha ignored), several times faster
    // on the software renderer; give empty cells the colour behind them.
    bool blend = true;

    // Sized to the texture (cleared) when the texture's size changes.
    void SetRinged(int x, int y, bool on) {
        // Inline when already sized: painting clears one ring a tile.
        if (cells && x >= 0 && y >= 0 && x < cols_ && y < rows_ && cells->Width() == cols_ && cells->Height() == rows_) {
            ringed_[static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x)] = on ? 1 : 0;
            ++ringsVersion_;
            return;
        }
        SetRingedSizing(x, y, on);
    }
    // The ring flags to write many at once (row-major, row 0 at the bottom,
    // sized to the texture); counts as a change.
    uint8_t* RingsForWriting();
    bool Ringed(int x, int y) const;
    // A hint only: asks the cache for the cell's ring flag before SetRinged.
    void PrefetchCell(int x, int y) const {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x);
        if (x >= 0 && y >= 0 && x < cols_ && i < ringed_.size()) __builtin_prefetch(ringed_.data() + i, 1);
    }
    void ClearRings();

    Rect WorldBounds() override;
    void Draw(DrawContext& ctx) override;

    // Pixel edges of the cells along one axis, for a grid of n cells whose
    // edge k lies at p0 + k * step pixels, shown in the pixel range [lo, hi).
    // Cells [first, last) touch the range; [full0, full1) lie inside it and
    // are copied at once. edge[k - first] is the first pixel of cell k (and
    // one past the last pixel of cell k - 1), as the copy places it.
    struct Axis {
        int first = 0, last = 0, full0 = 0, full1 = 0;
        std::vector<int> edge;
        int Edge(int k) const { return edge[static_cast<size_t>(k - first)]; }
    };
    static void LayOut(Axis& axis, double p0, double step, int n, int lo, int hi);

private:
    void EnsureRingSize();
    void SetRingedSizing(int x, int y, bool on);
    void DrawRings(DrawContext& ctx, const Axis& ax, const Axis& ay, double stepX, double stepY, double x0, double y0,
                   int rows);
    int cols_ = 0, rows_ = 0;
    std::vector<uint8_t> ringed_;  // row-major, row 0 at the bottom
    uint64_t ringsVersion_ = 1;    // counts changes of ringed_
    Axis ax_, ay_;
    std::vector<int> rects_;  // x, y, w, h per rect, reused between frames
    // What rects_ were worked out from: a still board (and its fingerprint
    // run each frame) does not walk every cell edge again.
    struct RingsFrom {
        uint64_t version = 0;
        double x0 = 0, y0 = 0, stepX = 0, stepY = 0;
        float ringWidth = 0;
        int clip[4] = {0, 0, 0, 0};
        int axis[4] = {0, 0, 0, 0};
        bool operator==(const RingsFrom&) const = default;
    };
    RingsFrom ringsFrom_;
};

}  // namespace engine
