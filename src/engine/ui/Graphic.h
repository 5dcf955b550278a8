// Graphic: base of everything a canvas draws (UIImage, Text). A graphic
// draws into its RectTransform's rect with `color`, multiplied by the tint
// a Selectable drives (kept apart so game code can set `color` freely) and
// by the alphas of the CanvasGroups above it. raycastTarget makes it a
// target of EventSystem ray casts; its alpha does not matter for that.
//
// Mask: clips the children of its object to its rect (axis-aligned bounds
// on screen); ray casts outside the mask miss its children.
//
// UIDrawContext: what a graphic draws with; quads in the graphic's local
// space (y up), batched while the texture and clip stay the same.
#pragma once
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RenderDevice;

class UIDrawContext {
public:
    // canvasHeight in canvas units; scale = screen pixels per canvas unit.
    UIDrawContext(RenderDevice& device, float scale, float canvasHeight);
    ~UIDrawContext();
    UIDrawContext(const UIDrawContext&) = delete;
    UIDrawContext& operator=(const UIDrawContext&) = delete;

    RenderDevice& device;
    const float scale;
    const float canvasHeight;
    Affine canvasToScreen;  // canvas (y up) -> screen pixels (y down)
    Affine localToScreen;   // of the graphic being drawn

    // local: rect in the graphic's local space (y up); uv: v down, so the
    // top-left corner of `local` gets (uv.x, uv.y).
    void AddQuad(const Texture* tex, Rect local, Rect uv, Color32 color);
    // Corners in local space: top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const Texture* tex, const Vec2 local[4], Rect uv, Color32 color);
    // nullptr = none; flushes first.
    void SetClip(const Rect* screen);
    void Flush();
    int DrawCalls() const { return drawCalls_; }

private:
    const Texture* texture_ = nullptr;
    std::vector<float> xy_;
    std::vector<float> uv_;
    std::vector<Color32> colors_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

class Graphic : public Component {
public:
    Graphic() { wantsUpdate = false; }

    Color color = Color::White();
    bool raycastTarget = true;
    // Driven by Selectable transitions.
    Color tintColor = Color::White();

    RectTransform* rectTransform() const;
    // color * tint with the alpha multiplied by groupAlpha.
    Color FinalColor(float groupAlpha) const;

    // Draws into `rect` (local space). `c` is the final colour.
    virtual void Draw(UIDrawContext& ctx, const Rect& rect, Color c) = 0;
    // Whether a point of local space hits this graphic.
    virtual bool HitTest(Vec2 local, const Rect& rect) const { return rect.Contains(local); }
    // Size the content would like (canvas units) for layout; width or
    // height below 0 = no preference. Height may depend on the rect width.
    virtual Vec2 PreferredSize() const { return {-1, -1}; }
};

class Mask : public Component {
public:
    Mask() { wantsUpdate = false; }
    // Draw the graphic on the mask's object (it clips either way).
    bool showMaskGraphic = true;
};

}  // namespace engine
