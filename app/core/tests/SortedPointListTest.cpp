#include <core/points/SortedPointList.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Names(const SortedPointList& list)
{
    std::vector<std::string> out;
    for (SortedPointNode* n = list.head(); n; n = n->next)
        out.push_back(n->point.GetNameChars());
    return out;
}
} // namespace

TEST(SortedPointList, KeepsOrderAndUpdatesEqualPoints)
{
    SortedPointList list;
    const double values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const char* name : {"b10", "A2", "b9", "a10", "C"})
    {
        CrdPoint p;
        p.SetNameChars(name);
        p.SetCoordinates(1, 1, 1);
        list.Insert(1, &p, values);
    }
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A2", "A10", "B9", "B10", "C"}));
    EXPECT_STREQ(list.tail()->point.GetNameChars(), "C");

    CrdPoint again;
    again.SetNameChars("b9");
    again.SetCoordinates(5, 5, 5);
    const double other[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(list.Insert(1, &again, other), 5);
    EXPECT_EQ(list.head()->next->next->point.GetEast(), 5.0);
    EXPECT_EQ(list.head()->next->next->values[0], 9.0);
    EXPECT_EQ(list.Insert(1, nullptr, other), -1);

    SortedPointList numbers;
    for (const char* name : {"10", "9", "100", "1"})
    {
        CrdPoint p;
        p.SetNameChars(name);
        numbers.Insert(0, &p, nullptr);
    }
    EXPECT_EQ(Names(numbers), (std::vector<std::string>{"1", "9", "10", "100"}));
    numbers.Free();
    EXPECT_EQ(numbers.length(), 0);
    EXPECT_EQ(numbers.head(), nullptr);
}
