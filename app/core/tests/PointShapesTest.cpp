#include "core/entry/PointShapes.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(PointShapes, ConversionsKeepOrLoseFlagsAsEachShapeCan)
{
    PointRecordW record;
    record.name = String(L"cp1");
    record.description = String(L"iron pin");
    record.values[0] = 10;
    record.unset[0] = false;
    record.values[1] = 20;
    record.unset[1] = false;
    record.values[3] = 5;
    record.unset[3] = false;

    CrdPoint point;
    CopyFromRecordW(point, &record, true);
    SetCoordinatesFromRecordW(point, &record, false);
    EXPECT_STREQ(point.GetNameChars(), "cp1");
    EXPECT_STREQ(point.GetDescChars(), "iron pin");
    int unset = 0;
    point.GetElevation(&unset);
    EXPECT_EQ(unset, 1);
    SetCoordinatesFromRecordW(point, &record, true);
    EXPECT_EQ(point.GetElevation(&unset), 5);
    EXPECT_EQ(unset, 0);
    EXPECT_TRUE(NameEqualsRecordW(point, record));

    DrawListNode node;
    EXPECT_EQ(node.east, kUnsetEntryValue);
    SetNodeFromCrdPoint(&node, point);
    EXPECT_STREQ(node.name, "cp1");
    EXPECT_EQ(node.north, 20);
    CrdPoint back;
    CopyCrdPointFromNode(back, &node, true);
    EXPECT_TRUE(back.HasCoordinates(true));
    EXPECT_TRUE(NodeNameEqualsPointName(&node, &back));
    EXPECT_TRUE(NodeNameEqualsText(&node, "CP1"));
    EXPECT_TRUE(NodeNameEqualsPointName(nullptr, nullptr));
    EXPECT_FALSE(NodeNameEqualsPointName(&node, nullptr));
    EXPECT_TRUE(NodeNamesEqual(nullptr, nullptr));
    EXPECT_FALSE(NodeNamesEqual(&node, nullptr));
    char* holder = nullptr;
    CopyNodeNameToHolder(&node, &holder);
    EXPECT_STREQ(holder, "cp1");
    std::free(holder);
    SetNameFromRecordW(back, nullptr);
    EXPECT_FALSE(back.HasName());

    MapNodeSelection selection;
    EXPECT_FALSE(selection.IsSet());
    EXPECT_EQ(selection.index, -1);
    EXPECT_EQ(selection.x, kMissingCrdValue);

    PoolNode* head = nullptr;
    PoolNode* tail = nullptr;
    for (int i = 0; i < 3; ++i)
        AppendToChain(head, tail, NewPoolNode());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->next->next, tail);
    FreePoolChain(head);
    EXPECT_EQ(head, nullptr);
    const double a[] = {1, 9}, b[] = {2, 0};
    EXPECT_TRUE(IsLessByFirstValue(a, b));
    EXPECT_FALSE(IsLessByFirstValue(b, a));
}
