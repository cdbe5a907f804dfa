// Column text boxes, the point-name field that keeps a name's end in view,
// and the field that completes typed lines from the values entered before.
#include "UiTestSupport.h"

#include <platform/GdiText.h>
#include <platform/controls/Edit.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCoreEditExtras.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
// Tokens are the lines of the text.
class LineFillEdit : public QXCoreFillValuesEdit
{
public:
    int GetTokenNumber(const CString& text, int caret) override
    {
        int line = 1;
        for (int i = 0; i < caret && i < text.GetLength(); ++i)
            if (text[i] == L'\n')
                ++line;
        return line;
    }
    void GetTokenText(const CString& text, CString& token, int index) override
    {
        std::wstring s = text.str();
        std::size_t start = 0;
        for (int i = 0; i < index; ++i)
            start = s.find(L"\r\n", start) + 2;
        const std::size_t end = s.find(L"\r\n", start);
        token = CString(s.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    }
};

class ColumnsScreen : public CSimpleDialog
{
public:
    ColumnsScreen() : CSimpleDialog(3160, nullptr)
    {
        AddControlObject(1060, &columns);
        AddControlObject(1061, &fill);
    }
    QXCoreEditMultilineColumns columns;
    LineFillEdit fill;
};

class EditExtrasTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness.OpenModeless(screen, 3160));
    }
    void TearDown() override
    {
        screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    ScreenHarness harness;
    ColumnsScreen screen;
};

TEST_F(EditExtrasTest, ColumnsLineUpAndOnlyGrow)
{
    QXCoreEditMultilineColumns& box = screen.columns;
    ASSERT_GT(box.m_avg_char_width, 0);
    box.SetColumnText(CString(L"North:\t1000.000\r\nElevation:\t12.5\r\n"));
    ASSERT_EQ(box.m_column_widths.size(), 1u);
    HDC dc = ::GetDC(box.m_hWnd);
    const HGDIOBJ old = QXCoreEditMultilineColumns::SharedFont()
                            ? ::SelectObject(dc, QXCoreEditMultilineColumns::SharedFont())
                            : nullptr;
    SIZE label{}, blank{};
    ::GetTextExtentPoint32W(dc, L"Elevation:", 10, &label);
    ::GetTextExtentPoint32W(dc, L" ", 1, &blank);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(box.m_hWnd, dc);
    const int wide = ((label.cx + blank.cx) * 4) / box.m_avg_char_width;
    EXPECT_EQ(box.m_column_widths[0], wide);
    EXPECT_EQ(box.m_tab_stops, std::vector<int>{wide});
    box.SetColumnText(CString(L"E:\t1\tx"));
    EXPECT_EQ(box.m_column_widths[0], wide); // a narrower text keeps the wider column
    EXPECT_EQ(box.m_column_widths.size(), 2u);
    box.SetColumnText(CString(L"No tabs"));
    EXPECT_EQ(box.m_tab_stops.size(), 2u);
    EXPECT_EQ(harness.Text(1060), L"No tabs");
}

TEST_F(EditExtrasTest, FillValuesAreDistinctAndAtMostAHundred)
{
    QXCoreFillValuesEdit& fill = screen.fill;
    for (int i = 0; i < 101; ++i)
        fill.AddFillValue(CString((L"V" + std::to_wstring(i)).c_str()));
    EXPECT_EQ(fill.m_values.size(), 100u);
    EXPECT_EQ(fill.m_values.front().str(), L"V1");
    fill.AddFillValue(CString(L"v50"));
    EXPECT_EQ(fill.m_values.size(), 100u);
    EXPECT_EQ(fill.m_values.back().str(), L"V100");
}

TEST_F(EditExtrasTest, TypedLineIsCompletedFromTheOldestMatchingValue)
{
    QXCoreFillValuesEdit& fill = screen.fill;
    fill.m_autocomplete = 1;
    fill.AddFillValue(CString(L"abc"));
    fill.AddFillValue(CString(L"abd"));
    struct Case
    {
        const wchar_t* before;
        const wchar_t* after;
    };
    // An earlier equal line must not hide the line being typed.
    const Case cases[] = {{L"", L"abc"}, {L"ab\r\n", L"ab\r\nabc"}, {L"zz\r\n", L"zz\r\nabc"}};
    for (const auto& c : cases)
    {
        ::SetWindowTextW(fill.m_hWnd, c.before);
        const int length = static_cast<int>(std::wstring(c.before).size());
        ::SetFocus(fill.m_hWnd);
        fill.SendMessage(EM_SETSEL, static_cast<WPARAM>(length), length);
        fill.SendMessage(WM_CHAR, L'a', 0);
        fill.SendMessage(WM_CHAR, L'b', 0);
        EXPECT_EQ(harness.Text(1061), c.after) << c.before;
        DWORD start = 0, end = 0;
        fill.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(static_cast<int>(start), length + 2);
        EXPECT_EQ(static_cast<int>(end), length + 3); // the completed "c" is selected
    }
}

TEST(CompositePointIDEditTest, CaretKeepsTheEndOfALongNameInView)
{
    ScreenHarness harness;
    QXCoreCompositePointIDEdit edit;
    HWND window = ::CreateWindowExW(0, L"edit", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 40, 20, nullptr,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(edit.SubclassWindow(window));
    edit.SetCaretAtEnd(1);
    edit.SetPointText(CString(L"ROAD12_STATION_400_LEFT"));
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 23);
    EXPECT_EQ(end, 23);
    edit.SetCaretAtEnd(0);
    edit.PlaceCaret();
    edit.GetSel(start, end);
    EXPECT_EQ(end, 0);
    edit.DestroyWindow();
}
} // namespace
