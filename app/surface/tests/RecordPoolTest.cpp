#include "surface/RecordPool.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace zyvant::surface;

TEST(RecordPool, SlotCountsPerRecordSize)
{
    struct Case
    {
        int16_t size;
        int32_t slots;
    };
    for (const Case& c : {Case{8, 40287}, Case{12, 27000}, Case{16, 20303}})
    {
        RecordPoolBlock* block = new RecordPoolBlock(c.size);
        EXPECT_EQ(block->SlotCount(), c.slots) << c.size;
        EXPECT_STREQ(block->ClassName(), "ScObject");
        block->AddRef();
        block->Release(); // kept at zero: gives its memory back
    }
    for (int32_t size : {0, 1, 3, 4})
        EXPECT_EQ(RecordPool(size).RecordSize(), 4) << size;
    EXPECT_EQ(RecordPool(13).RecordSize(), 16);
    EXPECT_EQ(RecordPool(100000).Allocate(), nullptr); // too large for a block: no record, no crash
}

TEST(RecordPool, ReusesFreedSlotsBeforeGrowing)
{
    for (int32_t size : {4, 12})
    {
        RecordPool pool(size);
        const int32_t perBlock = RecordPoolBlock(static_cast<int16_t>(pool.RecordSize())).SlotCount();
        std::vector<void*> records;
        for (int32_t i = 0; i < perBlock; ++i)
        {
            void* r = pool.Allocate();
            ASSERT_NE(r, nullptr);
            records.push_back(r);
        }
        EXPECT_EQ(pool.BlockCount(), 1);
        EXPECT_EQ(std::set<void*>(records.begin(), records.end()).size(), records.size());
        // Free three records; the next three allocations reuse exactly them.
        std::set<void*> freed{records[5], records[700], records[perBlock - 1]};
        for (void* r : freed)
            EXPECT_EQ(pool.Free(r), 1);
        std::set<void*> again;
        for (int i = 0; i < 3; ++i)
            again.insert(pool.Allocate());
        EXPECT_EQ(again, freed) << size;
        EXPECT_EQ(pool.BlockCount(), 1);
        // Nothing free: a new block.
        void* fresh = pool.Allocate();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(pool.BlockCount(), 2);
        int outside = 0;
        EXPECT_EQ(pool.Free(&outside), 0);
        EXPECT_GE(pool.MemoryUsed(), 2u * RecordPoolBlock::kStorageBytes);
    }

    RecordPool pool(8);
    void* r = pool.Allocate();
    pool.DisableFrees();
    EXPECT_EQ(pool.Free(r), 0);
    EXPECT_NE(pool.Allocate(), r);
}
