// Weak handles: a slot index plus a generation. A handle reads as none once
// the object it named is destroyed, even if the slot is reused later.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

// Process-wide table of live engine objects (game objects and components).
class HandleTable {
public:
    struct Slot {
        void* object = nullptr;
        uint32_t generation = 1;
    };
    static ObjectId Register(void* object);
    static void Unregister(ObjectId id);
    // Inline: every Ref read goes through here, a dozen times per painted tile.
    static void* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= size_) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    // A view of the table's storage (kept in Handle.cpp), refreshed when it
    // grows; plain values, so they are set before any constructor runs.
    static inline const Slot* slots_ = nullptr;
    static inline size_t size_ = 0;
};

// Weak reference to a GameObject or Component (or anything registered).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    ObjectId Id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace engine
