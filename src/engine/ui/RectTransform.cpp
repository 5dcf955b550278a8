/*
 * Turns anchors, pivot, size delta and the object's local transform into a rectangle plus a map to
 * canvas space, and answers size, position and hit-test queries from that pair. ChildSpace does
 * the arithmetic for one level; SpaceOf repeats it from the topmost canvas down to the object, and
 * the corner, bounds and point conversions build on the result. The setters work backwards,
 * solving for the sizeDelta or local position that gives the requested result, so they hold only
 * for the parent's size and transform at the time of the call.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
    return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

Vec2 RectTransform::AnchoredPosition() const { return transform().LocalPosition().xy(); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 cur = transform().LocalPosition();
    transform().SetLocalPosition({p.x, p.y, cur.z});
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

RectSpace RectTransform::ChildSpace(const RectSpace& parent, const GameObject* child, const RectTransform* rt) {
    Vec2 aMin{0.5f, 0.5f}, aMax{0.5f, 0.5f}, piv{0.5f, 0.5f}, sd{0, 0};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        piv = rt->pivot;
        sd = rt->sizeDelta;
    }
    const Rect& p = parent.rect;
    // With a parent rect of x -400, w 800 and anchors 0.25 to 0.75, the box runs from -200 to 200;
    // a sizeDelta.x of -100 then leaves a width of 300.
    Vec2 boxMin{p.x + aMin.x * p.w, p.y + aMin.y * p.h};
    Vec2 boxMax{p.x + aMax.x * p.w, p.y + aMax.y * p.h};
    Vec2 size = boxMax - boxMin + sd;
    Vec2 anchorRef{boxMin.x + (boxMax.x - boxMin.x) * piv.x, boxMin.y + (boxMax.y - boxMin.y) * piv.y};

    const Transform& t = child->transform();
    Vec3 lp = t.LocalPosition();
    Vec3 ls = t.LocalScale();
    float rad = t.LocalRotation() * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scale first, then rotation, then a move that puts the local origin, which is the pivot, at
    // its place in the parent's space.
    Affine local;
    local.a = cs * ls.x;
    local.b = sn * ls.x;
    local.c = -sn * ls.y;
    local.d = cs * ls.y;
    local.tx = anchorRef.x + lp.x;
    local.ty = anchorRef.y + lp.y;

    RectSpace out;
    out.toCanvas = parent.toCanvas * local;
    out.rect = {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
    return out;
}

RectSpace RectTransform::SpaceOf(const GameObject* object) {
    if (!object) return {};
    std::vector<const GameObject*> chain;
    for (const GameObject* g = object; g; g = g->Parent()) chain.push_back(g);
    // The topmost canvas is the root of the UI space.
    size_t start = chain.size();
    const Canvas* canvas = nullptr;
    // The chain runs from the object up to its root, so searching from the back finds the
    // outermost canvas first; nested canvases are then laid out like ordinary children.
    for (size_t i = chain.size(); i-- > 0;) {
        if (auto* c = chain[i]->GetComponent<Canvas>()) {
            canvas = c;
            start = i;
            break;
        }
    }
    RectSpace space;
    size_t next;
    if (canvas) {
        space = canvas->RootSpace();
        next = start;  // chain[start] is the canvas object itself
    } else {
        // With no canvas the walk starts at the root object from a default RectSpace, so the local
        // transforms on the way down are still composed.
        next = chain.size();
    }
    while (next-- > 0) {
        const GameObject* g = chain[next];
        space = ChildSpace(space, g, g->GetComponent<RectTransform>());
    }
    return space;
}

RectSpace RectTransform::Space() const { return SpaceOf(gameObject()); }

Rect RectTransform::LocalRect() const { return Space().rect; }

Vec2 RectTransform::Size() const {
    Rect r = LocalRect();
    return {r.w, r.h};
}

Vec2 RectTransform::ParentSize() const {
    GameObject* parent = gameObject()->Parent();
    if (!parent || IsCanvasRoot()) return {};
    Rect r = SpaceOf(parent).rect;
    return {r.w, r.h};
}

bool RectTransform::IsCanvasRoot() const {
    Canvas* c = GetCanvas();
    return c && c->gameObject() == gameObject();
}

// Inverts the size formula of ChildSpace. For a parent width of 800 and anchors 0.25 to 0.75,
// asking for 300 stores 300 - 400 = -100. Later changes to the parent or the anchors change the
// size again.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 ps = ParentSize();
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::GetWorldCorners(Vec2 corners[4]) const {
    RectSpace s = Space();
    const Rect& r = s.rect;
    corners[0] = s.toCanvas.Apply({r.x, r.y}).xy();
    corners[1] = s.toCanvas.Apply({r.x, r.y + r.h}).xy();
    corners[2] = s.toCanvas.Apply({r.x + r.w, r.y + r.h}).xy();
    corners[3] = s.toCanvas.Apply({r.x + r.w, r.y}).xy();
}

// All four corners are needed because rotation can make any of them the extreme one: a 100 x 100
// rect turned by 45 degrees has bounds about 141 wide.
Rect RectTransform::CanvasRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::ScreenRect() const {
    Rect r = CanvasRect();
    Canvas* canvas = GetCanvas();
    // Without a canvas there is no screen mapping, so the y-up bounds are returned unconverted.
    if (!canvas) return r;
    Vec2 a = canvas->CanvasToScreen({r.x, r.y + r.h});  // top-left
    Vec2 b = canvas->CanvasToScreen({r.x + r.w, r.y});  // bottom-right
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Vec2 RectTransform::ScreenCenter() const { return ScreenRect().Center(); }

Vec2 RectTransform::CanvasPosition() const { return LocalToCanvas().Apply({0, 0}).xy(); }

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    Vec2 delta = canvasPoint - CanvasPosition();
    GameObject* parent = gameObject()->Parent();
    if (parent && !IsCanvasRoot())
        delta = SpaceOf(parent).toCanvas.Inverse().ApplyVector(delta);
    SetAnchoredPosition(AnchoredPosition() + delta);
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2* local) const {
    Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    Affine m = LocalToCanvas();
    // A zero determinant, for example from a zero scale on one axis here or on a parent, means the
    // map has no inverse. *local is left untouched on both failure paths.
    if (m.a * m.d - m.b * m.c == 0) return false;
    Vec2 p = m.Inverse().Apply(canvas->ScreenToCanvas(screen)).xy();
    if (local) *local = p;
    return true;
}

Vec2 RectTransform::LocalPointToScreen(Vec2 local) const {
    Vec2 c = LocalToCanvas().Apply(local).xy();
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->CanvasToScreen(c) : c;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, &local) && LocalRect().Contains(local);
}

// Keeps overwriting the result on the way up, so the outermost canvas wins, the same one SpaceOf
// starts from.
Canvas* RectTransform::GetCanvas() const {
    Canvas* top = nullptr;
    for (const GameObject* g = gameObject(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) top = c;
    return top;
}

}  // namespace engine
