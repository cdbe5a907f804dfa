#include <core/instruments/OffsetPointRecord.h>
#include <gtest/gtest.h>

TEST(OffsetPointRecord, ResetAndClearCoordinates)
{
    OffsetPointRecord r;
    r.east = 1, r.north = 2, r.elevation = 3;
    r.horizontal_angle = 0.5, r.zenith_angle = 1.5, r.vertical_angle = 0.07, r.slope_distance = 10;
    r.horizontal_distance = 9.9, r.vertical_distance = 0.7;
    r.source = OffsetPointRecord::SOURCE_SHOT;
    OffsetPointRecord::ClearCoordinates(r);
    EXPECT_EQ(r.east, 9999999999.0);
    EXPECT_EQ(r.north, 9999999999.0);
    EXPECT_EQ(r.elevation, 9999999999.0);
    EXPECT_EQ(r.horizontal_angle, 0.5);
    EXPECT_EQ(r.slope_distance, 10.0);
    EXPECT_EQ(r.source, OffsetPointRecord::SOURCE_SHOT);
    EXPECT_EQ(&OffsetPointRecord::Reset(r), &r);
    EXPECT_EQ(r.east, 9999999999.0);
    EXPECT_EQ(r.zenith_angle, 0.0);
    EXPECT_EQ(r.vertical_distance, 0.0);
    EXPECT_EQ(r.source, 0);
}
