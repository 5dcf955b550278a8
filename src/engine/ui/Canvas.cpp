/*
 * Fits canvases to the screen and draws them as one overlay. An enabled canvas registers with its
 * world's UISystem, which adds the overlay once and sorts the root canvases anew for each pass.
 * Draw lays out first, then walks each tree from the root, handing rect space, alpha and clip down
 * to the children. The static CanvasGroup queries go the other way, from an object up through its
 * parents. Screen size and scale are computed on each call, so a resize needs no notification.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFade.h"

namespace engine {

// ---------------------------------------------------------------- Canvas

float FitScale(Vec2 screen, Vec2 reference) {
    // Sizes that cannot be used give 1, so callers can divide by the scale.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // A 1080 x 2400 screen with a 720 x 1280 reference gives min(1.5, 1.875) = 1.5, so the canvas
    // is 720 x 1600 units.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

// The system holds raw pointers, so a canvas must leave the list before it dies. After OnDisable
// system_ is already null and nothing is left to do.
Canvas::~Canvas() {
    if (system_) system_->Unregister(this);
}

Vec2 Canvas::ScreenSize() const {
    World* w = world();
    return w ? UISystem::Of(*w).ScreenSize() : Vec2{720, 1280};
}

float Canvas::ScaleFactor() const {
    return FitScale(ScreenSize(), referenceResolution);
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    return {ScreenSize().x / s, ScreenSize().y / s};
}

// At scale 1.5 on a 1080 x 2400 screen, pixel (540, 600) becomes (360, 1600 - 400) = (360, 1200).
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float s = ScaleFactor();
    return {screen.x / s, Size().y - screen.y / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    float s = ScaleFactor();
    return {canvas.x * s, (Size().y - canvas.y) * s};
}

// An ancestor's Canvas counts whether or not it is enabled, so disabling the outer one does not
// turn the inner one into a root.
bool Canvas::IsRootCanvas() const {
    for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

RectSpace Canvas::RootSpace() const {
    Vec2 size = Size();
    RectSpace s;
    s.toCanvas.tx = size.x / 2;
    s.toCanvas.ty = size.y / 2;
    s.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
    return s;
}

void Canvas::OnEnable() {
    if (World* w = world()) UISystem::Of(*w).Register(this);
    // Keep a root canvas's own RectTransform telling the truth about its size.
    if (auto* rt = gameObject()->GetComponent<RectTransform>(); rt && IsRootCanvas()) {
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = Size();
    }
}

void Canvas::OnDisable() {
    if (system_) system_->Unregister(this);
}

// ---------------------------------------------------------------- CanvasGroup

float CanvasGroup::GroupAlpha(const GameObject* object) {
    float a = 1;
    for (const GameObject* g = object; g; g = g->Parent()) {
        bool stop = false;
        // The flag is collected over the groups of this object before the walk stops, so
        // ignoreParentGroups shuts out objects higher up, not other groups on the same object.
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->IsActiveAndEnabled()) continue;
            a *= cg->alpha;
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
    for (const GameObject* g = object; g; g = g->Parent()) {
        bool stop = false;
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->IsActiveAndEnabled()) continue;
            // Tested before ignoreParentGroups, which can shield an object from groups above but
            // not from this group's own flag.
            if (!cg->interactable) return false;
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

// ---------------------------------------------------------------- UISystem

UISystem* UISystem::Current() {
    World* w = World::Current();
    return w ? &Of(*w) : nullptr;
}

// Sets world_ on each call, because ScreenSize and Register depend on it. Reach the system through
// here rather than through World::System.
UISystem& UISystem::Of(World& world) {
    auto& s = world.System<UISystem>();
    s.world_ = &world;
    return s;
}

Vec2 UISystem::ScreenSize() const {
    if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
    if (world_)
        if (auto* rs = world_->FindSystem<RenderSystem>()) return rs->ScreenSize();
    return {720, 1280};
}

void UISystem::Register(Canvas* canvas) {
    if (canvas->system_ == this) return;
    canvas->system_ = this;
    // Given once and then kept, so disabling and enabling a canvas again does not change its place
    // among equal sortingOrders. 0 means not numbered yet.
    if (canvas->sequence_ == 0) canvas->sequence_ = nextSequence_++;
    canvases_.push_back(canvas);
    if (!overlayAdded_ && world_) {
        overlayAdded_ = true;
        // Looked up at draw time: systems are torn down in either order.
        World* w = world_;
        w->System<RenderSystem>().AddOverlay(kOverlayOrder, [w](RenderDevice& device) {
            if (auto* ui = w->FindSystem<UISystem>()) ui->Draw(device);
        });
    }
}

void UISystem::Unregister(Canvas* canvas) {
    if (canvas->system_ != this) return;
    canvas->system_ = nullptr;
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

std::vector<Canvas*> UISystem::Canvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->IsActiveAndEnabled() && !c->gameObject()->IsPendingDestroy() && c->IsRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence_ < b->sequence_;
    });
    return out;
}

// The size is written before the rebuild because the screen may have changed since OnEnable.
// EventSystem calls this too, so that ray casts see the current layout.
void UISystem::UpdateLayout() {
    for (Canvas* c : Canvases()) {
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = c->Size();
        }
        LayoutRebuilder::Rebuild(c->gameObject());
    }
}

namespace {

// Rects that only touch do not overlap: x spans 0..10 and 10..15 give x0 = x1 = 10, so the result
// is false and *out has zero width.
bool Intersect(const Rect& a, const Rect& b, Rect* out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    *out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return x1 > x0 && y1 > y0;
}

// Takes all four corners because the transform may rotate or flip y. A rotated mask therefore
// clips to its upright bounding box.
Rect Bounds(const Affine& m, const Rect& r) {
    Vec3 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                 m.Apply({r.x, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawNode(UIDrawContext& ctx, GameObject* go, const RectSpace& space, float alpha, const Rect* clip) {
    if (!go->ActiveInHierarchy() || go->IsPendingDestroy()) return;
    for (auto* cg : go->GetComponents<CanvasGroup>()) {
        if (!cg->IsActiveAndEnabled()) continue;
        // Under an inherited alpha of 0.5, a group with 0.5 gives 0.25, or 0.5 if it ignores its
        // parents.
        alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
    }
    if (alpha <= 0) return;

    Mask* mask = nullptr;
    for (auto* m : go->GetComponents<Mask>())
        if (m->IsActiveAndEnabled()) mask = m;

    // The recursion below overwrites this shared matrix, so this node's graphics and mask must use
    // it before the child loop.
    ctx.localToScreen = ctx.canvasToScreen * space.toCanvas;
    // Inside a mask, graphics wholly outside the visible part are not drawn
    // (a paging bar has many pages off screen).
    bool culled = false;
    if (clip) {
        Rect unused;
        culled = !Intersect(*clip, Bounds(ctx.localToScreen, space.rect), &unused);
    }
    // Culling skips only this object's own graphics; its children may lie outside its rect and are
    // still visited.
    if (!culled && (!mask || mask->showMaskGraphic)) {
        for (auto& c : go->Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            Color tint = g->FinalColor(alpha);
            if (tint.a <= 0) continue;  // invisible ray-cast surfaces cost a full blend otherwise
            g->Draw(ctx, space.rect, tint);
        }
    }
    if (go->ChildCount() == 0) return;

    Rect inner;
    const Rect* childClip = clip;
    if (mask) {
        Rect r = Bounds(ctx.localToScreen, space.rect);
        // Nested masks narrow each other. Without an outer clip the mask's own bounds are used,
        // provided they have an area.
        bool visible = clip ? Intersect(*clip, r, &inner) : (inner = r, r.w > 0 && r.h > 0);
        // Returning here needs no restore, as the context's clip has not been changed yet.
        if (!visible) return;
        childClip = &inner;
        ctx.SetClip(childClip);
    }
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->Child(i);
        if (!child->ActiveSelf()) continue;
        RectSpace cs = RectTransform::ChildSpace(space, child, child->GetComponent<RectTransform>());
        DrawNode(ctx, child, cs, alpha, childClip);
    }
    // Puts the outer clip back, or later siblings would be cut to this mask.
    if (mask) ctx.SetClip(clip);
}

}  // namespace

void UISystem::Draw(RenderDevice& device) {
    UpdateLayout();
    lastDrawCalls_ = 0;
    for (Canvas* c : Canvases()) {
        Vec2 size = c->Size();
        UIDrawContext ctx(device, c->ScaleFactor(), size.y);
        ctx.SetClip(nullptr);
        DrawNode(ctx, c->gameObject(), c->RootSpace(), 1, nullptr);
        // Must come before the count is read and before drawnAfter, which has to land on top of
        // this canvas's graphics.
        ctx.Flush();
        lastDrawCalls_ += ctx.DrawCalls();
        if (c->drawnAfter) {
            device.SetClip(nullptr);
            c->drawnAfter(device);
        }
    }
    device.SetClip(nullptr);
}

// ---------------------------------------------------------------- fade hooks

bool UiFadeGet(Component* c, float* alpha) {
    if (auto* g = dynamic_cast<Graphic*>(c)) {
        *alpha = g->color.a;
        return true;
    }
    if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
        *alpha = cg->alpha;
        return true;
    }
    return false;
}

// Must cover the same types as UiFadeGet, since a fade writes to whatever that accepted. Only
// alpha changes; a Graphic keeps its colour.
void UiFadeSet(Component* c, float alpha) {
    if (auto* g = dynamic_cast<Graphic*>(c))
        g->color.a = alpha;
    else if (auto* cg = dynamic_cast<CanvasGroup*>(c))
        cg->alpha = alpha;
}

}  // namespace engine
