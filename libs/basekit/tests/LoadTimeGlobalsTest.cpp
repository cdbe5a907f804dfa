#include <basekit/Coord.h>
#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Matrix4x4.h>
#include <basekit/Point.h>
#include <basekit/Rect.h>
#include <basekit/SettingsDB.h>
#include <basekit/StringList.h>
#include <gtest/gtest.h>

namespace
{
// Read while this test program is being initialised, right after the library
// was loaded and before any of its functions ran.
const bool kErrorsAtLoad = g_errors.exists();
const bool kDebugLogAtLoad = g_debug.exists();
const Point kPointKAtLoad = Point::k;
const Coord kCoordJAtLoad = Coord::j;
const String kDefaultUserAtLoad = SettingsManagement::SettingsDB::USER_ID_DEFAULT;
} // namespace

TEST(LoadTimeGlobals, LoadingCreatesNoServiceObjects)
{
    EXPECT_FALSE(kErrorsAtLoad);
    EXPECT_FALSE(kDebugLogAtLoad);
}

TEST(LoadTimeGlobals, ConstantsHoldTheirValuesRightAfterLoad)
{
    EXPECT_EQ(kPointKAtLoad.x, 0.0);
    EXPECT_EQ(kPointKAtLoad.y, 0.0);
    EXPECT_EQ(kPointKAtLoad.z, 1.0);
    EXPECT_EQ(kCoordJAtLoad.x, 0.0);
    EXPECT_EQ(kCoordJAtLoad.y, 1.0);
    EXPECT_STREQ(kDefaultUserAtLoad.c_str(), L"Default");
    EXPECT_STREQ(SettingsManagement::SettingsDB::USER_ID_ALL.c_str(), L"All");

    const struct
    {
        const Coord& c;
        double x, y;
    } coords[] = {{Coord::null, 0, 0}, {Coord::i, 1, 0}, {Coord::j, 0, 1}};
    for (const auto& row : coords)
    {
        EXPECT_EQ(row.c.x, row.x);
        EXPECT_EQ(row.c.y, row.y);
    }
    const struct
    {
        const Point& p;
        double x, y, z;
    } points[] = {{Point::null, 0, 0, 0}, {Point::i, 1, 0, 0}, {Point::j, 0, 1, 0}, {Point::k, 0, 0, 1}};
    for (const auto& row : points)
    {
        EXPECT_EQ(row.p.x, row.x);
        EXPECT_EQ(row.p.y, row.y);
        EXPECT_EQ(row.p.z, row.z);
    }
    Matrix4x4 zero, identity;
    zero.zero();
    identity.identity();
    EXPECT_TRUE(Matrix4x4::null == zero);
    EXPECT_TRUE(Matrix4x4::i == identity);
    EXPECT_TRUE(Rect::null == Rect(0, 0, 0, 0));
}

TEST(LoadTimeGlobals, ErrorStackIsCreatedOnFirstUse)
{
    ErrorString(5);
    EXPECT_TRUE(g_errors.exists());
    EXPECT_EQ(g_errors->GetLastErrorCode(), 5);
    g_errors->FlushErrors();
}
