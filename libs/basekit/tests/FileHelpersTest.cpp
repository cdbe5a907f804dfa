#include <basekit/Errors.h>
#include <basekit/FileHelpers.h>
#include <basekit/RunExe.h>
#include <basekit/StringList.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

std::string ReadAll(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class FileCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        m_dir =
            fs::temp_directory_path() / ("filehelperstest-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string P(std::string const& name) const { return (m_dir / name).string(); }
    void Write(std::string const& name, std::string const& content)
    {
        std::ofstream(P(name), std::ios::binary) << content;
    }
    // Names in the folder besides the given ones: no temporary file may stay behind.
    size_t EntryCount() const
    {
        size_t n = 0;
        for (auto const& e : fs::directory_iterator(m_dir))
        {
            (void)e;
            ++n;
        }
        return n;
    }
    fs::path m_dir;
};

} // namespace

TEST(FileHelpersTest, ExtensionNameAndDirectory)
{
    char out[300];
    EXPECT_EQ(get_fileext("dir.bak\\file", out, -1), 1);
    EXPECT_STREQ(out, "bak\\file");
    EXPECT_EQ(get_fileext("a.text", out, 3), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(get_fileext("a.txt", out, 3), 1);
    EXPECT_STREQ(out, "txt");
    EXPECT_EQ(get_fileext("noext", out, -1), 0);
    EXPECT_EQ(get_fileext("a.", out, 0), 1);
    EXPECT_STREQ(out, "");

    EXPECT_STREQ(get_filenm("a/b\\c.txt", out), "c.txt");
    EXPECT_STREQ(get_filenm("c.txt", out), "c.txt");
    EXPECT_STREQ(get_filenm("a\\", out), "");
    EXPECT_STREQ(get_filenm("", out), "");
    EXPECT_STREQ(get_file_no_ext("a\\b.c.d", out), "b.c");
    EXPECT_STREQ(get_file_no_ext("x.y\\name", out), "name");

    EXPECT_EQ(get_directory("a\\b\\c.txt", out, 260), 1);
    EXPECT_STREQ(out, "a\\b\\");
    EXPECT_EQ(get_directory("c.txt", out, 260), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(get_directory("abcd\\e", out, 3), 0);
    EXPECT_EQ(get_directory("a/b\\..\\c", out, 260), 1);
    EXPECT_STREQ(out, "a/b\\..\\");

    wchar_t wout[64];
    EXPECT_STREQ(get_filenm_w(L"x\\y/z\u00e9.txt", wout), L"z\u00e9.txt");
    EXPECT_STREQ(get_directory_w(L"x\\y/z.txt", wout), L"x\\y/");
    EXPECT_STREQ(get_directory_w(L"z.txt", wout), L"");
}

TEST(FileHelpersTest, BoundedFormsNeverOverrun)
{
    // Outputs sized exactly, one short, and a long outside name.
    char small[6];
    std::memset(small, 'Z', sizeof(small));
    EXPECT_STREQ(get_filenm("dir\\abcde", small, 6), "abcde");
    EXPECT_STREQ(get_filenm("dir\\abcdef", small, 6), "");
    EXPECT_STREQ(get_file_no_ext("dir\\abcdef.txt", small, 6), "");
    EXPECT_STREQ(get_file_no_ext("dir\\abc.txt", small, 6), "abc");
    EXPECT_EQ(get_filenm("x", small, 0), small);

    std::string const longName(5000, 'n');
    char buf[260];
    EXPECT_STREQ(get_filenm(("\\dir\\" + longName).c_str(), buf, sizeof(buf)), "");
    wchar_t wsmall[4];
    EXPECT_STREQ(get_filenm_w(L"a\\abc", wsmall, 4), L"abc");
    EXPECT_STREQ(get_filenm_w(L"a\\abcd", wsmall, 4), L"");
    EXPECT_STREQ(get_directory_w(L"abcd\\e", wsmall, 4), L"");
    EXPECT_STREQ(get_directory_w(L"ab\\e", wsmall, 4), L"ab\\");

    char path[8] = "a\\b";
    EXPECT_EQ(SetExtension(path, sizeof(path), "txt"), 1);
    EXPECT_STREQ(path, "a\\b.txt");
    EXPECT_EQ(SetExtension(path, sizeof(path), "csvx"), 0); // 'a\b.csvx' needs 9
    EXPECT_STREQ(path, "a\\b.txt");

    char out[12];
    EXPECT_EQ(make_filenm_with_new_ext(out, sizeof(out), "c:\\d\\e.f", ".bak"), 1);
    EXPECT_STREQ(out, "c:\\d\\e.bak");
    EXPECT_EQ(make_filenm_with_new_ext(out, sizeof(out), "c:\\dd\\eee.f", ".bak"), 0);
    EXPECT_STREQ(out, "");

    // Over-long texts in the unbounded forms keep their whole folder.
    std::string const longDir = std::string(400, 'd') + "\\";
    std::vector<char> big(1000);
    EXPECT_EQ(make_filenm_with_new_ext(big.data(), (longDir + "e.f").c_str(), ".bak"), 1);
    EXPECT_EQ(std::string(big.data()), longDir + "e.bak");
    EXPECT_EQ(CheckDOSFileName((longDir + "A.TXT").c_str()), 1);
    EXPECT_EQ(CheckDOSFileName(longName.c_str()), 0);
}

TEST(FileHelpersTest, DosFileNameCheck)
{
    struct Case
    {
        char const* path;
        int valid;
    };
    Case const cases[] = {
        {"README.TXT", 1},   {"A_B-1~2.X", 1},    {"ABCDEFGHI", 0}, {"A.B.C", 0},
        {"NAME.TEXT", 0},    {"MY FILE.TXT", 0},  {"", 1},          {"dir\\", 1},
        {"ABCDEFGH.TXT", 1}, {"ABCDEFGHI.TX", 0}, {"ABCDEFGH", 1},  {"x\\y/#^$@%.a", 1},
        {"caf\xe9.txt", 0},  {"A.", 1},           {".ABC", 1},      {"ABCDEFGHIJKLM", 0},
        {"a:b", 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CheckDOSFileName(c.path), c.valid) << c.path;
}

TEST(FileHelpersTest, SetExtensionAndNewExtension)
{
    struct Case
    {
        char const* path;
        char const* ext;
        char const* result;
    };
    Case const cases[] = {
        {"a.txt", "csv", "a.csv"}, {"dir.x\\a", "csv", "dir.x\\a.csv"},
        {"a.", "csv", "a.csv"},    {"a\\b", "txt", "a\\b.txt"},
        {"", "txt", ".txt"},       {"a/b.c\\", "x", "a/b.c\\.x"},
    };
    for (Case const& c : cases)
    {
        char buf[64];
        std::strcpy(buf, c.path);
        SetExtension(buf, c.ext);
        EXPECT_STREQ(buf, c.result) << c.path;
    }

    char out[64] = "stale";
    EXPECT_EQ(make_filenm_with_new_ext(out, "c:\\d\\e.f", ".bak"), 1);
    EXPECT_STREQ(out, "c:\\d\\e.bak");
    EXPECT_NE(make_filenm_with_new_ext(out, "e.f", ".bak"), 0);
    EXPECT_STREQ(out, "e.bak");
    EXPECT_EQ(make_filenm_with_new_ext(out, "", ".bak"), 0);
    EXPECT_STREQ(out, "");
}

TEST(FileHelpersTest, MakeValidFileName)
{
    struct Case
    {
        char const* in;
        int nameonly;
        int result;
        char const* out;
    };
    Case const cases[] = {
        {"my:report?.old.txt", 1, 1, "my_report__old.txt"},
        {"a b", 0, 1, "a b"},
        {"name  ", 0, 1, "name"},
        {"a.b.c", 0, 1, "a_b.c"},
        {"\\x\\a:b", 1, 1, "\\x\\a_b"},
        {"\\x\\a:b", 0, 1, "_x_a_b"},
        {"   ", 0, 0, ""},
        {"", 0, 0, ""},
        {"x.y\\a.b.c", 1, 1, "x.y\\a_b.c"},
        {"dir\\", 1, 1, "dir\\"},
        {"a<b>c|d\"e*f\t\r\n", 0, 1, "a_b_c_d_e_f"},
    };
    for (Case const& c : cases)
    {
        char buf[64];
        std::strcpy(buf, c.in);
        EXPECT_EQ(make_valid_filenm(buf, c.nameonly), c.result) << c.in;
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

TEST(FileHelpersTest, RepositoryHooks)
{
    EXPECT_EQ(repository_begin_save(), 1);
    EXPECT_EQ(repository_end_save(42), 42);

    static std::string seen;
    auto open = [](char const* path, char const* mode) -> FILE*
    {
        seen = std::string(path) + "|" + mode;
        return nullptr;
    };
    auto close = [](FILE*, char const* path) -> int
    {
        seen = std::string("close ") + path;
        return 7;
    };
    EXPECT_EQ(repository_fopen("p", "wb", open), nullptr);
    EXPECT_EQ(seen, "p|wb");
    EXPECT_EQ(repository_fclose(nullptr, "p", close), 7);
    EXPECT_EQ(seen, "close p");
    EXPECT_EQ(repository_fclose(nullptr, "p", nullptr), EOF);
}

TEST_F(FileCopyTest, CopiesWholeFileThroughBackslashPaths)
{
    std::string content;
    for (int i = 0; i < 40000; ++i)
        content += static_cast<char>(i % 251);
    Write("src.bin", content);
    Write("dst.bin", "old content");
    std::string dos = P("dst.bin");
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(copy_file(P("src.bin").c_str(), dos.c_str()), 1);
    EXPECT_EQ(ReadAll(P("dst.bin")), content);
    EXPECT_EQ(copy_file(P("src.bin").c_str(), P("new.bin").c_str()), 1);
    EXPECT_EQ(ReadAll(P("new.bin")), content);
    EXPECT_EQ(copy_file(P("empty").c_str(), P("x").c_str()), 0); // no source
    EXPECT_EQ(EntryCount(), 3u);
}

// Names that differ only in case are two files here; one file under two spellings
// is refused and left whole.
TEST_F(FileCopyTest, SameFileRefusedCaseDifferentCopied)
{
    Write("job.txt", "points");
    EXPECT_EQ(copy_file(P("job.txt").c_str(), P("JOB.TXT").c_str()), 1);
    EXPECT_EQ(ReadAll(P("JOB.TXT")), "points");

    EXPECT_EQ(copy_file(P("job.txt").c_str(), P("job.txt").c_str()), 0);
    EXPECT_EQ(copy_file(P("job.txt").c_str(), (m_dir.string() + "/./job.txt").c_str()), 0);
    fs::create_hard_link(P("job.txt"), P("hard.txt"));
    EXPECT_EQ(copy_file(P("job.txt").c_str(), P("hard.txt").c_str()), 0);
    EXPECT_EQ(ReadAll(P("job.txt")), "points");
    EXPECT_EQ(EntryCount(), 3u);
}

// A copy that fails leaves the destination as it was and no partial file.
TEST_F(FileCopyTest, FailedCopyLeavesDestinationUntouched)
{
    Write("dst.txt", "keep me");
    // Reading a folder fails after the open: no short copy may replace the file.
    fs::create_directory(P("folder"));
    EXPECT_EQ(copy_file(P("folder").c_str(), P("dst.txt").c_str()), 0);
    EXPECT_EQ(ReadAll(P("dst.txt")), "keep me");

    // Destination in a missing folder, and a destination that is a folder.
    Write("src.txt", "data");
    EXPECT_EQ(copy_file(P("src.txt").c_str(), P("nofolder/dst.txt").c_str()), 0);
    EXPECT_EQ(copy_file(P("src.txt").c_str(), P("folder").c_str()), 0);
    EXPECT_TRUE(fs::is_empty(P("folder")));
    EXPECT_EQ(EntryCount(), 3u);
}

// Writing fails part way (the file-size limit stands for a full disk): the old
// destination survives whole and no temporary file stays behind.
TEST_F(FileCopyTest, ShortWriteKeepsOldDestination)
{
    Write("src.txt", std::string(100000, 'x'));
    Write("dst.txt", "old");
    struct rlimit old;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
    struct rlimit small = old;
    small.rlim_cur = 20000;
    auto const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    int const result = copy_file(P("src.txt").c_str(), P("dst.txt").c_str());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(P("dst.txt")), "old");
    EXPECT_EQ(EntryCount(), 2u);
}

// A device is written to, never replaced.
TEST_F(FileCopyTest, DeviceDestinationIsWrittenNotReplaced)
{
    Write("src.txt", std::string(100000, 'x'));
    EXPECT_EQ(copy_file(P("src.txt").c_str(), "/dev/null"), 1);
    struct stat st;
    ASSERT_EQ(0, ::stat("/dev/null", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(FileCopyTest, KeepsModeAndSymbolicLinkOfDestination)
{
    Write("src.txt", "new");
    Write("dst.txt", "old");
    fs::permissions(P("dst.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("dst.txt", P("link.txt"));
    EXPECT_EQ(copy_file(P("src.txt").c_str(), P("link.txt").c_str()), 1);
    EXPECT_TRUE(fs::is_symlink(P("link.txt")));
    EXPECT_EQ(ReadAll(P("dst.txt")), "new");
    EXPECT_EQ(fs::status(P("dst.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

namespace
{

class FakeStatus : public StatusReport
{
public:
    bool UserCancelled() override { return cancelAtEnd; }
    bool PulseUserCancelled() override
    {
        ++pulses;
        return cancelInWait;
    }
    bool ShowProgress(int seconds) override
    {
        shownSeconds = seconds;
        return false;
    }
    bool cancelInWait = false;
    bool cancelAtEnd = false;
    int pulses = 0;
    int shownSeconds = -1;
};

size_t ErrorCount()
{
    StringList list;
    g_errors->PeekErrors(list);
    return list.size();
}

} // namespace

TEST_F(FileCopyTest, RunExeStartsWithoutShell)
{
    // Shell characters in the arguments reach the program as plain text.
    RunExe run(String(L"touch"), String(L"unused"));
    // Arguments are the program's own business: they are passed as written.
    String const args((L"\"" + m_dir.wstring() + L"/a b;c\" " + m_dir.wstring() + L"/$(x)").c_str());
    ASSERT_EQ(run.Start(args), 0);
    FakeStatus status;
    EXPECT_EQ(run.WaitForExit(20000, &status), 0);
    EXPECT_EQ(status.shownSeconds, 20);
    EXPECT_GE(status.pulses, 1);
    EXPECT_TRUE(fs::exists(m_dir / "a b;c"));
    EXPECT_TRUE(fs::exists(m_dir / "$(x)"));
    // Not running any more: the next wait returns at once.
    EXPECT_EQ(run.WaitForExit(20000, &status), 0);
}

TEST(RunExeTest, MissingProgramRecordsTwoErrors)
{
    // Texts for the codes, so that the two entries differ.
    GetErrorStringFunction const oldFunction = Errors::m_getStringFunction;
    g_errors->AssignGetStringFunction(
        [](ErrorID code, String& text)
        {
            text = String::Format(L"code %d: %%s", static_cast<int>(code));
            return true;
        });
    g_errors->FlushErrors();
    RunExe run(String(L"\\no\\such\\program.exe"), String());
    EXPECT_EQ(run.Start(String(L"x")), 484);
    EXPECT_EQ(ErrorCount(), 2u);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 484);
    EXPECT_EQ(run.WaitForExit(1000, nullptr), 0); // never started
    StringList list;
    g_errors->PeekErrors(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::wstring(list.front().c_str()), L"code 484: \\no\\such\\program.exe");
    EXPECT_EQ(std::wstring(list.back().c_str()).rfind(L"code 251: ", 0), 0u);
    g_errors->FlushErrors();
    g_errors->AssignGetStringFunction(oldFunction);
}

TEST(RunExeTest, TimeOutAndCancelStopTheProgram)
{
    RunExe never(String(L"sleep"), String());
    EXPECT_EQ(never.WaitForExit(0, nullptr), 0); // no prior start

    RunExe run(String(L"sleep"), String());
    ASSERT_EQ(run.Start(String(L"30")), 0);
    EXPECT_EQ(run.WaitForExit(0, nullptr), 4);
    EXPECT_EQ(run.WaitForExit(0, nullptr), 0); // stopped and no longer running

    ASSERT_EQ(run.Start(String(L"30")), 0);
    FakeStatus cancel;
    cancel.cancelInWait = true;
    EXPECT_EQ(run.WaitForExit(60000, &cancel), 4);

    g_errors->FlushErrors();
    RunExe quick(String(L"/bin/sh"), String());
    ASSERT_EQ(quick.Start(String(L"-c \"exit 3\"")), 0);
    FakeStatus atEnd;
    atEnd.cancelAtEnd = true;
    EXPECT_EQ(quick.WaitForExit(20000, &atEnd), 234);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 234);
    g_errors->FlushErrors();
}
