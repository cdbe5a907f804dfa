#include "LevelTestSupport.h"

#include <basekit/LevelList.h>
#include <basekit/WriteLevelsReport.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using leveltest::ErrorCapture;
using leveltest::ReadAll;
using leveltest::ScratchDir;

namespace
{
constexpr double kPi = 3.14159265358979323846;

ReadingList& Digital(ReadingList& list, double staff, double distance)
{
    list.Clear();
    list.AddDigitalLevelReading(staff, distance, 0);
    return list;
}

// The report with its time stamp masked and the degree sign, whatever the 8-bit code page
// makes of it, written as "d".
std::string Report(LevelList& list, const ScratchDir& dir)
{
    const std::string path = dir.File("report.txt");
    WriteLevelsReport report(&list, Units::Degrees, Units::Meters);
    EXPECT_TRUE(report.WriteReportFile(String(path.c_str())));
    std::string text = ReadAll(path);
    const size_t stamp = text.find("Processed ");
    const size_t stampLength = std::string("12/17/2026 18:48:23").size();
    if (stamp != std::string::npos && stamp + 10 + stampLength <= text.size())
        text.replace(stamp + 10, stampLength, "T");
    for (const char* degree : {"\xC2\xB0", "\xB0"})
        for (size_t at = text.find(degree); at != std::string::npos; at = text.find(degree, at))
            text.replace(at, strlen(degree), "d");
    return text;
}

const char* const kIntro = "Level Loop Report\n"
                           "File: C:\\jobs\\loop.lev\n"
                           "\n"
                           "Processed T\n"
                           "\n";
} // namespace

TEST(LevelReportTest, ClosedLoop)
{
    ScratchDir dir;
    LevelList list;
    ReadingList r;
    list.AssignOutputFile(L"C:\\jobs\\loop.lev");
    LEVELS_RAWREC h1;
    h1.type = LEV_HEADER1;
    strcpy(h1.hdr1.project, "Proj");
    strcpy(h1.hdr1.op, "Op");
    strcpy(h1.hdr1.loop, "L1");
    list.addRawRec(h1);
    list.AddBMPlus("BM1", "bench", 0.0, 100.0, Digital(r, 1.5, 30.0));
    list.AddTPMinus("TP1", "", 0.0, Digital(r, 0.8, 35.0));
    list.AddTPPlus("TP1", "", 0.0, Digital(r, 1.2, 40.0));
    list.AddSSMinus("S1", "side", 0.0, Digital(r, 2.0, 10.0));
    list.AddTPMinus("TP2", "", 0.0, Digital(r, 0.5, 45.0));
    r.Clear();
    r.AddTrigReading(30.0, 1.56, 0.0, 0);
    r.AddTrigReading(30.004, 2 * kPi - 1.5604, 0.0, 0);
    list.AddTPPlus("TP2", "", 1.8, r);
    list.AddBMMinus("BM2", "", 1.8, 100.08, Digital(r, 2.25, 28.0));

    EXPECT_EQ(std::string(kIntro) + "Length(-):    108.000\n"
                                    "Length(+):    100.000\n"
                                    "Loop Length:  208.000\n"
                                    "Closure:        1.248\n"
                                    "Error:          1:167\n"
                                    "\n"
                                    "Loop:    L1\n"
                                    "Operator:Op\n"
                                    "Project: Proj\n"
                                    "Units:   Meters\n"
                                    "\n"
                                    "BM+ Z:100.000\n"
                                    "Pt:BM1       Desc:bench\n"
                                    " VD:   1.500  HD:  30.000\n"
                                    "dZ:   -1.500 HI:    101.500\n"
                                    "Adj:   0.180 AdjHI: 101.680\n"
                                    "\n"
                                    "TP-\n"
                                    "Pt:TP1       Desc:\n"
                                    " VD:   0.800  HD:  35.000\n"
                                    "dZ:   -0.800 TP:    100.700\n"
                                    "Adj:   0.390 AdjTP: 101.090\n"
                                    "\n"
                                    "TP+\n"
                                    "Pt:TP1       Desc:\n"
                                    " VD:   1.200  HD:  40.000\n"
                                    "dZ:   -1.200 HI:    101.900\n"
                                    "Adj:   0.630 AdjHI: 102.530\n"
                                    "\n"
                                    "SS-\n"
                                    "Pt:S1        Desc:side\n"
                                    " VD:   2.000  HD:  10.000\n"
                                    "dZ:   -2.000 SS:     99.900\n"
                                    "Adj:   0.630 AdjSS: 100.530\n"
                                    "\n"
                                    "TP-\n"
                                    "Pt:TP2       Desc:\n"
                                    " VD:   0.500  HD:  45.000\n"
                                    "dZ:   -0.500 TP:    101.400\n"
                                    "Adj:   0.900 AdjTP: 102.300\n"
                                    "\n"
                                    "TP+ HT:1.800\n"
                                    "Pt:TP2       Desc:\n"
                                    " SD:  30.000  ZA: 89d22'53.1\"\n"
                                    " SD:  30.004  ZA:270d35'44.4\" dZ:0.012\n"
                                    "dSD:   0.004 dZA:  0d01'22.5\" \n"
                                    "dZ:   -1.482 HI:    102.882\n"
                                    "Adj:   1.080 AdjHI: 103.962\n"
                                    "\n"
                                    "BM-\n"
                                    "Pt:BM2       Desc:\n"
                                    " VD:   2.250  HD:  28.000\n"
                                    "dZ:   -4.050 Meas:   98.832\n"
                                    "Adj:   1.248 BM:    100.080\n"
                                    "\n",
              Report(list, dir));
}

TEST(LevelReportTest, EmptyRun)
{
    ScratchDir dir;
    LevelList list;
    EXPECT_EQ("Level Loop Report\nFile: \n\nProcessed T\n\nNo Level Data to process.\n", Report(list, dir));
}

TEST(LevelReportTest, OpenRunAndPerfectClosure)
{
    ScratchDir dir;
    ReadingList r;
    {
        SCOPED_TRACE("no closing benchmark");
        LevelList list;
        list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.0, 20.0));
        list.AddTPMinus("P1", "", 0.0, Digital(r, 0.5, 20.0));
        const std::string text = Report(list, dir);
        EXPECT_NE(std::string::npos,
                  text.find("Closure:    No Ending Benchmark\nError:No Ending Benchmark\n"))
            << text;
        EXPECT_EQ(std::string::npos, text.find("Adj:")) << text;
        // The sights do not make up a loop: the report ends with the sentence, no line end.
        const std::string sentence = "ERROR: Loop not closed and will not be adjusted.";
        ASSERT_GE(text.size(), sentence.size());
        EXPECT_EQ(sentence, text.substr(text.size() - sentence.size())) << text;
    }
    {
        SCOPED_TRACE("closure of exactly 0");
        LevelList list;
        list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.5, 20.0));
        list.AddBMMinus("BM2", "", 0.0, 10.25, Digital(r, 1.25, 20.0));
        const std::string text = Report(list, dir);
        EXPECT_NE(std::string::npos, text.find("Closure:        0.000\nError:        Perfect\n")) << text;
        EXPECT_NE(std::string::npos, text.find("Adj:   0.000 BM:     10.250\n")) << text;
        EXPECT_EQ('\n', text.back());
    }
}

TEST(LevelReportTest, IrregularRuns)
{
    ScratchDir dir;
    ReadingList r;
    {
        SCOPED_TRACE("a benchmark without a following backsight ends the body");
        LevelList list;
        LEVELS_RAWREC scratch;
        list.AddBM(scratch, "BM1", "", 10.0);
        LEVELS_RAWREC fs;
        fs.type = LEV_FS;
        fs.shot.Init(LEVEL_SHOT_DIGITAL_LEVEL);
        strcpy(fs.shot.pt, "P9");
        fs.shot.SetDigitalLevelData(1.0, 10.0);
        list.addRawRec(fs);
        const std::string text = Report(list, dir);
        const std::string tail = "Units:   Meters\n\n\nError: Missing TP BS record after BM+\n";
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(tail, text.substr(text.size() - tail.size())) << text;
    }
    {
        SCOPED_TRACE("a face-two reading alone is not listed but enters the spreads");
        LevelList list;
        list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.0, 20.0));
        r.Clear();
        r.AddTrigReading(25.0, 2 * kPi - 1.55, 0.0, 0);
        list.AddTPMinus("P1", "", 0.0, r);
        list.AddBMMinus("BM2", "", 0.0, 11.0, Digital(r, 0.5, 20.0));
        const std::string text = Report(list, dir);
        EXPECT_NE(std::string::npos,
                  text.find("SS- HT:0.000\nPt:P1        Desc:\ndSD:   0.000 dZA:  0d00'00.0\" \n"))
            << text;
        EXPECT_EQ(std::string::npos, text.find("ZA:270")) << text;
    }
}

TEST(LevelReportTest, UnwritablePathIsReported)
{
    ScratchDir dir;
    ErrorCapture errors;
    LevelList list;
    WriteLevelsReport report(&list, Units::Degrees, Units::Meters);
    const std::string path = dir.File("no/such/folder/report.txt");
    EXPECT_FALSE(report.WriteReportFile(String(path.c_str())));
    EXPECT_EQ(92, errors.Code());
    EXPECT_EQ("Cannot open " + path, errors.Text());
}
