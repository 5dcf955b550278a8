/*
 * Turns local position, rotation and scale into a cached world matrix. Setters that change a value
 * mark the cache dirty, and the next world read rebuilds it, asking the parent for its matrix
 * first, so stale ancestors are refreshed on the way.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

// The result applies o first, then this map, so a parent goes on the left.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    Affine r;
    // A zero scale on either axis has no inverse; identity is returned instead of dividing by
    // zero.
    if (det == 0) return r;
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the offset in already inverted axes: scale 2 with tx 6 gives r.a 0.5 and r.tx -3, so
    // 6 maps back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

void Transform::SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    if (owner_) {
        owner_->MarkTransformsDirty();
    } else {
        dirty_ = true;
        ++version_;
    }
}

uint32_t Transform::Version() const {
    LocalToWorld();
    return version_;
}

const Affine& Transform::LocalToWorld() const {
    if (!dirty_) return world_;
    Affine local;
    float rad = localRotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scale acts before rotation: at 90 degrees with scale (2, 1), the point (1, 0) lands on (0,
    // 2).
    local.a = cs * localScale_.x;
    local.b = sn * localScale_.x;
    local.c = -sn * localScale_.y;
    local.d = cs * localScale_.y;
    local.tx = localPosition_.x;
    local.ty = localPosition_.y;
    local.tz = localPosition_.z;
    GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    world_ = parent ? parent->transform().LocalToWorld() * local : local;
    dirty_ = false;
    return world_;
}

Vec3 Transform::Position() const {
    const Affine& m = LocalToWorld();
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vec3 world) {
    GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    SetLocalPosition(parent ? parent->transform().InverseTransformPoint(world) : world);
}

float Transform::Rotation() const {
    const Affine& m = LocalToWorld();
    // Read from the x axis alone, so a negative x scale shows up as half a turn.
    return std::atan2(m.b, m.a) * 180.0f / std::numbers::pi_v<float>;
}

Vec3 Transform::LossyScale() const {
    const Affine& m = LocalToWorld();
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    // A mirrored matrix does not tell which axis was flipped; the sign is put on y by convention.
    if (m.a * m.d - m.b * m.c < 0) sy = -sy;
    float sz = localScale_.z;
    // The matrix holds no z scale, so it is multiplied up the ancestor chain.
    for (GameObject* p = owner_ ? owner_->Parent() : nullptr; p; p = p->Parent()) sz *= p->transform().LocalScale().z;
    return {sx, sy, sz};
}

}  // namespace engine
