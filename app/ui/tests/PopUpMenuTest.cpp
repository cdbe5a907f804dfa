// The drawn pop-up menu: items measured with their longest alternative,
// drawn with the one at their index, selection painted beside the icon
// column.
#include "UiTestSupport.h"

#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCorePopUpMenu.h>

namespace
{
class PopUpMenuTest : public UiResourcesTest
{
};

TEST_F(PopUpMenuTest, ItemsAreMeasuredWithTheirLongestAlternative)
{
    PopUpAlternative third{nullptr, 0, 'C', "Offset", nullptr};
    PopUpAlternative second{nullptr, 3002, 'B', "Stake to line", &third};
    PopUpAlternative first{nullptr, 3001, 0, "", &second};
    PopUpItemData data{2, &first};
    QXCorePopUpMenu menu;
    CString text, hint;
    menu.GetItemTexts(&data, text, hint, TRUE);
    EXPECT_EQ(text.str(), L"Stake to line"); // alternatives without a string id are not measured
    EXPECT_EQ(hint.str(), L"Alt+B");
    menu.GetItemTexts(&data, text, hint, FALSE);
    EXPECT_EQ(text.str(), L"Offset");
    EXPECT_EQ(hint.str(), L"Alt+C");
    data.shown = 0;
    menu.GetItemTexts(&data, text, hint, FALSE);
    EXPECT_EQ(text.str(), L"Stake point"); // the resource text when the alternative has none
    EXPECT_TRUE(hint.IsEmpty());
    menu.GetItemTexts(nullptr, text, hint, FALSE);
    EXPECT_EQ(text.str(), L"NO_NAME");

    ScreenHarness harness;
    menu.m_max_width = 1000;
    menu.m_icon_cx = menu.m_icon_cy = 16;
    MEASUREITEMSTRUCT measure{};
    measure.itemData = reinterpret_cast<ULONG_PTR>(&data);
    menu.MeasureItem(&measure);
    HDC dc = ::GetDC(nullptr);
    RECT longest{0, 0, 16, 16}, hintRect{0, 0, 16, 16};
    ::DrawTextW(dc, L"Stake to line", -1, &longest, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    ::DrawTextW(dc, L"Alt+B", -1, &hintRect, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    ::ReleaseDC(nullptr, dc);
    const int total = 1 + (hintRect.right - hintRect.left) + (longest.right - longest.left);
    EXPECT_EQ(static_cast<int>(measure.itemWidth), 1 + 16 + total);
    EXPECT_EQ(menu.m_hint_rect.right, hintRect.right);

    // A tight budget fits the text into what is left beside the hint.
    QXCorePopUpMenu narrow;
    narrow.m_max_width = 60;
    narrow.MeasureItem(&measure);
    EXPECT_LE(narrow.m_text_rect.right, 60);
}

TEST_F(PopUpMenuTest, SelectedItemIsPaintedBesideTheIconColumn)
{
    ScreenHarness harness;
    PopUpAlternative only{nullptr, 3001, 0, "", nullptr};
    PopUpItemData data{0, &only};
    QXCorePopUpMenu menu;
    menu.m_select_colour = RGB(0, 0, 200);
    menu.m_back_colour = RGB(240, 240, 240);
    menu.m_icon_cx = 16;
    menu.m_icon_column = 4;
    HDC screenDc = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screenDc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screenDc, 200, 24);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw{};
    draw.hDC = dc;
    draw.rcItem = RECT{0, 0, 200, 24};
    draw.itemData = reinterpret_cast<ULONG_PTR>(&data);
    draw.itemState = ODS_SELECTED;
    menu.DrawItem(&draw);
    EXPECT_EQ(::GetPixel(dc, 198, 1), RGB(0, 0, 200));
    EXPECT_NE(::GetPixel(dc, 2, 1), RGB(0, 0, 200));
    draw.itemState = 0;
    menu.DrawItem(&draw);
    EXPECT_EQ(::GetPixel(dc, 198, 1), RGB(240, 240, 240));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screenDc);
}
} // namespace
