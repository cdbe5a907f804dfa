#include "surface/ScValueArray.h"

#include <gtest/gtest.h>

using namespace zyvant::surface;

TEST(ScValueArray, GrowthHolesAndPositions)
{
    ScValueArray a(2);
    EXPECT_EQ(a.Append(10), 1);
    EXPECT_EQ(a.capacity, 2);
    EXPECT_EQ(a.Append(20), 2);
    EXPECT_EQ(a.capacity, 5);
    a.Append(30);
    a.Append(40);
    a.ClearAt(3);
    EXPECT_EQ(a.count, 4);
    a.ClearAt(4); // the last: count drops by exactly one, past the earlier hole too
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a.Get(3), 0);
    EXPECT_EQ(a.Find(0, 0), 0);
    EXPECT_EQ(a.Find(20, 0), 2);
    EXPECT_EQ(a.Next(0), 1);
    EXPECT_EQ(a.Next(2), 0);
    EXPECT_EQ(a.Prev(a.count), 0);
    EXPECT_EQ(a.Prev(2), 1);
    EXPECT_EQ(a.CountNonZero(), 2);
    EXPECT_EQ(a.AddToFreeSlot(99), 3);
    // Out-of-range positions read 0 and are ignored on write.
    EXPECT_EQ(a.Get(0), 0);
    EXPECT_EQ(a.Get(-4), 0);
    EXPECT_EQ(a.Get(4), 0);
    a.ClearAt(17);
    a.Swap(1, 9);
    EXPECT_EQ(a.Get(1), 10);
    a.Swap(1, 3);
    EXPECT_EQ(a.Get(1), 99);
    EXPECT_EQ(a.MemoryUsed(), sizeof(ScValue) * 5);
    // Object pointers fit the value word.
    int object = 0;
    EXPECT_EQ(a.Get(a.Append(reinterpret_cast<ScValue>(&object))), reinterpret_cast<ScValue>(&object));
}

TEST(ScValueArray, QueueRingSmallAndIndexed)
{
    ScFreeSlotQueue queue(2);
    queue.Append(4);
    queue.Append(9);
    EXPECT_EQ(queue.Take(), 4);
    EXPECT_EQ(queue.Take(), 9);
    EXPECT_EQ(queue.count, 0);
    EXPECT_EQ(queue.cursor, 0);
    EXPECT_EQ(queue.Take(), 0);

    ScRingArray ring(2);
    ring.Append(1);
    EXPECT_EQ(ring.count, 1);
    EXPECT_EQ(ring.Get(1), 1);
    for (int v = 2; v <= 6; ++v)
        ring.Append(v);
    EXPECT_EQ(ring.capacity, 5);
    ASSERT_EQ(ring.count, 5);
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(ring.Get(p), p + 1);
    ring.ClearAt(1);
    EXPECT_EQ(ring.count, 5);
    EXPECT_EQ(ring.Get(1), 0);

    ScSmallValueArray small;
    for (int v = 1; v <= 8; ++v)
        small.Append(v * 10);
    EXPECT_EQ(small.MemoryUsed(), 0u);
    EXPECT_EQ(small.Append(90), 9);
    EXPECT_EQ(small.Get(9), 90);
    EXPECT_GT(small.MemoryUsed(), 0u);
    small.ClearAt(3);
    EXPECT_EQ(small.AddToFreeSlot(33), 3);
    small.ClearAt(9);
    EXPECT_EQ(small.count, 9);
    EXPECT_EQ(small.Prev(9), 0);
    EXPECT_EQ(small.Find(80, 0), 8);
    EXPECT_EQ(small.AddToFreeSlot(99), 9);

    ScIndexedValueArray indexed(2);
    indexed.Append(7);
    indexed.Append(5);
    indexed.Append(7);
    EXPECT_EQ(indexed.Find(7, 0), 1);
    indexed.ClearAt(1);
    EXPECT_EQ(indexed.Find(7, 0), 3);
    indexed.Swap(2, 3);
    EXPECT_EQ(indexed.Find(7, 0), 2);
    EXPECT_EQ(indexed.Find(5, 0), 3);
    EXPECT_EQ(indexed.AddToFreeSlot(8), 1);
    EXPECT_EQ(indexed.Find(8, 0), 1);
    indexed.Clear();
    EXPECT_EQ(indexed.Find(8, 0), 0);
}
