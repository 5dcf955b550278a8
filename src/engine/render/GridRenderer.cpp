/*
 * Draws the grid in whole pixels: a single nearest-neighbour copy for the cells wholly inside the
 * camera's rect, fills for the cells that rect cuts, then the rings on top. Draw runs LayOut once
 * per axis, and the copy, the fills and DrawRings all read the resulting edge tables, so they meet
 * without gaps. Ring flags are kept at the texture's size by EnsureRingSize, and a version number
 * bumped by each change tells DrawRings when its stored rectangles are stale.
 */
#include "engine/render/GridRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// The pixel whose centre is the first at or after p.
int PixelAt(double p) { return static_cast<int>(std::ceil(p - 0.5)); }
}  // namespace

// A size change drops all flags rather than moving them to their new index, since the row stride
// differs. Without a texture the size is 0 x 0.
void GridRenderer::EnsureRingSize() {
    const int w = cells ? cells->Width() : 0, h = cells ? cells->Height() : 0;
    if (w == cols_ && h == rows_) return;
    cols_ = w;
    rows_ = h;
    ringed_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    ++ringsVersion_;
}

// The slow path of SetRinged: it resizes first, so the range check is against the texture's
// present size. Cells outside are ignored.
void GridRenderer::SetRingedSizing(int x, int y, bool on) {
    EnsureRingSize();
    if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return;
    ringed_[static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x)] = on ? 1 : 0;
    ++ringsVersion_;
}

// The version is raised here, not by the writes, so call this again for each batch: writes through
// a pointer kept past a Draw would not refresh the stored rectangles. A resize may also invalidate
// the pointer.
uint8_t* GridRenderer::RingsForWriting() {
    EnsureRingSize();
    ++ringsVersion_;
    return ringed_.data();
}

// Cells outside the grid count as unringed; DrawRings relies on this when it asks for the
// neighbours beyond the border.
bool GridRenderer::Ringed(int x, int y) const {
    if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return false;
    return ringed_[static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x)] != 0;
}

void GridRenderer::ClearRings() {
    EnsureRingSize();
    std::fill(ringed_.begin(), ringed_.end(), 0);
    ++ringsVersion_;
}

Rect GridRenderer::WorldBounds() {
    if (!cells) return {};
    return TransformRect(transform().LocalToWorld(),
                         {0, 0, static_cast<float>(cells->Width()) * cellSize, static_cast<float>(cells->Height()) * cellSize});
}

// With p0 = -3, step = 10, n = 5 and the range [0, 30), the edges fall at -3, 7, 17, 27 and 37:
// cells [0, 4) touch the range and [1, 3) lie inside it. When nothing is visible, edge stays empty
// and Edge() must not be called.
void GridRenderer::LayOut(Axis& a, double p0, double step, int n, int lo, int hi) {
    a.first = a.last = a.full0 = a.full1 = 0;
    a.edge.clear();
    if (n <= 0 || !(step > 1e-9) || hi <= lo) return;
    auto at = [&](int k) { return PixelAt(p0 + k * step); };
    // The division only gives a guess, one cell wide of the mark; the loops settle it with the
    // rounded edges, which can differ from the exact ones.
    int first = std::clamp(static_cast<int>(std::floor((lo - p0) / step)) - 1, 0, n);
    while (first < n && at(first + 1) <= lo) ++first;
    while (first > 0 && at(first) > lo) --first;
    int last = std::clamp(static_cast<int>(std::ceil((hi - p0) / step)) + 1, first, n);
    while (last > first && at(last - 1) >= hi) --last;
    while (last < n && at(last) < hi) ++last;
    if (last <= first) return;
    a.first = first;
    a.last = last;
    a.edge.resize(static_cast<size_t>(last - first + 1));
    for (int k = first; k <= last; ++k) a.edge[static_cast<size_t>(k - first)] = at(k);

    int full0 = first;
    while (full0 < last && at(full0) < lo) ++full0;
    int full1 = last;
    while (full1 > full0 && at(full1) > hi) --full1;
    const int x0 = at(full0), x1 = at(full1);
    // Cells much smaller than a pixel can round to an empty span. There is then no copy, and the
    // division by w below is avoided.
    if (full1 <= full0 || x1 <= x0) {
        a.full0 = a.full1 = full0;
        return;
    }
    a.full0 = full0;
    a.full1 = full1;
    // Inside the copy the edges fall where the nearest-neighbour stretch puts
    // them: pixel p shows texel (inc / 2 + p * inc) >> 16.
    const int64_t m = full1 - full0, w = x1 - x0;
    // Texels per pixel in 16.16 fixed point. Three cells over 10 pixels give inc = 19660; the
    // smallest p reaching texel 1 is 3 and texel 2 is 7, so the cells are 3, 4 and 3 pixels wide.
    const int64_t inc = (m << 16) / w;
    for (int64_t t = 1; t < m; ++t) {
        const int64_t num = (t << 16) - inc / 2;
        int64_t p = num <= 0 ? 0 : (num + inc - 1) / inc;
        p = std::min(p, w);
        a.edge[static_cast<size_t>(full0 + t - first)] = x0 + static_cast<int>(p);
    }
}

void GridRenderer::Draw(DrawContext& ctx) {
    if (!cells || cells->Width() <= 0 || cells->Height() <= 0 || cellSize <= 0) return;
    EnsureRingSize();
    // Any smoothing filter would mix neighbouring cells' colours.
    cells->filter = FilterMode::Point;
    const Affine m = ctx.worldToScreen * transform().LocalToWorld();
    // World y points up and screen y down, so an upright grid has a positive m.a and a negative
    // m.d; stepY below is negated to be positive.
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d >= 0) return;
    const int cols = cells->Width(), rows = cells->Height();
    const Rect clip = ctx.camera.PixelRect();
    const int lx = static_cast<int>(std::lround(clip.x)), hx = static_cast<int>(std::lround(clip.x + clip.w));
    const int ly = static_cast<int>(std::lround(clip.y)), hy = static_cast<int>(std::lround(clip.y + clip.h));
    const double stepX = static_cast<double>(m.a) * cellSize, stepY = -static_cast<double>(m.d) * cellSize;
    // x runs over columns, y over texture rows from the top of the grid.
    const double x0 = m.tx, y0 = static_cast<double>(m.d) * rows * cellSize + m.ty;
    LayOut(ax_, x0, stepX, cols, lx, hx);
    LayOut(ay_, y0, stepY, rows, ly, hy);
    // Also protects DrawRings, which reads the first and last edges unconditionally.
    if (ax_.last <= ax_.first || ay_.last <= ay_.first) return;
    // The device is called directly from here on, so whatever the context has queued must go out
    // first to stay underneath.
    ctx.Flush();
    RenderDevice& device = ctx.device;

    // Both axes need whole cells. Zoomed in until one cell overflows the view, there is no block
    // and the loop below fills everything.
    const bool block = ax_.full1 > ax_.full0 && ay_.full1 > ay_.full0;
    if (block) {
        const int src[4] = {ax_.full0, ay_.full0, ax_.full1 - ax_.full0, ay_.full1 - ay_.full0};
        const int dst[4] = {ax_.Edge(ax_.full0), ay_.Edge(ay_.full0), ax_.Edge(ax_.full1) - ax_.Edge(ax_.full0),
                            ay_.Edge(ay_.full1) - ay_.Edge(ay_.full0)};
        device.CopyTexels(cells.get(), src, dst, blend);
        ++ctx.stats.drawCalls;
    }
    // Cells cut by the camera's rect, one fill each.
    const Image& img = cells->Pixels();
    for (int r = ay_.first; r < ay_.last; ++r) {
        const bool rowInBlock = block && r >= ay_.full0 && r < ay_.full1;
        for (int c = ax_.first; c < ax_.last; ++c) {
            if (rowInBlock && c >= ax_.full0 && c < ax_.full1) {
                // Jumps over the copied span: the loop's ++c then lands on full1.
                c = ax_.full1 - 1;
                continue;
            }
            const int px0 = std::max(ax_.Edge(c), lx), px1 = std::min(ax_.Edge(c + 1), hx);
            const int py0 = std::max(ay_.Edge(r), ly), py1 = std::min(ay_.Edge(r + 1), hy);
            // When cells are smaller than a pixel, some own no pixel at all.
            if (px1 <= px0 || py1 <= py0) continue;
            const uint8_t* p = img.Data() + (static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)) * 4;
            const int rect[4] = {px0, py0, px1 - px0, py1 - py0};
            device.FillRects(rect, 1, Color32{p[0], p[1], p[2], blend ? p[3] : uint8_t(255)});
        }
    }
    if (ringWidth > 0) DrawRings(ctx, ax_, ay_, stepX, stepY, x0, y0, rows);
}

void GridRenderer::DrawRings(DrawContext& ctx, const Axis& ax, const Axis& ay, double stepX, double stepY, double x0,
                             double y0, int rows) {
    const int lx = ax.Edge(ax.first), hx = ax.Edge(ax.last), ly = ay.Edge(ay.first), hy = ay.Edge(ay.last);
    const Rect clip = ctx.camera.PixelRect();
    const int clipX0 = static_cast<int>(std::lround(clip.x)), clipX1 = static_cast<int>(std::lround(clip.x + clip.w));
    const int clipY0 = static_cast<int>(std::lround(clip.y)), clipY1 = static_cast<int>(std::lround(clip.y + clip.h));
    // The edges follow from these, the grid's size (in the version) and the clip.
    const RingsFrom from{ringsVersion_, x0, y0, stepX, stepY, ringWidth, {clipX0, clipX1, clipY0, clipY1},
                         {ax.first, ax.last, ay.first, ay.last}};
    // ringColor is not compared because it is passed at the fill, so a new colour needs no
    // rebuild. The version starts at 1 and the stored one at 0, so the first call never matches.
    if (from == ringsFrom_) {
        ctx.device.FillRects(rects_.data(), static_cast<int>(rects_.size() / 4), ringColor);
        ++ctx.stats.drawCalls;
        return;
    }
    ringsFrom_ = from;
    rects_.clear();
    const int cx0 = std::max(lx, clipX0);
    const int cx1 = std::min(hx, clipX1);
    const int cy0 = std::max(ly, clipY0);
    const int cy1 = std::min(hy, clipY1);
    // a0..a1 runs across the edge and b0..b1 along it; vertical decides which becomes x. Clipping
    // here also trims strips that reach outside the grid or the camera's rect.
    auto add = [&](int a0, int a1, int b0, int b1, bool vertical) {
        int x_0 = vertical ? a0 : b0, x_1 = vertical ? a1 : b1, y_0 = vertical ? b0 : a0, y_1 = vertical ? b1 : a1;
        x_0 = std::max(x_0, cx0);
        x_1 = std::min(x_1, cx1);
        y_0 = std::max(y_0, cy0);
        y_1 = std::min(y_1, cy1);
        if (x_1 <= x_0 || y_1 <= y_0) return;
        rects_.insert(rects_.end(), {x_0, y_0, x_1 - x_0, y_1 - y_0});
    };
    // The ring's pixels on each side of an edge at p: the pixel centres
    // within ringWidth of it, as a cell shrunk by the ring would leave them.
    auto widths = [&](double p, double step, int* before, int* after) {
        // The two sides can differ by a pixel: with p = 100, step = 20 and ringWidth = 0.125, rw
        // is 2.5, giving 2 pixels after and 3 before.
        const double rw = ringWidth * step;
        *after = PixelAt(p + rw) - PixelAt(p);
        *before = PixelAt(p) - PixelAt(p - rw);
    };
    // Vertical edges: edge k between column k - 1 and column k; runs down the rows.
    for (int k = ax.first; k <= ax.last; ++k) {
        int wb = 0, wa = 0;
        widths(x0 + k * stepX, stepX, &wb, &wa);
        const int e = ax.Edge(k);
        // A strip stops at the far edge of its own cell. The outermost edges have no stored
        // neighbour, so there the clip in add does the limiting.
        const int left = k > ax.first ? std::max(e - wb, ax.Edge(k - 1)) : e - wb;
        const int right = k < ax.last ? std::min(e + wa, ax.Edge(k + 1)) : e + wa;
        // Equal neighbours merge into one rectangle. Bit 1 means the cell left of the edge is
        // ringed, bit 2 the right one; states 3, 3, 1 give one strip two rows long on both sides,
        // then one on the left only.
        int runState = 0, runStart = 0;
        // The extra step at ay.last has state 0, which closes a run still open at the end.
        for (int r = ay.first; r <= ay.last; ++r) {
            int state = 0;
            if (r < ay.last) {
                // Flags count rows from the bottom, the axis from the top: of 10 rows, r = 0 is y
                // = 9.
                const int y = rows - 1 - r;
                state = (Ringed(k - 1, y) ? 1 : 0) | (Ringed(k, y) ? 2 : 0);
            }
            if (state == runState) continue;
            if (runState) add((runState & 1) ? left : e, (runState & 2) ? right : e, ay.Edge(runStart), ay.Edge(r), true);
            runState = state;
            runStart = r;
        }
    }
    // Horizontal edges: edge k between texture row k - 1 (above) and row k.
    for (int k = ay.first; k <= ay.last; ++k) {
        int wb = 0, wa = 0;
        widths(y0 + k * stepY, stepY, &wb, &wa);
        const int e = ay.Edge(k);
        const int top = k > ay.first ? std::max(e - wb, ay.Edge(k - 1)) : e - wb;
        const int bottom = k < ay.last ? std::min(e + wa, ay.Edge(k + 1)) : e + wa;
        // At the grid's top edge yAbove equals rows and at its bottom edge yBelow is -1; both read
        // as unringed.
        const int yAbove = rows - k, yBelow = rows - 1 - k;
        int runState = 0, runStart = 0;
        for (int c = ax.first; c <= ax.last; ++c) {
            int state = 0;
            if (c < ax.last) state = (Ringed(c, yAbove) ? 1 : 0) | (Ringed(c, yBelow) ? 2 : 0);
            if (state == runState) continue;
            if (runState) add((runState & 1) ? top : e, (runState & 2) ? bottom : e, ax.Edge(runStart), ax.Edge(c), false);
            runState = state;
            runStart = c;
        }
    }
    ctx.device.FillRects(rects_.data(), static_cast<int>(rects_.size() / 4), ringColor);
    ++ctx.stats.drawCalls;
}

}  // namespace engine
