#include <cmath>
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

TEST(OffsetPointRecord, ShotValuesFollowFromAnglesAndSlopeDistance)
{
    OffsetPointRecord r;
    OffsetPointRecord::SetShot(r, 1.0, M_PI / 3, 10.0);
    EXPECT_DOUBLE_EQ(r.horizontal_angle, 1.0);
    EXPECT_NEAR(r.vertical_angle, M_PI / 6, 1e-15);
    EXPECT_NEAR(r.horizontal_distance, 10.0 * std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(r.vertical_distance, 5.0, 1e-12);
    EXPECT_EQ(r.east, OffsetPointRecord::kUnset) << "coordinates are not touched";
}
