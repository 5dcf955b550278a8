// Transform: local position, rotation about z (degrees) and scale relative to
// the parent; world values are derived and cached. The engine is 2D with a z
// used for depth; rotation is about z only.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// 2D affine map with a z offset: world = M * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // | a c | |x|   |tx|
    float tx = 0, ty = 0, tz = 0;      // | b d | |y| + |ty|
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    void SetLocalScale(float s) { SetLocalScale({s, s, s}); }

    Vec3 Position() const;  // world
    void SetPosition(Vec3 world);
    float Rotation() const;  // world degrees
    Vec3 LossyScale() const;
    void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

    const Affine& LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

    GameObject* Owner() const { return owner_; }
    // Bumped on every change of this transform or an ancestor; lets caches
    // (renderers, colliders) know when to recompute.
    uint32_t Version() const;
    void MarkDirty();

private:
    friend class GameObject;
    GameObject* owner_;
    // Next to the position: moving a scattered object reads the flag at once.
    mutable bool dirty_ = true;
    mutable uint32_t version_ = 1;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_{};
};

}  // namespace engine
