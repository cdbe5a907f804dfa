// The caption bar: title texts, their locking and defaults, shortening of
// long titles, and the painted bar with its title.
#include "UiTestSupport.h"

#include <platform/GdiImage.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/core/QXCoreSimpleDialog.h>

namespace
{
TEST(CaptionBarTest, LongTitlesKeepHeadDotsAndTheTailThatFits)
{
    // Ten pixels per character.
    const auto measure = [](const CString& text) { return text.GetLength() * 10; };
    struct Case
    {
        const wchar_t* text;
        int width;
        const wchar_t* shown;
    } cases[] = {
        {L"ABCDEFGHIJKLMN", 200, L"ABCDEFGHIJKLMN"}, // fits
        {L"ABCDEFGHIJKLMN", 120, L"ABCDEF..LMN"},
        {L"ABCDEFGHIJKLMN", 40, L"ABCDEF..N"}, // never below one tail character
        {L"ABCDEFGH", 60, L"A..GH"},           // short titles keep one head character
        {L"ABC", 10, L"ABC"},                  // under four characters: never shortened
        {L"ABCDEFGHIJKLMN", 0, L"ABCDEFGHIJKLMN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXCoreSimpleDialog::ShortenCaptionTitle(CString(c.text), c.width, measure),
                  CString(c.shown))
            << c.text << " in " << c.width;
}

class CaptionBarScreenTest : public UiResourcesTest
{
};

TEST_F(CaptionBarScreenTest, TitleTextsDefaultsAndLock)
{
    QXCoreSimpleDialog dialog;
    dialog.m_nCaptionStringId = 1120;
    dialog.SetCaptionText(CString(L"Stakeout"), FALSE, FALSE);
    EXPECT_EQ(dialog.m_strCaption, CString(L"Stakeout"));
    dialog.SetCaptionText(CString(), FALSE, FALSE);
    EXPECT_EQ(dialog.m_strCaption, CString(L"Zyvant"));
    dialog.SetCaptionTextOrResource(0, CString(L"Given"));
    EXPECT_EQ(dialog.m_strCaption, CString(L"Given"));
    dialog.SetCaptionTextOrResource(3002, CString(L"Ignored"));
    EXPECT_EQ(dialog.m_strCaption, CString(L"Height"));
    dialog.SetCaptionFromResourceWithState(64999, 0); // missing text: an empty title
    EXPECT_TRUE(dialog.m_strCaption.IsEmpty());
    dialog.SetCaptionFromResource(64999, TRUE, FALSE); // missing: the default, not locked
    EXPECT_EQ(dialog.m_strCaption, CString(L"Zyvant"));
    EXPECT_EQ(dialog.m_bCaptionLocked, 0);

    dialog.SetCaptionFromResource(3001, TRUE, TRUE);
    EXPECT_EQ(dialog.m_strCaption, CString(L"Stake point"));
    dialog.SetCaptionWithState(CString(L"Other"), 4);
    dialog.SetCaptionFromResourceWithState(3002, 5);
    EXPECT_EQ(dialog.m_strCaption, CString(L"Stake point"));
    EXPECT_EQ(dialog.m_nCaptionIconState, 5);
}

int CountColour(const RasterImage& image, const RECT& area, COLORREF colour)
{
    const uint32_t wanted =
        (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    int count = 0;
    for (int y = area.top; y < area.bottom && y < image.height; ++y)
        for (int x = area.left; x < area.right && x < image.width; ++x)
            count += (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 0xFFFFFF) == wanted;
    return count;
}

TEST_F(CaptionBarScreenTest, DarkBarIsPaintedWithItsTitleUnlessADropListTakesItsPlace)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    QXCoreSimpleDialog screen(3180, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3180));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"Tahoma"));
    screen.m_pCaptionFont = &font;
    screen.m_bDarkCaption = 1;
    screen.m_bHasBars = 1;
    screen.SetCaptionText(CString(L"Survey of the north boundary"), FALSE, FALSE);
    harness.RunUntilIdle();

    RECT bar{}, title{};
    int rowHeight = 0, hasDropList = 0;
    ASSERT_TRUE(screen.ComputeCaptionBarRects(screen.m_hWnd, &bar, &title, &rowHeight, &hasDropList));
    EXPECT_EQ(hasDropList, 0);
    RECT button{};
    screen.GetControlRect(2, &button, TRUE);
    EXPECT_EQ(title.right, button.left - 4); // the title ends before the leftmost button
    EXPECT_EQ(title.left, 3 + 22);

    const RECT corner{0, 0, 3, 3};
    RECT titleArea = title;
    titleArea.bottom = rowHeight;
    auto render = [&](RasterImage& image)
    {
        HBITMAP picture = harness.Render();
        ASSERT_TRUE(GetBitmapImage(picture, image));
        DeleteObject(picture);
    };
    RasterImage withTitle;
    render(withTitle);
    EXPECT_EQ(CountColour(withTitle, corner, RGB(21, 58, 101)), 9);
    EXPECT_GT(CountColour(withTitle, titleArea, RGB(213, 244, 255)), 0);

    screen.ShowControl(5010, TRUE);
    screen.InvalidateCaption(TRUE);
    harness.RunUntilIdle();
    RasterImage withList;
    render(withList);
    EXPECT_EQ(CountColour(withList, corner, RGB(21, 58, 101)), 9);
    RECT beforeList = titleArea;
    RECT list{};
    screen.GetControlRect(5010, &list, TRUE);
    beforeList.right = list.left;
    EXPECT_EQ(CountColour(withList, beforeList, RGB(213, 244, 255)), 0);

    screen.m_pCaptionFont = nullptr;
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
