#include <geoshift/lib3d/utilities/GrowArray.h>
#include <geoshift/lib3d/utilities/WideText.h>
#include <gtest/gtest.h>
#include <vector>

using Korvane::Lib3D::GrowArray;
using Korvane::Lib3D::Utilities::WideText;

TEST(Lib3DGrowArrayTest, PushBackGrowsByHalfPlusOne)
{
    GrowArray<int32_t> a;
    EXPECT_EQ(a.Data(), nullptr);
    std::vector<uint32_t> capacities;
    for (int32_t i = 0; i < 61; ++i)
    {
        a.PushBack(i);
        if (capacities.empty() || capacities.back() != a.Capacity())
            capacities.push_back(a.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 7, 11, 17, 26, 40, 61}));
    for (int32_t i = 0; i < 61; ++i)
        EXPECT_EQ(a[i], i);
}

TEST(Lib3DGrowArrayTest, WriteRangeAppendsExtendsExactlyAndAllowsOverlap)
{
    GrowArray<int16_t> a;
    const int16_t values[] = {1, 2, 3, 4, 5};
    a.WriteRange(values, 0, 5); // overshoot by more than one: exact
    EXPECT_EQ(a.Capacity(), 5u);
    a.WriteRange(values, a.Count(), 1); // one more: growth rule
    EXPECT_EQ(a.Count(), 6);
    EXPECT_EQ(a.Capacity(), 8u);
    a.WriteRange(a.Data(), 1, 5); // overlapping, within the block
    EXPECT_EQ((std::vector<int16_t>(a.begin(), a.end())), (std::vector<int16_t>{1, 1, 2, 3, 4, 5}));
    a.WriteRange(a.Data(), a.Count(), a.Count()); // own elements appended across a reallocation
    EXPECT_EQ(a.Count(), 12);
    EXPECT_EQ(a[11], 5);
    a.WriteRange(values, 2, 0);
    EXPECT_EQ(a.Count(), 12);
}

TEST(Lib3DGrowArrayTest, IndexOfRemoveValueAndFill)
{
    int x = 0, y = 0, z = 0;
    GrowArray<int*> a;
    EXPECT_EQ(a.IndexOf(&x), -1);
    a.PushBack(&x);
    a.PushBack(&y);
    a.PushBack(&x);
    a.PushBack(&z);
    EXPECT_EQ(a.IndexOf(&x), 0); // first of two
    const uint32_t capacity = a.Capacity();
    EXPECT_EQ(a.RemoveValue(&z), 3); // the last: only the count drops
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a.RemoveValue(&z), -1);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a.RemoveValue(&x), 0);
    EXPECT_EQ(a[0], &y);
    EXPECT_EQ(a[1], &x);
    EXPECT_EQ(a.Capacity(), capacity);

    GrowArray<double> d(17);
    d.Fill(5, 2.5);
    EXPECT_EQ(d.Capacity(), 5u);
    EXPECT_EQ(d.Count(), 5);
    EXPECT_EQ(d[4], 2.5);
    d.Fill(0, 1.0);
    EXPECT_EQ(d.Capacity(), 0u);
}

TEST(Lib3DGrowArrayTest, CopiesAndOwningElements)
{
    GrowArray<int32_t> empty;
    GrowArray<int32_t> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.Capacity(), 0u);
    EXPECT_EQ(emptyCopy.Data(), nullptr);

    // Texts keep an inner terminator, so they must be moved element by
    // element when the block grows.
    GrowArray<WideText> texts;
    for (int i = 0; i < 20; ++i)
        texts.PushBack(i % 2 ? WideText(L"odd") : WideText());
    texts.PushBack(texts[1]); // an element of the array itself, across a reallocation
    EXPECT_EQ(texts.Count(), 21);
    EXPECT_EQ(texts[0].Data()[0], L'\0');
    EXPECT_TRUE(texts[20] == WideText(L"odd"));
    GrowArray<WideText> copy(texts);
    EXPECT_EQ(copy.Capacity(), 21u);
    EXPECT_TRUE(copy[19] == WideText(L"odd"));
    texts.RemoveAt(0);
    EXPECT_TRUE(texts[0] == WideText(L"odd"));
    texts.WriteRange(copy.Data(), 25, 1); // past the end: the gap is empty texts
    EXPECT_EQ(texts.Count(), 26);
    EXPECT_EQ(texts[22].Length(), 0u);

    // Arrays of arrays: each element gets its own block.
    GrowArray<GrowArray<uint16_t>> columns;
    GrowArray<uint16_t> column;
    column.Fill(3, 65535);
    columns.FillWithCopies(4, column);
    EXPECT_EQ(columns.Count(), 4);
    columns[0][0] = 7;
    EXPECT_EQ(columns[1][0], 65535);
    EXPECT_NE(columns[0].Data(), columns[1].Data());
    EXPECT_EQ(columns[3].Capacity(), 3u);
}

namespace
{
struct Counted
{
    explicit Counted(int& deaths) : deaths(deaths) {}
    virtual ~Counted() { ++deaths; }
    int& deaths;
};
} // namespace

TEST(Lib3DGrowArrayTest, ClearAndDeleteDestroysOwnedObjects)
{
    int deaths = 0;
    GrowArray<Counted*> owned;
    owned.PushBack(new Counted(deaths));
    owned.PushBack(nullptr);
    owned.PushBack(new Counted(deaths));
    const uint32_t capacity = owned.Capacity();
    owned.ClearAndDelete();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(owned.Count(), 0);
    EXPECT_EQ(owned.Capacity(), capacity);
}

TEST(Lib3DGrowArrayTest, SetCapacityBelowCountKeepsTheArrayConsistent)
{
    GrowArray<WideText> texts;
    for (int i = 0; i < 5; ++i)
        texts.PushBack(WideText(L"t"));
    texts.SetCapacity(2);
    EXPECT_EQ(texts.Count(), 2);
    EXPECT_EQ(texts.Capacity(), 2u);
    texts.SetCapacity(0);
    EXPECT_EQ(texts.Data(), nullptr);
    EXPECT_EQ(texts.Count(), 0);
}

TEST(Lib3DGrowArrayTest, SizesPastTheCountRangeAreReportedAndChangeNothing)
{
    GrowArray<int32_t> a;
    a.PushBack(7);
    const int32_t one = 1;
    EXPECT_THROW(a.WriteRange(&one, INT32_MAX, 2), std::bad_alloc);
    EXPECT_THROW(a.SetCapacity(0x80000000u), std::bad_alloc);
    EXPECT_THROW(a.WriteRange(&one, -1, 1), std::out_of_range);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a.Capacity(), 1u);
}
