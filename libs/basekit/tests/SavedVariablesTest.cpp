#include <basekit/Errors.h>
#include <basekit/SavedVariables.h>
#include <basekit/String.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>

namespace fs = std::filesystem;

namespace
{

// Error texts that show the argument, so a test can see what was recorded.
bool TextWithArgument(ErrorID code, String& text)
{
    text = String::Format(L"error %d: %%s", int(code));
    return true;
}

class SavedVariablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/savedvarsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = (m_dir / "settings.txt").string();
        m_oldTextFunction = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(TextWithArgument);
        g_errors->FlushErrors();
    }
    void TearDown() override
    {
        g_errors->AssignGetStringFunction(m_oldTextFunction);
        g_errors->FlushErrors();
        fs::remove_all(m_dir);
    }

    std::string ReadFile() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const std::string& content) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    static std::string Line(const std::string& text, size_t length)
    {
        std::string line = text;
        line.resize(length - 2, ' ');
        return line + "\r\n";
    }
    size_t FilesInDir() const
    {
        return size_t(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }

    fs::path m_dir;
    std::string m_path;
    GetErrorStringFunction m_oldTextFunction = nullptr;
};

// The set of the example layout: two short variables and a long one.
struct ExampleSet
{
    explicit ExampleSet(const std::string& path)
    {
        set.Initialize();
        set.SetPathName(String(path.c_str()));
    }
    SavedVariables set;
    SavedDouble lat{&set, "m_lat", 1.5};
    SavedInteger n{&set, "m_n", -1};
    SavedLongTString file{&set, "m_file", L"C:\\jobs\\a.job"};
};

} // namespace

TEST_F(SavedVariablesTest, WriteAllProducesFixedLengthLines)
{
    ExampleSet s(m_path);
    s.set.Initialize();
    ASSERT_EQ(s.set.WriteAll(), 0);
    std::string content = ReadFile();
    ASSERT_EQ(content.size(), 640u);
    EXPECT_EQ(content.substr(0, 64), "m_lat=1.500000000000000" + std::string(39, ' ') + "\r\n");
    EXPECT_EQ(content.substr(64, 64), Line("m_n=-1", 64));
    EXPECT_EQ(content.substr(128), Line("m_file=C:\\jobs\\a.job", 512));
    // Written through a file beside the target that is renamed over it.
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(SavedVariablesTest, FileOffsets)
{
    SavedVariables set;
    SavedInteger a(&set, "a", 0), b(&set, "b", 0), c(&set, "c", 0);
    SavedLongString d(&set, "d", ""), e(&set, "e", "");
    set.Initialize();
    EXPECT_EQ(set.FileOffsetFromIndex(-1), -1);
    EXPECT_EQ(set.FileOffsetFromIndex(0), 0);
    EXPECT_EQ(set.FileOffsetFromIndex(3), 192);
    EXPECT_EQ(set.FileOffsetFromIndex(4), 704);
    EXPECT_EQ(set.FindFileOffset(&e), 704);
    EXPECT_EQ(set.FindFileOffset(nullptr), -1);
}

TEST_F(SavedVariablesTest, ReadAllRoundTripsEveryKind)
{
    {
        SavedVariables set;
        SavedBool b(&set, "b", true);
        SavedInteger i(&set, "i", -123456);
        SavedLong l(&set, "l", 2147483647L);
        SavedDouble d(&set, "d", -0.1);
        SavedShortString s(&set, "s", "short text");
        SavedLongString ls(&set, "ls", "long text");
        SavedLongTString lt(&set, "lt", L"wide \u00e9t\u00e9");
        set.Initialize();
        set.SetPathName(String(m_path.c_str()));
        ASSERT_EQ(set.WriteAll(), 0);
    }
    SavedVariables set;
    SavedBool b(&set, "b", false);
    SavedInteger i(&set, "i", 0);
    SavedLong l(&set, "l", 0L);
    SavedDouble d(&set, "d", 0.0);
    SavedShortString s(&set, "s", "");
    SavedLongString ls(&set, "ls", "");
    SavedLongTString lt(&set, "lt", L"");
    set.Initialize();
    set.SetPathName(String(m_path.c_str()));
    ASSERT_EQ(set.ReadAll(), 0);
    EXPECT_TRUE(bool(b));
    EXPECT_EQ(int(i), -123456);
    EXPECT_EQ(long(l), 2147483647L);
    EXPECT_DOUBLE_EQ(double(d), -0.1);
    EXPECT_STREQ(static_cast<const char*>(s), "short text");
    EXPECT_STREQ(static_cast<const char*>(ls), "long text");
    EXPECT_STREQ(static_cast<const wchar_t*>(lt), L"wide \u00e9t\u00e9");
    EXPECT_FALSE(b.IsChanged() || i.IsChanged() || lt.IsChanged());
}

TEST_F(SavedVariablesTest, BoolTextsAndAssignments)
{
    SavedVariables set;
    SavedBool b(&set, "b", false);
    struct Case
    {
        const char* text;
        bool expected;
    };
    for (const Case& c :
         {Case{"2", true}, Case{"1", true}, Case{"0", false}, Case{"00", false}, Case{"-1", false},
          Case{"abc", false}, Case{"", false}, Case{"99999999999999999999", true}})
    {
        b.SetValueText(c.text);
        EXPECT_EQ(bool(b), c.expected) << c.text;
    }
    char buf[8];
    b = true;
    b.GetValueText(buf, sizeof buf);
    EXPECT_STREQ(buf, "1");

    SavedBool fromInt(&set, "i", 2);
    EXPECT_FALSE(bool(fromInt));
    fromInt = true;
    fromInt.ClearChanged();
    fromInt = 2;
    EXPECT_FALSE(bool(fromInt));
    EXPECT_TRUE(fromInt.IsChanged());
    EXPECT_TRUE(!fromInt);
    EXPECT_EQ(int(fromInt), 0);
}

TEST_F(SavedVariablesTest, ChangedFlagFollowsValueChanges)
{
    SavedVariables set;
    SavedDouble d(&set, "d", 0.1);
    char buf[64];
    d.GetValueText(buf, sizeof buf);
    EXPECT_STREQ(buf, "0.100000000000000");
    d = 0.1;
    EXPECT_FALSE(d.IsChanged());
    d = std::nan("");
    EXPECT_TRUE(d.IsChanged());
    d.ClearChanged();
    d = std::nan("");
    EXPECT_TRUE(d.IsChanged());

    SavedShortString s(&set, "s", "abc");
    s = "abc";
    EXPECT_FALSE(s.IsChanged());
    s = String(L"abd");
    EXPECT_TRUE(s.IsChanged());
    EXPECT_STREQ(static_cast<const char*>(s), "abd");
    s = nullptr;
    EXPECT_TRUE(s.IsEmpty());

    SavedLongTString t(&set, "t", L"x");
    t = L"x";
    EXPECT_FALSE(t.IsChanged());
    t = String(L"y");
    EXPECT_TRUE(t.IsChanged());
}

TEST_F(SavedVariablesTest, ValuesAreCutToTheirRoomAndTrimmedOnRead)
{
    std::string longText(100, 'x');
    {
        SavedVariables set;
        SavedShortString s(&set, "name", longText.c_str());
        SavedShortString padded(&set, "p", "value \t ");
        set.Initialize();
        set.SetPathName(String(m_path.c_str()));
        ASSERT_EQ(set.WriteAll(), 0);
    }
    SavedVariables set;
    SavedShortString s(&set, "name", "");
    SavedShortString padded(&set, "p", "");
    set.Initialize();
    set.SetPathName(String(m_path.c_str()));
    ASSERT_EQ(set.ReadAll(), 0);
    // 64 - 4 ("name") - 4 ("=", one blank, CR LF) bytes of room.
    EXPECT_EQ(std::string(static_cast<const char*>(s)), std::string(56, 'x'));
    EXPECT_STREQ(static_cast<const char*>(padded), "value");
}

TEST_F(SavedVariablesTest, LargeDoublesKeepTheirValue)
{
    for (double v : {1e100, -1.7976931348623157e308, 123456789012345.5})
    {
        {
            SavedVariables set;
            SavedDouble d(&set, "d", v);
            set.Initialize();
            set.SetPathName(String(m_path.c_str()));
            ASSERT_EQ(set.WriteAll(), 0);
        }
        SavedVariables set;
        SavedDouble d(&set, "d", 0.0);
        set.Initialize();
        set.SetPathName(String(m_path.c_str()));
        ASSERT_EQ(set.ReadAll(), 0);
        EXPECT_EQ(double(d), v);
    }
}

TEST_F(SavedVariablesTest, LineBreaksInValuesCannotForgeOtherLines)
{
    {
        SavedVariables set;
        SavedShortString note(&set, "note", "a\nadmin=1\r");
        SavedBool admin(&set, "admin", false);
        set.Initialize();
        set.SetPathName(String(m_path.c_str()));
        ASSERT_EQ(set.WriteAll(), 0);
    }
    EXPECT_EQ(ReadFile().size(), 128u);
    SavedVariables set;
    SavedShortString note(&set, "note", "");
    SavedBool admin(&set, "admin", false);
    set.Initialize();
    set.SetPathName(String(m_path.c_str()));
    ASSERT_EQ(set.ReadAll(), 0);
    EXPECT_FALSE(bool(admin));
    EXPECT_STREQ(static_cast<const char*>(note), "a admin=1");
}

TEST_F(SavedVariablesTest, WrongSizeFileIsReadThenRewrittenWhole)
{
    struct Case
    {
        const char* what;
        std::string content;
    };
    const std::string good = Line("m_lat=2.5", 64) + Line("m_n=7", 64);
    for (const Case& c : {Case{"extra unknown line", good + Line("other=1", 64) + Line("m_file=f", 512)},
                          Case{"long line missing", good},
                          Case{"last line short", good + Line("m_file=f", 512).substr(0, 300)}})
    {
        WriteFile(c.content);
        ExampleSet s(m_path);
        s.set.Initialize();
        g_errors->FlushErrors();
        EXPECT_EQ(s.set.ReadAll(), 23) << c.what;
        EXPECT_NE(std::wstring(g_errors->GetLastErrorString().c_str()).find(L"settings.txt"),
                  std::wstring::npos);
        EXPECT_EQ(double(s.lat), 2.5) << c.what;
        EXPECT_EQ(int(s.n), 7) << c.what;
        s.n = 8;
        ASSERT_EQ(s.set.WriteChanged(), 0) << c.what;
        std::string content = ReadFile();
        ASSERT_EQ(content.size(), 640u) << c.what;
        EXPECT_EQ(content.substr(64, 64), Line("m_n=8", 64));
    }
}

TEST_F(SavedVariablesTest, LaterDuplicateLineWins)
{
    WriteFile(Line("m_n=1", 64) + Line("m_n=2", 64));
    SavedVariables set;
    SavedInteger a(&set, "m_n", 0);
    SavedInteger b(&set, "other", 0);
    set.Initialize();
    set.SetPathName(String(m_path.c_str()));
    EXPECT_EQ(set.ReadAll(), 0);
    EXPECT_EQ(int(a), 2);
    EXPECT_EQ(int(b), 0);
}

TEST_F(SavedVariablesTest, MalformedFilesNeverCrash)
{
    std::string nul("m_n=5\0junk=3", 12);
    std::string noNewline(5000, 'y');
    struct Case
    {
        const char* what;
        std::string content;
        ErrorID expected;
    };
    for (const Case& c : {
             Case{"empty", "", 23},
             Case{"no equals", Line("garbage", 64) + Line("more", 576), 0},
             Case{"embedded nul", nul + std::string(640 - nul.size(), ' '), 0},
             Case{"one long line", noNewline, 23},
             Case{"overflowing number", Line("m_n=99999999999999999999999", 64) + std::string(576, '\n'), 0},
             Case{"equals only", std::string(640, '='), 0},
             Case{"binary", std::string(640, '\xff'), 0},
             Case{"oversized", std::string(1 << 20, 'z'), 23},
         })
    {
        WriteFile(c.content);
        ExampleSet s(m_path);
        s.set.Initialize();
        g_errors->FlushErrors();
        EXPECT_EQ(s.set.ReadAll(), c.expected) << c.what;
        if (c.expected)
        {
            EXPECT_EQ(g_errors->GetLastErrorCode(), c.expected) << c.what;
        }
    }
    // The overflowing number is clamped, not wrapped.
    WriteFile(Line("m_n=99999999999999999999999", 64) + std::string(576, '\n'));
    ExampleSet s(m_path);
    s.set.Initialize();
    s.set.ReadAll();
    EXPECT_EQ(int(s.n), std::numeric_limits<int32_t>::max());
}

TEST_F(SavedVariablesTest, MissingFile)
{
    ExampleSet s(m_path);
    s.set.Initialize();
    EXPECT_EQ(s.set.ReadAll(), 25);
    EXPECT_EQ(int(s.n), -1);
    // Nothing changed: no file is opened, so no error.
    EXPECT_EQ(s.set.WriteChanged(), 0);
    s.n = 3;
    EXPECT_EQ(s.set.WriteChanged(), 25);
    EXPECT_TRUE(s.n.IsChanged());
    // A single write falls back to writing the whole file.
    EXPECT_EQ(s.n.Write(), 0);
    EXPECT_EQ(ReadFile().size(), 640u);
    EXPECT_FALSE(s.n.IsChanged());
}

TEST_F(SavedVariablesTest, WriteChangedRewritesOnlyChangedLinesInPlace)
{
    ExampleSet s(m_path);
    s.set.Initialize();
    ASSERT_EQ(s.set.WriteAll(), 0);
    // Mark the unchanged line so that a rewrite of it would show.
    std::string content = ReadFile();
    content[62] = '#';
    WriteFile(content);
    s.file = L"D:\\other.job";
    ASSERT_EQ(s.set.WriteChanged(), 0);
    content = ReadFile();
    EXPECT_EQ(content[62], '#');
    EXPECT_EQ(content.substr(128), Line("m_file=D:\\other.job", 512));
    EXPECT_FALSE(s.file.IsChanged());
}

TEST_F(SavedVariablesTest, WriteErrors)
{
    // A variable of another set is not in this one.
    struct OpenSet : SavedVariables
    {
        using SavedVariables::Write;
    } set;
    set.SetPathName(String(m_path.c_str()));
    SavedVariables other;
    SavedInteger stray(&other, "stray", 1);
    EXPECT_EQ(set.Write(nullptr, &stray, -1), 25);
    EXPECT_NE(std::wstring(g_errors->GetLastErrorString().c_str()).find(L"stray"), std::wstring::npos);
    SavedVariables empty;
    EXPECT_EQ(empty.WriteChanged(), 0);

    // A folder that does not exist: nothing is written, the change stays.
    ExampleSet bad((m_dir / "missing" / "x.txt").string());
    bad.set.Initialize();
    bad.n = 5;
    EXPECT_EQ(bad.set.WriteAll(), 25);
    EXPECT_TRUE(bad.n.IsChanged());
    EXPECT_EQ(bad.n.Write(), 25);
    EXPECT_EQ(FilesInDir(), 0u);
}
