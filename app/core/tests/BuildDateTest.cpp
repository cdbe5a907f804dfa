#include <core/sidefiles/BuildDate.h>
#include <gtest/gtest.h>
#include <string>

TEST(BuildDate, MonthDayAndShortYear)
{
    char buffer[32];
    EXPECT_STREQ(FormatBuildDate("Dec  2 2020", buffer, sizeof buffer), "12/2/20");
    EXPECT_STREQ(FormatBuildDate("Jan 15 2021", buffer, sizeof buffer), "1/15/21");
    EXPECT_STREQ(FormatBuildDate("jan 15 2021", buffer, sizeof buffer), "");
    EXPECT_STREQ(FormatBuildDate("Xyz 15 2021", buffer, sizeof buffer), "");
    EXPECT_FALSE(std::string(GetBuildDate()).empty());
}
