#include <filesystem>
#include <fstream>
#include <geoshift/lib3d/surface/SurfaceException.h>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace Korvane::Lib3D::Utilities;
using Korvane::Lib3D::Surface::SurfaceException;
using Korvane::Lib3D::Utilities::Exception::ApplicationException;
using Korvane::Lib3D::Utilities::Exception::InvalidFileException;

namespace
{

std::wstring Str(const WideText& t)
{
    return std::wstring(t.Data(), t.Length());
}

WideText W(const std::string& s)
{
    return WideText(s.c_str());
}

class Lib3DFilePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() /
               ("lib3d_filepath_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string At(const std::string& relative) const { return root.string() + "/" + relative; }

    std::filesystem::path root;
};

int ReasonOfOpen(FilePath& path, const char* mode)
{
    try
    {
        path.Open(mode);
    }
    catch (const InvalidFileException& e)
    {
        return e.GetReason();
    }
    return 0;
}

} // namespace

TEST(Lib3DFilePathSplitTest, ComponentsOfPaths)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t *drive, *folder, *base, *extension;
    } cases[] = {
        {L"\\Storage Card\\Geoid\\us09.grd", L"", L"\\Storage Card\\Geoid\\", L"us09", L".grd"},
        {L"\\Data\\", L"", L"\\Data\\", L"", L""},
        {L"\\a\\b.c.txt", L"", L"\\a\\", L"b.c", L".txt"},
        {L"/data/.hidden", L"", L"/data/", L"", L".hidden"},
        {L"/data/noext", L"", L"/data/", L"noext", L""},
        {L"C:\\x\\y.bgrd", L"C:", L"\\x\\", L"y", L".bgrd"},
        {L"/dir.d/name", L"", L"/dir.d/", L"name", L""},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases)
    {
        const FilePath p{WideText(c.path)};
        EXPECT_EQ(Str(p.GetComponents(FilePath::Drive)), c.drive) << Str(WideText(c.path)).size();
        EXPECT_EQ(Str(p.GetComponents(FilePath::Folder)), c.folder);
        EXPECT_EQ(Str(p.GetComponents(FilePath::BaseName)), c.base);
        EXPECT_EQ(Str(p.GetComponents(FilePath::Extension)), c.extension);
        EXPECT_EQ(Str(p.GetComponents(FilePath::WholePath)), c.path);
    }
    const FilePath grid{WideText(L"\\Storage Card\\Geoid\\us09.grd")};
    EXPECT_EQ(Str(grid.GetComponents(FilePath::BaseName | FilePath::Extension)), L"us09.grd");
    EXPECT_EQ(Str(FilePath{WideText(L"C:\\x\\y")}.GetComponents(FilePath::Drive | FilePath::Folder)),
              L"C:\\x\\");
    EXPECT_EQ(Str(FilePath{WideText(L"\\Data\\Geoid\\")}.GetComponents(FilePath::LastFolderName)), L"Geoid");
    EXPECT_EQ(Str(FilePath{WideText(L"/data/geoid/")}.GetComponents(FilePath::LastFolderName)), L"geoid");

    // Paths are not limited to 255 characters.
    std::wstring longPath = L"/" + std::wstring(300, L'd') + L"/" + std::wstring(280, L'n') + L".grd";
    const FilePath longOne{WideText(longPath.c_str())};
    EXPECT_EQ(longOne.GetComponents(FilePath::BaseName).Length(), 280u);
    EXPECT_EQ(Str(longOne.GetComponents(FilePath::Extension)), L".grd");

    struct Parent
    {
        const wchar_t *path, *parent;
    } parents[] = {{L"\\a\\b.txt", L"\\a\\"},
                   {L"\\a\\b\\", L"\\a\\"},
                   {L"\\a\\", L"\\"},
                   {L"\\", L""},
                   {L"C:", L""},
                   {L"", L""}};
    for (const Parent& c : parents)
        EXPECT_EQ(Str(FilePath{WideText(c.path)}.GetParent().GetPath()), c.parent);
}

TEST_F(Lib3DFilePathTest, ExistenceAndCreation)
{
    std::ofstream(At("file.txt")) << "x";
    EXPECT_TRUE(PathExists(W(At("file.txt"))));
    EXPECT_FALSE(PathExists(W(At("file.txt/"))));
    EXPECT_TRUE(PathExists(W(root.string() + "/")));
    EXPECT_FALSE(PathExists(WideText()));
    EXPECT_TRUE(FilePath{W(At("x"))}.ParentExists());
    // Paths may use backslashes.
    std::string backslashed = At("file.txt");
    for (char& c : backslashed)
        if (c == '/')
            c = '\\';
    EXPECT_TRUE(FilePath{W(backslashed)}.Exists());

    const FilePath folder{W(At("n1/n2/"))};
    EXPECT_TRUE(folder.Create());
    EXPECT_TRUE(std::filesystem::is_directory(At("n1/n2")));
    const FilePath file{W(At("m1/made.txt"))};
    EXPECT_TRUE(file.Create());
    std::ifstream in(At("m1/made.txt"));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "File Created by Korvane Software\n\n");
    // A relative path whose top folder is missing stops at the empty parent.
    EXPECT_FALSE(FilePath{WideText(L"no_such_top_folder_lib3d")}.Create());
    EXPECT_FALSE(std::filesystem::exists("no_such_top_folder_lib3d"));
    // Creating a file where a plain file blocks its folder is reported.
    EXPECT_FALSE(FilePath{W(At("file.txt/inner.txt"))}.Create());
}

TEST_F(Lib3DFilePathTest, OpenKeepsTheStreamAndThrowsWithReasons)
{
    FilePath missing{W(At("missing.bgrd"))};
    EXPECT_EQ(ReasonOfOpen(missing, "rb"), 2);
    EXPECT_FALSE(missing.IsOpen());

    FilePath grid{W(At("New1/New2/grid.bgrd"))};
    FILE* f = grid.Open("wb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(At("New1/New2")));
    EXPECT_TRUE(grid.IsOpen());
    EXPECT_EQ(grid.GetHandle(), f);
    EXPECT_EQ(ReasonOfOpen(grid, "rb"), 3);
    EXPECT_EQ(ReasonOfOpen(grid, "wb"), 3);
    {
        FilePath copy(grid);
        EXPECT_FALSE(copy.IsOpen());
        EXPECT_TRUE(copy.GetPath() == grid.GetPath());
    }
    EXPECT_EQ(std::fputs("data", grid.GetHandle()), 1); // still open after the copy died
    grid.Close();
    EXPECT_FALSE(grid.IsOpen());
    grid.Close();

    FilePath blocked{W(At("New1/New2/grid.bgrd/sub.bgrd"))};
    EXPECT_EQ(ReasonOfOpen(blocked, "wb"), 8);
}

TEST_F(Lib3DFilePathTest, ExceptionsCarryMessagesCodesAndAClosedPath)
{
    FilePath open{W(At("open.bgrd"))};
    open.Open("wb");
    try
    {
        open.Open("rb");
        FAIL();
    }
    catch (const ApplicationException& e)
    {
        EXPECT_EQ(e.GetCode(), 1);
        const auto& invalid = dynamic_cast<const InvalidFileException&>(e);
        EXPECT_EQ(invalid.GetReason(), 3);
        EXPECT_TRUE(invalid.GetMessage() == open.GetPath());
        EXPECT_TRUE(invalid.GetFile().GetPath() == open.GetPath());
        EXPECT_FALSE(invalid.GetFile().IsOpen());
    }
    EXPECT_TRUE(open.IsOpen());

    InvalidFileException invalid(open, 5);
    invalid.SetMessage(WideText("Checksum failed. Possible file corruption."));
    const InvalidFileException copy(invalid);
    EXPECT_EQ(copy.GetReason(), 5);
    EXPECT_TRUE(copy.GetMessage() == WideText("Checksum failed. Possible file corruption."));
    EXPECT_TRUE(copy.GetFile().GetPath() == open.GetPath());

    try
    {
        throw SurfaceException(WideText("Premature EOF. Malformed grd file."), 2);
    }
    catch (const std::exception& e)
    {
        const auto& surface = dynamic_cast<const SurfaceException&>(e);
        EXPECT_EQ(surface.GetSurfaceCode(), 2);
        EXPECT_EQ(surface.GetCode(), 1);
        const SurfaceException copied(surface);
        EXPECT_TRUE(copied.GetMessage() == WideText("Premature EOF. Malformed grd file."));
    }
}
