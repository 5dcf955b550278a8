/*
 * Finds the topmost registered collider at a world point and tells its object's handlers what the
 * pointer does there. Enabled colliders have an entry in entries_ that caches their bounds and
 * inverse transform. Pick and PickAll first call Refresh, which recomputes changed entries and
 * rebuilds the grid if needed, then test the entries of one cell plus the oversized ones. Tick
 * converts the pointer to world space for TickWorld, which picks, compares the hit with the
 * previous one and sends the notices.
 */
#include "engine/input/PointerColliderSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// A collider over more cells than this is kept out of the grid and tested
// on every pick (a full-screen blocker, say) instead of bloating the cells.
constexpr int kMaxCellsPerCollider = 64;

// Takes the extremes of all four corners, since under rotation any of them can be outermost. A 1
// by 1 square turned by 45 degrees gives bounds about 1.41 wide.
Rect Bounds(const Affine& m, Rect r) {
    Vec3 c[4] = {m.Apply({r.x, r.y, 0}), m.Apply({r.x + r.w, r.y, 0}), m.Apply({r.x, r.y + r.h, 0}),
                 m.Apply({r.x + r.w, r.y + r.h, 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Finite(Rect r) { return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h); }

}  // namespace

// ---- Collider -------------------------------------------------------------

Collider::Collider() { wantsUpdate = false; }

// Without this, entries_ would keep a dangling pointer to a collider destroyed while registered.
Collider::~Collider() {
    if (system_) system_->Unregister(this);
}

Rect Collider::WorldBounds() const { return Bounds(transform().LocalToWorld(), LocalRect()); }

// Reads the current transform, not the cached entry, so it also works for a disabled collider or
// one moved since the last pick.
bool Collider::OverlapPoint(Vec2 p) const {
    const Affine& m = transform().LocalToWorld();
    // A zero determinant, as from a zero scale, has no inverse; such a shape contains no point.
    if (m.a * m.d - m.b * m.c == 0) return false;
    Vec3 local = m.Inverse().Apply({p.x, p.y, 0});
    return LocalRect().Contains(local.xy());
}

void Collider::OnEnable() {
    if (World* w = world()) w->System<PointerColliderSystem>().Register(this);
}

void Collider::OnDisable() {
    if (system_) system_->Unregister(this);
}

// ---- PointerColliderSystem ------------------------------------------------

PointerColliderSystem::PointerColliderSystem() = default;

// Clears the back pointers so that colliders outliving the system do not call into it.
PointerColliderSystem::~PointerColliderSystem() {
    for (auto& e : entries_) e.collider->system_ = nullptr;
}

// A repeated call changes nothing. A new registration takes a fresh sequence number, so enabling a
// collider again puts it in front of others with equal priority and z.
void PointerColliderSystem::Register(Collider* c) {
    if (c->system_ == this) return;
    if (c->system_) c->system_->Unregister(c);
    c->system_ = this;
    c->slot_ = entries_.size();
    c->sequence_ = nextSequence_++;
    Entry e{};
    e.collider = c;
    e.transform = &c->transform();
    e.version = e.transform->Version();
    e.local = c->LocalRect();
    ComputeEntry(e);
    entries_.push_back(e);
    structureDirty_ = true;
}

void PointerColliderSystem::Unregister(Collider* c) {
    if (c->system_ != this) return;
    size_t slot = c->slot_;
    // The last entry fills the gap, which avoids shifting the rest. With 5 entries, removing slot
    // 1 moves entry 4 there, and its collider must learn the new slot.
    if (slot != entries_.size() - 1) {
        entries_[slot] = entries_.back();
        entries_[slot].collider->slot_ = slot;
    }
    entries_.pop_back();
    c->system_ = nullptr;
    // The grid stores indices into entries_, which have just changed, so it must be rebuilt before
    // the next lookup.
    structureDirty_ = true;
}

// The caller must set transform and local first.
void PointerColliderSystem::ComputeEntry(Entry& e) {
    const Affine& m = e.transform->LocalToWorld();
    e.bounds = Bounds(m, e.local);
    // Without rotation or shear the bounds are the shape itself, so Contains can skip the inverse
    // transform.
    e.axisAligned = m.b == 0 && m.c == 0;
    e.degenerate = m.a * m.d - m.b * m.c == 0 || !Finite(e.bounds);
    e.toLocal = m.Inverse();
    e.z = m.tz;
}

void PointerColliderSystem::Refresh() {
    if (structureDirty_ || sweptFrame_ != Time::frameCount) {
        for (auto& e : entries_) {
            uint32_t v = e.transform->Version();
            Rect local = e.collider->LocalRect();
            // The shape is compared too, because a new size or offset does not change the
            // transform's version.
            if (v != e.version || !(local == e.local)) {
                e.version = v;
                e.local = local;
                ComputeEntry(e);
                structureDirty_ = true;
            }
        }
        sweptFrame_ = Time::frameCount;
    }
    if (structureDirty_) Rebuild();
}

// Builds the grid in two passes, one counting items per cell and one filling them in. Cell c then
// owns cellItems_ from cellStart_[c] up to, but not including, cellStart_[c + 1].
void PointerColliderSystem::Rebuild() {
    ++rebuilds_;
    structureDirty_ = false;
    large_.clear();
    cellItems_.clear();
    gridW_ = gridH_ = 0;
    cellStart_.assign(1, 0);

    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    double extent = 0;
    size_t valid = 0;
    for (auto& e : entries_) {
        if (e.degenerate) continue;
        minX = std::min(minX, e.bounds.x);
        minY = std::min(minY, e.bounds.y);
        maxX = std::max(maxX, e.bounds.x + e.bounds.w);
        maxY = std::max(maxY, e.bounds.y + e.bounds.h);
        extent += std::max(e.bounds.w, e.bounds.h);
        ++valid;
    }
    // gridW_ stays 0 here, which ForCandidates reads as no grid.
    if (valid == 0) return;

    // Cells about one collider wide, and no more cells than a few per collider.
    double w = maxX - minX, h = maxY - minY;
    // For 100 unit squares spread over 20 by 20 units this is max(1, sqrt(400 / 100)) = 2, giving
    // 11 by 11 cells.
    double cell = std::max(extent / valid, std::sqrt(w * h / valid));
    // Zero-sized colliders can give a cell size of 0, which must not reach the divisions below.
    if (!(cell > 0)) cell = std::max({w, h, 1.0});
    const double maxCells = 4.0 * valid + 64;
    int64_t gw, gh;
    for (;;) {
        gw = static_cast<int64_t>(w / cell) + 1;
        gh = static_cast<int64_t>(h / cell) + 1;
        // Long thin layouts need this: two squares of 0.01 spanning 1000.01 units in x start with
        // 448 cells against a limit of 72, and five steps bring that to 59.
        if (static_cast<double>(gw) * static_cast<double>(gh) <= maxCells) break;
        cell *= 1.5;
    }
    gridW_ = static_cast<int>(gw);
    gridH_ = static_cast<int>(gh);
    origin_ = {minX, minY};
    cell_ = static_cast<float>(cell);
    invCell_ = static_cast<float>(1.0 / cell);

    auto cellOf = [this](float v, float o, int n) {
        int c = static_cast<int>(std::floor((v - o) * invCell_));
        return std::clamp(c, 0, n - 1);
    };
    struct Span {
        int x0, y0, x1, y1;
    };
    // The default span is empty, so the fill pass skips degenerate and oversized entries by
    // itself.
    std::vector<Span> spans(entries_.size(), Span{0, 0, -1, -1});
    std::vector<uint32_t> counts(static_cast<size_t>(gridW_) * gridH_ + 1, 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.degenerate) continue;
        Span s{cellOf(e.bounds.x, origin_.x, gridW_), cellOf(e.bounds.y, origin_.y, gridH_),
               cellOf(e.bounds.x + e.bounds.w, origin_.x, gridW_), cellOf(e.bounds.y + e.bounds.h, origin_.y, gridH_)};
        if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kMaxCellsPerCollider) {
            large_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        spans[i] = s;
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) ++counts[static_cast<size_t>(y) * gridW_ + x];
    }
    cellStart_.assign(counts.size(), 0);
    uint32_t total = 0;
    // Running sum: counts 2, 0, 3 become starts 0, 2, 2, 5, where the last element closes the last
    // cell.
    for (size_t c = 0; c + 1 < counts.size(); ++c) {
        cellStart_[c] = total;
        total += counts[c];
    }
    cellStart_.back() = total;
    cellItems_.resize(total);
    std::vector<uint32_t> cursor(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Span& s = spans[i];
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) cellItems_[cursor[static_cast<size_t>(y) * gridW_ + x]++] = static_cast<uint32_t>(i);
    }
}

bool PointerColliderSystem::Contains(const Entry& e, Vec2 p) const {
    if (e.degenerate) return false;
    if (e.axisAligned) return e.bounds.Contains(p);
    if (!e.bounds.Contains(p)) return false;
    return e.local.Contains(e.toLocal.Apply({p.x, p.y, 0}).xy());
}

// Sequence numbers are unique within the system, so equal priority and z still leave no tie.
bool PointerColliderSystem::Above(const Entry& a, const Entry& b) const {
    if (a.collider->priority != b.collider->priority) return a.collider->priority > b.collider->priority;
    if (a.z != b.z) return a.z < b.z;
    return a.collider->sequence_ > b.collider->sequence_;
}

// Calls fn at most once per entry: the point lies in one cell, and oversized entries are in none.
template <typename Fn>
void PointerColliderSystem::ForCandidates(Vec2 p, Fn&& fn) const {
    for (uint32_t i : large_) fn(i);
    if (gridW_ == 0) return;
    float fx = std::floor((p.x - origin_.x) * invCell_);
    float fy = std::floor((p.y - origin_.y) * invCell_);
    // Tested as floats before the casts, and negated so that NaN coordinates are turned away too.
    if (!(fx >= 0 && fy >= 0 && fx < gridW_ && fy < gridH_)) return;
    size_t c = static_cast<size_t>(fy) * gridW_ + static_cast<size_t>(fx);
    for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) fn(cellItems_[k]);
}

Collider* PointerColliderSystem::Pick(Vec2 p, uint32_t layerMask) {
    Refresh();
    const Entry* best = nullptr;
    ForCandidates(p, [&](uint32_t i) {
        const Entry& e = entries_[i];
        if (!Contains(e, p)) return;
        int layer = e.collider->gameObject()->layer;
        // Layer 5 needs bit 5 (value 32) in the mask. Layers outside 0 to 31 have no bit and pass
        // with any mask.
        if (layer >= 0 && layer < 32 && !(layerMask & (1u << layer))) return;
        if (!best || Above(e, *best)) best = &e;
    });
    return best ? best->collider : nullptr;
}

void PointerColliderSystem::PickAll(Vec2 p, std::vector<Collider*>& out, uint32_t layerMask) {
    Refresh();
    std::vector<const Entry*> hits;
    ForCandidates(p, [&](uint32_t i) {
        const Entry& e = entries_[i];
        if (!Contains(e, p)) return;
        int layer = e.collider->gameObject()->layer;
        if (layer >= 0 && layer < 32 && !(layerMask & (1u << layer))) return;
        hits.push_back(&e);
    });
    std::sort(hits.begin(), hits.end(), [this](const Entry* a, const Entry* b) { return Above(*a, *b); });
    out.clear();
    for (auto* e : hits) out.push_back(e->collider);
}

void PointerColliderSystem::Tick(Camera* camera, const PointerState& pointer) {
    if (!camera) camera = Camera::Main();
    PointerState p = pointer;
    Vec2 world;
    uint32_t mask = 0xFFFFFFFFu;
    if (!camera || !camera->PixelRect().Contains(p.position)) {
        // Only present is cleared, so a release outside the viewport still reaches the collider
        // that was pressed.
        p.present = false;
    } else {
        world = camera->ScreenToWorldPoint(p.position).xy();
        mask = camera->cullingMask;
    }
    TickWorld(world, p, mask);
}

void PointerColliderSystem::TickWorld(Vec2 worldPoint, const PointerState& pointer, uint32_t layerMask) {
    point_ = worldPoint;
    Ref<Collider> hit = pointer.present ? Pick(worldPoint, layerMask) : nullptr;
    if (pointer.pressed) {
        // A press over nothing stores null, so its release goes to nobody.
        pressed_ = hit;
        if (auto* c = hit.Get()) Send(c, Notice::Pressed);
    }
    if (pointer.released) {
        Ref<Collider> from = pressed_;
        // Cleared before the notice, so PressedOn() is already null inside OnPointerReleased.
        pressed_ = nullptr;
        if (auto* c = from.Get()) Send(c, Notice::Released);
    }
    Ref<Collider> last = hovered_;
    // Set before the notices, so Hovered() gives the new collider even inside OnPointerExit.
    hovered_ = hit;
    if (hit.Get() && hit == last) {
        Send(hit.Get(), Notice::Over);
        return;
    }
    if (auto* c = last.Get()) Send(c, Notice::Exit);
    // Get() is asked before each Send because an earlier handler may have destroyed the collider.
    if (auto* c = hit.Get()) Send(c, Notice::Enter);
    if (auto* c = hit.Get()) Send(c, Notice::Over);
}

void PointerColliderSystem::Send(Collider* c, Notice notice) {
    GameObject* go = c->gameObject();
    if (!go) return;
    // Collected first: a handler may add or destroy components.
    auto targets = std::move(scratch_);
    targets.clear();
    for (auto& comp : go->Components())
        if (comp->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<PointerColliderHandler*>(comp.get())) targets.emplace_back(Ref<Component>(comp.get()), h);
    for (auto& [ref, h] : targets) {
        Component* comp = ref.Get();
        // An earlier handler in this loop may have destroyed or disabled this one.
        if (!comp || !comp->IsActiveAndEnabled()) continue;
        switch (notice) {
            case Notice::Pressed: h->OnPointerPressed(); break;
            case Notice::Over: h->OnPointerOver(); break;
            case Notice::Released: h->OnPointerReleased(); break;
            case Notice::Enter: h->OnPointerEnter(); break;
            case Notice::Exit: h->OnPointerExit(); break;
        }
    }
    targets.clear();
    // Hands the buffer back to keep its capacity. It was moved out so that a handler causing
    // another Send gets a list of its own.
    scratch_ = std::move(targets);
}

}  // namespace engine
