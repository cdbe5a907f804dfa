#include <cmath>
#include <core/points/CrdFile.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<unsigned char> ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

double DoubleAt(const std::vector<unsigned char>& b, size_t offset)
{
    double v = 0;
    std::memcpy(&v, b.data() + offset, 8);
    return v;
}

std::string Shell(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

class CrdFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/crdfile-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path CopyFixture(const char* name)
    {
        const fs::path to = dir_ / name;
        fs::copy_file(fs::path(ZYVANT_TEST_DATA) / "points" / name, to);
        return to;
    }
    int32_t Store(CrdFile& f, const char* name, double e, double n, double z, const char* d, int32_t mode = 0)
    {
        f.SetNextName(name);
        return f.WritePoint(e, n, z, d, mode, 0);
    }

    fs::path dir_;
};

// Settles every conflict with a fixed answer, or keeps the existing point.
class FixedResolver : public PointNameConflictResolver, public CrdFileObserver
{
public:
    std::string answer;
    bool keepExisting = false;
    int32_t* keep = nullptr;
    ErrorID Resolve(int32_t, const char*, const char*, char* out, const char*, const double*) override
    {
        if (keepExisting)
            *keep = 1;
        else
            std::snprintf(out, 256, "%s", answer.c_str());
        return 0;
    }
    void ReportOpenError(ErrorID code, const String&) override { openErrors.push_back(code); }
    void ReportInvalidNextName() override {}
    void FileCreated(int32_t, const String&, const String&) override { ++created; }
    int32_t PointLoaded(DrawListNode*, const char*, int32_t*) override { return 0; }
    PointNameConflictResolver* CreateConflictResolver(double*, int32_t* k, int32_t) override
    {
        keep = k;
        return this;
    }
    PointNodeReleaser* GetNodeReleaser() override { return nullptr; }
    void SetBusy(bool) override {}
    std::vector<ErrorID> openErrors;
    int created = 0;
};
} // namespace

TEST_F(CrdFileTest, NewFilesHaveTheirHeaders)
{
    CrdFile alpha;
    FixedResolver observer;
    alpha.SetObserver(&observer);
    alpha.SetPath(String((dir_ / "a.crd").c_str()));
    ASSERT_EQ(alpha.Open(0, 0, 0), 0);
    alpha.Close();
    auto a = ReadBytes(dir_ / "a.crd");
    ASSERT_EQ(a.size(), 104u);
    EXPECT_STREQ(reinterpret_cast<const char*>(a.data() + 72), "New CRD Format2");
    EXPECT_EQ(observer.created, 1);
    EXPECT_EQ(alpha.GetKind(), 1);

    CrdFile numeric;
    numeric.SetNewFileKind(0);
    numeric.SetPath(String((dir_ / "n.crd").c_str()));
    ASSERT_EQ(numeric.Open(0, 0, 0), 0);
    numeric.Close();
    auto n = ReadBytes(dir_ / "n.crd");
    ASSERT_EQ(n.size(), 56u);
    EXPECT_EQ(DoubleAt(n, 0), 0.0);
    EXPECT_GT(DoubleAt(n, 16), 2000.0101); // the creation date as YYYY.MMDD
    EXPECT_TRUE(numeric.IsEmpty());

    // A zero-length file is a numeric file with no points; a read-only one is refused.
    std::ofstream(dir_ / "zero.crd").close();
    CrdFile zero;
    zero.SetPath(String((dir_ / "zero.crd").c_str()));
    ASSERT_EQ(zero.Open(0, 0, 0), 0);
    EXPECT_EQ(zero.GetKind(), 0);
    EXPECT_TRUE(zero.IsEmpty());
    zero.Close();
    if (geteuid() != 0)
    {
        chmod((dir_ / "zero.crd").c_str(), 0444);
        zero.SetObserver(&observer);
        EXPECT_EQ(zero.Open(0, 0, 0), 92);
        ASSERT_FALSE(observer.openErrors.empty());
        EXPECT_EQ(observer.openErrors.back(), 24);
    }
}

TEST_F(CrdFileTest, OldAlphanumericFormIsSortedOnFirstOpen)
{
    const fs::path p = CopyFixture("old_format.crd");
    CrdFile f;
    f.SetPath(String(p.c_str()));
    ASSERT_EQ(f.Open(0, 0, 0), 0);
    f.Close();
    const auto expected = ReadBytes(fs::path(ZYVANT_TEST_DATA) / "points" / "old_format_converted.crd");
    EXPECT_EQ(ReadBytes(p), expected);
    EXPECT_STREQ(f.GetHighestName().GetNameChars(), "C3");
    ASSERT_EQ(f.Open(0, 0, 0), 0);
    f.Close();
    EXPECT_EQ(ReadBytes(p), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1); // no temporary left
}

TEST_F(CrdFileTest, AlphanumericStoreKeepsTheFileSorted)
{
    const fs::path p = CopyFixture("alpha_ac.crd");
    CrdFile f;
    f.SetPath(String(p.c_str()));
    ASSERT_EQ(Store(f, "b2", 20, 2, 200, "b's"), 1);
    EXPECT_EQ(ReadBytes(p), ReadBytes(fs::path(ZYVANT_TEST_DATA) / "points" / "alpha_abc.crd"));

    CrdPoint pt;
    pt.SetNameChars("c3");
    ASSERT_EQ(f.GetPoint(pt, 0), CRD_READ_OK);
    EXPECT_EQ(pt.GetEast(), 30.0);
    EXPECT_STREQ(pt.GetDescChars(), "c");
    // Names are upper-cased, separators become "_", long names are cut to 9 characters.
    ASSERT_EQ(Store(f, "c3", 31, 3, 300, "over"), 1);
    EXPECT_EQ(ReadBytes(p).size(), 104u + 3 * 66);
    ASSERT_EQ(Store(f, "pt-1,a", 1, 1, 1, ""), 1);
    EXPECT_STREQ(f.GetLastStored().GetNameChars(), "PT_1_A");
    ASSERT_EQ(Store(f, "ABCDEFGHIJKL", 1, 1, 1, "x"), 1);
    EXPECT_STREQ(f.GetLastStored().GetNameChars(), "ABCDEFGHI");
    pt.SetNameChars("missing");
    EXPECT_EQ(f.GetPoint(pt, 0), CRD_READ_NOT_FOUND);
    EXPECT_STREQ(pt.GetNameChars(), "missing");
    int unset = 0;
    pt.GetEast(&unset);
    EXPECT_EQ(unset, 1);
    double e, n, z;
    EXPECT_FALSE(f.GetPointCoordinates(pt, e, n, z));
    EXPECT_EQ(e, kMissingCrdValue);

    // Mode 2 stores a taken name under the next free one and leaves the existing point alone.
    ASSERT_EQ(Store(f, "A1", 9, 9, 9, "new", CRD_STORE_NEXT_FREE), 1);
    EXPECT_STREQ(f.GetLastStored().GetNameChars(), "A2");
    pt.SetNameChars("A1");
    ASSERT_EQ(f.GetPoint(pt, 0), CRD_READ_OK);
    EXPECT_EQ(pt.GetEast(), 10.0);
    f.LoadPointList();
    EXPECT_EQ(f.CountListedPoints(), 6);
    String range;
    f.GetRangeText(range);
    EXPECT_STREQ(range.c_char_str(), "A1-PT_1_A");
}

TEST_F(CrdFileTest, ConflictResolverAnswersAreFollowed)
{
    const fs::path p = CopyFixture("alpha_ac.crd");
    CrdFile f;
    FixedResolver resolver;
    f.SetObserver(&resolver);
    f.SetPath(String(p.c_str()));
    resolver.keepExisting = true;
    f.SetNextName("A1");
    EXPECT_EQ(f.WritePoint(5, 5, 5, "keep", 1, 1), 2);
    EXPECT_EQ(f.GetLastStored().GetEast(), 5.0);
    EXPECT_EQ(ReadBytes(p), ReadBytes(fs::path(ZYVANT_TEST_DATA) / "points" / "alpha_ac.crd"));
    resolver.keepExisting = false;
    resolver.answer = "z-9";
    f.SetNextName("A1");
    EXPECT_EQ(f.WritePoint(5, 5, 5, "moved", 1, 1), 1);
    EXPECT_STREQ(f.GetLastStored().GetNameChars(), "Z_9");
    EXPECT_STREQ(f.GetHighestName().GetNameChars(), "Z_9");
}

TEST_F(CrdFileTest, NumericStoreFillsGapsAndRefusesFarNumbers)
{
    const fs::path p = CopyFixture("numeric_5.crd");
    CrdFile f;
    f.SetPath(String(p.c_str()));
    ASSERT_EQ(Store(f, "10", 2, 1, 3, "ten"), 1);
    EXPECT_EQ(ReadBytes(p), ReadBytes(fs::path(ZYVANT_TEST_DATA) / "points" / "numeric_10.crd"));
    EXPECT_STREQ(f.GetHighestName().GetNameChars(), "10");

    // A number far beyond the end would write tens of megabytes of empty records.
    EXPECT_EQ(Store(f, "999999999", 1, 1, 1, "far"), 0);
    EXPECT_EQ(ReadBytes(p).size(), 11u * 56);

    struct Case
    {
        const char* name;
        int32_t result;
    } cases[] = {{"0", CRD_READ_BEFORE_START}, {"-5", CRD_READ_BEFORE_START}, {"X1", CRD_READ_NOT_FOUND},
                 {"11", CRD_READ_PAST_END},    {"7", CRD_READ_EMPTY},         {"3", CRD_READ_OK}};
    for (const Case& c : cases)
    {
        double e, n, z;
        PointId id;
        id.SetNameChars(c.name);
        EXPECT_EQ(f.GetPointXYZ(id, e, n, z), c.result) << c.name;
    }
    f.LoadPointList();
    EXPECT_EQ(f.CountListedPoints(), 6);

    // Deleting shortens the file after the new highest number.
    EXPECT_EQ(f.DeletePoints("6-10", 64, 1, String(L""), nullptr), 1);
    EXPECT_EQ(ReadBytes(p), ReadBytes(fs::path(ZYVANT_TEST_DATA) / "points" / "numeric_5.crd"));
    EXPECT_EQ(f.CountListedPoints(), 5);
}

TEST_F(CrdFileTest, AllPointsWordsApplyOnlyWhenAsked)
{
    const fs::path p = CopyFixture("alpha_ac.crd");
    CrdFile f;
    f.SetPath(String(p.c_str()));
    ASSERT_EQ(Store(f, "A", 1, 1, 1, "named A"), 1);
    std::vector<std::string> reported;
    auto status = [&](const String& s) { reported.push_back(s.c_char_str()); };
    EXPECT_EQ(f.DeletePoints("A", 64, 1, String(L"Deleted "), status), 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "Deleted A");
    EXPECT_EQ(ReadBytes(p), ReadBytes(fs::path(ZYVANT_TEST_DATA) / "points" / "alpha_ac.crd"));
    EXPECT_EQ(f.DeletePoints("all", 64, 0, String(L""), nullptr), 2);
    EXPECT_EQ(ReadBytes(p).size(), 104u);
    EXPECT_TRUE(f.IsEmpty());
}

TEST_F(CrdFileTest, SqliteFormStoresUpdatesAndDeletes)
{
    const fs::path p = dir_ / "job.CRDB";
    CrdFile f;
    FixedResolver observer;
    f.SetObserver(&observer);
    f.SetErrorLogFolder(dir_.c_str());
    f.SetPath(String(p.c_str()));
    ASSERT_EQ(f.Open(0, 1, 0), 0);
    EXPECT_EQ(f.GetKind(), 2);
    EXPECT_EQ(f.GetRowCount(), 0);
    EXPECT_EQ(observer.created, 1);
    for (int i = 1; i <= 12; ++i)
    {
        const std::string name = std::to_string(i);
        ASSERT_EQ(Store(f, name.c_str(), i, i * 10, 0.5, "d"), 1);
        f.InsertListedPoint(f.GetLastStored().GetNameChars(), i, i * 10, 0.5, "d");
    }
    const std::string quoted = "O'Brien's; DROP TABLE Coordinates;--";
    ASSERT_EQ(Store(f, "it's", 1, 2, 3, quoted.c_str()), 1);
    f.InsertListedPoint("IT'S", 1, 2, 3, quoted.c_str());
    EXPECT_EQ(f.GetRowCount(), 13);
    ASSERT_EQ(Store(f, "5", 55, 55, 55, "updated"), 1);
    EXPECT_EQ(f.GetRowCount(), 13);

    // A failed insert is rolled back and reported; the next store still works.
    f.SetAlwaysInsert(true);
    EXPECT_EQ(Store(f, "5", 1, 1, 1, "dup"), 0);
    f.SetAlwaysInsert(false);
    ASSERT_EQ(Store(f, "6", 66, 66, 66, "after failure"), 1);
    EXPECT_TRUE(fs::exists(dir_ / "rdberror.log"));

    f.Close();
    EXPECT_EQ(Shell("sqlite3 '" + p.string() + "' 'PRAGMA integrity_check;'"), "ok\n");
    EXPECT_EQ(Shell("sqlite3 '" + p.string() + "' \"SELECT D FROM Coordinates WHERE P='IT''S';\""),
              quoted + "\n");
    EXPECT_EQ(Shell("sqlite3 '" + p.string() + "' \"SELECT N, E, D FROM Coordinates WHERE P='6';\""),
              "66.0|66.0|after failure\n");

    CrdFile again;
    again.SetPath(String(p.c_str()));
    again.LoadPointList();
    EXPECT_EQ(again.CountListedPoints(), 13);
    EXPECT_STREQ(again.GetHighestName().GetNameChars(), "IT'S");
    CrdPoint pt;
    pt.SetNameChars("5");
    ASSERT_EQ(again.Open(0, 0, 0), 0);
    ASSERT_EQ(again.GetPoint(pt, 0), CRD_READ_OK);
    EXPECT_EQ(pt.GetEast(), 55.0);
    int32_t deleted = 0;
    ASSERT_EQ(again.DeleteTablePoints(String(L""), deleted, "5-9", 64, 0, nullptr), 1);
    EXPECT_EQ(deleted, 5);
    std::vector<std::string> left;
    for (DrawListNode* n = again.GetPointList(); n; n = n->next)
        left.push_back(n->name);
    EXPECT_EQ(left, (std::vector<std::string>{"1", "2", "3", "4", "10", "11", "12", "IT'S"}));
    EXPECT_EQ(again.DeletePoints("ALL", 64, 0, String(L""), nullptr), 8);
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_EQ(again.CountListedPoints(), 0);
    again.Close();
    EXPECT_EQ(Shell("sqlite3 '" + p.string() + "' 'SELECT COUNT(*) FROM Coordinates;'"), "0\n");
}

TEST_F(CrdFileTest, SqliteFileWrittenByOthersIsRead)
{
    const fs::path p = dir_ / "other.crdb";
    Shell("sqlite3 '" + p.string() +
          "' \"CREATE TABLE Coordinates (P char(255) CONSTRAINT PointID PRIMARY KEY, N double, E double, Z "
          "double, D "
          "char(255)); INSERT INTO Coordinates VALUES ('B7', 1.5, 2.5, 3.5, 'kerb'), ('A10', 4, 5, 6, NULL), "
          "('A9', 7, 8, 9, 'x');\"");
    CrdFile f;
    f.SetPath(String(p.c_str()));
    f.LoadPointList();
    std::vector<std::string> names;
    for (DrawListNode* n = f.GetPointList(); n; n = n->next)
        names.push_back(n->name);
    EXPECT_EQ(names, (std::vector<std::string>{"A9", "A10", "B7"}));
    EXPECT_STREQ(f.GetNextName().GetNameChars(), "B8");
    EXPECT_EQ(f.GetPointList()->next->description, std::string());
    double e, n, z;
    PointId id;
    id.SetNameChars("b7");
    ASSERT_TRUE(f.GetPointCoordinates(id, e, n, z));
    EXPECT_EQ(e, 2.5);
    EXPECT_EQ(n, 1.5);

    // A table without its five columns does not open.
    const fs::path bad = dir_ / "bad.crdb";
    Shell("sqlite3 '" + bad.string() + "' 'CREATE TABLE Coordinates (P, N, E, Z);'");
    CrdFile g;
    g.SetPath(String(bad.c_str()));
    EXPECT_EQ(g.Open(1, 1, 0), 92);
}

TEST_F(CrdFileTest, BatchedImportsWriteEveryForm)
{
    for (const char* name : {"batch.crd", "batch.crdb"})
    {
        CrdFile f;
        f.SetPath(String((dir_ / name).c_str()));
        ASSERT_EQ(f.Open(0, 1, 0), 0);
        f.BeginBatch();
        for (const char* id : {"C3", "A1", "B2", "A1"})
            ASSERT_EQ(Store(f, id, 1, 2, 3, id), 1) << name << " " << id;
        f.EndBatch();
        f.Close();
        CrdFile g;
        g.SetPath(String((dir_ / name).c_str()));
        g.LoadPointList();
        EXPECT_EQ(g.CountListedPoints(), 3) << name;
        EXPECT_STREQ(g.GetHighestName().GetNameChars(), "C3") << name;
    }
}

TEST_F(CrdFileTest, TruncatedFilesOpenWithoutHarm)
{
    const auto full = ReadBytes(fs::path(ZYVANT_TEST_DATA) / "points" / "alpha_abc.crd");
    for (size_t len = 0; len < full.size(); len += 7)
    {
        const fs::path p = dir_ / ("t" + std::to_string(len) + ".crd");
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(full.data()), len);
        CrdFile f;
        f.SetPath(String(p.c_str()));
        f.LoadPointList();
        EXPECT_LE(f.CountListedPoints(), 3);
        EXPECT_EQ(ReadBytes(p).size(), len);
    }
}

TEST(CrdFileNames, StepsNames)
{
    struct Case
    {
        const char* name;
        int32_t step;
        int32_t kind;
        const char* expected;
    } cases[] = {
        {"9", 1, 0, "10"},
        {"1", -1, 0, "1"},
        {"5", -10, 0, "5"},
        {"999999999", 1, 0, "999999999"},
        {"A9", 1, 1, "A10"},
        {"A09", 1, 1, "A10"},
        {"A009", 1, 1, "A010"},
        {"PT", 1, 1, "PT1"},
        {"PT", 5, 1, "PT5"},
        {"12A", 1, 1, "12B"},
        {"12Z", 1, 1, "13A"},
        {"12AZ", 1, 1, "12BZ"},
        {"13A", -1, 1, "12Z"},
        {"A1B2", 1, 1, "A1B3"},
        {"ABCDEFGHZ", 1, 1, "ABCDEFGIZ"},
        {"1234567890123", 1, 2, "1234567890124"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrdFile::IncrementNameText(c.name, c.step, c.kind, c.kind == 2 ? 255 : 9), c.expected)
            << c.name << " " << c.step;

    CrdFile f;
    for (auto [value, expected] : {std::pair{0, 1}, {101, 1}, {-101, 1}, {-5, -5}, {100, 100}})
    {
        f.SetIncrement(value);
        EXPECT_EQ(f.GetIncrement(), expected) << value;
    }
}

TEST(CrdFileNames, PointListTexts)
{
    CrdFile f;
    struct Case
    {
        const char* name;
        const char* list;
        int32_t noAll;
        int32_t covered;
    } cases[] = {
        {"3", "1-5", 0, 1},   {"5", "1-5", 0, 1}, {"3", "5-1", 0, 1},       {"9", "1-5,9", 0, 1},
        {"7", "1-5,9", 0, 0}, {"X", "*", 0, 1},   {"X", "all", 0, 1},       {"X", "ALL", 1, 0},
        {"A", "A", 1, 1},     {"B", "A", 1, 0},   {"A12", "a10-a20", 0, 1}, {"A2", "a10-a20", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.IsNameInPointList(c.name, c.list, 64, c.noAll), c.covered) << c.name << " in " << c.list;

    EXPECT_TRUE(IsPointListText("12-20", true));
    EXPECT_TRUE(IsPointListText("5,7", false));
    EXPECT_FALSE(IsPointListText("A12", true));
    EXPECT_TRUE(IsPointListText("   ", true));
    EXPECT_FALSE(IsPointListText((std::string(256, 'x') + "-1").c_str(), true));
}

TEST_F(CrdFileTest, StaleWorkingCopyGoesOnlyWhenTheJobHoldsAsMuch)
{
    const fs::path p = CopyFixture("alpha_abc.crd");
    const fs::path copy = dir_ / "$alpha_abc$.crd";
    fs::copy_file(fs::path(ZYVANT_TEST_DATA) / "points" / "alpha_ac.crd", copy);
    CrdFile f;
    f.SetPath(String(p.c_str()));
    EXPECT_EQ(f.GetWorkingCopyPath(), copy.string());
    f.OpenAtStart();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_STREQ(f.GetNextName().GetNameChars(), "C4");

    const fs::path small = CopyFixture("alpha_ac.crd");
    const fs::path bigCopy = dir_ / "$alpha_ac$.crd";
    fs::copy_file(p, bigCopy);
    CrdFile g;
    g.SetPath(String(small.c_str()));
    g.OpenAtStart();
    EXPECT_TRUE(fs::exists(bigCopy));
}

TEST_F(CrdFileTest, ScanningAndSteppingThroughStoredPoints)
{
    const fs::path p = CopyFixture("alpha_abc.crd");
    CrdFile alpha;
    alpha.SetPath(String(p.c_str()));
    long position = 0;
    alpha.BeginScan(position);
    EXPECT_EQ(position, 38);
    ASSERT_EQ(alpha.Open(0, 0, 0), 0);
    std::vector<std::string> seen;
    CrdPoint pt;
    int32_t r;
    while ((r = alpha.ReadNextPoint(pt, position, 1)) != CRD_READ_PAST_END)
        if (r == CRD_READ_OK)
            seen.push_back(pt.GetNameChars());
    alpha.Close();
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "B2", "C3"}));

    PointId id;
    bool wrapped = false;
    id.SetNameChars("C3");
    ASSERT_TRUE(alpha.GetNextPoint(id, wrapped));
    EXPECT_STREQ(id.GetNameChars(), "A1");
    EXPECT_TRUE(wrapped);
    ASSERT_TRUE(alpha.GetPreviousPoint(id, wrapped));
    EXPECT_STREQ(id.GetNameChars(), "C3");
    EXPECT_TRUE(wrapped);
    id.SetNameChars("B1");
    ASSERT_TRUE(alpha.GetNextPoint(id, wrapped));
    EXPECT_STREQ(id.GetNameChars(), "B2");
    EXPECT_FALSE(wrapped);

    const fs::path n = CopyFixture("numeric_5.crd");
    CrdFile numeric;
    numeric.SetPath(String(n.c_str()));
    ASSERT_EQ(numeric.DeletePoints("3-4", 64, 1, String(L""), nullptr), 2);
    id.SetNameChars("2");
    ASSERT_TRUE(numeric.GetNextPoint(id, wrapped));
    EXPECT_STREQ(id.GetNameChars(), "5");
    ASSERT_TRUE(numeric.GetNextPoint(id, wrapped));
    EXPECT_STREQ(id.GetNameChars(), "1");
    EXPECT_FALSE(wrapped);
    id.SetNameChars("0");
    ASSERT_TRUE(numeric.GetPreviousPoint(id, wrapped));
    EXPECT_STREQ(id.GetNameChars(), "5");
    EXPECT_TRUE(wrapped);
}

TEST_F(CrdFileTest, TakingPointsFromListTexts)
{
    const fs::path n = CopyFixture("numeric_10.crd");
    CrdFile numeric;
    numeric.SetPath(String(n.c_str()));
    std::string text = "1-100,X", first;
    std::vector<std::string> taken;
    for (int guard = 0; guard < 20 && !text.empty(); ++guard)
    {
        numeric.TakeFirstOfList(first, text, true);
        taken.push_back(first);
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"1", "2", "3", "4", "5", "10", "X"}));
    text = "ALL";
    numeric.TakeFirstOfList(first, text, true);
    EXPECT_EQ(first, "1");
    EXPECT_EQ(text, "2-10");

    const fs::path a = CopyFixture("alpha_abc.crd");
    CrdFile alpha;
    alpha.SetPath(String(a.c_str()));
    text = "c3-a1";
    taken.clear();
    for (int guard = 0; guard < 20 && !text.empty(); ++guard)
    {
        alpha.TakeFirstOfList(first, text, true);
        taken.push_back(first);
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"C3", "B2", "A1"}));
}

TEST_F(CrdFileTest, HostileNamesAndValues)
{
    const fs::path p = dir_ / "names.crdb";
    CrdFile f;
    f.SetPath(String(p.c_str()));
    ASSERT_EQ(f.Open(0, 1, 0), 0);
    const std::string longName(300, 'q');
    ASSERT_EQ(Store(f, longName.c_str(), 1, 2, 3, std::string(300, 'd').c_str()), 1);
    EXPECT_EQ(std::string(f.GetLastStored().GetNameChars()).size(), 255u);
    EXPECT_EQ(std::string(f.GetLastStored().GetDescChars()).size(), 255u);
    EXPECT_EQ(Store(f, "   ", 1, 2, 3, ""), -2); // a blank name is no name
    ASSERT_EQ(Store(f, "Żółw", 1, 2, 3, "non-ASCII"), 1);
    // Stored again without the point list knowing it: the row is updated, not lost.
    ASSERT_EQ(Store(f, "Żółw", 4, 5, 6, "again"), 1);
    f.Close();
    EXPECT_EQ(Shell("sqlite3 '" + p.string() + "' \"SELECT E, D FROM Coordinates WHERE length(P) = 4;\""),
              "4.0|again\n");
    EXPECT_EQ(Shell("sqlite3 '" + p.string() + "' 'SELECT length(P) FROM Coordinates ORDER BY 1;'"),
              "4\n255\n");

    // A record holding NaN coordinates reads back as stored, without harm.
    const fs::path a = CopyFixture("alpha_ac.crd");
    CrdFile alpha;
    alpha.SetPath(String(a.c_str()));
    ASSERT_EQ(Store(alpha, "N1", std::nan(""), 1, 1, "nan"), 1);
    CrdPoint pt;
    pt.SetNameChars("N1");
    ASSERT_EQ(alpha.GetPoint(pt, 0), CRD_READ_OK);
    EXPECT_TRUE(std::isnan(pt.GetEast()));

    FILE* file = std::fopen(a.c_str(), "rb");
    bool found = false;
    EXPECT_EQ(IsNewCrdFormatHeader(file, &found), 1);
    EXPECT_TRUE(found);
    std::fclose(file);
}
