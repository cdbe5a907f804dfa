// The value read-out: placeholder, words around distances, slopes with
// only their comparison mark, and the label's width following its text.
#include "UiTestSupport.h"

#include <platform/GdiText.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCorePrecisionStatic.h>
#include <ui/controls/ValueFormatting.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class ReadOutScreen : public CSimpleDialog
{
public:
    ReadOutScreen() : CSimpleDialog(3110, nullptr) { AddControlObject(1010, &readOut); }
    QXCorePrecisionStatic readOut;
};

class PrecisionStaticTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness.OpenModeless(screen, 3110));
        ASSERT_EQ(screen.readOut.m_hWnd, harness.Control(1010));
    }
    void TearDown() override
    {
        screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    ScreenHarness harness;
    ReadOutScreen screen;
};

TEST_F(PrecisionStaticTest, PlaceholderStandsForNoValue)
{
    QXCorePrecisionStatic& r = screen.readOut;
    r.SetValue(1.0, 0, -1); // not set up: ignored
    EXPECT_EQ(harness.Text(1010), L"");
    r.Setup(32, 3, 1, 0);
    r.SetPlaceholderId(999999); // no such text: refused
    EXPECT_EQ(r.m_placeholderId, 0);
    r.SetPlaceholderId(3001);
    r.SetValue(kNoValue, 0, -1);
    EXPECT_EQ(harness.Text(1010), L"Stake point");
    double value = 0;
    bool isValue = true;
    EXPECT_EQ(r.GetValue(&value, &isValue), 1);
    EXPECT_FALSE(isValue);
    r.SetValue(2.5, 0, -1);
    EXPECT_EQ(harness.Text(1010), L"2.500");
    EXPECT_EQ(r.GetValue(&value, &isValue), 1);
    EXPECT_TRUE(isValue);
    EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST_F(PrecisionStaticTest, WordsAndMarksAroundDistancesAndSlopes)
{
    QXCorePrecisionStatic& r = screen.readOut;
    struct Case
    {
        int type;
        int sign, side, prefix, mark, zeroSide;
        double value;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {32, 1, 0, 0, 0, -1, -1.234, L"Cut 1.234"},
        {32, 1, 0, 0, 0, -1, 1.234, L"Fill 1.234"},
        {32, 0, 1, 0, 0, 1, 0.0000005, L"Left 0.000"},
        {32, 0, 1, 0, 0, -1, 0.0000005, L"Right 0.000"},
        {32, 0, 1, 0, 0, -1, -2.0, L"Left 2.000"},
        {32, 0, 0, 1, 0, -1, -2.0, L"Back -2.000"},
        {32, 0, 0, 2, 0, -1, 2.0, L"Out 2.000"},
        {32, 1, 0, 0, 2, -1, -1.234, L"> 1.234"}, // the mark replaces the sign word
        {41, 1, 0, 0, 0, -1, 0.1, L"10.033%"},
        {41, 1, 0, 0, 1, -1, 0.1, L"< 10.033%"},
    };
    for (const auto& c : cases)
    {
        r.Setup(c.type, 3, 1, 0);
        r.SetSignWordMode(c.sign != 0);
        r.SetSideWordMode(c.side != 0);
        r.SetPrefixWordMode(c.prefix);
        r.SetCompareMark(c.mark);
        r.SetValue(c.value, 0, c.zeroSide);
        EXPECT_EQ(harness.Text(1010), c.shown) << c.type << " " << c.value;
    }
    r.Setup(32, 3, 1, 0);
    EXPECT_EQ(r.SetCompareMark(3), 1);
    EXPECT_EQ(r.SetCompareMark(0), 0);
    EXPECT_EQ(r.SetUnitSuffixMode(true), 1);
    EXPECT_EQ(r.SetSignWordMode(true), 1);
    EXPECT_EQ(r.SetUnitSuffixMode(false), 1);
    EXPECT_EQ(r.SetSignWordMode(false), 0);
}

TEST_F(PrecisionStaticTest, TypeChangesFollowTheValueKinds)
{
    QXCorePrecisionStatic& r = screen.readOut;
    r.Setup(60, 0, 1, 0);
    r.SetValueType(61);
    EXPECT_EQ(r.m_valueType, 60);
    r.Setup(10, 4, 1, 0);
    r.SetValue(1.0, 0, -1);
    r.SetValueType(32);
    EXPECT_EQ(r.m_valueType, 10); // an angle keeps being an angle while it holds a value
    r.SetValueType(12);
    EXPECT_EQ(r.m_valueType, 12);
}

TEST_F(PrecisionStaticTest, LabelWidthFollowsItsText)
{
    QXCorePrecisionStatic& r = screen.readOut;
    r.Setup(60, 0, 1, 0);
    r.m_fitWidth = 1;
    const HWND label = harness.Control(1010);
    HDC dc = ::GetDC(label);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ASSERT_TRUE(::GetTextExtentPoint32W(dc, L"123456", 6, &size));
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    const int w = size.cx;
    struct Case
    {
        int labelWidth;
        int widthAfter;
    };
    const Case cases[] = {{w + 3, w + 3}, {w + 20, w + 8}, {w - 3, w - 3}, {w - 4, w + 8}};
    for (const auto& c : cases)
    {
        ::MoveWindow(label, 4, 4, c.labelWidth, 14, FALSE);
        r.SetValue(123456, 0, -1);
        RECT rect{};
        ::GetWindowRect(label, &rect);
        EXPECT_EQ(rect.right - rect.left, c.widthAfter) << c.labelWidth - w;
        EXPECT_EQ(harness.Text(1010), L"123456");
    }
}
} // namespace
