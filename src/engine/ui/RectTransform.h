// RectTransform: the rectangle of a UI object inside its parent's rectangle.
//
// Canvas space is in canvas units with y UP and the origin at the canvas's
// bottom-left (anchors (0,0) = bottom-left of the parent, (1,1) = top-right).
// The anchored position IS the GameObject transform's local position (x, y),
// so moving or tweening the local position moves the UI object; local scale
// and rotation of the transform apply around the pivot.
//
//   parent rect P (in the parent's pivot-origin local space)
//   anchor box   = P.min + anchorMin * P.size .. P.min + anchorMax * P.size
//   size         = anchor box size + sizeDelta
//   pivot point  = lerp(anchor box, pivot) + anchoredPosition
//   local rect   = (-pivot * size, size)  (local space: origin at the pivot)
//
// Transform::Position() of a UI object does not know about anchors: use
// CanvasPosition()/SetCanvasPosition() for "world" positions of UI objects.
// Nothing is cached: every query walks up to the canvas (UI trees are
// shallow); drawing and ray casts go top-down and compute each level once.
// A UI object without a RectTransform acts as a zero-sized rect anchored at
// the centre of its parent.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

// A rectangle in local space (pivot origin, y up) and the map from that
// space to canvas space.
struct RectSpace {
    Affine toCanvas;
    Rect rect;
};

class RectTransform : public Component {
public:
    RectTransform() { wantsUpdate = false; }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    // A new object with a RectTransform under parent.
    static RectTransform* Create(std::string name, GameObject* parent);
    // The RectTransform of an object, added when missing.
    static RectTransform* Of(GameObject* object);

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    // Anchors 0..1, no size delta, at the parent's pivot offset 0: fills the parent.
    void Stretch();

    // Local rect: origin at the pivot, y up.
    Rect LocalRect() const;
    Vec2 Size() const;
    Vec2 ParentSize() const;
    // Keeps the anchors and sets sizeDelta so the rect gets that size.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);

    RectSpace Space() const;
    Affine LocalToCanvas() const { return Space().toCanvas; }
    // Canvas space, y up: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 corners[4]) const;
    // Bounds of the corners in canvas space (y up).
    Rect CanvasRect() const;
    // Bounds in screen pixels (origin top-left, y down).
    Rect ScreenRect() const;
    Vec2 ScreenCenter() const;

    // The pivot in canvas space; setting moves the anchored position.
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 canvasPoint);

    // Screen pixels <-> this rect's local space. False when the object is
    // not under a canvas (or the mapping is degenerate).
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2* local) const;
    Vec2 LocalPointToScreen(Vec2 local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // The root canvas above (or on) this object.
    Canvas* GetCanvas() const;
    // This object is the root canvas (its rect is the whole canvas).
    bool IsCanvasRoot() const;

    // Child rect space from the parent's rect space; `rt` may be nullptr.
    static RectSpace ChildSpace(const RectSpace& parent, const GameObject* child, const RectTransform* rt);
    // Rect space of any object under a canvas (identity / empty otherwise).
    static RectSpace SpaceOf(const GameObject* object);
};

}  // namespace engine
