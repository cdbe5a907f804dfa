#include <cmath>
#include <core/instruments/BaseFromRoverList.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr double kDeg = 3.141592653589793 / 180.0;

BFR_Record Record(const char* id, double lat, double lon, double dlatSec, double dlonSec, double dh)
{
    BFR_Record r;
    std::memset(&r, 0, sizeof(r));
    std::snprintf(r.Point_ID, sizeof(r.Point_ID), "%s", id);
    r.Known_lat = lat * kDeg;
    r.Known_lon = lon * kDeg;
    r.Known_hgt = 100.0;
    r.Measured_lat = r.Known_lat + dlatSec / 3600.0 * kDeg;
    r.Measured_lon = r.Known_lon + dlonSec / 3600.0 * kDeg;
    r.Measured_hgt = 100.0 + dh;
    r.hdop = 0.9, r.usat = 14, r.solution = 4, r.dgps = 2;
    r.active = 1;
    return r;
}

class TempFolder
{
public:
    TempFolder()
    {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zyvant-bfr-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
} // namespace

TEST(BaseFromRoverList, ShiftSpreadAndResiduals)
{
    BaseFromRoverList list;
    EXPECT_EQ(list.GetAverageShiftLatitude(), 0.0);
    EXPECT_EQ(list.GetSpreadNorth(), 0.0);
    ASSERT_EQ(list.AddRecord(Record("A", 45, -75, 0.01, 0.02, 0.05)), 0);
    EXPECT_NEAR(list.GetAverageShiftHeight(), 0.05, 1e-12);
    EXPECT_EQ(list.GetSpreadNorth(), 0.0);
    EXPECT_NEAR(list.GetHorizontalResidual(0), 0.0, 1e-9);

    ASSERT_EQ(list.AddRecord(Record("B", 45.01, -75.01, 0.03, 0.02, 0.07)), 0);
    EXPECT_NEAR(list.GetAverageShiftLatitude(), 0.02 / 3600 * kDeg, 1e-15);
    EXPECT_NEAR(list.GetAverageShiftHeight(), 0.06, 1e-12);
    EXPECT_NEAR(list.GetSpreadHeight(), 0.01, 1e-12);
    EXPECT_NEAR(list.GetVerticalResidual(0), 0.01, 1e-12);
    // 0.01" of latitude is about 0.31 m.
    EXPECT_NEAR(list.GetSpreadNorth(), 0.309, 0.002);
    EXPECT_NEAR(list.GetHorizontalResidual(1), 0.309, 0.002);

    ASSERT_EQ(list.Deactivate(1), 0);
    EXPECT_NEAR(list.GetAverageShiftHeight(), 0.05, 1e-12) << "recomputed on the next read";
    EXPECT_EQ(list.Activate(7), 169);
    BFR_Record out;
    EXPECT_EQ(list.GetRecord(9, out), 169);
    EXPECT_EQ(list.GetHorizontalResidual(9), 0.0);
}

TEST(BaseFromRoverList, LongitudesAcrossTheDateLine)
{
    BaseFromRoverList list;
    BFR_Record r = Record("E", -17.5, 179.9999999, 0, 0, 0);
    r.Measured_lon = -179.9999999 * kDeg; // 0.0000002 degrees further east
    ASSERT_EQ(list.AddRecord(r), 0);
    EXPECT_NEAR(list.GetAverageShiftLongitude(), 0.0000002 * kDeg, 1e-12);
    EXPECT_NEAR(BaseFromRoverList::LongitudeDifference(-179.0 * kDeg, 179.0 * kDeg), 2.0 * kDeg, 1e-12);
    EXPECT_NEAR(BaseFromRoverList::LongitudeDifference(179.0 * kDeg, -179.0 * kDeg), -2.0 * kDeg, 1e-12);
}

TEST(BaseFromRoverList, FileRoundTrip)
{
    TempFolder folder;
    BaseFromRoverList list;
    BFR_Record a = Record("CP <1> & \"2\"", 45.123456789, -75.5, 0.01, 0.02, 0.05);
    a.time = 1700000000;
    list.AddRecord(a);
    BFR_Record b = Record("CP2", 45.2, -75.6, 0.02, 0.01, 0.03);
    b.active = 0;
    list.AddRecord(b);
    std::string path = folder.File("base_from_rover.btr");
    ASSERT_EQ(list.Save(String(path.c_str())), 0);
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Known_lat=\"0.787552890849\""), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("date=", text.str().find("CP2")), std::string::npos) << "no time, no date";

    BaseFromRoverList back;
    ASSERT_EQ(back.Load(String(path.c_str())), 0);
    ASSERT_EQ(back.Count(), 2);
    BFR_Record r;
    back.GetRecord(0, r);
    EXPECT_STREQ(r.Point_ID, "CP <1> & \"2\"");
    EXPECT_NEAR(r.Known_lat, a.Known_lat, 1e-12);
    EXPECT_EQ(r.time, 1700000000);
    EXPECT_EQ(r.usat, 14);
    EXPECT_FALSE(back.IsActive(1));

    std::string other = folder.File("other.btr");
    {
        std::ofstream out(other);
        out << "<?xml version=\"1.0\" ?><BaseFromRover><BFR_List>"
               "<BFR_Record Point_ID=\"X\" Known_lat=\"0.5\"/>"
               "<BFR_Record Point_ID=\"Y\" active=\"2\"/></BFR_List></BaseFromRover>";
    }
    ASSERT_EQ(back.Load(String(other.c_str())), 0);
    EXPECT_TRUE(back.IsActive(0)) << "no active attribute: active";
    EXPECT_FALSE(back.IsActive(1));
    EXPECT_EQ(back.Load(String()), 23);
    std::string broken = folder.File("broken.btr");
    {
        std::ofstream out(broken);
        out << "<BaseFromRover><BFR_List>";
    }
    EXPECT_EQ(back.Load(String(broken.c_str())), 23);
    EXPECT_EQ(back.Save(String(folder.File("no/such/folder/x.btr").c_str())), 24);
}
