// The picture file a bitmap static resolves from a name.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ui/controls/CBitmapStatic.h>
#include <unistd.h>

TEST(BitmapStaticTest, NameResolvesToTheBmpBesideIt)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("app-ui-bitmap-" + std::to_string(getpid())) / "site.v2";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "pole.bmp") << "BM";
    const std::wstring base = folder.wstring() + L"/";

    CBitmapStatic picture;
    struct Case
    {
        std::wstring name;
        std::wstring path;
        int exists;
    };
    const Case cases[] = {{base + L"pole.jpg", base + L"pole.bmp", 1},
                          {base + L"pole", base + L"pole.bmp", 1}, // the folder's point is no extension
                          {base + L"pole.tar.gz", base + L"pole.tar.bmp", 0},
                          {base + L"other.bmp", base + L"other.bmp", 0}};
    for (const Case& c : cases)
    {
        CString path;
        int missing = 9, same = 9;
        EXPECT_EQ(picture.ResolveBitmapPath(CString(c.name.c_str()), &path, &missing, &same), c.exists)
            << c.name;
        EXPECT_EQ(std::wstring(path.GetString()), c.path);
        EXPECT_EQ(missing, 1 - c.exists);
        EXPECT_EQ(same, 0);
    }
    picture.m_strBitmapPath = CString((base + L"pole.bmp").c_str());
    int same = 0;
    EXPECT_EQ(picture.ResolveBitmapPath(CString((base + L"pole.png").c_str()), nullptr, nullptr, &same), 1);
    EXPECT_EQ(same, 1);
    std::filesystem::remove_all(folder.parent_path());
}
