#include <cstring>
#include <geoshift/lib3d/utilities/VirtualBlockAllocator.h>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

using Korvane::Lib3D::GetSmallBlockAllocator;
using Korvane::Lib3D::VirtualBlockAllocator;

namespace
{
uintptr_t OffsetInPage(void* p)
{
    return reinterpret_cast<uintptr_t>(p) & 0xFFF;
}
} // namespace

TEST(Lib3DBlockAllocatorTest, SizeClasses)
{
    struct Case
    {
        uint32_t request, sizeClass;
    } cases[] = {{1, 4},
                 {3, 4},
                 {4, 4},
                 {5, 16},
                 {8, 8},
                 {9, 16},
                 {16, 16},
                 {17, 32},
                 {304, 304},
                 {305, 336},
                 {1009, 1360},
                 {2033, 4080},
                 {4080, 4080},
                 {4081, 8160},
                 {8161, 12240},
                 {2084880, 2084880},
                 {2084881, 2084896},
                 {2097153, 2097168}};
    for (const Case& c : cases)
        EXPECT_EQ(VirtualBlockAllocator::SizeClassOf(c.request), c.sizeClass) << c.request;
}

TEST(Lib3DBlockAllocatorTest, SmallBlocksComeFromPagesTopDownAndRegionsGoBack)
{
    VirtualBlockAllocator allocator;
    EXPECT_EQ(allocator.Allocate(0), nullptr);
    allocator.Free(nullptr);
    EXPECT_EQ(allocator.RegionCount(), 0u);

    void* first = allocator.Allocate(16);
    void* second = allocator.Allocate(10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OffsetInPage(first), 4080u);
    EXPECT_EQ(OffsetInPage(second), 4064u);
    EXPECT_EQ(allocator.RegionCount(), 1u);
    EXPECT_EQ(allocator.MappedBytes(), 2101248u);
    EXPECT_EQ(allocator.FreePageCount(), 511u);
    EXPECT_EQ(allocator.PartlyUsedPageCount(16), 1u);
    std::memset(first, 0xAB, 16);

    // Freed blocks are reused last in, first out.
    allocator.Free(second);
    EXPECT_EQ(allocator.Allocate(16), second);
    allocator.Free(second);
    allocator.Free(first);
    EXPECT_EQ(allocator.RegionCount(), 0u);
    EXPECT_EQ(allocator.MappedBytes(), 0u);
}

TEST(Lib3DBlockAllocatorTest, FullPagesAndAlignment)
{
    VirtualBlockAllocator allocator;
    std::vector<void*> blocks;
    std::set<uintptr_t> pages;
    for (int i = 0; i < 1021; ++i)
    {
        blocks.push_back(allocator.Allocate(4));
        ASSERT_NE(blocks.back(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks.back()) % 4, 0u);
        pages.insert(reinterpret_cast<uintptr_t>(blocks.back()) & ~uintptr_t(0xFFF));
    }
    EXPECT_EQ(pages.size(), 2u); // a page of class 4 holds 1020 blocks
    void* eight = allocator.Allocate(8);
    void* big = allocator.Allocate(200);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(eight) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % 16, 0u);

    // A full page that gets a block back goes to the front of its class.
    const size_t partly = allocator.PartlyUsedPageCount(4);
    allocator.Free(blocks[0]);
    EXPECT_EQ(allocator.PartlyUsedPageCount(4), partly + 1);
    EXPECT_EQ(allocator.Allocate(4), blocks[0]);

    // A page whose last block comes back joins the free-page list.
    const size_t freePages = allocator.FreePageCount();
    allocator.Free(eight);
    EXPECT_EQ(allocator.FreePageCount(), freePages + 1);
    EXPECT_EQ(allocator.PartlyUsedPageCount(8), 0u);

    for (void* b : blocks)
        allocator.Free(b);
    allocator.Free(big);
    EXPECT_EQ(allocator.RegionCount(), 0u);
}

TEST(Lib3DBlockAllocatorTest, RunsSinglePageAndDedicatedRegions)
{
    VirtualBlockAllocator allocator;
    void* keep = allocator.Allocate(16); // keeps the standard region alive
    const size_t freeBefore = allocator.FreePageCount();

    void* run = allocator.Allocate(8160);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(OffsetInPage(run), 16u);
    EXPECT_EQ(allocator.FreePageCount(), freeBefore - 2);
    std::memset(run, 0x5A, 8160);
    allocator.Free(run);
    EXPECT_EQ(allocator.FreePageCount(), freeBefore);
    // Both pages of the run serve small classes again.
    void* a = allocator.Allocate(4080);
    void* b = allocator.Allocate(4080);
    EXPECT_EQ(allocator.FreePageCount(), freeBefore - 2);
    allocator.Free(a);
    allocator.Free(b);

    // 511 pages: exactly the pages the small block leaves free.
    void* largestRun = allocator.Allocate(2088960);
    ASSERT_NE(largestRun, nullptr);
    EXPECT_EQ(allocator.RegionCount(), 1u);
    EXPECT_EQ(allocator.FreePageCount(), 0u);
    void* another = allocator.Allocate(2088960); // needs a new region
    EXPECT_EQ(allocator.RegionCount(), 2u);
    EXPECT_EQ(allocator.MappedBytes(), 2u * 2101248u);
    allocator.Free(another);
    allocator.Free(largestRun);
    EXPECT_EQ(allocator.RegionCount(), 1u);
    EXPECT_EQ(allocator.FreePageCount(), freeBefore);

    void* single = allocator.Allocate(2097152); // would need 513 pages
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(allocator.MappedBytes(), 2101248u + 2097176u);
    std::memset(single, 1, 2097152);
    allocator.Free(single);

    void* dedicated = allocator.Allocate(2097153);
    ASSERT_NE(dedicated, nullptr);
    EXPECT_EQ(allocator.MappedBytes(), 2101248u + 2097192u);
    std::memset(dedicated, 2, 2097153);
    allocator.Free(dedicated);
    EXPECT_EQ(allocator.RegionCount(), 1u);

    allocator.Free(keep);
    EXPECT_EQ(allocator.RegionCount(), 0u);
}

TEST(Lib3DBlockAllocatorTest, SharedInstanceServesSeveralThreads)
{
    VirtualBlockAllocator* shared = GetSmallBlockAllocator();
    ASSERT_EQ(shared, GetSmallBlockAllocator());
    auto work = [shared]
    {
        std::vector<void*> blocks;
        for (int i = 0; i < 2000; ++i)
        {
            const uint32_t size = uint32_t(16 + (i % 7) * 100);
            auto* p = static_cast<unsigned char*>(shared->Allocate(size));
            ASSERT_NE(p, nullptr);
            std::memset(p, i & 0xFF, size);
            blocks.push_back(p);
        }
        for (void* p : blocks)
            shared->Free(p);
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(shared->RegionCount(), 0u);
}
