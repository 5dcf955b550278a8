// 2D colliders for pointer picking. A collider is a rectangle in the local
// space of its object (so it follows the transform's position, rotation
// and scale); while enabled on an active object it is registered with its
// world's PointerColliderSystem.
//
// Which collider is on top where several overlap: the highest `priority`,
// then the smallest world z (nearest a camera that looks along +z), then
// the one enabled last. Rendering order does not take part.
//
// Not a physics engine: no bodies, forces or collision between colliders.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PointerColliderSystem;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    int priority = 0;

    // The shape in the object's local space.
    virtual Rect LocalRect() const = 0;
    // Axis-aligned world bounds of the shape under the current transform.
    Rect WorldBounds() const;
    // Edges count as inside.
    bool OverlapPoint(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PointerColliderSystem;
    PointerColliderSystem* system_ = nullptr;
    size_t slot_ = 0;
    uint64_t sequence_ = 0;
};

// A box of `size` centred on `offset`, both in local units.
class BoxCollider2D : public Collider {
public:
    Vec2 size{1, 1};
    Vec2 offset;

    Rect LocalRect() const override {
        return {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
    }
};

}  // namespace engine
