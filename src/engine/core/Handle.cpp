/*
 * Hands out slot indices and retires them by raising the slot's generation. The first object gets
 * {1, 1}; once it is gone, the next reuses the slot as {1, 2} and the old id resolves to null.
 */
#include "engine/core/Handle.h"

namespace engine {
namespace {
using Slot = HandleTable::Slot;
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 unused
    return slots;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
size_t g_live = 0;
}  // namespace

ObjectId HandleTable::Register(void* object) {
    auto& slots = Slots();
    uint32_t index;
    if (!FreeList().empty()) {
        index = FreeList().back();
        FreeList().pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        // Growth may move the storage, so the view read by Resolve must be refreshed.
        slots_ = slots.data();
        size_ = slots.size();
    }
    slots[index].object = object;
    ++g_live;
    return {index, slots[index].generation};
}

void HandleTable::Unregister(ObjectId id) {
    auto& slots = Slots();
    // Ignoring stale ids keeps an index from entering the free list twice.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].object = nullptr;
    ++slots[id.index].generation;
    FreeList().push_back(id.index);
    --g_live;
}

size_t HandleTable::LiveCount() { return g_live; }

}  // namespace engine
