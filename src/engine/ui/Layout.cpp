/*
 * Computes sizes and positions for layout children. Rebuild walks a subtree twice: FitPass lets
 * fitters resize their own objects, then GroupPass lets groups place children inside the resulting
 * rects. Both rely on PreferredSizeOf, which may call a nested group's PreferredSize and so
 * recurse down the tree. Groups differ only in how they work out cells or slots; StartOffset
 * aligns the block and PlaceChild writes the result to the RectTransform.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace engine {

namespace {

float At(Vec2 v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }
void Set(Vec2& v, Axis a, float x) { (a == Axis::Horizontal ? v.x : v.y) = x; }
// Rounds up, so 7 items in rows of 3 need 3 rows; no items give 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// Looks past disabled components to the first live one, so a disabled group does not hide an
// enabled one after it.
template <typename T>
T* Live(const GameObject* g) {
    for (auto* c : g->GetComponents<T>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- LayoutGroup

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    GameObject* go = gameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* ch = go->Child(i);
        // Tests the child's own flag and not the hierarchy, so a group under an inactive parent
        // can still be measured.
        if (!ch->ActiveSelf() || ch->IsPendingDestroy()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = ch->GetComponent<LayoutElement>(); le && le->Enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::PreferredSizeOf(RectTransform* rt) {
    Vec2 out{-1, -1};
    GameObject* g = rt->gameObject();
    if (auto* le = g->GetComponent<LayoutElement>(); le && le->Enabled()) {
        out.x = le->preferredWidth;
        out.y = le->preferredHeight;
    }
    // Each axis falls through on its own: an element with width 80 and height -1 on a text
    // preferring (50, 20) gives (80, 20).
    if (out.x < 0 || out.y < 0) {
        Vec2 p{-1, -1};
        if (auto* group = g->GetComponent<LayoutGroup>(); group && group->Enabled()) {
            p = group->PreferredSize();
        } else {
            for (auto& c : g->Components()) {
                auto* gr = dynamic_cast<Graphic*>(c.get());
                if (!gr || !gr->Enabled()) continue;
                p = gr->PreferredSize();
                // The first enabled graphic decides, even when it reports no preference; later
                // ones are not asked.
                break;
            }
        }
        if (out.x < 0) out.x = p.x;
        if (out.y < 0) out.y = p.y;
    }
    if (out.x < 0 || out.y < 0) {
        Vec2 cur = rt->Size();
        if (out.x < 0) out.x = cur.x;
        if (out.y < 0) out.y = cur.y;
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform* child, Vec2 pos, Vec2 size) {
    child->anchorMin = child->anchorMax = {0, 1};
    if (size.x >= 0) child->sizeDelta.x = size.x;
    if (size.y >= 0) child->sizeDelta.y = size.y;
    Vec2 s = child->sizeDelta;
    // Turns a top-left offset with y down into a pivot position with y up. Pivot y counts from the
    // bottom, hence 1 - pivot.y. For pos (10, 20), size (100, 40) and a central pivot the result
    // is (60, -40).
    child->SetAnchoredPosition({pos.x + s.x * child->pivot.x, -(pos.y + s.y * (1 - child->pivot.y))});
}

float LayoutGroup::StartOffset(Axis axis, float required) const {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    Vec2 size = rt ? rt->Size() : Vec2{};
    float pad = axis == Axis::Horizontal ? padding.Horizontal() : padding.Vertical();
    // For a width of 300, padding of 10 on both sides and a block of 200, the surplus is 80; a
    // fraction of 0.5 then starts the block at 10 + 40 = 50. A block that is too large makes the
    // surplus negative, so with that fraction it sticks out equally at both ends of the padded
    // area.
    float surplus = At(size, axis) - (required + pad);
    float f = At(AnchorFraction(childAlignment), axis);
    return (axis == Axis::Horizontal ? padding.left : padding.top) + surplus * f;
}

// ---------------------------------------------------------------- GridLayoutGroup

void GridLayoutGroup::CellCounts(int count, int* columns, int* rows) const {
    int cx = 1, cy = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cx = std::max(1, constraintCount);
        cy = CeilDiv(count, cx);
    } else if (constraint == Constraint::FixedRowCount) {
        cy = std::max(1, constraintCount);
        cx = CeilDiv(count, cy);
    } else {
        auto* rt = gameObject()->GetComponent<RectTransform>();
        Vec2 size = rt ? rt->Size() : Vec2{};
        auto fit = [](float avail, float cell, float space) {
            // Cells without extent would make the division below meaningless, so the count is
            // unlimited; SetLayout caps it by the number of children.
            if (cell + space <= 0) return INT_MAX;
            // The last cell needs no gap after it, so one space is added to the available length:
            // 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small constant keeps a
            // rounding error from losing a cell that fits exactly, and at least one cell is
            // returned however small the rect.
            return std::max(1, static_cast<int>(std::floor((avail + space + 0.001f) / (cell + space))));
        };
        cx = fit(size.x - padding.Horizontal(), cellSize.x, spacing.x);
        cy = fit(size.y - padding.Vertical(), cellSize.y, spacing.y);
    }
    *columns = cx;
    *rows = cy;
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cx, cy;
    CellCounts(n, &cx, &cy);
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // Counts only cells in use, so that alignment works on the filled block. Five children
        // with room for 3 columns and 4 rows give perMain 3 and actualY 2, not 4.
        perMain = std::max(1, std::min(cx, n));
        actualX = perMain;
        actualY = std::clamp(cy, 1, std::max(1, CeilDiv(n, perMain)));
    } else {
        perMain = std::max(1, std::min(cy, n));
        actualY = perMain;
        actualX = std::clamp(cx, 1, std::max(1, CeilDiv(n, perMain)));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vec2 start{StartOffset(Axis::Horizontal, required.x), StartOffset(Axis::Vertical, required.y)};
    // Relies on the order of the Corner values: odd ones are on the right, the last two at the
    // bottom. Reordering the enum would break this.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors the index to fill from the far side: with 3 columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        PlaceChild(children[i], {start.x + (cellSize.x + spacing.x) * px, start.y + (cellSize.y + spacing.y) * py},
                   cellSize);
    }
}

Vec2 GridLayoutGroup::PreferredSize() {
    int n = static_cast<int>(LayoutChildren().size());
    int cols, rows;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = CeilDiv(n, cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = CeilDiv(n, rows);
    } else {
        // Asks for a roughly square grid, 3 columns for 7 children, but takes the rows from the
        // columns that fit the current rect. The preferred height thus depends on the width
        // already set, which is why a fitter has to apply width first.
        cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        int cx, cy;
        CellCounts(n, &cx, &cy);
        rows = CeilDiv(n, cx);
    }
    // An empty grid must give 0 here; the formula alone would yield minus one space.
    auto extent = [](int k, float cell, float space) { return k <= 0 ? 0.0f : k * cell + (k - 1) * space; };
    return {padding.Horizontal() + extent(cols, cellSize.x, spacing.x),
            padding.Vertical() + extent(rows, cellSize.y, spacing.y)};
}

// ---------------------------------------------------------------- Horizontal / Vertical

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    size_t n = children.size();
    if (n == 0) return;
    const Axis main = vertical_ ? Axis::Vertical : Axis::Horizontal;
    const Axis cross = vertical_ ? Axis::Horizontal : Axis::Vertical;
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    Vec2 size = rt ? rt->Size() : Vec2{};

    // All children are measured before the first is placed, because the total decides where the
    // row or column starts and PlaceChild changes the rects being read.
    std::vector<Vec2> pref(n), cur(n);
    float total = spacing * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        pref[i] = PreferredSizeOf(children[i]);
        cur[i] = children[i]->Size();
        total += At(controlMain ? pref[i] : cur[i], main);
    }
    float avail = At(size, main) - (main == Axis::Horizontal ? padding.Horizontal() : padding.Vertical());
    // Shares spare room equally: 300 available and three children of 80 without spacing give each
    // 20 extra. Children that already overflow get none and are not shrunk.
    float extra = expandMain && avail > total ? (avail - total) / static_cast<float>(n) : 0;
    float pos = StartOffset(main, total + extra * static_cast<float>(n));
    float availCross = At(size, cross) - (cross == Axis::Horizontal ? padding.Horizontal() : padding.Vertical());
    float alignMain = At(AnchorFraction(childAlignment), main);

    for (size_t i = 0; i < n; ++i) {
        float own = At(controlMain ? pref[i] : cur[i], main);
        float slot = own + extra;
        // With extra of 20, a controlled child of 80 grows to fill its slot of 100. An
        // uncontrolled one stays at 80 and is shifted within the slot by alignMain.
        float childMain = controlMain ? slot : own;
        float inSlot = controlMain ? 0 : (slot - childMain) * alignMain;
        // Force expand on the cross axis changes the size only if the group controls that axis.
        // Each child is then aligned by itself, not as part of a common block.
        float childCross = controlCross ? (expandCross ? availCross : At(pref[i], cross)) : At(cur[i], cross);
        float crossPos = StartOffset(cross, childCross);
        Vec2 p, s{-1, -1};
        Set(p, main, pos + inSlot);
        Set(p, cross, crossPos);
        if (controlMain) Set(s, main, childMain);
        if (controlCross) Set(s, cross, childCross);
        PlaceChild(children[i], p, s);
        pos += slot + spacing;
    }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    auto children = LayoutChildren();
    const Axis main = vertical_ ? Axis::Vertical : Axis::Horizontal;
    const Axis cross = vertical_ ? Axis::Horizontal : Axis::Vertical;
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    // size() is unsigned, so an empty list has to be handled before subtracting 1.
    float sum = children.empty() ? 0 : spacing * static_cast<float>(children.size() - 1);
    float maxCross = 0;
    for (auto* c : children) {
        Vec2 pref = PreferredSizeOf(c);
        Vec2 cur = c->Size();
        // Chooses between preferred and current size just as SetLayout does, so a group fitted to
        // this result has no surplus to share out.
        sum += At(controlMain ? pref : cur, main);
        maxCross = std::max(maxCross, At(controlCross ? pref : cur, cross));
    }
    Vec2 out;
    Set(out, main, sum + (main == Axis::Horizontal ? padding.Horizontal() : padding.Vertical()));
    Set(out, cross, maxCross + (cross == Axis::Horizontal ? padding.Horizontal() : padding.Vertical()));
    return out;
}

// ---------------------------------------------------------------- ContentSizeFitter

void ContentSizeFitter::Fit() {
    // An object with no element, group or graphic giving a size falls back to its current one, so
    // fitting leaves it unchanged.
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(Axis::Horizontal, LayoutGroup::PreferredSizeOf(rt).x);
    // Height after width: wrapped text gets taller as it gets narrower.
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(Axis::Vertical, LayoutGroup::PreferredSizeOf(rt).y);
}

// ---------------------------------------------------------------- LayoutRebuilder

namespace {

void FitPass(GameObject* g) {
    if (!g->ActiveInHierarchy() || g->IsPendingDestroy()) return;
    // Children go first because a parent's preferred size may read their current sizes.
    for (size_t i = 0; i < g->ChildCount(); ++i) FitPass(g->Child(i));
    if (auto* f = Live<ContentSizeFitter>(g)) f->Fit();
}

void GroupPass(GameObject* g) {
    if (!g->ActiveInHierarchy() || g->IsPendingDestroy()) return;
    // The group acts before the descent because placing can resize a child, and a nested group
    // reads its own rect in SetLayout.
    if (auto* group = Live<LayoutGroup>(g)) group->SetLayout();
    for (size_t i = 0; i < g->ChildCount(); ++i) GroupPass(g->Child(i));
}

}  // namespace

void LayoutRebuilder::Rebuild(GameObject* root) {
    if (!root) return;
    // Fitted sizes are input to the groups, so this order matters. Each pass runs once: a width
    // changed by GroupPass reaches a fitter only at the next Rebuild.
    FitPass(root);
    GroupPass(root);
}

}  // namespace engine
