#include <cmath>
#include <core/data/PointAveraging.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
AveragingEntry Entry(double n, double e, double z)
{
    AveragingEntry x;
    x.first = n, x.second = e, x.elevation = z;
    return x;
}
} // namespace

TEST(PointAveraging, MeansDeviationsAndResiduals)
{
    AveragingEntry one[1] = {Entry(100, 200, 10)};
    AveragingResult r;
    AverageEntries(one, 1, r, false, false);
    EXPECT_EQ(r.first, 100.0);
    EXPECT_EQ(r.sdFirst, 0.0);
    EXPECT_EQ(r.sdElevation, 0.0);

    RunningResidual running[4];
    AveragingEntry four[4] = {Entry(0, 0, 10), Entry(2, 0, 12), Entry(0, 2, 20), Entry(2, 2, 14)};
    for (int i = 0; i < 4; ++i)
        four[i].running = &running[i];
    four[2].use.horizontal = false; // used only vertically
    four[3].use.vertical = false;
    AverageEntries(four, 4, r, false, true);
    EXPECT_NEAR(r.first, 4.0 / 3, 1e-12);
    EXPECT_NEAR(r.second, 2.0 / 3, 1e-12);
    EXPECT_NEAR(r.elevation, 14.0, 1e-12);
    // Population deviation: divided by n.
    EXPECT_NEAR(r.sdElevation, std::sqrt((16 + 4 + 36) / 3.0), 1e-12);
    EXPECT_EQ(four[2].use.horizontalResidual, 0.0) << "no horizontal residual when not used horizontally";
    EXPECT_NEAR(four[0].use.verticalResidual, 4.0, 1e-12);
    EXPECT_EQ(running[0].horizontal, AVERAGING_MISSING);
    EXPECT_NEAR(running[1].vertical, 1.0, 1e-12); // 12 against the mean of 10 and 12
    EXPECT_NEAR(running[3].horizontal, four[3].use.horizontalResidual, 1e-12);

    AveragingEntry vertical[2] = {Entry(1, 1, 1), Entry(2, 2, 2)};
    vertical[0].use.horizontal = vertical[1].use.horizontal = false;
    AverageEntries(vertical, 2, r, false, false);
    EXPECT_EQ(r.first, AVERAGING_MISSING);
    EXPECT_EQ(r.sdSecond, AVERAGING_MISSING);
    EXPECT_NEAR(r.elevation, 1.5, 1e-12);
    EXPECT_EQ(PopulationStdDev(nullptr, 0, 0), 0.0);
}

TEST(PointAveraging, NoteTextStaysBelowItsLimit)
{
    char text[500] = "abc";
    AppendNoteText(text, "def");
    EXPECT_STREQ(text, "abcdef");
    AppendNoteText(text, std::string(493, 'x').c_str()); // 499 characters: refused
    EXPECT_STREQ(text, "abcdef");
    AppendNoteText(text, std::string(492, 'x').c_str()); // 498 characters: taken
    EXPECT_EQ(std::strlen(text), 498u);
}
