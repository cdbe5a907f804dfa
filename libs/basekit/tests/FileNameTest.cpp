#include <algorithm>
#include <basekit/FileName.h>
#include <basekit/KorvaneTime.h>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

std::wstring W(String const& s)
{
    wchar_t const* p = s.c_str();
    return p != nullptr ? std::wstring(p, s.Length()) : std::wstring();
}

std::vector<std::wstring> Dirs(FileName const& f)
{
    std::vector<std::wstring> out;
    for (String const& d : f.GetDirs())
        out.push_back(W(d));
    return out;
}

using D = std::vector<std::wstring>;

// A system path in the program's own form: backslashes.
std::wstring Dos(fs::path const& p)
{
    std::wstring w = p.wstring();
    for (wchar_t& c : w)
        if (c == L'/')
            c = L'\\';
    return w;
}

class FileNameFsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        m_dir = fs::temp_directory_path() / ("filenametest-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    String P(std::wstring const& name) const { return String((Dos(m_dir) + L"\\" + name).c_str()); }
    void Write(std::string const& name, std::string const& content)
    {
        std::ofstream((m_dir / name).string(), std::ios::binary) << content;
    }
    fs::path m_dir;
};

} // namespace

TEST(FileNameTest, FullPathsSplitAndRebuild)
{
    struct Case
    {
        wchar_t const* text;
        D dirs;
        bool absolute;
        wchar_t const* name;
        wchar_t const* ext;
        bool hasExt;
        wchar_t const* fullPath;
    };
    Case const cases[] = {
        {L"", {}, false, L"", L"", false, L""},
        {L"\\", {}, true, L"", L"", false, L"\\"},
        {L"file.", {}, false, L"file", L"", true, L"file."},
        {L"a.b.c", {}, false, L"a.b", L"c", true, L"a.b.c"},
        {L".profile", {}, false, L".profile", L"", false, L".profile"},
        {L"dir.d\\file", {L"dir.d"}, false, L"file", L"", false, L"dir.d\\file"},
        {L"a\\\\b\\c", {L"a", L"b"}, false, L"c", L"", false, L"a\\b\\c"},
        {L"C:\\x\\y.z", {L"C:", L"x"}, false, L"y", L"z", true, L"C:\\x\\y.z"},
        {L"\\\\server\\share\\f.txt",
         {L"server:", L"share"},
         false,
         L"f",
         L"txt",
         true,
         L"server:\\share\\f.txt"},
        {L"/usr/local/x.tar.gz", {L"usr", L"local"}, true, L"x.tar", L"gz", true, L"\\usr\\local\\x.tar.gz"},
        {L"a/b\\c/", {L"a", L"b", L"c"}, false, L"", L"", false, L"a\\b\\c\\"},
        {L"\\f.txt", {}, true, L"f", L"txt", true, L"\\f.txt"},
        // A last ".." reads as the name "." with an empty extension.
        {L"..\\x\\..", {L"..", L"x"}, false, L".", L"", true, L"..\\x\\.."},
        {L"\\a\\.hidden", {L"a"}, true, L".hidden", L"", false, L"\\a\\.hidden"},
        {L"\\\\\\", {}, true, L"", L"", false, L"\\"},
    };
    for (Case const& c : cases)
    {
        FileName f(String(c.text), PATH_FORMAT_NATIVE);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Dirs(f), c.dirs);
        EXPECT_EQ(f.IsAbsolute(), c.absolute);
        EXPECT_EQ(f.IsRelative(), !c.absolute);
        EXPECT_EQ(W(f.GetName()), c.name);
        EXPECT_EQ(W(f.GetExt()), c.ext);
        EXPECT_EQ(f.HasExt(), c.hasExt);
        EXPECT_EQ(W(f.GetFullPath()), c.fullPath);
        EXPECT_FALSE(f.HasVolume());
    }

    FileName empty(String(L""));
    EXPECT_FALSE(empty.IsOk());
    FileName root(String(L"\\"));
    EXPECT_TRUE(root.IsOk());
    EXPECT_TRUE(root.IsDir());
}

TEST(FileNameTest, OverLongAndOddTexts)
{
    std::wstring longText;
    for (int i = 0; i < 2000; ++i)
        longText += L"dir" + std::to_wstring(i) + L"\\";
    longText += std::wstring(5000, L'n') + L".ext";
    FileName f(String(longText.c_str()));
    EXPECT_EQ(f.GetDirCount(), 2000u);
    EXPECT_EQ(W(f.GetExt()), L"ext");
    EXPECT_EQ(W(f.GetFullPath()), longText);

    // Separators only, dots only, a lone dot.
    EXPECT_EQ(FileName(String(L"/\\/")).GetDirCount(), 0u);
    FileName dots(String(L"..."));
    EXPECT_EQ(W(dots.GetName()), L"..");
    EXPECT_TRUE(dots.HasExt());
    FileName dot(String(L"."));
    EXPECT_EQ(W(dot.GetName()), L".");
    EXPECT_FALSE(dot.HasExt());
}

TEST(FileNameTest, ExtensionFlag)
{
    FileName f(String(L"file."));
    EXPECT_EQ(W(f.GetFullName()), L"file.");
    f.ClearExt();
    EXPECT_EQ(W(f.GetFullName()), L"file");
    EXPECT_FALSE(f.HasExt());
    f.SetEmptyExt();
    EXPECT_EQ(W(f.GetFullName()), L"file.");
    f.SetExt(String(L"txt"));
    EXPECT_EQ(W(f.GetFullName()), L"file.txt");
    f.SetExt(String());
    EXPECT_FALSE(f.HasExt());
    f.SetFullName(String(L"x\\y.z.w"));
    EXPECT_EQ(W(f.GetName()), L"y.z");
    EXPECT_EQ(W(f.GetExt()), L"w");

    // has-extension alone makes a FileName usable.
    FileName g;
    EXPECT_FALSE(g.IsOk());
    g.SetEmptyExt();
    EXPECT_TRUE(g.IsOk());
    EXPECT_TRUE(g.IsDir());
}

TEST(FileNameTest, NetworkFormAndVolumes)
{
    // Through the primitive with DOS asked for by name, the network path loses one
    // backslash and becomes absolute.
    FileName f;
    f.Assign(String(), String(L"\\\\server\\share"), String(L"f"), String(L"txt"), true, PATH_FORMAT_DOS);
    EXPECT_EQ(Dirs(f), (D{L"server", L"share"}));
    EXPECT_TRUE(f.IsAbsolute());
    // The native format does not qualify.
    f.Assign(String(), String(L"\\\\server\\share"), String(L"f"), String(L"txt"), true, PATH_FORMAT_NATIVE);
    EXPECT_EQ(Dirs(f), (D{L"server:", L"share"}));
    EXPECT_TRUE(f.IsRelative());

    FileName v(String(L"srv"), String(L"\\a"), String(L"x"), String(L"t"), PATH_FORMAT_DOS);
    EXPECT_EQ(W(v.GetPath(PATH_WITH_VOLUME, PATH_FORMAT_DOS)), L"\\\\srv\\a");
    EXPECT_EQ(W(v.GetPath(0, PATH_FORMAT_DOS)), L"\\a");
    EXPECT_EQ(W(v.GetFullPath(PATH_FORMAT_UNIX)), L"/a/x.t");
    v.SetVolume(String(L"X"));
    EXPECT_EQ(W(v.GetPath(PATH_WITH_VOLUME, PATH_FORMAT_DOS)), L"X\\a");
    EXPECT_EQ(W(v.GetPath(PATH_WITH_VOLUME, PATH_FORMAT_VMS)), L"X[a]");

    String vol, path, name, ext;
    FileName::SplitVolume(String(L"\\\\srv\\share\\f"), &vol, &path);
    EXPECT_EQ(W(vol), L"");
    EXPECT_EQ(W(path), L"srv:\\share\\f");
    FileName::SplitVolume(String(L"\\\\srv"), nullptr, &path, PATH_FORMAT_UNIX);
    EXPECT_EQ(W(path), L"\\\\srv");
    FileName::SplitPath(String(L"\\\\a"), nullptr, &path, &name, &ext, nullptr);
    EXPECT_EQ(W(name), L"a"); // too short for the network form
}

TEST(FileNameTest, OtherFormats)
{
    FileName u;
    u.SetPath(String(L"~/x"), PATH_FORMAT_UNIX);
    EXPECT_TRUE(u.IsAbsolute());
    EXPECT_EQ(Dirs(u), (D{L"~", L"x"}));
    EXPECT_EQ(W(u.GetPath(0, PATH_FORMAT_UNIX)), L"~/x");
    u.SetPath(String(L"/x"), PATH_FORMAT_UNIX);
    EXPECT_EQ(W(u.GetPath(0, PATH_FORMAT_UNIX)), L"/x");
    u.SetPath(String(L"a\\b/c"), PATH_FORMAT_UNIX);
    EXPECT_EQ(Dirs(u), (D{L"a\\b", L"c"}));

    FileName m;
    m.SetPath(String(L":a:b:"), PATH_FORMAT_MAC);
    EXPECT_TRUE(m.IsRelative());
    EXPECT_EQ(Dirs(m), (D{L"a", L"b"}));
    EXPECT_EQ(W(m.GetPath(PATH_WITH_SEPARATOR, PATH_FORMAT_MAC)), L":a:b:");
    m.SetPath(String(L"a:b"), PATH_FORMAT_MAC);
    EXPECT_TRUE(m.IsAbsolute());
    EXPECT_EQ(W(m.GetPath(0, PATH_FORMAT_MAC)), L"a:b");
    // Mac skips "." and writes ".." as a bare separator.
    FileName md(String(L"x\\.\\..\\y\\f"));
    EXPECT_EQ(W(md.GetPath(0, PATH_FORMAT_MAC)), L":x::y");

    FileName vms(String(L"[a.b]x.txt"), PATH_FORMAT_VMS);
    EXPECT_EQ(Dirs(vms), (D{L"a", L"b"}));
    EXPECT_EQ(W(vms.GetName()), L"x");
    EXPECT_EQ(W(vms.GetExt()), L"txt");
    EXPECT_EQ(W(vms.GetFullPath(PATH_FORMAT_VMS)), L"[a.b]x.txt");
    EXPECT_EQ(W(vms.GetPath(PATH_WITH_SEPARATOR, PATH_FORMAT_VMS)), L"[a.b]");
    EXPECT_EQ(W(vms.GetFullPath(PATH_FORMAT_DOS)), L"\\a\\b\\x.txt");

    FileName dos(String(L"\\a\\b\\x.txt"));
    EXPECT_EQ(W(dos.GetPath(0)), L"\\a\\b");
    EXPECT_EQ(W(dos.GetPath(PATH_WITH_SEPARATOR)), L"\\a\\b\\");
    EXPECT_EQ(W(dos.GetFullPath()), L"\\a\\b\\x.txt");
    EXPECT_EQ(W(dos.GetShortPath()), L"\\a\\b\\x.txt");
    EXPECT_EQ(W(dos.GetLongPath()), L"\\a\\b\\x.txt");
}

TEST(FileNameTest, FormatTables)
{
    struct Case
    {
        PathFormat format;
        wchar_t sep;
        wchar_t const* seps;
        wchar_t const* terms;
        wchar_t const* forbidden;
        bool caseSensitive;
    };
    Case const cases[] = {
        {PATH_FORMAT_NATIVE, L'\\', L"\\/", L"\\/", L"*?\\/:\"<>|", false},
        {PATH_FORMAT_UNIX, L'/', L"/", L"/", L"*?", true},
        {PATH_FORMAT_MAC, L':', L":", L":", L"", false},
        {PATH_FORMAT_DOS, L'\\', L"\\/", L"\\/", L"*?\\/:\"<>|", false},
        {PATH_FORMAT_VMS, L'.', L".", L"]", L"*?", false},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(FileName::GetPathSeparator(c.format), c.sep);
        EXPECT_EQ(W(FileName::GetPathSeparators(c.format)), c.seps);
        EXPECT_EQ(W(FileName::GetPathTerminators(c.format)), c.terms);
        std::wstring forbidden = W(FileName::GetForbiddenChars(c.format));
        std::wstring expected = c.forbidden;
        std::sort(forbidden.begin(), forbidden.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(forbidden, expected);
        EXPECT_EQ(FileName::IsCaseSensitive(c.format), c.caseSensitive);
        EXPECT_EQ(W(FileName::GetVolumeSeparator(c.format)), L"");
        EXPECT_FALSE(FileName::IsPathSeparator(L'\0', c.format));
        EXPECT_TRUE(FileName::IsPathSeparator(c.sep, c.format));
    }
    EXPECT_EQ(FileName::GetFormat(PATH_FORMAT_NATIVE), PATH_FORMAT_DOS);
    EXPECT_EQ(FileName::GetFormat(PATH_FORMAT_MAC), PATH_FORMAT_MAC);
}

TEST(FileNameTest, SplitPathForms)
{
    String vol(L"stale"), path, name, ext;
    bool hasExt = false;
    FileName::SplitPath(String(L"a\\b\\c.d"), &vol, &path, &name, &ext, &hasExt);
    EXPECT_EQ(W(vol), L"stale"); // no volume is ever found, so it is not written
    EXPECT_EQ(W(path), L"a\\b");
    EXPECT_EQ(W(name), L"c");
    EXPECT_EQ(W(ext), L"d");
    EXPECT_TRUE(hasExt);
    FileName::SplitPath(String(L"noext"), nullptr, nullptr, nullptr, &ext, &hasExt);
    EXPECT_EQ(W(ext), L"");
    EXPECT_FALSE(hasExt);
    FileName::SplitPath(String(L"\\\\srv\\s\\f.t"), &path, &name, &ext);
    EXPECT_EQ(W(path), L"srv:\\s");
    FileName::SplitPath(String(L"x.y"), nullptr, nullptr, nullptr, nullptr, nullptr); // all outputs skipped
}

TEST(FileNameTest, DirectoryEditing)
{
    FileName f;
    f.PrependDir(String(L"a"));
    EXPECT_EQ(f.GetDirCount(), 0u);
    f.AppendDir(String(L"a"));
    f.InsertDir(1, String(L"b"));
    EXPECT_EQ(Dirs(f), (D{L"a"}));
    f.InsertDir(0, String(L"b"));
    EXPECT_EQ(Dirs(f), (D{L"b", L"a"}));
    f.AppendDir(String(L"a\\b"));
    f.AppendDir(String(L"a/b"));
    f.AppendDir(String());
    f.InsertDir(0, String(L"x/y"));
    EXPECT_EQ(Dirs(f), (D{L"b", L"a"}));
    f.RemoveDir(5);
    f.RemoveDir(0xFFFFFFFFu);
    EXPECT_EQ(f.GetDirCount(), 2u);
    f.RemoveLastDir();
    EXPECT_EQ(Dirs(f), (D{L"b"}));
    f.RemoveDir(0);
    f.RemoveLastDir();
    EXPECT_EQ(f.GetDirCount(), 0u);

    FileName a(String(L"\\x\\y\\z.t"));
    FileName b(a);
    b.RemoveLastDir();
    EXPECT_EQ(a.GetDirCount(), 2u);
    b = a;
    b = b;
    EXPECT_EQ(W(b.GetFullPath()), L"\\x\\y\\z.t");
    b.Clear();
    EXPECT_FALSE(b.IsOk());
    EXPECT_TRUE(b.IsRelative());
}

TEST(FileNameTest, Normalize)
{
    FileName f(String(L"\\a\\.\\b\\..\\c\\x.txt"));
    EXPECT_TRUE(f.Normalize(NORMALIZE_DOTS));
    EXPECT_EQ(Dirs(f), (D{L"a", L"c"}));
    EXPECT_EQ(W(f.GetFullPath()), L"\\a\\c\\x.txt");

    FileName up(String(L"..\\x"));
    EXPECT_FALSE(up.Normalize(NORMALIZE_DOTS));
    EXPECT_EQ(up.GetDirCount(), 0u);
    FileName partial(String(L"a\\..\\..\\b\\f"));
    EXPECT_FALSE(partial.Normalize(NORMALIZE_DOTS));
    EXPECT_EQ(partial.GetDirCount(), 0u);
    EXPECT_EQ(W(partial.GetName()), L"f");

    FileName c(String(L"\\My Docs\\Job.TXT"));
    c.SetVolume(String(L"SRV"));
    EXPECT_TRUE(c.Normalize(NORMALIZE_CASE));
    EXPECT_EQ(W(c.GetFullPath()), L"\\\\srv\\my docs\\job.txt");
    FileName cu(String(L"\\My Docs\\Job.TXT"));
    EXPECT_TRUE(cu.Normalize(NORMALIZE_CASE, String(), PATH_FORMAT_UNIX));
    EXPECT_EQ(W(cu.GetFullPath()), L"\\My Docs\\Job.TXT");

    FileName rel(String(L"x\\y.txt"));
    EXPECT_TRUE(rel.Normalize(NORMALIZE_ABSOLUTE, String(L"\\base")));
    EXPECT_EQ(W(rel.GetFullPath()), L"\\base\\x\\y.txt");
    EXPECT_TRUE(rel.IsAbsolute());
    FileName rel2(String(L"x\\y.txt"));
    EXPECT_TRUE(rel2.Normalize(NORMALIZE_ABSOLUTE));
    EXPECT_TRUE(rel2.IsRelative());
    EXPECT_EQ(W(rel2.GetFullPath()), L"x\\y.txt");

    FileName all(String(L"..\\Q\\f.X"));
    EXPECT_TRUE(all.Normalize(NORMALIZE_DOTS | NORMALIZE_ABSOLUTE | NORMALIZE_CASE | NORMALIZE_LONG,
                              String(L"\\b1\\b2\\")));
    EXPECT_EQ(W(all.GetFullPath()), L"\\b1\\q\\f.x");
}

TEST(FileNameTest, CwdHomeAndAssignForms)
{
    FileName f(String(L"\\x\\y"));
    f.AssignCwd();
    EXPECT_FALSE(f.IsOk());
    f.AssignHomeDir();
    EXPECT_FALSE(f.IsOk());
    EXPECT_EQ(W(FileName::GetCwd()), L"");
    EXPECT_EQ(W(FileName::GetHomeDir()), L"");
    EXPECT_FALSE(FileName::SetCwd(String(L"\\")));
    EXPECT_FALSE(FileName(String(L"\\")).SetCwd());

    FileName d = FileName::GetDirName(String(L"\\a\\b.c"));
    EXPECT_EQ(Dirs(d), (D{L"a", L"b.c"}));
    EXPECT_TRUE(d.IsDir());
    FileName g = FileName::GetFileName(String(L"\\a\\b.c"));
    EXPECT_EQ(W(g.GetFullName()), L"b.c");
    FileName two(String(L"\\jobs"), String(L"sub\\f.txt"));
    EXPECT_EQ(W(two.GetFullPath()), L"\\jobs\\f.txt");
    FileName three(String(L"\\jobs\\"), String(L"f"), String(L"txt"));
    EXPECT_EQ(W(three.GetFullPath()), L"\\jobs\\f.txt");
    f = String(L"a\\b");
    EXPECT_EQ(W(f.GetFullPath()), L"a\\b");
}

TEST(FileNameTest, CombinePath)
{
    EXPECT_EQ(W(CombinePath(String(L"\\Jobs"), String(L"list"), String(L"txt"))), L"\\Jobs\\list.txt");
    EXPECT_EQ(W(CombinePath(String(L"\\Jobs"), String(L"list"), String())), L"\\Jobs\\list");
    EXPECT_EQ(W(CombinePath(String(L"\\Jobs\\"), String(L"list"), String(L"txt"))), L"\\Jobs\\list.txt");
    EXPECT_EQ(W(CombinePath(String(), String(L"list"), String(L"txt"))), L"list.txt");
    EXPECT_EQ(W(CombinePath(String(L"/a//b/"), String(L"n"), String(L"e"))), L"\\a\\b\\n.e");
}

TEST(FileNameTest, HumanReadableSize)
{
    struct Case
    {
        int64_t size;
        int precision;
        wchar_t const* text;
    };
    Case const cases[] = {
        {0, 1, L"none"},
        {InvalidSize, 1, L"none"},
        {512, 1, L"512 B"},
        {1023, 2, L"1023 B"},
        {1024, 1, L"1.0 kB"},
        {1536, 2, L"1.50 kB"},
        {1024 * 1024 - 1, 0, L"1024 kB"},
        {1024 * 1024, 0, L"1 MB"},
        {3LL * 1024 * 1024 * 1024, 1, L"3.0 GB"},
        {5LL * 1024 * 1024 * 1024 * 1024, 2, L"5.00 TB"},
        {-5, 0, L"-5 B"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(W(FileName::GetHumanReadableSize(c.size, String(L"none"), c.precision)), c.text) << c.size;
    EXPECT_EQ(InvalidSize, 4294967295LL);
}

TEST_F(FileNameFsTest, ExistenceSizeAndDirectories)
{
    Write("f.txt", "hello");
    FileName f(P(L"f.txt"));
    EXPECT_TRUE(f.FileExists());
    EXPECT_TRUE(FileName::FileExists(P(L"f.txt")));
    EXPECT_FALSE(FileName::FileExists(P(L"F.TXT")));
    EXPECT_FALSE(FileName::FileExists(String(Dos(m_dir).c_str())));
    EXPECT_EQ(f.GetSize(), 5);
    EXPECT_EQ(FileName::GetSize(P(L"missing")), InvalidSize);
    EXPECT_EQ(W(f.GetHumanReadableSize(String(L"-"), 0)), L"5 B");
    EXPECT_EQ(W(FileName(P(L"missing")).GetHumanReadableSize(String(L"-"), 0)), L"-");

    EXPECT_TRUE(f.DirExists());
    EXPECT_TRUE(FileName::DirExists(String((Dos(m_dir) + L"\\\\/").c_str())));
    EXPECT_TRUE(FileName::DirExists(String(L"\\")));
    EXPECT_FALSE(FileName::DirExists(String()));
    EXPECT_FALSE(FileName::DirExists(P(L"f.txt")));

    // Whole path: every missing level is made, and again all exist.
    String const deep = P(L"a\\b/c");
    EXPECT_FALSE(FileName::Mkdir(deep, 0777, 0));
    EXPECT_TRUE(FileName::Mkdir(deep, 0777, MKDIR_WHOLE_PATH));
    EXPECT_TRUE(fs::is_directory(m_dir / "a" / "b" / "c"));
    EXPECT_TRUE(FileName::Mkdir(deep, 0777, MKDIR_WHOLE_PATH));
    // A level that is a file stops it.
    EXPECT_FALSE(FileName::Mkdir(P(L"f.txt\\x"), 0777, MKDIR_WHOLE_PATH));

    FileName dir = FileName::GetDirName(P(L"a\\b\\c\\d"));
    EXPECT_FALSE(dir.DirExists());
    EXPECT_TRUE(dir.Mkdir());
    EXPECT_TRUE(dir.DirExists());
    EXPECT_TRUE(dir.Rmdir());
    EXPECT_FALSE(dir.DirExists());
    EXPECT_FALSE(FileName::Rmdir(P(L"a"))); // not empty
}

TEST_F(FileNameFsTest, TempFileNames)
{
    // The fixed temporary folder does not exist here.
    if (!fs::exists("/temp"))
    {
        EXPECT_EQ(W(FileName::GetTempDir()), L"");
        EXPECT_EQ(W(FileName::CreateTempFileName(String(L"job.tmp"))), L"\\job");
    }
    String const prefix = P(L"job.tmp");
    std::wstring const base = Dos(m_dir) + L"\\job";
    EXPECT_EQ(W(FileName::CreateTempFileName(prefix)), base);
    EXPECT_FALSE(fs::exists(m_dir / "job")); // no file is made
    Write("job", "");
    Write("job1", "");
    EXPECT_EQ(W(FileName::CreateTempFileName(prefix)), base + L"2");
}

TEST_F(FileNameFsTest, TimesAsLocalClockReading)
{
    Write("t.txt", "x");
    // 2021-06-01 12:00:00 UTC.
    struct timespec ts[2] = {{1622548800, 0}, {1622548800, 250000000}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, (m_dir / "t.txt").c_str(), ts, 0));

    char const* oldTz = std::getenv("TZ");
    std::string const saved = oldTz != nullptr ? oldTz : "";
    ::setenv("TZ", "UTC-1", 1); // one hour east of UTC, no daylight-saving time
    ::tzset();

    FileName f(P(L"t.txt"));
    KorvaneTime access, modification, creation;
    bool const ok = f.GetTimes(&access, &modification, &creation);
    KorvaneTime const m = f.GetModificationTime();

    KorvaneTime untouched;
    untouched.SetTime(77, 0);
    FileName missing(P(L"missing.txt"));
    bool const missingOk = missing.GetTimes(&untouched, nullptr, nullptr);
    KorvaneTime const missingTime = missing.GetModificationTime();

    FileName dir = FileName::GetDirName(String(Dos(m_dir).c_str()));
    bool const dirOk = dir.GetTimes(nullptr, nullptr, &creation);

    if (oldTz != nullptr)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    ASSERT_TRUE(ok);
    EXPECT_EQ(modification.GetTicks(), 1622548800 + 3600);
    EXPECT_EQ(modification.GetMS(), 250);
    EXPECT_EQ(access.GetTicks(), 1622548800 + 3600);
    EXPECT_EQ(m.GetTicks(), 1622548800 + 3600);
    EXPECT_FALSE(missingOk);
    EXPECT_EQ(untouched.GetTicks(), 77);
    EXPECT_EQ(missingTime.GetTicks(), KorvaneTime().GetTicks());
    EXPECT_TRUE(dirOk);
}
