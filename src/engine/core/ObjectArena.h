// ObjectArena: where game objects and components live. A scene holds tens of
// thousands of small objects (a 200 x 200 picture has 40 000 tiles, each an
// object and its component); malloc spreads them over thousands of 4 KiB
// pages, and painting, which visits them far apart, pays a page-table walk
// on top of each cache miss. The arena packs them one after another, in the
// order they are made, into memory the kernel may back with 2 MiB pages.
// Freed slots are reused by the next object of the same size.
//
// Objects are made and freed on the thread that first made one (the game's
// main thread); other threads, large sizes and a full arena get the
// ordinary heap. Sanitizer builds use the ordinary heap throughout so that
// use-after-free and leaks of objects are still reported.
#pragma once
#include <cstddef>
#include <new>

namespace engine::arena {

// Whether objects and components are made here (off under the sanitizers).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kForObjects = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kForObjects = false;
#else
inline constexpr bool kForObjects = true;
#endif
#else
inline constexpr bool kForObjects = true;
#endif

// What GameObject and Component's operator new and delete call.
inline void* AllocateObject(std::size_t size);
inline void FreeObject(void* p, std::size_t size) noexcept;

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;
// True when p came from the arena (rather than the ordinary heap).
bool Owns(const void* p) noexcept;

struct Stats {
    std::size_t reserved = 0;  // address space set aside
    std::size_t used = 0;      // bytes handed out, including freed slots
    std::size_t free = 0;      // bytes on the free lists
};
Stats GetStats();

inline void* AllocateObject(std::size_t size) { return kForObjects ? Allocate(size) : ::operator new(size); }
inline void FreeObject(void* p, std::size_t size) noexcept {
    if (kForObjects)
        Free(p, size);
    else
        ::operator delete(p);
}

}  // namespace engine::arena
