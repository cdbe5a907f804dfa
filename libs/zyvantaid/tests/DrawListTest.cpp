#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <zyvantaid/DrawList.h>

namespace
{
struct LabelCase
{
    double z;
    int threeDecimals;
    int keepZeros;
    const char* elevation;
    const char* whole;
    const char* decimals;
};

TEST(DrawListTest, ElevationLabels)
{
    const LabelCase cases[] = {
        {12.3, 1, 0, "12.3", "12", "300"},
        {12.3, 1, 1, "12.300", "12", "300"},
        {12.0, 1, 0, "12", "12", "000"},
        {12.0, 0, 0, "12", "12", "00"},
        {12.5, 0, 0, "12.5", "12", "50"},
        {12.5, 0, 1, "12.50", "12", "50"},
        {0.0, 1, 0, "0", "0", "000"},
        {-0.25, 1, 0, "-0.25", "-0", "250"},
        {1234.5678, 1, 0, "1234.568", "1234", "568"},
        {98765432.0, 1, 0, "98765432", "98765432", "000"},
        {98765432.2, 1, 0, "0", "0", "000"},    // the missing elevation becomes 0
        {-98765432.2, 0, 1, "0.00", "0", "00"}, // and keeps its zeros when asked
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.z);
        DrawList node{};
        node.z = c.z;
        ProcessNewDrawlistNode(&node, c.threeDecimals, c.keepZeros, 0);
        EXPECT_STREQ(node.elevationLabel, c.elevation);
        EXPECT_STREQ(node.wholeLabel, c.whole);
        EXPECT_STREQ(node.decimalLabel, c.decimals);
        EXPECT_EQ(node.displayState, 0);
        if (std::abs(c.z) > 98765432.1)
        {
            EXPECT_EQ(node.z, 0.0);
        }
    }
}

TEST(DrawListTest, PlacementAndLabelKind)
{
    char empty[] = "";
    char text[] = "edge of road";
    DrawList node{};
    node.screenX = 40;
    node.screenY = 50;
    node.labelKind = 0;
    ProcessNewDrawlistNode(&node, 1, 0, 0);
    EXPECT_EQ(node.screenX, -1);
    EXPECT_EQ(node.screenY, -1);
    EXPECT_EQ(node.labelKind, 2);
    node.description = empty;
    ProcessNewDrawlistNode(&node, 1, 0, 0);
    EXPECT_EQ(node.labelKind, 2);
    node.description = text;
    ProcessNewDrawlistNode(&node, 1, 0, 0);
    EXPECT_EQ(node.labelKind, 8);
    ProcessNewDrawlistNode(nullptr, 1, 0, 0);
}

TEST(DrawListTest, PointIdsWithSeparatorsAreHiddenWhenChecked)
{
    struct Case
    {
        const char* id;
        int checkId;
        int state;
    };
    const Case cases[] = {{"12-A", 1, 3}, {"12,3", 1, 3}, {"12A", 1, 0}, {"12-A", 0, 0}, {nullptr, 1, 0}};
    for (const auto& c : cases)
    {
        std::string id = c.id != nullptr ? c.id : "";
        DrawList node{};
        node.pointId = c.id != nullptr ? id.data() : nullptr;
        ProcessNewDrawlistNode(&node, 1, 0, c.checkId);
        EXPECT_EQ(node.displayState, c.state) << (c.id != nullptr ? c.id : "(none)");
    }
}

TEST(DrawListTest, MissingPositionHidesTheNode)
{
    for (const int keepZeros : {0, 1})
    {
        DrawList node{};
        node.x = 98765432.2;
        node.z = 15.25;
        ProcessNewDrawlistNode(&node, 1, keepZeros, 0);
        EXPECT_EQ(node.displayState, 3);
        EXPECT_STREQ(node.elevationLabel, keepZeros != 0 ? "0.000" : "0");
        EXPECT_STREQ(node.wholeLabel, "0");

        DrawList other{};
        other.y = -1e300;
        ProcessNewDrawlistNode(&other, 0, keepZeros, 0);
        EXPECT_EQ(other.displayState, 3);
        EXPECT_STREQ(other.elevationLabel, keepZeros != 0 ? "0.00" : "0");
    }
}
} // namespace
