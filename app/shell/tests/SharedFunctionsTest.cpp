// Small shared functions: extents fitted to a window, coincident points,
// companion stamps and name helpers.
#include "ShellTestSupport.h"

#include <shell/SharedFunctions.h>

using SharedFunctions = ShellHome;

TEST(SharedFunctionsPure, ExtentPointsAndNames)
{
    MapExtent e;
    EXPECT_FALSE(FitExtentToWindow(e, 480, 800));
    e.Add(100, 200);
    ASSERT_TRUE(FitExtentToWindow(e, 100, 200));
    // A 1 x 1 square widened to 1 x 2 for the window, then 10 % margins.
    EXPECT_NEAR(1.2, e.maxX - e.minX, 1e-12);
    EXPECT_NEAR(2.4, e.maxY - e.minY, 1e-12);
    EXPECT_NEAR(100.0, (e.minX + e.maxX) / 2, 1e-12);

    EXPECT_TRUE(PointsCoincide(0, 0, 0.0000005, 0));
    EXPECT_FALSE(PointsCoincide(0, 0, 0.000002, 0));
    String name;
    FileNameFromPath(name, L"abc");
    EXPECT_STREQ(L"abc", name.c_str());
    FileNameFromPath(name, L"\\Data\\job.crd");
    EXPECT_STREQ(L"job.crd", name.c_str());
    EXPECT_FALSE(StartsWithDash(L"-"));
    EXPECT_TRUE(StartsWithDash(L"-5"));
}

TEST_F(SharedFunctions, CompanionStampsFollowTheirSource)
{
    std::string source = home_ + "/road.rxl";
    WriteFile(source, "0123456789");
    EXPECT_TRUE(IsCompanionStampStale(source)) << "no stamp";
    std::string time;
    unsigned long long size = 0;
    ASSERT_TRUE(ReadFileStamp(source, time, size));
    WriteFile(home_ + "/road.cle", "\n" + time + "\n10\n");
    EXPECT_FALSE(IsCompanionStampStale(source));
    WriteFile(home_ + "/road.cle", time + "\n0\n");
    EXPECT_FALSE(IsCompanionStampStale(source)) << "a size of 0 is not compared";
    WriteFile(home_ + "/road.cle", time + "\n11\n");
    EXPECT_TRUE(IsCompanionStampStale(source));
    WriteFile(home_ + "/road.cle", "2000-01-01 00:00:00\n10\n");
    EXPECT_TRUE(IsCompanionStampStale(source));
}
