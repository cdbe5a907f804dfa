#include "surface/ScObjectArray.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zyvant::surface;

namespace
{

// An object that records its own deletion.
class Probe : public ScObject
{
public:
    Probe(int32_t id, int* deleted, const char* name = nullptr) : ScObject(id), deleted_(deleted), name_(name)
    {
    }
    ~Probe() override { ++*deleted_; }
    const char* Name() const override { return name_; }

private:
    int* deleted_;
    const char* name_;
};

} // namespace

TEST(ScObjectArray, ReferencesFollowStoreAndRemove)
{
    int deleted = 0;
    {
        ScObjectArray array(3);
        auto* a = new Probe(1, &deleted);
        auto* b = new Probe(2, &deleted);
        auto* c = new Probe(3, &deleted);
        array.Append(a);
        array.Append(b);
        array.Append(c);
        EXPECT_EQ(a->RefCount(), 1);
        b->AddRef();        // held elsewhere too
        array.Remove(2, 1); // keep: the reference is given back, nothing deleted
        EXPECT_EQ(b->RefCount(), 1);
        b->Release();
        EXPECT_EQ(deleted, 1);
        array.Remove(3, 0); // the last position: deleted, count stays
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(array.count, 3);
        EXPECT_EQ(array.Append(new Probe(4, &deleted)), 4);
        EXPECT_EQ(array.CountNonNull(), 2);
        array.Remove(17, 0);
        array.Remove(2, 0);
        EXPECT_EQ(deleted, 2);
    }
    EXPECT_EQ(deleted, 4); // the array released what it held

    // keepAtZero: the count reaches 0 without deletion.
    Probe kept(5, &deleted);
    kept.keepAtZero = 1;
    {
        ScObjectArray array(3);
        array.Append(&kept);
        array.Remove(1, 0);
        EXPECT_EQ(kept.RefCount(), 0);
    }
    EXPECT_EQ(deleted, 4);
}

TEST(ScObjectArray, FreeSlotsBlocksAndLookups)
{
    int deleted = 0;
    std::vector<Probe*> made;
    auto make = [&](int32_t id, const char* name = nullptr)
    {
        made.push_back(new Probe(id, &deleted, name));
        return made.back();
    };
    for (bool queue : {true, false})
    {
        ScObjectArray array(10);
        if (queue)
            array.freeSlots = new ScFreeSlotQueue(2);
        for (int i = 1; i <= 6; ++i)
            array.Append(make(i));
        array.Remove(5, 0);
        array.Remove(2, 0);
        // A queue hands positions back oldest first; without one the lowest hole is used.
        EXPECT_EQ(array.AddToFreeSlot(make(7)), queue ? 5 : 2) << queue;
        EXPECT_EQ(array.AddToFreeSlot(make(8)), queue ? 2 : 5) << queue;
        array.Remove(1, 0);
        array.Swap(3, 4);
        EXPECT_EQ(array.AddToFreeSlot(make(9)), 7); // holes before a swap are forgotten
        EXPECT_EQ(array.Get(1), nullptr);
    }

    ScObjectArray array(3);
    array.Append(make(1, "north rim"));
    array.Append(nullptr);
    array.Append(nullptr);
    array.Append(make(2));
    array.Append(make(3, "Toe"));
    EXPECT_EQ(array.FindByName("NORTH RIM"), 1);
    EXPECT_EQ(array.FindByName("toe"), 5);
    EXPECT_EQ(array.FindByName("other"), 0);
    EXPECT_EQ(array.FindById(2), 4);
    EXPECT_EQ(array.GetNth(2)->id, 2);
    EXPECT_EQ(array.GetNth(4), nullptr);
    EXPECT_EQ(array.Prev(array.count), 4);
    EXPECT_EQ(array.Next(1), 4);

    // The 65537th element goes to the second block.
    const int before = deleted;
    ScObjectArray big(3);
    for (int i = 1; i <= 65536; ++i)
        big.Append(new Probe(i, &deleted));
    Probe* last = new Probe(65537, &deleted);
    big.Append(last);
    EXPECT_EQ(big.blocksInUse, 2);
    EXPECT_EQ(big.Get(65537), last);
    EXPECT_EQ(big.Get(65536)->id, 65536);
    big.DestroyAll();
    EXPECT_EQ(deleted - before, 65537);
    EXPECT_EQ(big.Get(1), nullptr);
}
