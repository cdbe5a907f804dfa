#include "LevelTestSupport.h"

#include <basekit/LevelList.h>
#include <basekit/LevelsFile.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using leveltest::ErrorCapture;
using leveltest::ReadAll;
using leveltest::ScratchDir;

namespace
{
constexpr double U = kLevelUnknown;

LEVELS_RAWREC Comment(const char* text)
{
    LEVELS_RAWREC rec;
    rec.type = LEV_COMMENT;
    strcpy(rec.comment.text, text);
    return rec;
}

std::vector<LEV_TYPE> Kinds(LevelList& list)
{
    std::vector<LEV_TYPE> kinds;
    for (int i = 0; i < list.getTtlRawObs(); ++i)
        kinds.push_back(list.getRec(i)->type);
    return kinds;
}

ReadingList& Digital(ReadingList& list, double staff, double distance)
{
    list.Clear();
    list.AddDigitalLevelReading(staff, distance, 0);
    return list;
}
} // namespace

TEST(LevelListTest, CursorInsertionAndScans)
{
    LevelList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.setTop());
    EXPECT_FALSE(list.setNext());

    EXPECT_FALSE(list.insertRec(-1, nullptr));
    LEVELS_RAWREC a = Comment("a"), b = Comment("b"), c = Comment("c"), x = Comment("x");
    EXPECT_FALSE(list.insertRec(-1, &a));
    ASSERT_TRUE(list.insertRec(0, &a)); // empty list: appends
    ASSERT_TRUE(list.addRawRec(c));
    ASSERT_TRUE(list.insertRec(1, &b)); // before c
    ASSERT_TRUE(list.insertRec(3, &x)); // index == count: appends
    ASSERT_EQ(4, list.getTtlRawObs());
    const char* expected[] = {"a", "b", "c", "x"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(expected[i], list.getRec(i)->comment.text);

    // Walking backward from the element after the insertion reaches the inserted record.
    list.setTop();
    list.setNext();
    list.setNext();
    ASSERT_TRUE(list.setPrev());
    LEVELS_RAWREC current;
    ASSERT_TRUE(list.GetCurrentRec(current));
    EXPECT_STREQ("b", current.comment.text);
    ASSERT_TRUE(list.setPrev());
    EXPECT_STREQ("a", list.GetCurrentRec()->comment.text);
    EXPECT_FALSE(list.setPrev());
    EXPECT_FALSE(list.GetCurrentRec(current));

    // A scan that finds nothing leaves no current record.
    list.setTop();
    EXPECT_EQ(nullptr, list.ScanForRec(LEV_BM));
    EXPECT_EQ(nullptr, list.GetCurrentRec());
    EXPECT_FALSE(list.setNext());
    EXPECT_EQ(nullptr, list.getRec(4));
    EXPECT_EQ(nullptr, list.getRec(-1));

    EXPECT_TRUE(list.ClearList());
    EXPECT_EQ(0, list.getTtlRawObs());
    EXPECT_TRUE(list.IsEmpty());
}

TEST(LevelListTest, PointContainer)
{
    ZContainer points;
    EXPECT_EQ(nullptr, points.GetLast());
    ASSERT_TRUE(points.Set("BM1", 100.0, U, "mark"));
    ASSERT_TRUE(points.Set("TP1", 101.0, 30.0, "turn"));
    ASSERT_TRUE(points.SetAsTP("TP1"));
    ASSERT_TRUE(points.SetAdjZ("TP1", 101.01));
    EXPECT_FALSE(points.SetAdjZ("tp1", 1.0)); // names are case-sensitive
    EXPECT_FALSE(points.IsTP("nope"));

    // Setting an existing point keeps its flag and adjusted elevation.
    ASSERT_TRUE(points.Set("TP1", 102.0, 31.0, "again"));
    EXPECT_TRUE(points.IsTP("TP1"));
    double value = 0.0;
    EXPECT_TRUE(points.GetAdjZ("TP1", value));
    EXPECT_DOUBLE_EQ(101.01, value);
    EXPECT_FALSE(points.GetAdjZ("BM1", value));
    EXPECT_EQ(U, value);

    double z = 0, d = 0;
    char desc[6] = "zzzzz";
    ASSERT_TRUE(points.Get("TP1", z, d, desc, sizeof desc));
    EXPECT_DOUBLE_EQ(102.0, z);
    EXPECT_DOUBLE_EQ(31.0, d);
    EXPECT_STREQ("again", desc);
    EXPECT_FALSE(points.Get("none", z, d, desc, sizeof desc));
    EXPECT_EQ(U, z);
    EXPECT_EQ(U, d);
    EXPECT_STREQ("again", desc);

    EXPECT_EQ(2u, points.Count());
    EXPECT_STREQ("TP1", points.GetLast());
    unsigned count = 9;
    ZElement** all = points.NewArray(count, 1);
    ASSERT_EQ(2u, count);
    EXPECT_TRUE(all[0]->IsBenchmark());
    EXPECT_STREQ("TP1", all[1]->GetName());
    delete[] all;
    ZElement** noBenchmarks = points.NewArray(count, 0);
    ASSERT_EQ(1u, count);
    delete[] noBenchmarks;

    ZContainer onlyBenchmarks;
    onlyBenchmarks.Set("A", 1.0, U, "");
    EXPECT_EQ(nullptr, onlyBenchmarks.NewArray(count, 0));
    EXPECT_EQ(0u, count);
}

TEST(LevelListTest, AddingMeasurementsBuildsRecords)
{
    LevelList list; // no output file: nothing is written
    ReadingList readings;
    readings.AddTrigReading(25.0, 1.56, 0.0, 0);
    readings.AddTrigReading(25.01, 2 * 3.14159265358979 - 1.56, 0.0, 1); // deleted reading

    ASSERT_TRUE(list.AddBMPlus("BENCHMARK-ONE", "opening mark", 0.0, 100.0, readings));
    // AddBMPlus always records the rod height; the point name is cut to 10 characters.
    EXPECT_EQ((std::vector<LEV_TYPE>{LEV_RODHT, LEV_BM, LEV_BS, LEV_BS}), Kinds(list));
    EXPECT_STREQ("BENCHMARK-", list.getRec(1)->bm.pt);
    EXPECT_STREQ("BENCHMARK-", list.getRec(2)->shot.pt);
    EXPECT_EQ(1, list.getRec(3)->active); // one active record per reading, deleted ones too
    EXPECT_DOUBLE_EQ(25.01, list.getRec(3)->shot.slopeDist);

    // The same rod height adds no rod-height record; another one does.
    std::string longDesc(70, 'd');
    ASSERT_TRUE(list.AddTPMinus("TP1", longDesc.c_str(), 0.0, Digital(readings, 1.2, 20.0)));
    ASSERT_TRUE(list.AddTPPlus("TP1", "", 1.5, Digital(readings, 1.4, 21.0)));
    ASSERT_TRUE(list.AddSSMinus("SS1", "", 1.5, Digital(readings, 1.0, 5.0)));
    EXPECT_EQ((std::vector<LEV_TYPE>{LEV_RODHT, LEV_BM, LEV_BS, LEV_BS, LEV_FS, LEV_RODHT, LEV_BS, LEV_FS}),
              Kinds(list));
    EXPECT_EQ(50u, strlen(list.getRec(4)->shot.desc));
    EXPECT_DOUBLE_EQ(1.5, list.GetLastRodHt());

    ASSERT_TRUE(list.AddBMMinus("BM2", "closing", 1.5, 99.0, Digital(readings, 0.8, 22.0)));
    EXPECT_EQ(LEV_FS, list.getRec(8)->type);
    EXPECT_EQ(LEV_BM, list.getRec(9)->type);
    EXPECT_STREQ("BM2", list.GetEndBMName());
    EXPECT_STREQ("BM2", list.GetLastPtName());
    EXPECT_DOUBLE_EQ(100.0, list.GetStartBMElev());
    EXPECT_DOUBLE_EQ(99.0, list.GetEndBMElev());

    double z = 0, d = 0;
    char desc[kLevelDescSize];
    ASSERT_TRUE(list.GetPointData("TP1", z, d, desc));
    EXPECT_TRUE(list.GetPtList()->IsTP("TP1"));
    EXPECT_FALSE(list.GetPtList()->IsTP("SS1"));
}

TEST(LevelListTest, DisplayLinesAndNextSight)
{
    LevelList list;
    EXPECT_TRUE(list.NextRecIsPlus());
    LEVELS_RAWREC scratch;
    list.AddBM(scratch, "BM1", "brass cap", 100.1234);
    EXPECT_FALSE(list.NextRecIsPlus());
    LEVELS_RAWREC fs;
    fs.type = LEV_FS;
    fs.shot.Init(LEVEL_SHOT_DIGITAL_LEVEL);
    strcpy(fs.shot.pt, "TP1");
    fs.shot.levelVd = 1.5;
    fs.shot.levelHd = 30.25;
    list.addRawRec(fs);
    list.addRawRec(Comment("note"));
    EXPECT_TRUE(list.NextRecIsPlus()); // after a foresight comes a plus sight
    EXPECT_EQ(nullptr, list.GetCurrentRec());

    char line[kLevelLineSize];
    list.FormatRec(*list.getRec(0), line);
    EXPECT_STREQ("BM Pt:BM1 Z:100.123 Desc:brass cap", line);
    fs.active = 0;
    list.FormatRec(fs, line);
    EXPECT_STREQ("Deleted:  FS Pt:TP1 VD:1.500 HD:30.250 Desc:", line);
    LEVELS_RAWREC rod;
    rod.type = LEV_RODHT;
    rod.rodHt.rodHt = 1.8;
    list.FormatRec(rod, line);
    EXPECT_STREQ(" Rod:1.800", line);
    LEVELS_RAWREC bs;
    bs.type = LEV_BS;
    bs.shot.Init(LEVEL_SHOT_TRIG);
    strcpy(bs.shot.pt, "P");
    bs.shot.zenith = 3.14159265358979323846 / 2;
    bs.shot.slopeDist = 12.0;
    list.FormatRec(bs, line);
    EXPECT_STREQ(" BS Pt:P ZE:90.00000 SD:12.000 Desc:", line);
    list.FormatRec(Comment("hello"), line);
    EXPECT_STREQ("Comment: hello", line);
    LEVELS_RAWREC odd;
    odd.type = static_cast<LEV_TYPE>(42);
    list.FormatRec(odd, line);
    EXPECT_STREQ("Unrecognized record", line);

    // A short buffer is never overrun.
    char small[8];
    list.FormatRec(*list.getRec(0), small, sizeof small);
    EXPECT_STREQ("BM Pt:B", small);
}

TEST(LevelListTest, NewRecordsAreAppendedToTheOutputFile)
{
    ScratchDir dir;
    const std::string path = dir.File("run.lev");
    LevelsFile file;
    ASSERT_TRUE(
        file.Create(String(path.c_str()), L"Proj", L"Op", L"L1", L"2026-12-17", L"10:00", L"1013", L"20"));

    LevelList list;
    list.AssignOutputFile(String(path.c_str()));
    ReadingList readings;
    ASSERT_TRUE(list.AddBMPlus("BM1", "", 0.0, 100.0, Digital(readings, 1.5, 30.0)));
    ASSERT_TRUE(list.AddTPMinus("TP1", "", 0.0, Digital(readings, 0.5, 31.0)));
    EXPECT_EQ("H1,PRProj,OPOp,LPL1\n"
              "H2,DT2026-12-17,TM10:00,PR1013,TP20\n"
              "LS,HR0.000000\n"
              "BM,PNBM1,EL100.000000,--\n"
              "BS,PNBM1,VD1.500,HD30.000,--\n"
              "FS,PNTP1,VD0.500,HD31.000,--\n",
              ReadAll(path));

    char name[8];
    list.GetOutputFile(name, sizeof name);
    EXPECT_EQ(7u, strlen(name));
}

// A measurement whose file cannot take it must not look saved.
TEST(LevelListTest, AppendFailureIsReportedAndRecordsStay)
{
    ScratchDir dir;
    ErrorCapture errors;
    LevelList list;
    const std::string missing = dir.File("missing.lev");
    list.AssignOutputFile(String(missing.c_str()));
    ReadingList readings;
    EXPECT_FALSE(list.AddBMPlus("BM1", "", 0.0, 100.0, Digital(readings, 1.5, 30.0)));
    EXPECT_EQ(92, errors.Code());
    EXPECT_EQ("Cannot open " + missing, errors.Text());
    EXPECT_EQ(3, list.getTtlRawObs());
    EXPECT_DOUBLE_EQ(101.5, list.GetLastHIElev());
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A folder in place of the file is reported the same way.
    const std::string folder = dir.File("folder.lev");
    std::filesystem::create_directory(folder);
    list.AssignOutputFile(String(folder.c_str()));
    g_errors->FlushErrors();
    EXPECT_FALSE(list.AddTPMinus("TP1", "", 0.0, Digital(readings, 0.5, 31.0)));
    EXPECT_EQ(92, errors.Code());
    EXPECT_EQ(4, list.getTtlRawObs());
}
