// SpriteRenderer: draws a Sprite as a quad at its transform: size =
// sprite rect / pixelsPerUnit, placed by the sprite's pivot, tinted by
// color (alpha fades), optionally mirrored. Nothing is drawn without a
// sprite. Consecutive sprites of one texture share a draw call.
// No nine-slice in the world (the UI Image does that).
#pragma once
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // Local rect of the quad (world units before the transform).
    Rect LocalRect() const;
    Rect WorldBounds() override;
    void Draw(DrawContext& ctx) override;
};

}  // namespace engine
