// Station files: file names, the NewSta records of a log and its
// occupations, the tab-separated waypoint list, and user text that must not
// break a record.

#include "GPSTestSupport.h"

#include <filesystem>
#include <gps/dispatch/StationFile.h>

using namespace gps_test;

namespace
{
class StationFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("gps-sta-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        point.m_reading.m_latitude = 0.5;
        point.m_reading.m_longitude = -1.5;
        point.m_reading.m_phase_center_elevation = 123.4567;
        point.m_reading.m_solution_type = GPS_SOLUTION_FIXED;
        point.m_reading.m_correction_age = 1.5;
        point.m_reading.m_horizontal_precision = 0.02;
        point.m_reading.m_vertical_precision = 0.03;
        point.m_reading.m_sats_used = 14;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        g_errors->FlushErrors();
    }
    String Folder() const { return String((folder.string() + "/").c_str()); }
    std::filesystem::path folder;
    GPSRawPoint point;
};
} // namespace

TEST_F(StationFileTest, FileNames)
{
    StationFile sta(Folder());
    String name;
    struct Case
    {
        const char* given;
        std::string expected;
    };
    for (const Case& c :
         {Case{"job1.dat", folder.string() + "/job1.sta"}, Case{"job2", folder.string() + "/job2.sta"},
          Case{".hidden", folder.string() + "/.hidden.sta"},
          Case{"C:\\logs\\day.one.dat", "C:/logs/day.one.sta"},
          Case{"/data/logs/day.T02", "/data/logs/day.sta"}})
    {
        sta.SetStationFileName(String(c.given));
        sta.GetStationFileName(name);
        EXPECT_EQ(c.expected, std::string(name.c_char_str())) << c.given;
    }
}

TEST_F(StationFileTest, HeaderAndOccupationRecords)
{
    StationFile sta(Folder());
    ASSERT_EQ(0, sta.StartStaFile("LOG1", point, 1.8, false));
    ASSERT_EQ(0, sta.StartSiteRecord("PT100", point, 1.8));
    point.m_reading.m_solution_type = GPS_SOLUTION_NONE;
    ASSERT_EQ(0, sta.EndSiteRecord("PT100", point, 1.8, nullptr));
    const std::string text = ReadFile((folder / "LOG1.sta").string());
    EXPECT_EQ(0u, text.find("$STAINFO KORVANE Zyvant\nHdr {\n\tProj: \"LOG1\"\n\tTime: "));
    EXPECT_NE(std::string::npos, text.find("Sta {\n\tID: \"PT100\"\n\tRem: \"BEGIN_STATIC\"\n\tGTim: "));
    EXPECT_NE(std::string::npos,
              text.find("\tPos: -85.94366927 28.64788976 123.457 \n\tMode: RTFX\n\tStd: 0.014 "
                        "0.014 0.030\n\tAge: 1.500\n\tEnable: 1\n\tHi: 1.8000 VERT\n\tNsv: 14 14 0\n}\n"));
    // No solution: no position and no mode, but the rest.
    const size_t end = text.find("\tRem: \"END_STATIC\"\n\tGTim: ");
    ASSERT_NE(std::string::npos, end);
    const std::string last = text.substr(end);
    EXPECT_EQ(std::string::npos, last.find("Pos:"));
    EXPECT_EQ(std::string::npos, last.find("Mode:"));
    EXPECT_NE(std::string::npos, last.find("\tStd: "));
    EXPECT_NE(std::string::npos, last.find("\tHi: "));

    // Appending to the log keeps the first line single; a new file appended
    // to gets it too.
    ASSERT_EQ(0, sta.StartStaFile("LOG1", point, 1.8, true));
    const std::string again = ReadFile((folder / "LOG1.sta").string());
    EXPECT_EQ(again.find("$STAINFO"), again.rfind("$STAINFO"));
    ASSERT_EQ(0, sta.StartStaFile("LOG2", point, 1.8, true));
    EXPECT_EQ(0u, ReadFile((folder / "LOG2.sta").string()).find("$STAINFO KORVANE Zyvant\n"));
}

TEST_F(StationFileTest, RecordErrors)
{
    StationFile sta(Folder());
    EXPECT_EQ(20, sta.StartStaFile(nullptr, point, 1.0, false));
    EXPECT_EQ(90, sta.StartStaFile("", point, 1.0, false)) << "no file name yet";
    EXPECT_EQ(20, sta.StartSiteRecord("", point, 1.0));
    sta.SetStationFileName(String(L"errors"));
    newsta_rec_type record;
    struct Case
    {
        int32_t kind;
        const char* name;
        int32_t time_kind;
        ErrorID result;
    };
    for (Case c :
         {Case{WAYPOINT_STATION, "", 1, 301}, Case{WAYPOINT_MARK, "", 1, 304}, Case{WAYPOINT_GIS, "", 1, 303},
          Case{WAYPOINT_NO_HEAD, "", 1, 304}, Case{WAYPOINT_STATION, "A", 0, 305},
          Case{WAYPOINT_STATION, "A", 3, 30}, Case{WAYPOINT_STATION, "A", 2, 0}})
    {
        sta.SetStation(&record, point, c.name, 1.0);
        record.kind = c.kind;
        record.time_kind = c.time_kind;
        EXPECT_EQ(c.result, sta.WriteNewStaRecord(&record)) << c.kind << " " << c.time_kind;
    }
    StationFile nowhere(String(L"/nonexistent-folder/"));
    nowhere.SetStationFileName(String(L"x"));
    EXPECT_EQ(92, nowhere.StartStaFile("", point, 1.0, false));
}

TEST_F(StationFileTest, UserTextCannotBreakARecord)
{
    StationFile sta(Folder());
    sta.SetStationFileName(String(L"quotes"));
    ASSERT_EQ(0, sta.StartSiteRecord("PT \"7\"\n}\nSta {", point, 1.0));
    const std::string text = ReadFile((folder / "quotes.sta").string());
    EXPECT_NE(std::string::npos, text.find("\tID: \"PT \\\"7\\\" } Sta {\"\n"));
    EXPECT_EQ(1u, static_cast<size_t>(std::count(text.begin(), text.end(), '}')) - 1u)
        << "one record, one brace line";

    StationWaypointTxtFile txt(Folder());
    ASSERT_EQ(0, txt.StartStaFile("tags", point, 1.0, false));
    char note[] = "two\twords\r\nand a line";
    ASSERT_EQ(0, txt.EndSiteRecordTime("P\t1", 5000, note));
    EXPECT_EQ("P 1\t5000\t5000\ttwo words  and a line\r\n", ReadFile((folder / "tags.txt").string()));
}

TEST_F(StationFileTest, WaypointTimes)
{
    StationWaypointTxtFile txt(Folder());
    EXPECT_EQ(20, txt.StartStaFile(nullptr, point, 1.0, false));
    char empty[] = "";
    EXPECT_EQ(90, txt.EndSiteRecordTime("A", 10, empty));
    ASSERT_EQ(0, txt.StartStaFile("occupations.T02", point, 1.0, false));
    ASSERT_EQ(0, txt.SetStartSiteTime(1000));
    ASSERT_EQ(0, txt.EndSiteRecordTime("A", 1100, empty));
    EXPECT_EQ(30, txt.SetStartSiteTime(0));
    char description[] = "north corner";
    ASSERT_EQ(0, txt.EndSiteRecordTime("B", 1200, description));
    EXPECT_EQ("A\t1000\t1100\t_\r\nB\t1200\t1200\tnorth corner\r\n",
              ReadFile((folder / "occupations.txt").string()));
}
