// The numeric entry field: range checks, typed values committed on Enter
// and on focus loss, refused entries keeping the focus, values applied from
// elsewhere, hemispheres and decimal symbols.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCorePrecisionEdit.h>
#include <ui/controls/ValueFormatting.h>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

namespace
{
class CountingField : public QXCorePrecisionEdit
{
public:
    void OnValueCommitted(CString* text, CString*, void*, int final, double value) override
    {
        committed.emplace_back(text->str(), value);
        (void) final;
    }
    int OnOutOfRange(int* code, double*, int, int*) override
    {
        rangeCodes.push_back(*code);
        return acceptOutOfRange;
    }
    int GetHemisphereKind() override { return hemisphereKind; }
    std::vector<std::pair<std::wstring, double>> committed;
    std::vector<int> rangeCodes;
    int acceptOutOfRange = 0;
    int hemisphereKind = -1;
};

class FieldScreen : public CSimpleDialog
{
public:
    FieldScreen() : CSimpleDialog(3100, nullptr) { AddControlObject(1001, &field); }
    LRESULT PreviewMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_VALUE_FINISHED)
            finished.push_back(static_cast<int>(wParam));
        return 0;
    }
    CountingField field;
    std::vector<int> finished;
};

class PrecisionEditTest : public UiResourcesTest
{
protected:
    void Open(int type, unsigned decimals, const char* exempt = nullptr, int keepZeros = 1)
    {
        ASSERT_TRUE(harness.OpenModeless(screen, 3100));
        ASSERT_EQ(screen.field.m_hWnd, harness.Control(1001));
        ASSERT_EQ(screen.field.Setup(&screen, 1001, type, decimals, exempt, keepZeros, 0), 1);
    }
    void TearDown() override
    {
        if (screen.GetSafeHwnd())
            screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    // Types text into the emptied field.
    void Enter(const std::wstring& text)
    {
        ::SetWindowTextW(harness.Control(1001), L"");
        ASSERT_TRUE(harness.Type(1001, text));
        harness.RunUntilIdle();
    }
    ScreenHarness harness;
    FieldScreen screen;
};

TEST(PrecisionEditRangeTest, RangeBoundsTolerancesAndForbiddenValue)
{
    QXCorePrecisionEdit field;
    EXPECT_EQ(field.SetRange(5, 5, 0, -1, 0, -1, false, false), 0);
    EXPECT_EQ(field.SetRange(5, 5.0000005, 0, -1, 0, -1, false, false), 0);
    EXPECT_EQ(field.m_rangeSet, 0);
    EXPECT_EQ(field.SetRange(5, 5.00001, 0, -1, 0, -1, false, false), 1);
    ASSERT_EQ(field.SetRange(0, 10, 0, -1, 0, -1, false, false), 1);
    struct Case
    {
        double value;
        int exclusive;
        int code;
    };
    const Case cases[] = {{10.0000005, 0, 0}, {10.00001, 0, 1}, {-0.00001, 0, 1}, {10.0000005, 1, 2},
                          {0.0, 1, 2},        {5.0, 1, 0},      {kNoValue, 0, 1}};
    for (const auto& c : cases)
    {
        field.m_exclusiveBounds = c.exclusive;
        EXPECT_EQ(field.CheckRange(c.value), c.code) << c.value << " " << c.exclusive;
    }
    field.m_exclusiveBounds = 0;
    field.SetForbiddenValue(3.0, nullptr);
    EXPECT_EQ(field.CheckRange(3.0000001), 3);
    field.SetForbiddenValue(98765432.1, nullptr); // ignored: the old one stays
    EXPECT_EQ(field.CheckRange(3.0), 3);
    field.m_allowEmpty = 1;
    EXPECT_EQ(field.CheckRange(kNoValue), 0);
}

TEST(PrecisionEditRangeTest, DecimalsAreLimitedByType)
{
    QXCorePrecisionEdit field;
    struct Case
    {
        int type;
        unsigned asked;
        int kept;
    };
    const Case cases[] = {{10, 9, 3}, {10, 8, 8}, {32, 12, 12}, {32, 13, 3},
                          {50, 5, 3}, {50, 4, 4}, {70, 8, 8}};
    for (const auto& c : cases)
    {
        field.m_valueType = c.type;
        field.m_decimals = 3;
        field.SetDecimals(c.asked);
        EXPECT_EQ(field.m_decimals, c.kept) << c.type << " " << c.asked;
    }
}

TEST_F(PrecisionEditTest, UnboundFieldIgnoresCalls)
{
    QXCorePrecisionEdit field;
    double value = 0;
    EXPECT_EQ(field.ParseValue(&value, nullptr), 255);
    EXPECT_EQ(value, kNoValue);
    EXPECT_EQ(field.ApplyText(CString(L"12"), 0, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(field.GetValue(&value, nullptr), 0);
    EXPECT_EQ(field.Validate(1, 0), 0);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    EXPECT_EQ(field.Setup(&screen, 4242, 32, 3, nullptr, 1, 0), 0); // no such control
    EXPECT_EQ(field.m_bound, 0);
}

TEST_F(PrecisionEditTest, SetValueShowsCanonicalTextAndNoValueEmptiesTheField)
{
    Open(32, 3);
    screen.field.SetValue(12.5, 0);
    EXPECT_EQ(harness.Text(1001), L"12.500");
    double value = 0;
    bool empty = true;
    EXPECT_EQ(screen.field.GetValue(&value, &empty), 1);
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_FALSE(empty);
    screen.field.SetValue(kNoValue, 0);
    EXPECT_EQ(harness.Text(1001), L"");
    EXPECT_EQ(screen.field.GetValue(&value, &empty), 1);
    EXPECT_EQ(value, kNoValue);
    EXPECT_TRUE(empty);
    // A value outside the range is kept but shown empty.
    screen.field.SetRange(0, 10, 0, -1, 0, -1, false, false);
    screen.field.SetValue(20, 0);
    EXPECT_EQ(harness.Text(1001), L"");
}

TEST_F(PrecisionEditTest, EnterCommitsAValidEntryAndKeepsTheFocusOnARefusedOne)
{
    Open(32, 3);
    Enter(L"4+8.5");
    harness.PressKey(VK_RETURN);
    harness.RunUntilIdle();
    EXPECT_EQ(harness.Text(1001), L"12.500");
    double value = 0;
    EXPECT_EQ(screen.field.GetValue(&value, nullptr), 1);
    EXPECT_DOUBLE_EQ(value, 12.5);
    // Enter also moves on to the next field, which may tell the screen again.
    ASSERT_FALSE(screen.finished.empty());
    EXPECT_EQ(screen.finished, std::vector<int>(screen.finished.size(), 1001));
    EXPECT_EQ(screen.field.IsModified(), 1);
    ASSERT_EQ(screen.field.committed.size(), 1u);

    screen.finished.clear();
    Enter(L"12..x");
    harness.PressKey(VK_RETURN);
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(1001));
    EXPECT_EQ(harness.Text(1001), L"12..x"); // the typed text stays to be mended
    EXPECT_TRUE(screen.finished.empty());
    EXPECT_EQ(screen.field.GetValue(&value, nullptr), 0);
    EXPECT_EQ(screen.field.Validate(0, 0), 1);
}

TEST_F(PrecisionEditTest, OutOfRangeEntryAsksTheProgramUnlessQuiet)
{
    Open(32, 3, "2");
    screen.field.SetRange(0, 10, 0, -1, 0, -1, false, false);
    Enter(L"10.00001");
    harness.PressKey(VK_RETURN);
    harness.RunUntilIdle();
    EXPECT_EQ(screen.field.rangeCodes, std::vector<int>{1});
    double value = 0;
    EXPECT_EQ(screen.field.GetValue(&value, nullptr), 0);
    EXPECT_TRUE(harness.HasFocus(1001));
    EXPECT_TRUE(screen.finished.empty());

    // Leaving for the exempt Cancel button commits quietly: no question, no
    // committed-value hook, and the screen is still told.
    screen.field.rangeCodes.clear();
    screen.field.committed.clear();
    Enter(L"3");
    ::SetFocus(harness.Control(2));
    harness.RunUntilIdle();
    EXPECT_TRUE(screen.field.rangeCodes.empty());
    EXPECT_TRUE(screen.field.committed.empty());
    EXPECT_EQ(screen.finished, std::vector<int>{1001});
    EXPECT_EQ(screen.field.GetValue(&value, nullptr), 1);
    EXPECT_DOUBLE_EQ(value, 3.0);
}

TEST_F(PrecisionEditTest, FocusLossToAnotherControlValidatesLater)
{
    Open(32, 2);
    Enter(L"7");
    ::SetFocus(harness.Control(1003));
    harness.RunUntilIdle();
    EXPECT_EQ(harness.Text(1001), L"7.00");
    EXPECT_EQ(screen.finished, std::vector<int>{1001});
    ASSERT_EQ(screen.field.committed.size(), 1u);
    EXPECT_DOUBLE_EQ(screen.field.committed[0].second, 7.0);
}

TEST_F(PrecisionEditTest, AppliedTextIsNotCommittedAgainOnFocusLoss)
{
    Open(32, 3);
    ::SetFocus(harness.Control(1001));
    int skipped = 0;
    EXPECT_EQ(screen.field.ApplyText(CString(L"  5.25 "), 1, &skipped, 1, 1, 0), 1);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(screen.field.m_appliedFromOutside, 1);
    EXPECT_EQ(harness.Text(1001), L"5.250");
    ASSERT_EQ(screen.field.committed.size(), 1u);
    ::SetFocus(harness.Control(1003));
    harness.RunUntilIdle();
    EXPECT_EQ(screen.field.committed.size(), 1u);

    screen.field.CancelSkipCommit();
    EXPECT_EQ(screen.field.ApplyText(CString(L"abc"), 0, nullptr, 0, 0, 1), 0);
    EXPECT_EQ(harness.Text(1001), L"abc");
    EXPECT_EQ(screen.field.m_edited, 1);
}

TEST_F(PrecisionEditTest, TypeOutsideTheTableShowsNothingAndCommitsZero)
{
    Open(99, 3);
    screen.field.SetValue(4.0, 0);
    EXPECT_EQ(harness.Text(1001), L"");
    Enter(L"17");
    EXPECT_EQ(screen.field.Validate(0, 0), 0);
    double value = 1;
    screen.field.GetValue(&value, nullptr);
    EXPECT_EQ(value, 0.0);
}

TEST_F(PrecisionEditTest, LatitudesAndLongitudesTakeTheirHemisphere)
{
    Open(70, 4);
    struct Case
    {
        int type;
        const wchar_t* text;
        int companion;
        int code;
    };
    const Case cases[] = {
        {70, L"S12.3000", -1, 2}, {70, L"12.3000S", -1, 2}, {70, L"N12.3", -1, 1}, {70, L"12.3", -1, 1},
        {70, L"-12.3", -1, 2},    {70, L"12.3", 1, 2},      {71, L"-45", -1, 1},   {71, L"E45", -1, 2},
    };
    for (const auto& c : cases)
    {
        screen.field.m_valueType = c.type;
        screen.field.hemisphereKind = c.companion;
        Enter(c.text);
        double value = 0;
        int code = 0;
        EXPECT_EQ(screen.field.ParseValue(&value, &code), 1) << c.text;
        EXPECT_EQ(code, c.code) << c.type << " " << c.text << " " << c.companion;
    }
}

TEST_F(PrecisionEditTest, UserDecimalSymbolsAreMappedWhenTyped)
{
    Open(32, 3);
    screen.field.m_decimalSymbol = L",";
    screen.field.m_thousandsSymbol = L".";
    screen.field.m_mapSymbols = 1;
    Enter(L"1.234,5");
    EXPECT_EQ(harness.Text(1001), L"1,234.5");
    screen.field.m_mapSymbols = 0;
    Enter(L"1,5");
    EXPECT_EQ(harness.Text(1001), L"1,5");
}

TEST_F(PrecisionEditTest, ShortcutCharactersAreSentNotTyped)
{
    Open(32, 3);
    screen.field.m_shortcutChars = L"-p";
    screen.field.m_shortcutByCommand = 1;
    Enter(L"P");
    EXPECT_EQ(harness.Text(1001), L"");
    EXPECT_EQ(screen.field.GetShortcutChar(), 'p');
    Enter(L"5-");
    EXPECT_EQ(harness.Text(1001), L"5-"); // a minus counts only at the start
    Enter(L"-");
    EXPECT_EQ(harness.Text(1001), L"");
    EXPECT_EQ(screen.field.GetShortcutChar(), '-');
}
} // namespace
