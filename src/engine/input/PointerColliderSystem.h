// PointerColliderSystem: finds the collider under a world point through a
// uniform grid, and turns the primary pointer into notices on colliders.
//
// Each frame, in the input phase (after Input was fed):
//   world->System<PointerColliderSystem>().Tick(camera /*nullptr: Camera::Main()*/,
//                                                Input::Pointer());
// Tick picks the collider under the pointer (colliders whose object's
// layer is in the camera's cullingMask) and calls, on every enabled
// component of that collider's object that implements
// PointerColliderHandler, in this order:
//   OnPointerPressed   the pointer went down on it;
//   OnPointerReleased  the pointer went up, sent to the collider the press
//                      started on, wherever the pointer is now;
//   OnPointerExit      to the previous collider when the pointer left it;
//   OnPointerEnter     when the pointer came onto a collider;
//   OnPointerOver      every frame the pointer is over it (held or not).
// Only the primary pointer takes part (the mouse, or the first finger).
//
// Grid upkeep is lazy: adding, removing or enabling colliders marks the
// grid stale; moved or resized colliders are found by comparing each
// collider's Transform::Version() and shape once per frame (the first pick
// of a frame), then the grid is rebuilt. A collider moved after the first
// pick of a frame is seen from the next frame on, or after Invalidate().
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Collider.h"
#include "engine/input/Input.h"

namespace engine {

class Camera;

// Mix into a Component: class TileInput : public Component, public PointerColliderHandler.
class PointerColliderHandler {
public:
    virtual ~PointerColliderHandler() = default;
    virtual void OnPointerPressed() {}
    virtual void OnPointerOver() {}
    virtual void OnPointerReleased() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
};

class PointerColliderSystem : public WorldSystem {
public:
    PointerColliderSystem();
    ~PointerColliderSystem() override;

    // Topmost collider containing the point whose object's layer bit is in
    // layerMask; nullptr if none.
    Collider* Pick(Vec2 worldPoint, uint32_t layerMask = 0xFFFFFFFFu);
    // Every collider containing the point, topmost first.
    void PickAll(Vec2 worldPoint, std::vector<Collider*>& out, uint32_t layerMask = 0xFFFFFFFFu);

    // A pointer outside the camera's viewport is over nothing.
    void Tick(Camera* camera, const PointerState& pointer);
    // Same with the pointer already in world units (tests, custom cameras).
    void TickWorld(Vec2 worldPoint, const PointerState& pointer, uint32_t layerMask = 0xFFFFFFFFu);

    // The collider under the pointer at the last Tick, and the one the
    // current press started on.
    Collider* Hovered() const { return hovered_.Get(); }
    Collider* PressedOn() const { return pressed_.Get(); }
    // The pointer in world units at the current Tick (for handlers that
    // cover many targets with one collider).
    Vec2 PointerPoint() const { return point_; }

    // Makes the next pick check every collider for movement.
    void Invalidate() { sweptFrame_ = -1; }
    size_t Count() const { return entries_.size(); }
    // Number of grid rebuilds so far (for tests and benchmarks).
    uint64_t Rebuilds() const { return rebuilds_; }

    // Called by Collider::OnEnable / OnDisable.
    void Register(Collider* c);
    void Unregister(Collider* c);

private:
    struct Entry {
        Collider* collider;
        const Transform* transform;
        uint32_t version;
        Rect local;
        // Derived at rebuild
        Rect bounds;
        Affine toLocal;
        float z;
        bool axisAligned;
        bool degenerate;
    };
    enum class Notice { Pressed, Over, Released, Enter, Exit };

    void Refresh();
    void Rebuild();
    void ComputeEntry(Entry& e);
    bool Contains(const Entry& e, Vec2 p) const;
    bool Above(const Entry& a, const Entry& b) const;
    template <typename Fn>
    void ForCandidates(Vec2 p, Fn&& fn) const;
    void Send(Collider* c, Notice notice);

    std::vector<Entry> entries_;
    bool structureDirty_ = true;
    int64_t sweptFrame_ = -1;
    uint64_t nextSequence_ = 1;
    uint64_t rebuilds_ = 0;

    // Grid: cells in rows, each cell a range of cellItems_ (entry indices).
    Vec2 origin_;
    float cell_ = 1;
    float invCell_ = 1;
    int gridW_ = 0, gridH_ = 0;
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellItems_;
    std::vector<uint32_t> large_;  // entries spanning too many cells, tested always

    Vec2 point_;
    Ref<Collider> hovered_;
    Ref<Collider> pressed_;
    std::vector<std::pair<Ref<Component>, PointerColliderHandler*>> scratch_;
};

}  // namespace engine
