#include "LevelTestSupport.h"

#include <basekit/LevelList.h>
#include <basekit/LevelsFile.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using leveltest::ErrorCapture;
using leveltest::ReadAll;
using leveltest::ScratchDir;
using leveltest::WriteAll;

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double U = kLevelUnknown;
constexpr double kTenthSecond = 0.1 / 3600.0 * kPi / 180.0;

String Path(const std::string& path)
{
    return String(path.c_str());
}

LEVELS_RAWREC Shot(LEV_TYPE type, const char* point, const char* desc, bool digital, double a, double b)
{
    LEVELS_RAWREC rec;
    rec.type = type;
    rec.shot.Init(digital ? LEVEL_SHOT_DIGITAL_LEVEL : LEVEL_SHOT_TRIG);
    strcpy(rec.shot.pt, point);
    strcpy(rec.shot.desc, desc);
    if (digital)
        rec.shot.SetDigitalLevelData(a, b);
    else
        rec.shot.SetTrigData(a, b);
    return rec;
}

LEVELS_RAWREC Comment(const char* text)
{
    LEVELS_RAWREC rec;
    rec.type = LEV_COMMENT;
    strcpy(rec.comment.text, text);
    return rec;
}

// The measured content of two records agrees to the file's precision.
void ExpectSameRecord(const LEVELS_RAWREC& a, const LEVELS_RAWREC& b)
{
    ASSERT_EQ(a.type, b.type);
    EXPECT_EQ(a.active, b.active);
    switch (a.type)
    {
    case LEV_HEADER1:
        EXPECT_STREQ(a.hdr1.project, b.hdr1.project);
        EXPECT_STREQ(a.hdr1.op, b.hdr1.op);
        EXPECT_STREQ(a.hdr1.loop, b.hdr1.loop);
        break;
    case LEV_HEADER2:
        EXPECT_STREQ(a.hdr2.date, b.hdr2.date);
        EXPECT_STREQ(a.hdr2.time, b.hdr2.time);
        EXPECT_STREQ(a.hdr2.pressure, b.hdr2.pressure);
        EXPECT_STREQ(a.hdr2.temperature, b.hdr2.temperature);
        break;
    case LEV_BM:
        EXPECT_STREQ(a.bm.pt, b.bm.pt);
        EXPECT_STREQ(a.bm.desc, b.bm.desc);
        EXPECT_NEAR(a.bm.elev, b.bm.elev, 5e-7);
        break;
    case LEV_RODHT:
        EXPECT_NEAR(a.rodHt.rodHt, b.rodHt.rodHt, 5e-7);
        break;
    case LEV_BS:
    case LEV_FS:
        EXPECT_STREQ(a.shot.pt, b.shot.pt);
        EXPECT_STREQ(a.shot.desc, b.shot.desc);
        EXPECT_EQ(a.shot.shotType, b.shot.shotType);
        if (a.shot.IsDigitalLevelShotType())
        {
            EXPECT_NEAR(a.shot.levelVd, b.shot.levelVd, 5e-4);
            EXPECT_NEAR(a.shot.levelHd, b.shot.levelHd, 5e-4);
        }
        else
        {
            EXPECT_NEAR(a.shot.zenith, b.shot.zenith, kTenthSecond);
            EXPECT_NEAR(a.shot.slopeDist, b.shot.slopeDist, 5e-4);
        }
        break;
    default:
        EXPECT_STREQ(a.comment.text, b.comment.text);
        break;
    }
}

std::vector<LEVELS_RAWREC> Records(LevelList& list)
{
    std::vector<LEVELS_RAWREC> records;
    LEVELS_RAWREC rec;
    for (list.setTop(); list.GetCurrentRec(rec); list.setNext())
        records.push_back(rec);
    return records;
}

LEVELS_RAWREC Parsed(const char* line)
{
    LEVELS_RAWREC rec;
    String problem;
    EXPECT_TRUE(LevelsFile::ParseLine(line, rec, &problem)) << line << ": " << problem.c_char_str();
    return rec;
}
} // namespace

// Every kind of record, deleted records and texts that hold the file's own separators survive
// a save and a reload.
TEST(LevelFileTest, SaveAndReloadKeepEveryRecord)
{
    ScratchDir dir;
    LevelList list;
    LEVELS_RAWREC h1;
    h1.type = LEV_HEADER1;
    strcpy(h1.hdr1.project, "North, phase 2");
    strcpy(h1.hdr1.op, "A%B");
    strcpy(h1.hdr1.loop, "L7 ");
    list.addRawRec(h1);
    LEVELS_RAWREC h2;
    h2.type = LEV_HEADER2;
    strcpy(h2.hdr2.date, "17/12/2026");
    strcpy(h2.hdr2.time, "10:15");
    strcpy(h2.hdr2.pressure, "1013,2");
    strcpy(h2.hdr2.temperature, "-3");
    list.addRawRec(h2);
    LEVELS_RAWREC rod;
    rod.type = LEV_RODHT;
    rod.rodHt.rodHt = 1.234567;
    list.addRawRec(rod);
    LEVELS_RAWREC bm;
    bm.type = LEV_BM;
    strcpy(bm.bm.pt, "BM,1");
    strcpy(bm.bm.desc, "brass cap, NE corner");
    bm.bm.elev = 123.456789;
    list.addRawRec(bm);
    list.addRawRec(Shot(LEV_BS, "BM,1", "back, sight", false, 1.5707963, 45.678));
    list.addRawRec(Shot(LEV_BS, "BM,1", "", false, 2 * kPi - 1.5707, U)); // face two, no distance
    LEVELS_RAWREC deleted = Shot(LEV_FS, "TP1", "", true, 1.234, 50.5);
    deleted.active = 0;
    list.addRawRec(deleted);
    list.addRawRec(Shot(LEV_FS, "TP1", "line\nfeed", true, 1.236, 50.6));
    list.addRawRec(Comment("BS is the next sight"));
    list.addRawRec(Comment("--not a deleted record"));
    list.addRawRec(Comment("FS,PN1,VD1,HD2,--x"));
    list.addRawRec(Comment("100% done, all good"));
    list.addRawRec(Comment(""));
    LEVELS_RAWREC deletedComment = Comment("H1 was wrong");
    deletedComment.active = 0;
    list.addRawRec(deletedComment);
    LEVELS_RAWREC deletedBm = bm;
    deletedBm.active = 0;
    list.addRawRec(deletedBm);

    const std::string path = dir.File("loop.lev");
    ASSERT_TRUE(list.writeLevFile(Path(path)));
    // Nothing is left beside the file.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));

    LevelsFile file;
    LevelList loaded;
    ErrorCapture errors;
    ASSERT_TRUE(file.LoadLL(Path(path), loaded)) << errors.Text();
    const std::vector<LEVELS_RAWREC> expected = Records(list);
    const std::vector<LEVELS_RAWREC> actual = Records(loaded);
    ASSERT_EQ(expected.size(), actual.size()) << ReadAll(path);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE("record " + std::to_string(i));
        ExpectSameRecord(expected[i], actual[i]);
    }
    EXPECT_EQ(U, actual[5].shot.slopeDist);
    EXPECT_EQ(list.getTtlRawObs(), loaded.getTtlRawObs());

    char name[256];
    loaded.GetOutputFile(name, sizeof name);
    EXPECT_EQ(path, name);
    // Writing again gives the same file.
    const std::string again = dir.File("again.lev");
    ASSERT_TRUE(loaded.writeLevFile(Path(again)));
    EXPECT_EQ(ReadAll(path), ReadAll(again));
}

TEST(LevelFileTest, LinesAsWritten)
{
    char line[kLevelLineSize];
    LEVELS_RAWREC bm;
    bm.type = LEV_BM;
    strcpy(bm.bm.pt, "BM1");
    bm.bm.elev = 100.5;
    ASSERT_TRUE(LevelsFile::FormatLine(bm, line));
    EXPECT_STREQ("BM,PNBM1,EL100.500000,--", line);

    LEVELS_RAWREC fs = Shot(LEV_FS, "P1", "", false, kPi / 2, 12.3456);
    fs.active = 0;
    ASSERT_TRUE(LevelsFile::FormatLine(fs, line));
    EXPECT_STREQ("--FS,PNP1,ZE90.00000,SD12.346,--", line);
    ASSERT_TRUE(fs.shot.fmtOut(line, LEV_BS));
    EXPECT_STREQ("BS,PNP1,ZE90.00000,SD12.346,--\n", line);

    LEVELS_RAWREC odd;
    odd.type = static_cast<LEV_TYPE>(9);
    EXPECT_FALSE(LevelsFile::FormatLine(odd, line));

    // A buffer too small for the line gets nothing rather than a cut line.
    char small[10];
    EXPECT_FALSE(LevelsFile::FormatLine(bm, small, sizeof small));
    EXPECT_STREQ("", small);
}

// Lines as earlier files hold them read as they always did.
TEST(LevelFileTest, ReadsExistingLines)
{
    LEVELS_RAWREC rec = Parsed("--BS,PNA1,ZE90.00000,SD10.000,--x");
    EXPECT_EQ(LEV_BS, rec.type);
    EXPECT_EQ(0, rec.active);
    EXPECT_STREQ("A1", rec.shot.pt);

    rec = Parsed("--");
    EXPECT_EQ(LEV_COMMENT, rec.type);
    EXPECT_EQ(1, rec.active);
    EXPECT_STREQ("", rec.comment.text);

    rec = Parsed("--just a note, with a comma");
    EXPECT_STREQ("just a note, with a comma", rec.comment.text);

    rec = Parsed("BM,PNB7,FE12.5,--old tag");
    EXPECT_DOUBLE_EQ(12.5, rec.bm.elev);
    EXPECT_EQ(U, rec.bm.compElev);
    EXPECT_STREQ("old tag", rec.bm.desc);

    // Fields in any order, unknown tags ignored.
    rec = Parsed("FS,--desc,XX99,SD25.5,PNQ,ZE89.30000");
    EXPECT_STREQ("Q", rec.shot.pt);
    EXPECT_STREQ("desc", rec.shot.desc);
    EXPECT_NEAR(89.5 * kPi / 180.0, rec.shot.zenith, 1e-12);
    EXPECT_DOUBLE_EQ(25.5, rec.shot.slopeDist);

    // Both kinds of measurement: a digital-level shot that also carries the zenith.
    rec = Parsed("BS,PNP,ZE90.00000,SD12.000,VD1.500,HD30.000,--");
    EXPECT_TRUE(rec.shot.IsDigitalLevelShotType());
    EXPECT_DOUBLE_EQ(1.5, rec.shot.levelVd);
    EXPECT_NEAR(kPi / 2, rec.shot.zenith, 1e-12);

    // An empty zenith reads as 0; an empty distance stays unknown.
    rec = Parsed("BS,PNP,ZE,SD,--");
    EXPECT_EQ(0.0, rec.shot.zenith);
    EXPECT_EQ(U, rec.shot.slopeDist);

    // A description written by earlier versions with a bare comma is cut there.
    rec = Parsed("FS,PNP,VD1.000,HD2.000,--left,right");
    EXPECT_STREQ("left", rec.shot.desc);

    // Overlong values are cut to the record's fields.
    rec = Parsed(("BM,PN" + std::string(30, 'p') + ",EL1,--" + std::string(200, 'd')).c_str());
    EXPECT_EQ(10u, strlen(rec.bm.pt));
    EXPECT_EQ(52u, strlen(rec.bm.desc));
    rec = Parsed(("--" + std::string(300, 'c')).c_str());
    EXPECT_EQ(159u, strlen(rec.comment.text));

    LevelsShot shot;
    EXPECT_FALSE(shot.parse("B"));
    EXPECT_TRUE(shot.parse("BS,PNX,VD1,HD2"));
    EXPECT_TRUE(shot.IsDigitalLevelShotType());
}

// Malformed files give an error that names the file and the line; the good lines still load.
TEST(LevelFileTest, MalformedFilesAreReported)
{
    struct Case
    {
        const char* name;
        std::string bad;     // the malformed line, placed between two good ones
        const char* problem; // part of the error text
    };
    const std::vector<Case> cases = {
        {"truncated shot", "BS,PN1,ZE90.0000", "missing measurement fields"},
        {"truncated benchmark", "BM,PN1", "missing field EL"},
        {"wrong fields", "BM,XX1,YY2", "missing field PN"},
        {"header missing a field", "H1,PRp,OPo", "missing field LP"},
        {"unknown keyword", "QQ,PN1", "unknown record keyword"},
        {"no comma after the keyword", "BSPN1,ZE90,SD2", "no comma after the keyword"},
        {"a single character", "B", "line too short"},
        {"overlong line", "--" + std::string(5000, 'x'), "line longer than 1023 characters"},
        {"elevation not a number", "BM,PN1,ELabc,--", "field EL is not a number"},
        {"number with trailing text", "LS,HR1.5m", "field HR is not a number"},
        {"two decimal points", "LS,HR1.2.3", "field HR is not a number"},
        {"empty rod height", "LS,HR", "field HR is not a number"},
        {"number out of range", "BM,PN1,EL1e999,--", "field EL is not a number"},
        {"not a number", "FS,PN1,VDnan,HD3", "field VD is not a number"},
        {"infinite distance", "FS,PN1,ZE90,SDinf", "field SD is not a number"},
        {"minutes past 59", "BS,PN1,ZE90.7500,SD10", "field ZE is not a packed angle"},
        {"deleted record that is malformed", "--BS,PN1", "missing measurement fields"},
        {"binary bytes", std::string("BS,PN\x01\xff", 7) + std::string(1, '\0') + "zz",
         "missing measurement fields"},
    };
    ScratchDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ErrorCapture errors;
        const std::string path = dir.File("bad.lev");
        WriteAll(path, "BM,PNA,EL10.000000,--\n" + c.bad + "\nBS,PNA,VD1.000,HD20.000,--\n");
        LevelsFile file;
        LevelList list;
        EXPECT_FALSE(file.LoadLL(Path(path), list));
        EXPECT_EQ(30, errors.Code());
        const std::string text = errors.Text();
        EXPECT_NE(std::string::npos, text.find(path)) << text;
        EXPECT_NE(std::string::npos, text.find("line 2: ")) << text;
        EXPECT_NE(std::string::npos, text.find(c.problem)) << text;
        // The lines around it load and compute.
        ASSERT_EQ(2, list.getTtlRawObs());
        EXPECT_DOUBLE_EQ(11.0, list.GetLastHIElev());
    }
}

// A file cut at any byte loads, or reports what it could not read; it never fails silently.
TEST(LevelFileTest, EveryTruncationLoadsOrReports)
{
    ScratchDir dir;
    LevelList list;
    ReadingList r;
    r.AddTrigReading(40.5, 1.55, 0.0, 0);
    r.AddTrigReading(40.502, 2 * kPi - 1.5502, 0.0, 1);
    list.AddBMPlus("BM1", "cap, east", 1.5, 100.0, r);
    r.Clear();
    r.AddDigitalLevelReading(1.25, 30.0, 0);
    list.AddTPMinus("TP1", "", 1.5, r);
    const std::string whole = dir.File("whole.lev");
    ASSERT_TRUE(list.writeLevFile(Path(whole)));
    const std::string text = ReadAll(whole);

    const std::string cut = dir.File("cut.lev");
    for (size_t length = 0; length <= text.size(); ++length)
    {
        SCOPED_TRACE(length);
        ErrorCapture errors;
        WriteAll(cut, text.substr(0, length));
        LevelsFile file;
        LevelList loaded;
        if (!file.LoadLL(Path(cut), loaded))
        {
            EXPECT_EQ(30, errors.Code());
            EXPECT_NE(std::string::npos, errors.Text().find("line ")) << errors.Text();
        }
        EXPECT_LE(loaded.getTtlRawObs(), list.getTtlRawObs());
    }
}

TEST(LevelFileTest, UnreadableAndOddFiles)
{
    ScratchDir dir;
    ErrorCapture errors;
    LevelsFile file;
    LevelList list;
    const std::string missing = dir.File("none.lev");
    EXPECT_FALSE(LevelsFile::Exists(Path(missing)));
    EXPECT_FALSE(file.LoadLL(Path(missing), list));
    EXPECT_EQ(92, errors.Code());
    char name[256];
    list.GetOutputFile(name, sizeof name);
    EXPECT_EQ(missing, name); // the path is taken even when it cannot be opened

    EXPECT_FALSE(LevelsFile::Exists(Path(dir.Path())));

    // An empty file and blank lines are no error.
    const std::string empty = dir.File("empty.lev");
    WriteAll(empty, "");
    EXPECT_TRUE(LevelsFile::Exists(Path(empty)));
    EXPECT_TRUE(file.LoadLL(Path(empty), list));
    EXPECT_TRUE(list.IsEmpty());
    WriteAll(empty, "\n\r\n  \nLS,HR1.5\r\n");
    EXPECT_TRUE(file.LoadLL(Path(empty), list));
    EXPECT_EQ(1, list.getTtlRawObs());

    // Many malformed lines are counted in the one error.
    WriteAll(empty, "x1\nx2\nx3\n");
    EXPECT_FALSE(file.LoadLL(Path(empty), list));
    EXPECT_NE(std::string::npos,
              errors.Text().find("line 1: unknown record keyword (3 lines could not be read)"))
        << errors.Text();
}

TEST(LevelFileTest, HeadersOnly)
{
    ScratchDir dir;
    const std::string path = dir.File("h.lev");
    LevelsFile file;
    ASSERT_TRUE(file.Create(Path(path), L"Dam, east", L"K", L"3", L"2026-12-17", L"09:00", L"990", L"12"));
    String project, op, loop, date, time, pressure, temperature;
    ASSERT_TRUE(file.LoadHeaders(Path(path), project, op, loop, date, time, pressure, temperature));
    EXPECT_EQ(String(L"Dam, east"), project);
    EXPECT_EQ(String(L"3"), loop);
    EXPECT_EQ(String(L"12"), temperature);

    // Reading stops once both headers are seen; without "H2" its texts stay empty.
    WriteAll(path, "H1,PRp,OPo,LPl\nBM,PNA,EL1,--\nQQ garbage\n");
    temperature = L"old";
    ASSERT_TRUE(file.LoadHeaders(Path(path), project, op, loop, date, time, pressure, temperature));
    EXPECT_EQ(String(L"p"), project);
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_TRUE(temperature.IsEmpty());
    WriteAll(path, "H2,DTd,TMt,PRp,TPt\nH1,PRa,OPb,LPc\n" + std::string(3000, 'z') + "\n");
    ASSERT_TRUE(file.LoadHeaders(Path(path), project, op, loop, date, time, pressure, temperature));
    EXPECT_EQ(String(L"a"), project);
    EXPECT_EQ(String(L"d"), date);

    ErrorCapture errors;
    WriteAll(path, "H1,PRp\n");
    EXPECT_FALSE(file.LoadHeaders(Path(path), project, op, loop, date, time, pressure, temperature));
    EXPECT_NE(std::string::npos, errors.Text().find("missing field OP")) << errors.Text();
}

// A file whose last line was cut short keeps the next record on a line of its own.
TEST(LevelFileTest, AppendAfterACutLine)
{
    ScratchDir dir;
    const std::string path = dir.File("cut.lev");
    WriteAll(path, "BM,PNA,EL10.000000,--\nBS,PNA,VD1.0");
    LevelsFile file;
    ASSERT_TRUE(file.OpenForAppend(Path(path)));
    ASSERT_TRUE(file.WriteRec(Comment("next")));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ("BM,PNA,EL10.000000,--\nBS,PNA,VD1.0\n--next\n", ReadAll(path));
    EXPECT_FALSE(file.WriteRec(Comment("closed")));
}

TEST(LevelFileTest, ReplacingAFile)
{
    ScratchDir dir;
    ErrorCapture errors;
    const std::string path = dir.File("r.lev");
    WriteAll(path, "old content\n");
    LevelList list;
    list.addRawRec(Comment("new"));
    ASSERT_TRUE(list.writeLevFile(Path(path)));
    EXPECT_EQ("--new\n", ReadAll(path));

    // A folder cannot be replaced; nothing is left behind.
    const std::string folder = dir.File("folder.lev");
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(list.writeLevFile(Path(folder)));
    EXPECT_EQ(92, errors.Code());
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));

    // A folder that cannot be written to leaves the file as it was.
    if (geteuid() != 0)
    {
        std::filesystem::permissions(dir.Path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        LevelsFile file;
        EXPECT_FALSE(file.Create(Path(path), L"p", L"o", L"l", L"d", L"t", L"p", L"t"));
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
        EXPECT_EQ("--new\n", ReadAll(path));
    }

    // Creating an empty run's file gives only the headers.
    LevelsFile file;
    ASSERT_TRUE(file.Create(Path(path), L"", L"", L"", L"", L"", L"", L""));
    EXPECT_EQ("H1,PR,OP,LP\nH2,DT,TM,PR,TP\n", ReadAll(path));
}
