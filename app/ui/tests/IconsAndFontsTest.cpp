// Icons redrawn for image lists, fonts derived from the system and window
// fonts, and one-pixel frames.
#include "UiTestSupport.h"

#include <filesystem>
#include <platform/Gdi.h>
#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>
#include <platform/framework/GdiObject.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/utility/IconsAndFonts.h>

namespace
{
class IconsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_file_ =
            (std::filesystem::temp_directory_path() / ("app-ui-icons-" + std::to_string(getpid()) + ".zrm"))
                .string();
        std::string error;
        ASSERT_TRUE(CompileResourceFile(std::string(ZYVANT_TEST_DATA) + "/icons.zres", module_file_, error))
            << error;
        module_ = LoadResourceModule(module_file_, &error);
        ASSERT_NE(module_, nullptr) << error;
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(module_);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous_);
        if (module_)
            UnregisterResourceModule(module_);
        std::filesystem::remove(module_file_);
    }
    static SIZE IconSize(HICON icon)
    {
        ICONINFO info{};
        if (!::GetIconInfo(icon, &info))
            return SIZE{0, 0};
        BITMAP bitmap{};
        ::GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        return SIZE{bitmap.bmWidth, bitmap.bmHeight};
    }
    std::string module_file_;
    HINSTANCE module_ = nullptr;
    HINSTANCE previous_ = nullptr;
};

TEST_F(IconsTest, IconsAreRedrawnAtTheSizeAsked)
{
    HICON icon = LoadProgramIcon(3300, 0, 0, 0, false);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconSize(icon).cx, 16);
    HICON large = nullptr;
    ASSERT_TRUE(MakeIconForSizeSafe(icon, &large, 32, 24));
    EXPECT_EQ(IconSize(large).cx, 32);
    EXPECT_EQ(IconSize(large).cy, 24);
    ::DestroyIcon(large);
    EXPECT_FALSE(MakeIconForSize(nullptr, &large, 32, 32));
    EXPECT_EQ(large, nullptr);
    ASSERT_TRUE(ResizeIconInPlace(icon, 20, 20));
    EXPECT_EQ(IconSize(icon).cx, 20);
    ::DestroyIcon(icon);

    HICON sized = LoadIconFromModule(true, module_, 3300, 24, 24);
    EXPECT_EQ(IconSize(sized).cx, 24);
    ::DestroyIcon(sized);
    EXPECT_EQ(LoadProgramIcon(9999, 0, 0, 0, false), nullptr);
}

TEST_F(IconsTest, ImageListsTakeIconsByIdAndStopAtAMissingOne)
{
    HIMAGELIST list = ::ImageList_Create(24, 24, ILC_COLOR32 | ILC_MASK, 4, 4);
    const UINT ids[] = {0, 3300, 0, 3301};
    EXPECT_EQ(AddIconsToImageList(list, ids, 4, 24, 24), 2);
    EXPECT_EQ(::ImageList_GetImageCount(list), 2);
    const UINT missing[] = {3300, 9999};
    EXPECT_EQ(AddIconsToImageList(list, missing, 2, 24, 24), 0);
    EXPECT_EQ(::ImageList_GetImageCount(list), 3); // the first was added before the miss
    HICON icon = LoadProgramIcon(3300, 0, 0, 0, false);
    EXPECT_EQ(ReplaceImageListIcon(list, 0, icon), 0);
    EXPECT_EQ(AddImageListIcon(list, icon), 3);
    ::DestroyIcon(icon);
    ::ImageList_Destroy(list);
}

class FontsTest : public UiResourcesTest
{
};

TEST_F(FontsTest, EnlargedAndSmallerFonts)
{
    const DisplayMetrics saved = GetDisplayMetrics();
    GetDisplayMetrics().m_nDpiY = 192;
    LOGFONTW plain{};
    GetEnlargedSystemFont(&plain, 2, true);
    LOGFONTW enlarged{};
    GetEnlargedSystemFont(&enlarged, 2, false);
    ASSERT_NE(plain.lfHeight, 0);
    EXPECT_EQ(enlarged.lfHeight, plain.lfHeight < 0 ? plain.lfHeight - 4 : plain.lfHeight + 4);
    const double tenth = 0.1;
    LOGFONTW shrunk{};
    GetEnlargedSystemFont(&shrunk, 2, false, &tenth);
    const int h = enlarged.lfHeight;
    EXPECT_EQ(shrunk.lfHeight, h - (h < 0 ? -1 : 1) * static_cast<int>(std::abs(h * 0.1)));
    GetDisplayMetrics() = saved;

    ScreenHarness harness;
    CSimpleDialog screen(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    HWND label = harness.Control(1000);
    struct Case
    {
        int height, expected;
    };
    for (const Case& c : {Case{-12, -10}, {12, 10}, {-3, -3}, {3, 3}})
    {
        LOGFONTW description{};
        description.lfHeight = c.height;
        CFont source;
        ASSERT_TRUE(source.CreateFontIndirect(&description));
        ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(source.m_hObject), FALSE);
        CFont smaller;
        ASSERT_TRUE(CreateSmallerFont(&smaller, label));
        LOGFONTW result{};
        smaller.GetLogFont(&result);
        EXPECT_EQ(result.lfHeight, c.expected) << c.height;
        ::SendMessageW(label, WM_SETFONT, 0, FALSE);
    }
    EXPECT_FALSE(CreateSmallerFont(nullptr, label));

    CFont bold;
    MakeStaticsBold(&bold, screen.m_hWnd);
    ASSERT_NE(bold.m_hObject, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)), bold.m_hObject);
    LOGFONTW boldDescription{};
    bold.GetLogFont(&boldDescription);
    EXPECT_EQ(boldDescription.lfWeight, FW_BOLD);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST(FramesTest, FrameIsOnePixelInsideTheRectangle)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateBitmap(6, 6, 1, 32, nullptr);
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    RECT all{0, 0, 6, 6};
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(dc, &all, white);
    RECT frame{1, 1, 5, 5};
    ASSERT_TRUE(DrawFrameRect(dc, &frame, red));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const bool edge =
                (x >= 1 && x <= 4 && y >= 1 && y <= 4) && (x == 1 || x == 4 || y == 1 || y == 4);
            EXPECT_EQ(::GetPixel(dc, x, y), edge ? RGB(255, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
        }
    EXPECT_FALSE(DrawFrameRect(dc, nullptr, red));
    ::SelectObject(dc, previous);
    ::DeleteObject(red);
    ::DeleteObject(white);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}
} // namespace
