// The small-block allocator: size classes, page and region reuse, blocks
// spanning pages, reallocation, refused foreign and repeated frees, and use
// from several threads.
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <ui/utility/VirtualBlockAllocator.h>
#include <vector>

namespace
{
TEST(VirtualBlockAllocatorTest, SizeClasses)
{
    const std::pair<std::size_t, std::size_t> cases[] = {
        {1, 4},
        {4, 4},
        {5, 16},
        {7, 16},
        {8, 8},
        {9, 16},
        {304, 304},
        {305, 336},
        {1009, 1360},
        {4080, 4080},
        {4081, 8160},
        {2084880, 2084880},
        {2084881, 2084896},
    };
    for (auto [request, sizeClass] : cases)
        EXPECT_EQ(VirtualBlockAllocator::SizeClass(request), sizeClass) << request;
}

TEST(VirtualBlockAllocatorTest, BlocksPagesAndRegionsComeAndGo)
{
    VirtualBlockAllocator allocator;
    EXPECT_EQ(allocator.Allocate(0), nullptr);
    void* eight = allocator.Allocate(8);
    void* six = allocator.Allocate(6);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(allocator.BlockClass(eight), 8u);
    EXPECT_EQ(allocator.BlockClass(six), 16u);
    EXPECT_EQ(allocator.RegionCount(), 1u);

    // A block of two pages; freeing it makes both pages free again, so a
    // second one fits in the same region.
    void* big = allocator.Allocate(4081);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(allocator.BlockClass(big), 8160u);
    std::memset(big, 0xAB, 4081);
    EXPECT_TRUE(allocator.Free(big));
    void* again = allocator.Allocate(4081);
    EXPECT_EQ(again, big);
    EXPECT_EQ(allocator.RegionCount(), 1u);

    // Freeing the last block gives the region back.
    EXPECT_TRUE(allocator.Free(again));
    EXPECT_TRUE(allocator.Free(six));
    EXPECT_TRUE(allocator.Free(eight));
    EXPECT_EQ(allocator.RegionCount(), 0u);
    void* fresh = allocator.Allocate(16);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(allocator.RegionCount(), 1u);

    // A request beyond the largest run has a region of its own.
    void* huge = allocator.Allocate(3 * 1024 * 1024);
    ASSERT_NE(huge, nullptr);
    static_cast<char*>(huge)[3 * 1024 * 1024 - 1] = 1;
    EXPECT_EQ(allocator.RegionCount(), 2u);
    EXPECT_TRUE(allocator.Free(huge));
    EXPECT_EQ(allocator.RegionCount(), 1u);
    allocator.Free(fresh);
}

TEST(VirtualBlockAllocatorTest, ForeignAndRepeatedFreesAreRefused)
{
    VirtualBlockAllocator allocator;
    int local = 0;
    void* a = allocator.Allocate(32);
    void* b = allocator.Allocate(32);
    EXPECT_FALSE(allocator.Free(&local));
    EXPECT_FALSE(allocator.Free(static_cast<char*>(a) + 4)); // inside a block
    EXPECT_FALSE(allocator.Free(nullptr));
    EXPECT_TRUE(allocator.Free(a));
    EXPECT_FALSE(allocator.Free(a)); // second free: the free list stays sound
    void* c = allocator.Allocate(32);
    void* d = allocator.Allocate(32);
    EXPECT_NE(c, d);
    EXPECT_NE(c, b);
    EXPECT_NE(d, b);
    allocator.Free(b);
    allocator.Free(c);
    allocator.Free(d);
    EXPECT_EQ(allocator.RegionCount(), 0u);
}

TEST(VirtualBlockAllocatorTest, ReallocateKeepsContentsAndTheOldBlockOnFailure)
{
    VirtualBlockAllocator allocator;
    auto* block = static_cast<char*>(allocator.Allocate(20));
    std::memcpy(block, "0123456789abcdefghij", 20);
    EXPECT_EQ(allocator.Reallocate(block, 10), block); // the class still holds it
    EXPECT_EQ(allocator.Reallocate(block, 32), block);
    auto* grown = static_cast<char*>(allocator.Reallocate(block, 100));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "0123456789abcdefghij", 20), 0);
    EXPECT_EQ(grown[99], 0);
    EXPECT_EQ(allocator.BlockClass(block), 0u); // the old block was freed

    // No memory for the new size: null, and the old block is still there.
    EXPECT_EQ(allocator.Reallocate(grown, SIZE_MAX / 2), nullptr);
    EXPECT_EQ(allocator.BlockClass(grown), 112u);
    EXPECT_EQ(std::memcmp(grown, "0123456789", 10), 0);
    int local = 0;
    EXPECT_EQ(allocator.Reallocate(&local, 8), nullptr);
    allocator.Free(grown);
    EXPECT_NE(AllocateBlock144(), nullptr);
}

TEST(VirtualBlockAllocatorTest, ThreadsShareTheAllocator)
{
    VirtualBlockAllocator allocator;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&allocator, t]
            {
                std::vector<unsigned char*> blocks;
                for (int i = 0; i < 2000; ++i)
                {
                    auto* b = static_cast<unsigned char*>(
                        allocator.Allocate(static_cast<std::size_t>(1 + (i % 300))));
                    ASSERT_NE(b, nullptr);
                    b[0] = static_cast<unsigned char>(t);
                    blocks.push_back(b);
                }
                for (auto* b : blocks)
                {
                    EXPECT_EQ(b[0], t);
                    EXPECT_TRUE(allocator.Free(b));
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.RegionCount(), 0u);
}
} // namespace
