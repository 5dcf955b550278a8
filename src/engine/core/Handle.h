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
    static ObjectId Register(void* object);
    static void Unregister(ObjectId id);
    static void* Resolve(ObjectId id);
    static size_t LiveCount();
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
