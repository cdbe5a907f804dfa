#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/Files.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        m_dir = fs::temp_directory_path() / ("filestest-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string P(std::string const& name) const { return (m_dir / name).string(); }
    // The same path written with backslashes, as the program writes it.
    static std::string Dos(std::string path)
    {
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    void Write(std::string const& name, std::string const& content)
    {
        std::ofstream(P(name), std::ios::binary) << content;
    }
    std::string Read(std::string const& name) const
    {
        std::ifstream in(P(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path m_dir;
};

} // namespace

TEST(FilesPathTest, SystemPathConversion)
{
    EXPECT_EQ(Files::ToSystemPath(std::string_view("\\a\\b/c.txt")), "/a/b/c.txt");
    EXPECT_EQ(Files::ToSystemPath(std::string_view("")), "");
    EXPECT_EQ(Files::ToSystemPath(std::wstring_view(L"\\Jobs\\K\u00f6ln\u20ac.txt")),
              "/Jobs/K\xc3\xb6ln\xe2\x82\xac.txt");
    EXPECT_EQ(Files::ToSystemPath(std::wstring_view(L"\U0001F600")), "\xf0\x9f\x98\x80");
    // Values that are no Unicode scalar value become U+FFFD.
    std::wstring bad;
    bad += static_cast<wchar_t>(0xD800);
    bad += static_cast<wchar_t>(0x110000);
    EXPECT_EQ(Files::ToSystemPath(std::wstring_view(bad)), "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(FilesTest, ExistenceSizeAndDirectories)
{
    Write("f.txt", "12345");
    EXPECT_TRUE(Files::FileExists(P("f.txt")));
    EXPECT_TRUE(Files::FileExists(Dos(P("f.txt"))));
    EXPECT_FALSE(Files::FileExists(P("F.TXT"))); // names are case-sensitive
    EXPECT_FALSE(Files::FileExists(m_dir.string()));
    EXPECT_FALSE(Files::FileExists(""));
    EXPECT_TRUE(Files::DirExists(Dos(m_dir.string())));
    EXPECT_FALSE(Files::DirExists(P("f.txt")));
    EXPECT_FALSE(Files::DirExists(""));

    int64_t size = -1;
    EXPECT_TRUE(Files::GetSize(Dos(P("f.txt")), size));
    EXPECT_EQ(size, 5);
    EXPECT_FALSE(Files::GetSize(P("missing"), size));
    EXPECT_FALSE(Files::GetSize(m_dir.string(), size));
    EXPECT_EQ(size, 5);

    EXPECT_TRUE(Files::CreateDir(Dos(P("d"))));
    EXPECT_FALSE(Files::CreateDir(P("d")));   // exists already
    EXPECT_FALSE(Files::CreateDir(P("x/y"))); // parent missing
    EXPECT_TRUE(Files::DirExists(P("d")));
    Write("d/inner", "");
    EXPECT_FALSE(Files::RemoveDir(P("d"))); // not empty
    EXPECT_TRUE(Files::RemoveFile(P("d/inner")));
    EXPECT_TRUE(Files::RemoveDir(P("d")));
    EXPECT_FALSE(Files::DirExists(P("d")));
    EXPECT_FALSE(Files::RemoveFile(m_dir.string()));
}

TEST_F(FilesTest, Times)
{
    Write("f.txt", "x");
    struct timespec ts[2] = {{1000000000, 0}, {1600000000, 500}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, P("f.txt").c_str(), ts, 0));
    FileTimes t;
    ASSERT_TRUE(Files::GetTimes(Dos(P("f.txt")), false, t));
    EXPECT_EQ(t.access.seconds, 1000000000);
    EXPECT_EQ(t.modification.seconds, 1600000000);
    EXPECT_EQ(t.modification.nanoseconds, 500);
    EXPECT_NE(t.creation.seconds, 0);

    FileTimes untouched;
    untouched.access.seconds = 7;
    EXPECT_FALSE(Files::GetTimes(P("f.txt"), true, untouched));      // not a directory
    EXPECT_FALSE(Files::GetTimes(m_dir.string(), false, untouched)); // not a file
    EXPECT_FALSE(Files::GetTimes(P("missing"), false, untouched));
    EXPECT_EQ(untouched.access.seconds, 7);
    EXPECT_TRUE(Files::GetTimes(m_dir.string(), true, untouched));
}

TEST_F(FilesTest, SameFileOnlyWhenOneFile)
{
    Write("a.txt", "1");
    Write("A.TXT", "2");
    fs::create_hard_link(P("a.txt"), P("link.txt"));
    EXPECT_TRUE(Files::IsSameFile(P("a.txt"), Dos(P("a.txt"))));
    EXPECT_TRUE(Files::IsSameFile(P("a.txt"), m_dir.string() + "/./a.txt"));
    EXPECT_TRUE(Files::IsSameFile(P("a.txt"), P("link.txt")));
    EXPECT_FALSE(Files::IsSameFile(P("a.txt"), P("A.TXT")));
    EXPECT_FALSE(Files::IsSameFile(P("a.txt"), P("missing")));
    EXPECT_FALSE(Files::IsSameFile(P("missing"), P("missing")));
}

TEST_F(FilesTest, TempBesideAndRenameReplace)
{
    Write("target.txt", "old");
    ::chmod(P("target.txt").c_str(), 0640);
    std::string temp;
    ASSERT_TRUE(Files::CreateTempBeside(Dos(P("target.txt")), temp));
    EXPECT_EQ(fs::path(temp).parent_path(), m_dir);
    EXPECT_NE(temp, P("target.txt"));
    EXPECT_EQ(fs::file_size(temp), 0u);
    EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    FILE* f = Files::Open(temp, "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    EXPECT_TRUE(Files::Flush(f));
    std::fclose(f);
    EXPECT_TRUE(Files::Rename(temp, Dos(P("target.txt"))));
    std::ifstream in(P("target.txt"));
    std::string content;
    in >> content;
    EXPECT_EQ(content, "new");
    EXPECT_FALSE(fs::exists(temp));

    // Through a symbolic link the real file is replaced and the link kept.
    fs::create_symlink("target.txt", P("link"));
    EXPECT_EQ(Files::ReplaceTarget(P("link")), P("target.txt"));
    ASSERT_TRUE(Files::CreateTempBeside(P("link"), temp));
    EXPECT_EQ(temp.rfind(P("target.txt.~"), 0), 0u);
    EXPECT_TRUE(Files::RemoveFile(temp));

    EXPECT_FALSE(Files::CreateTempBeside(P("nofolder/x.txt"), temp));
    // Only a regular file can be replaced.
    EXPECT_FALSE(Files::CreateTempBeside(m_dir.string(), temp));
    EXPECT_FALSE(Files::CreateTempBeside("/dev/null", temp));
    EXPECT_TRUE(Files::IsSpecialFile("/dev/null"));
    EXPECT_FALSE(Files::IsSpecialFile(P("target.txt")));
    EXPECT_FALSE(Files::IsSpecialFile(m_dir.string()));
    EXPECT_FALSE(Files::Rename(P("missing"), P("other")));
}

namespace
{
std::vector<std::string> FolderEntries(fs::path const& dir)
{
    std::vector<std::string> names;
    for (auto const& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST_F(FilesTest, ReplaceFileKeepsTheOldFileUnlessTheWholeWriteSucceeds)
{
    Write("a.txt", "old");
    ::chmod(P("a.txt").c_str(), 0640);
    // Through a symbolic link: the real file is replaced, the link stays.
    fs::create_symlink(P("a.txt"), P("link.txt"));
    ASSERT_TRUE(Files::ReplaceFileContents(Dos(P("link.txt")), "new content"));
    EXPECT_EQ(Read("a.txt"), "new content");
    EXPECT_TRUE(fs::is_symlink(P("link.txt")));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(P("a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A writer that fails leaves the old content and no temporary behind.
    EXPECT_FALSE(Files::ReplaceFile(P("a.txt"),
                                    [](FILE* f)
                                    {
                                        std::fputs("partial", f);
                                        return false;
                                    }));
    EXPECT_EQ(Read("a.txt"), "new content");
    EXPECT_EQ(FolderEntries(m_dir), (std::vector<std::string>{"a.txt", "link.txt"}));

    // A new file, an empty content, and targets that cannot be replaced.
    ASSERT_TRUE(Files::ReplaceFileContents(P("b.txt"), ""));
    EXPECT_TRUE(Files::FileExists(P("b.txt")));
    fs::create_directories(P("folder"));
    EXPECT_FALSE(Files::ReplaceFileContents(P("folder"), "x"));
    EXPECT_FALSE(Files::ReplaceFileContents(P("missing/c.txt"), "x"));
    EXPECT_EQ(FolderEntries(m_dir), (std::vector<std::string>{"a.txt", "b.txt", "folder", "link.txt"}));
}
