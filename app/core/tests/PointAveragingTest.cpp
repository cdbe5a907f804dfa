#include <cmath>
#include <core/raw/PointAveraging.h>
#include <gtest/gtest.h>

namespace
{
TEST(PointAveragingTest, MeansDeviationsAndResiduals)
{
    std::vector<AveragingItem> items(3);
    items[0] = {1.0, 10.0, 100.0, true, true};
    items[1] = {3.0, 14.0, 102.0, true, false};
    items[2] = {9.0, 9.0, 104.0, false, true};
    const AveragingResult r = AveragePositions(items);
    EXPECT_TRUE(r.IsAccepted());
    EXPECT_DOUBLE_EQ(r.m_MeanEast, 2.0);
    EXPECT_DOUBLE_EQ(r.m_MeanNorth, 12.0);
    EXPECT_DOUBLE_EQ(r.m_MeanElevation, 102.0);
    EXPECT_DOUBLE_EQ(r.m_SdEast, 1.0); // values 1 and 3: divided by n
    EXPECT_DOUBLE_EQ(r.m_SdElevation, 2.0);
    EXPECT_DOUBLE_EQ(items[0].m_HorizontalResidual, std::hypot(1.0, 2.0));
    EXPECT_EQ(items[1].m_VerticalResidual, kAverageNotComputed);
    EXPECT_EQ(items[2].m_HorizontalResidual, kAverageNotComputed);

    std::vector<AveragingItem> vertical(1);
    vertical[0] = {5.0, 6.0, 7.0, false, true};
    const AveragingResult v = AveragePositions(vertical);
    EXPECT_TRUE(v.IsAccepted());
    EXPECT_EQ(v.m_MeanEast, kAverageNotComputed);
    EXPECT_EQ(v.m_SdElevation, 0.0);

    std::vector<AveragingItem> unused(1);
    unused[0].m_UseHorizontal = unused[0].m_UseVertical = false;
    EXPECT_FALSE(AveragePositions(unused).IsAccepted());
    std::vector<AveragingItem> none;
    EXPECT_FALSE(AveragePositions(none).IsAccepted());
}
} // namespace
