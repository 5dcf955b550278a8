// The object arena: packing, reuse by size, and what it leaves to the heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/ObjectArena.h"

using namespace engine;

TEST(ObjectArenaTest, PacksInOrderReusesBySizeAndLeavesTheRestToTheHeap) {
    // Objects made one after another lie one after another, each on 16 bytes
    // (when no freed slot is waiting: a build with objects in the arena may
    // have left some).
    const bool fresh = arena::GetStats().free == 0;
    std::vector<char*> made;
    for (std::size_t size : {232u, 192u, 72u, 200u}) made.push_back(static_cast<char*>(arena::Allocate(size)));
    for (char* p : made) {
        ASSERT_TRUE(arena::Owns(p));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    }
    if (fresh) {
        EXPECT_EQ(made[1] - made[0], 240);
        EXPECT_EQ(made[2] - made[1], 192);
        EXPECT_EQ(made[3] - made[2], 80);
    }

    // A freed slot goes to the next object of its rounded size, not another.
    const auto before = arena::GetStats();
    arena::Free(made[1], 192);
    EXPECT_EQ(arena::GetStats().free, before.free + 192);
    void* other = arena::Allocate(200);
    EXPECT_NE(other, made[1]);
    EXPECT_EQ(arena::Allocate(185), made[1]) << "185 rounds to 192";
    EXPECT_EQ(arena::GetStats().free, before.free);
    // Written through end to end: the slots do not overlap.
    for (char* p : made) std::fill(p, p + 72, 'x');

    // Large objects and other threads' objects come from the heap, and are
    // handed back to it.
    void* large = arena::Allocate(4096);
    EXPECT_FALSE(arena::Owns(large));
    arena::Free(large, 4096);
    void* fromThread = nullptr;
    std::thread([&] { fromThread = arena::Allocate(64); }).join();
    EXPECT_FALSE(arena::Owns(fromThread));
    arena::Free(fromThread, 64);

    // A slot freed on another thread is left alone: the lists stay the owner's.
    const auto free = arena::GetStats().free;
    std::thread([&] { arena::Free(other, 200); }).join();
    EXPECT_EQ(arena::GetStats().free, free);
    const std::size_t sizes[] = {232, 185, 72, 200};
    for (int i = 0; i < 4; ++i) arena::Free(made[i], sizes[i]);
}
