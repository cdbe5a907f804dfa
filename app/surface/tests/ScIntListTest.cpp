#include "surface/ScIntList.h"

#include <gtest/gtest.h>

using namespace zyvant::surface;

TEST(ScIntList, BlockArrayCrossesBlocks)
{
    ScIntBlockArray a(3);
    for (int32_t i = 1; i <= 65536; ++i)
        a.Append(i % 7 == 0 ? 0 : i);
    a.Append(65537);
    EXPECT_EQ(a.blocksInUse, 2);
    int32_t block = 0, offset = 0;
    a.IndexToBlock(65537, &block, &offset);
    EXPECT_EQ(block, 1);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(a.BlockToIndex(1, 0), 65537);
    EXPECT_EQ(a.Get(65537), 65537);
    EXPECT_EQ(a.Next(65536), 65537);
    a.ClearAt(65536);
    a.ClearAt(65535);
    EXPECT_EQ(a.Prev(65537), 65533); // back into block 0 (65534 holds 0)
    EXPECT_EQ(a.Prev(a.count), 65533);
    EXPECT_EQ(a.Prev(1), 0);
    EXPECT_EQ(a.count, 65537);
    EXPECT_EQ(a.AddToFreeSlot(99), 7);
    EXPECT_EQ(a.Find(99), 7);
    EXPECT_EQ(a.Find(0), 0);
    a.Swap(1, 65537);
    EXPECT_EQ(a.Get(1), 65537);
    EXPECT_EQ(a.Get(70000), 0);
}

TEST(ScIntList, VectorAndUniqueLists)
{
    ScIntVectorList v;
    v.Append(5);
    v.Append(0);
    v.Append(7);
    EXPECT_EQ(v.Next(1), 3);
    EXPECT_EQ(v.Next(3), 0);
    EXPECT_EQ(v.Prev(4), 3);
    EXPECT_EQ(v.Prev(5), 0);
    EXPECT_EQ(v.Find(0), 2);
    EXPECT_EQ(v.Find(7), 3);
    v.Swap(1, 3);
    EXPECT_EQ(v.Get(1), 7);
    EXPECT_EQ(v.Get(3), 5);
    v.Swap(1, 4);
    EXPECT_EQ(v.Get(1), 7);
    EXPECT_EQ(v.AddToFreeSlot(4), 2);
    EXPECT_EQ(v.CountNonZero(), 3);

    ScUniqueIntList u;
    EXPECT_EQ(u.Append(8), 1);
    EXPECT_EQ(u.Append(9), 2);
    EXPECT_EQ(u.Append(8), 1);
    EXPECT_EQ(u.count, 2);
    EXPECT_EQ(u.Append(0), 0);
    u.Swap(1, 2);
    EXPECT_EQ(u.Find(8), 2);
    EXPECT_EQ(u.Find(9), 1);
    u.ClearAt(2);
    EXPECT_EQ(u.Find(8), 0);
    EXPECT_EQ(u.Append(8), 3);
    u.Clear();
    EXPECT_EQ(u.Find(9), 0);
    EXPECT_EQ(u.count, 0);
}
