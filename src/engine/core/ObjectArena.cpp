#include "engine/core/ObjectArena.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <new>

namespace engine::arena {

namespace {

// Address space only: pages are committed as they are first touched.
constexpr std::size_t kReserve = std::size_t{1} << 30;
constexpr std::size_t kHuge = std::size_t{2} << 20;
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // larger objects are rare: the heap's

struct FreeSlot {
    FreeSlot* next;
};

struct State {
    char* top = nullptr;  // the next slot never handed out
    bool failed = false;
    std::array<FreeSlot*, kLargest / kGrain + 1> free{};
    std::size_t freeBytes = 0;
};
State state;
// The reserved range; other threads read it too (whether a pointer lies in
// it), so the end is written before the start is published.
std::atomic<char*> rangeStart{nullptr};
std::atomic<char*> rangeEnd{nullptr};

// The thread the arena serves: the first to make an object.
std::atomic<int> ownerTaken{0};
thread_local int isOwner = -1;  // -1 not asked yet

bool OnOwnerThread() {
    if (isOwner < 0) {
        int expected = 0;
        isOwner = ownerTaken.compare_exchange_strong(expected, 1) ? 1 : 0;
    }
    return isOwner == 1;
}

bool Reserve() {
    if (state.top || state.failed) return state.top != nullptr;
    void* p = mmap(nullptr, kReserve + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        state.failed = true;
        return false;
    }
    // Start on a 2 MiB boundary so whole huge pages fit.
    auto start = reinterpret_cast<std::uintptr_t>(p);
    start = (start + kHuge - 1) & ~(kHuge - 1);
    state.top = reinterpret_cast<char*>(start);
    madvise(state.top, kReserve, MADV_HUGEPAGE);  // a hint: fine if refused
    rangeEnd.store(state.top + kReserve, std::memory_order_relaxed);
    rangeStart.store(state.top, std::memory_order_release);
    return true;
}

constexpr std::size_t Rounded(std::size_t size) { return (size + kGrain - 1) & ~(kGrain - 1); }

}  // namespace

bool Owns(const void* p) noexcept {
    const auto* c = static_cast<const char*>(p);
    const char* start = rangeStart.load(std::memory_order_acquire);
    return start && c >= start && c < rangeEnd.load(std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    if (size && size <= kLargest && OnOwnerThread() && Reserve()) {
        const std::size_t rounded = Rounded(size);
        FreeSlot*& head = state.free[rounded / kGrain];
        if (head) {
            FreeSlot* slot = head;
            head = slot->next;
            state.freeBytes -= rounded;
            return slot;
        }
        if (static_cast<std::size_t>(rangeEnd.load(std::memory_order_relaxed) - state.top) >= rounded) {
            void* p = state.top;
            state.top += rounded;
            return p;
        }
    }
    return ::operator new(size);
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!Owns(p)) {
        ::operator delete(p);
        return;
    }
    // A slot freed by another thread is left unused rather than risk the
    // free lists.
    if (!OnOwnerThread()) return;
    const std::size_t rounded = Rounded(size);
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = state.free[rounded / kGrain];
    state.free[rounded / kGrain] = slot;
    state.freeBytes += rounded;
}

Stats GetStats() {
    Stats s;
    if (const char* start = rangeStart.load(std::memory_order_acquire)) {
        s.reserved = kReserve;
        s.used = static_cast<std::size_t>(state.top - start);
    }
    s.free = state.freeBytes;
    return s;
}

}  // namespace engine::arena
