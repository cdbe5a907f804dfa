#include <core/raw/RawSortedPoints.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Names(const RawSortedPointNode* head, const RawSortedPointNode* tail)
{
    std::vector<std::string> names;
    const RawSortedPointNode* last = nullptr;
    for (const RawSortedPointNode* n = head; n; n = n->m_Next)
    {
        EXPECT_EQ(n->m_Previous, last);
        names.push_back(n->m_Point.m_PointId);
        last = n;
    }
    EXPECT_EQ(last, tail);
    return names;
}

TEST(RawSortedPointsTest, InsertKeepsNameOrderAndFindsWithoutCase)
{
    RawSortedPointNode* head = nullptr;
    RawSortedPointNode* tail = nullptr;
    RawSortedPointNode* found = nullptr;
    int count = 0;
    RawRecordPoint point;
    point.m_PointId = "m";
    point.m_EastOrLongitude = 5.0;
    ASSERT_EQ(InsertSortedPoint(head, tail, &found, &point, count, true), 1);
    EXPECT_EQ(head, tail); // the first node is both ends
    EXPECT_EQ(found, head);
    for (const char* id : {"c", "x", "a", "p", "D", "z", "b"})
    {
        point.m_PointId = id;
        EXPECT_EQ(InsertSortedPoint(head, tail, nullptr, &point, count, true), 1) << id;
    }
    EXPECT_EQ(count, 8);
    EXPECT_EQ(Names(head, tail), (std::vector<std::string>{"a", "b", "c", "D", "m", "p", "x", "z"}));

    point.m_PointId = "M";
    EXPECT_EQ(InsertSortedPoint(head, tail, &found, &point, count, true), 0);
    EXPECT_EQ(found->m_Point.m_EastOrLongitude, 5.0);
    EXPECT_EQ(InsertSortedPoint(head, tail, &found, &point, count, false), 1);
    point.m_PointId = "q";
    EXPECT_EQ(InsertSortedPoint(head, tail, &found, &point, count, false), 0);
    point.m_PointId.clear();
    EXPECT_EQ(InsertSortedPoint(head, tail, &found, &point, count, true), -2);
    EXPECT_EQ(InsertSortedPoint(head, tail, &found, nullptr, count, true), -2);
    EXPECT_EQ(count, 8);

    FreeSortedPoints(head, tail, count);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(tail, nullptr);
    EXPECT_EQ(count, 0);
}
} // namespace
