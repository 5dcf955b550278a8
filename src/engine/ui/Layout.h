// Automatic layout: layout groups place their active children, content size
// fitters size their own object to its preferred size.
//
// The pass (UISystem::UpdateLayout, or LayoutRebuilder::Rebuild on a
// subtree): first every ContentSizeFitter, children before parents, then
// every layout group, parents before children. The UI draw, the event
// system and scroll views run it, so positions are right within the frame.
//
// Layout groups drive their children's anchors to the top-left corner
// (anchorMin = anchorMax = (0, 1)) and set their anchored position (pivot
// kept) and, where they control it, their size. Children with a
// LayoutElement whose ignoreLayout is set are left alone.
//
// Preferred size of a child: its LayoutElement's preferred width/height when
// set (>= 0), else a layout group's or a graphic's (text, image) preferred
// size, else its current size.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class LayoutElement : public Component {
public:
    LayoutElement() { wantsUpdate = false; }
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

class LayoutGroup : public Component {
public:
    LayoutGroup() { wantsUpdate = false; }
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children in this object's current rect.
    virtual void SetLayout() = 0;
    // Preferred size of this group in canvas units.
    virtual Vec2 PreferredSize() = 0;

    // Active children with a RectTransform that take part in layout.
    std::vector<RectTransform*> LayoutChildren() const;
    static Vec2 PreferredSizeOf(RectTransform* rt);

protected:
    // pos: distance of the child's top-left from the parent's top-left
    // (x right, y down); size < 0 keeps the child's size on that axis.
    void PlaceChild(RectTransform* child, Vec2 pos, Vec2 size);
    // Offset of a block of `required` (padding excluded) along an axis
    // inside this rect, per childAlignment.
    float StartOffset(Axis axis, float required) const;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vec2 PreferredSize() override;
    // Columns and rows used for `count` children in the current rect.
    void CellCounts(int count, int* columns, int* rows) const;
};

// Children in a row (Horizontal) or a column (Vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    Vec2 PreferredSize() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    ContentSizeFitter() { wantsUpdate = false; }
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sizes the object now (keeps its anchors).
    void Fit();
};

struct LayoutRebuilder {
    // Runs the layout pass on the subtree of `root`.
    static void Rebuild(GameObject* root);
};

}  // namespace engine
