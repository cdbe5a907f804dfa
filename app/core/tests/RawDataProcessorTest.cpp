#include <cmath>
#include <core/entry/PointRecords.h>
#include <core/raw/RawDataProcessor.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class RawFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir = fs::temp_directory_path() / ("zyvant-raw-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string Write(const std::string& bytes, const char* name = "job.rw5")
    {
        const fs::path path = m_Dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_Dir;
};

RawRecord* Nth(RawRecord* head, int n)
{
    while (head && n-- > 0)
        head = head->m_Next;
    return head;
}

TEST(RawRecordTest, KindsOfNotesAndObservations)
{
    struct Case
    {
        const char* text;
        int kind;
    } cases[] = {
        {"--Edited on DT12-01-2020 at TM10:00:00: old text", kRawEditedNote},
        {"JB,NMjob1", kRawJobNote},
        {"--JB,NMjob1", kRawJobNote},
        {"--MO,AD0", kRawModeNote},
        {"--Added on DT", kRawAddedNote},
        {"--Removed on DT", kRawRemovedNote},
        {"", kRawEmptyNote},
        {"--", kRawEmptyNote},
        {"--plain", kRawNote},
    };
    for (const Case& c : cases)
    {
        RawRecord r;
        r.m_Note = std::make_unique<RawNote>();
        r.m_Note->m_Text = c.text;
        EXPECT_EQ(RawRecord::GetKind(&r), c.kind) << c.text;
    }
    EXPECT_EQ(RawRecord::GetKind(nullptr), kRawNone);
    RawRecord empty;
    EXPECT_EQ(RawRecord::GetKind(&empty), kRawNone);

    RawRecord obs;
    obs.m_Observation = std::make_unique<RawObservation>();
    obs.m_Observation->m_AB = 1;
    EXPECT_EQ(RawRecord::GetKind(&obs), kRawAB);
    obs.m_Observation->m_CL = 1;
    EXPECT_EQ(RawRecord::GetKind(&obs), kRawCLAB);
    EXPECT_EQ(RawRecord::GetObservationType(&obs), 4);
    // The reciprocal mark 2 of a direct observation does not count as the flag.
    ASSERT_EQ(RawRecord::SetObservationType(&obs, 8), 1);
    obs.m_Observation->m_BD = 2;
    EXPECT_EQ(RawRecord::GetKind(&obs), kRawTR);
    EXPECT_EQ(RawRecord::SetObservationType(&obs, 9), 0);
}

TEST(RawRecordTest, EditNoteAndMarkers)
{
    RawRecord r;
    RawRecord::SetEditNote(&r, "abc\n", kRawEmptyNote);
    EXPECT_EQ(r.m_Note->m_Text, "abc");
    RawRecord::SetEditNote(&r, "old", kRawEditedNote);
    EXPECT_EQ(r.m_Note->m_Text.rfind("Edited on DT", 0), 0u);
    EXPECT_EQ(r.m_Note->m_Text.substr(r.m_Note->m_Text.size() - 5), ": old");
    EXPECT_EQ(RawRecord::GetKind(&r), kRawEditedNote);

    EXPECT_EQ(ParseRawNumber(""), -1.0);
    EXPECT_EQ(ParseRawNumber("*"), -1.0);
    EXPECT_EQ(ParseRawNumber("!"), -2.0);
    EXPECT_EQ(ParseRawNumber("#"), -3.0);
    EXPECT_DOUBLE_EQ(ParseRawNumber("0.25"), 0.25);
}

TEST_F(RawFileTest, ProcessingReaderNormalisesObservations)
{
    const double rad = 3.14159265358979323846 / 180.0;
    struct Case
    {
        const char* line;
        double horizontal, vertical, distance;
        const char* to;
        const char* description;
    } cases[] = {
        {"SS,OP1,FP2,AR90.3000,ZE90.0000,SD100.0000,--top", 90.3, 0.0, 100.0, "2", "top"},
        {"SS,OP1,FP2,AR0.0000,ZE95.3000,HD100.0000,--", 0.0, 354.5, std::fabs(100.0 / std::cos(354.5 * rad)),
         "2", ""},
        {"SS,OP1,FP2,AR0,CE3.0000,HD4.0000,--", 0.0, std::atan(0.75) / rad, 5.0, "2", ""},
        {"SS,OP1,FP2,AR0,CE3.0000,SD5.0000,--", 0.0, std::atan(0.75) / rad, 5.0, "2", ""},
        // An empty field stays in its place instead of shifting the others.
        {"SS,OP1,,AR0.0000,ZE90.0000,SD10.0000,--x", 0.0, 0.0, 10.0, "", "x"},
        // Descriptions are kept whole, commas included.
        {"SS,OP1,FP2,AZ1.0000,VA0.0000,SD1.0000,--a,b,c", 1.0, 0.0, 1.0, "2", "a,b,c"},
    };
    for (const Case& c : cases)
    {
        RawDataProcessor p;
        p.SetRawFile(Write(std::string(c.line) + "\n"));
        int count = 0;
        ASSERT_EQ(p.ProcessRawFile(0, false, false, &count), 1);
        ASSERT_EQ(count, 1) << c.line;
        const RawObservation& o = *p.ProcessingList()->m_Observation;
        EXPECT_NEAR(o.m_Horizontal, c.horizontal, 1e-9) << c.line;
        EXPECT_NEAR(o.m_Vertical, c.vertical, 1e-9) << c.line;
        EXPECT_NEAR(o.m_Distance, c.distance, 1e-9) << c.line;
        EXPECT_EQ(o.m_ToId, c.to) << c.line;
        EXPECT_EQ(o.m_Description, c.description) << c.line;
        EXPECT_EQ(p.m_HasTotalStation, 1);
    }
}

TEST_F(RawFileTest, ReadersOnHeightsBacksightsRowsAndBasePoints)
{
    const std::string text = "LS,HI1.500\n"
                             "SS,OP1,FP2,AR0.0000,ZE90.0000,SD1.0000,--x|ROW=7\n"
                             "SP,PN2,N 10.0000,E 20.0000,EL1.0000,--\n"
                             "BK,OP1,BP2,BS45.0000,BC0.0000\n"
                             "BK,OP1,BP3,BS\n"
                             "BP,PN5,LA40.100000000000,LN-105.100000000000,EL1600.0000,AG1.8000,PA0.1000,"
                             "ATAPC,SR1,--base\n"
                             "CSE,N *,E !,EL#,AZ0.0123\n";
    RawDataProcessor p;
    p.SetRawFile(Write(text));
    p.m_RowNumberedInput = 1;
    p.m_PointIdAliases["1"] = "100";
    ASSERT_EQ(p.ProcessRawFile(0, true, false, nullptr), 1);
    RawRecord* r = p.ProcessingList();
    EXPECT_EQ(r->m_CarriedInstrumentHeight, 0.0);
    RawRecord* obs = Nth(r, 1);
    EXPECT_EQ(obs->m_CarriedInstrumentHeight, 1.5);
    EXPECT_EQ(obs->m_Row, 7);
    EXPECT_EQ(obs->m_Observation->m_Description, "x");
    EXPECT_EQ(obs->m_Observation->m_FromId, "100"); // alias applied
    EXPECT_EQ(Nth(r, 2)->m_Row, 3);
    // Point 2 is known to processing, so the backsight direction comes from coordinates.
    EXPECT_EQ(Nth(r, 3)->m_Backsight->m_Azimuth, kRawMissingValue);
    EXPECT_EQ(Nth(r, 4)->m_Backsight->m_Azimuth, kRawMissingValue);
    EXPECT_EQ(RawRecord::GetKind(Nth(r, 5)), kRawBasePoint);
    EXPECT_EQ(Nth(r, 5)->m_Gps->m_Description, "base");
    EXPECT_NEAR(Nth(r, 5)->m_Gps->m_EastOrLongitude, -105.1, 1e-12);
    EXPECT_EQ(p.m_HasGnss, 1);
    EXPECT_EQ(RawRecord::GetKind(Nth(r, 6)), kRawNote); // processing keeps CSE as a note
    ASSERT_EQ(p.m_FirstPointIds.size(), 2u);
    EXPECT_EQ(p.m_FirstPointIds.front(), "5");

    RawDataProcessor d;
    d.SetRawFile(p.m_PointIdAliases.empty() ? "" : (m_Dir / "job.rw5").string());
    ASSERT_EQ(d.BuildDisplayList(), 1);
    RawRecord* list = d.DisplayList();
    EXPECT_EQ(Nth(list, 1)->m_Observation->m_FromId, "1"); // no aliases in the editor
    EXPECT_EQ(Nth(list, 3)->m_Backsight->m_Azimuth, 45.0);
    EXPECT_EQ(Nth(list, 5)->m_Gps->m_Description, "base");
    const RawStandardErrors& cse = *Nth(list, 6)->m_CoordinateErrors;
    EXPECT_EQ(cse.m_Values[1], -1.0); // northing
    EXPECT_EQ(cse.m_Values[0], -2.0); // easting
    EXPECT_EQ(cse.m_Values[2], -3.0);
    EXPECT_EQ(list->m_RunStart, 1);
    EXPECT_EQ(Nth(list, 3)->m_RunStart, 1);
    EXPECT_EQ(Nth(list, 4)->m_RunStart, 0);
}

TEST_F(RawFileTest, FormatsRecordLines)
{
    RawDataProcessor p;
    auto text = [&](RawRecord& r) { return p.FormatRecordText(&r, true); };

    RawRecord obs;
    obs.m_Observation = std::make_unique<RawObservation>();
    RawObservation& o = *obs.m_Observation;
    o.m_FromId = "1";
    o.m_ToId = "2";
    o.m_HorizontalType = 3;
    o.m_Horizontal = 45.1;
    o.m_VerticalType = 2;
    o.m_Vertical = 90.5;
    o.m_Distance = 12.3456789;
    o.m_Description = "d";
    EXPECT_EQ(text(obs), "SS,OP1,FP2,BRS45.1000W,ZE90.3000,SD12.3457,--d\n");
    o.m_HorizontalType = 1;
    o.m_HorizontalDistance = true;
    EXPECT_EQ(text(obs), "SS,OP1,FP2,BRN45.1000E,ZE90.3000,HD12.3457,--d\n");
    // A name or description cannot add fields or records.
    o.m_ToId = "2,FP9";
    o.m_Description = "x\nSP,PN9";
    EXPECT_EQ(text(obs), "SS,OP1,FP2 FP9,BRN45.1000E,ZE90.3000,HD12.3457,--x SP,PN9\n");

    RawRecord ls;
    ls.m_Heights = std::make_unique<RawHeights>();
    ls.m_Heights->m_RodHeight = 2.0;
    EXPECT_EQ(text(ls), "LS,HR2.0000\n");

    RawRecord bk;
    bk.m_Backsight = std::make_unique<RawBacksight>();
    bk.m_Backsight->m_OccupiedId = "1";
    bk.m_Backsight->m_BacksightId = "2";
    EXPECT_EQ(text(bk), "BK,OP1,BP2,BS,BC0.0000\n");

    RawRecord cse;
    cse.m_CoordinateErrors = std::make_unique<RawStandardErrors>();
    cse.m_CoordinateErrors->m_Values = {-2.0, -1.0, -3.0, 0.0123, -1.0, -1.0};
    EXPECT_EQ(text(cse), "CSE,N *,E !,EL#,AZ0.012300\n");

    RawRecord mo;
    mo.m_Note = std::make_unique<RawNote>();
    mo.m_Note->m_Text = "--MO,AD0,UN0";
    EXPECT_EQ(text(mo), "MO,AD0,UN0\n");
    mo.m_Note->m_Text = "--";
    EXPECT_EQ(text(mo), "");
}

// A file with every kind of awkward line comes back byte for byte, and an edit changes only the
// field that was edited.
TEST_F(RawFileTest, EditorWriteBackKeepsUntouchedBytes)
{
    const std::string longNote = "--" + std::string(100000, 'n');
    const std::string original = std::string("JB,NMjob,DT12-01-2020,TM10:00:00\r\n") + "\r\n" +
                                 "SS,OP1,FP2,AR90.123456,ZE90.000000,HD100.123456,--a,,b\n" +
                                 "SS,OP1,,AR0.0000,ZE90.0000,SD10.0000,--x\r\n" + "ZZ,unknown,,\n" + "ab\n" +
                                 longNote + "\n" + "--note with \xC3\xA9 and " + std::string(1, '\0') +
                                 " nul\n" + "SP,PN2,N 10.00000,E 20.00000,EL1.0000,--last";
    const std::string path = Write(original);
    RawDataProcessor p;
    p.SetRawFile(path);
    ASSERT_EQ(p.BuildDisplayList(), 1);
    ASSERT_EQ(p.SaveRecords(nullptr, false), 1);
    EXPECT_TRUE(Read(path) == original); // compared whole; the long line would flood the log

    RawRecord* obs = Nth(p.DisplayList(), 1);
    ASSERT_TRUE(obs && obs->m_Observation);
    EXPECT_EQ(obs->m_Line.size(),
              std::string("SS,OP1,FP2,AR90.123456,ZE90.000000,HD100.123456,--a,,b").size());
    obs->m_Observation->m_ToId = "3";
    obs->m_Modified = true;
    RawRecord* shifted = Nth(p.DisplayList(), 2);
    EXPECT_EQ(shifted->m_Observation->m_ToId, "");
    EXPECT_NEAR(shifted->m_Observation->m_Distance, 10.0, 1e-12);
    // A new record at the end of a file whose last line had no line end.
    RawRecord* added = RawRecord::CreateBlank();
    added->m_Note = std::make_unique<RawNote>();
    added->m_Note->m_Text = "--added";
    RawRecord* tail = p.DisplayList();
    while (tail->m_Next)
        tail = tail->m_Next;
    RawRecord* head = p.DisplayList();
    RawRecord::AppendToList(head, tail, added);
    ASSERT_EQ(p.SaveRecords(nullptr, false), 1);

    std::string expected = original;
    const std::string before = "SS,OP1,FP2,AR90";
    expected.replace(expected.find(before), before.size(), "SS,OP1,FP3,AR90");
    expected += "\r\n--added\r\n"; // the file's own line end, from its first line
    const std::string saved = Read(path);
    EXPECT_TRUE(saved == expected);
    EXPECT_NE(saved.find("HD100.123456,--a,,b\n"), std::string::npos); // kept LF, HD and precision
}

TEST_F(RawFileTest, SaveReportsFailureAndKeepsFile)
{
    const std::string path = Write("SP,PN1,N 1.0000,E 2.0000,EL3.0000,--\n");
    RawDataProcessor p;
    p.SetRawFile(path);
    EXPECT_EQ(p.SaveRecords(nullptr, false), -1); // nothing read yet
    ASSERT_EQ(p.BuildDisplayList(), 1);
    const std::string missingFolder = (m_Dir / "no" / "such" / "x.rw5").string();
    EXPECT_EQ(p.SaveRecords(missingFolder.c_str(), true), 0);
    EXPECT_EQ(Read(path), "SP,PN1,N 1.0000,E 2.0000,EL3.0000,--\n");

    // An exported copy marks its notes.
    const std::string copy = (m_Dir / "copy.rw5").string();
    ASSERT_EQ(p.SaveRecords(copy.c_str(), true), 1);
    EXPECT_EQ(Read(copy), "SP,PN1,N 1.0000,E 2.0000,EL3.0000,- -Note:\n");
}

TEST_F(RawFileTest, UnreadableFilesAndTruncations)
{
    RawDataProcessor none;
    EXPECT_EQ(none.BuildDisplayList(), 1);
    EXPECT_EQ(none.DisplayList(), nullptr);
    none.SetRawFile((m_Dir / "missing.rw5").string());
    int count = -1;
    EXPECT_EQ(none.ProcessRawFile(0, false, false, &count), 1);
    EXPECT_EQ(count, 0);

    // Every prefix of a file reads without fault and writes back unchanged.
    const std::string text =
        "LS,HI1.5,HR2.0\nSS,OP1,FP2,BRN10.0000E,VA1.0000,SD5.0000,--d\n"
        "BK,OP1,BP2,BS10.0000,BC0\nGPS,PN3,LA1.0,LN2.0,EL3.0,--g\nMSE,PE1,RE!,VP,VR#,DT2,PP3\n";
    for (std::size_t n = 0; n <= text.size(); ++n)
    {
        const std::string path = Write(text.substr(0, n), "cut.rw5");
        RawDataProcessor p;
        p.SetRawFile(path);
        ASSERT_EQ(p.BuildDisplayList(), 1);
        ASSERT_EQ(p.ProcessRawFile(0, false, false, nullptr), 1);
        if (p.DisplayList())
        {
            ASSERT_EQ(p.SaveRecords(nullptr, false), 1);
            EXPECT_EQ(Read(path), text.substr(0, n)) << n;
        }
    }
}

TEST_F(RawFileTest, GridNoteAndListOperations)
{
    RawDataProcessor p;
    p.SetRawFile(Write("SP,PN7,N 1.0000,E 2.0000,EL3.0000,--\n--GS,PN7,N 10.5000,E 20.2500,EL3.0000,--grid\n"
                       "OC,OP7,N 1.0000,E 2.0000,EL3.0000,--\nLS,HR1.2500\n"
                       "SS,OP7,FP8,AR0,ZE90,SD0.0000,--zero\nSS,OP7,FP9,AR0,ZE90,SD3.0000,--\n"));
    ASSERT_EQ(p.BuildDisplayList(), 1);
    RawRecord* list = p.TakeDisplayList();
    std::unique_ptr<CrdPoint> grid = p.ReadGridNote(list);
    ASSERT_TRUE(grid);
    EXPECT_DOUBLE_EQ(grid->GetNorth(), 10.5);
    EXPECT_DOUBLE_EQ(grid->GetEast(), 20.25);
    EXPECT_EQ(p.ReadGridNote(list->m_Next), nullptr);

    RawRecord* oc = Nth(list, 2);
    EXPECT_EQ(RawDataProcessor::PropagateOccupation(oc), nullptr);
    EXPECT_EQ(Nth(list, 5)->m_OccupiedId, "7");
    RawDataProcessor::PropagateHeights(Nth(list, 3));
    EXPECT_EQ(Nth(list, 5)->m_CarriedRodHeight, 1.25);
    list = RawDataProcessor::RemoveZeroDistanceObservations(list);
    EXPECT_EQ(Nth(list, 4)->m_Observation->m_ToId, "9");
    EXPECT_EQ(Nth(list, 5), nullptr);
    RawRecord::FreeList(list);

    char name[8];
    RawDataProcessor q;
    q.SetRawFile("C:\\jobs\\long.rw5");
    q.GetRawFileName(name, sizeof name, true);
    EXPECT_STREQ(name, "C:/jobs");
}
} // namespace

namespace
{
TEST(RawDisplayTest, BodyLinesByKind)
{
    RawDataProcessor p;
    p.SetRawFile("/jobs/j.rw5");
    RawRecord obs;
    obs.m_Observation = std::make_unique<RawObservation>();
    RawObservation& o = *obs.m_Observation;
    o.m_FromId = "1";
    o.m_ToId = "2";
    o.m_HorizontalType = 5;
    o.m_Horizontal = 90.5;
    o.m_Distance = 100.0;
    o.m_VerticalType = 2;
    o.m_Vertical = 90.5;
    o.m_Description = "desc";
    obs.m_CarriedRodHeight = 1.5;
    p.FormatRecordForDisplay(&obs);
    EXPECT_EQ(p.DisplayBody(), "SS  1         2         AZ 90.5000   100.0000 ZE 90.3000   1.5000 desc");

    RawRecord sp;
    sp.m_StorePoint = std::make_unique<RawPosition>();
    sp.m_StorePoint->m_PointId = "ABCDEFGHIJ";
    p.FormatRecordForDisplay(&sp);
    EXPECT_EQ(p.DisplayBody(), "SP  ABCDEFGHIJ 0.0000 0.0000 0.0000 ");

    RawRecord cse;
    cse.m_CoordinateErrors = std::make_unique<RawStandardErrors>();
    p.FormatRecordForDisplay(&cse);
    EXPECT_EQ(p.DisplayBody().substr(0, 5), "CSE *");

    RawRecord note;
    note.m_Note = std::make_unique<RawNote>();
    note.m_Note->m_Text = "--" + std::string(130, 'x');
    p.FormatRecordForDisplay(&note);
    EXPECT_EQ(p.DisplayHeader(), "File: /jobs/j.rw5");
    EXPECT_EQ(p.DisplayBody(), "   " + std::string(119, 'x'));
}
} // namespace

namespace
{
TEST_F(RawFileTest, DepthFiguresAndSmallHelpers)
{
    RawDataProcessor p;
    p.SetRawFile(Write("DZ,PN5,DZ1.2500,WE10.5000\n--Depth Measurement Quality: 3\nDZ, "
                       "PN6,DZ2.0000\nSP,PN9,N 0,E 0,EL0,--\n"));
    ASSERT_EQ(p.BuildDisplayList(), 1);
    RawDataProcessor::DepthFigures figures;
    RawDataProcessor::ReadDepthFigures(p.DisplayList(), Nth(p.DisplayList(), 1), figures);
    EXPECT_EQ(figures.m_Depth, 1.25);
    EXPECT_EQ(figures.m_WaterElevation, 10.5);
    EXPECT_EQ(figures.m_Quality, 3);
    RawDataProcessor::ReadDepthFigures(p.DisplayList(), nullptr, figures);
    EXPECT_EQ(figures.m_Depth, 2.0);

    EXPECT_TRUE(RawDataProcessor::IsLongerThanHours(1.0, 3599.0));
    EXPECT_FALSE(RawDataProcessor::IsLongerThanHours(1.0, 3600.0));
    std::string path = "C:\\\\a\\\\b.rw5";
    RawDataProcessor::ToForwardSlashes(path);
    EXPECT_EQ(path, "C://a//b.rw5");
}
} // namespace
