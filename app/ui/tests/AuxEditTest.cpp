// Tappable and validating edits: completing typed dates and times, and the
// messages they send their screen.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCoreEditAux.h>
#include <ui/controls/QXCoreValidateEditAux.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
TEST(ValidateEditTest, TypedTimesAndDatesAreCompletedOnlyWhenReal)
{
    QXCoreValidateEditAux edit;
    edit.m_complete_enabled = 1;
    edit.m_time_separator = L":";
    edit.m_date_separator = L"/";
    struct Case
    {
        int kind;
        const wchar_t* typed;
        const wchar_t* result; // null: refused
    };
    const Case cases[] = {
        {0, L"1230", L"12:30"},
        {0, L"930", L"9:30"},
        {0, L"2400", L"24:00"},
        {0, L"0005", L"0:05"},
        {0, L"2460", nullptr},
        {0, L"2459", nullptr},
        {0, L"12345", nullptr},
        {0, L"12:30", nullptr},
        {0, L"12", nullptr},
        {0, L"1a30", nullptr},
        {0, L"\u0661\u0662\u0663\u0660", nullptr},
        {1, L"123199", L"12/31/99"},
        {1, L"10105", L"1/1/5"},
        {1, L"123170", L"12/31/70"},
        {1, L"133199", nullptr},
        {1, L"1299", nullptr},
        {1, L"023126", nullptr},
        {1, L"022926", nullptr},
        {1, L"022928", L"2/29/28"},
        {1, L"022900", L"2/29/0"},
        {1, L"043125", nullptr},
        {1, L"003125", nullptr},
        {1, L"12/31/99", nullptr},
        {-1, L"1230", nullptr},
    };
    for (const auto& c : cases)
    {
        edit.m_value_kind = c.kind;
        CString out(L"stale");
        EXPECT_EQ(edit.CompleteText(CString(c.typed), out), c.result ? 1 : 0) << c.kind << " " << c.typed;
        EXPECT_EQ(out.str(), std::wstring(c.result ? c.result : L"")) << c.typed;
    }
    edit.m_complete_enabled = 0;
    edit.m_value_kind = 0;
    CString out;
    EXPECT_EQ(edit.CompleteText(CString(L"1230"), out), 0);
}

class AuxScreen : public CSimpleDialog
{
public:
    AuxScreen() : CSimpleDialog(3100, nullptr) { AddControlObject(1001, &aux); }
    LRESULT PreviewMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_AUX_EDIT_TAPPED)
            taps.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    QXCoreEditAux aux;
    std::vector<std::pair<int, int>> taps;
};

class AuxEditScreenTest : public UiResourcesTest
{
};

TEST_F(AuxEditScreenTest, TappedFieldTellsItsScreenAndKeepsTheFocusAway)
{
    ScreenHarness harness;
    AuxScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    ASSERT_EQ(screen.aux.m_hWnd, harness.Control(1001)); // attached during initialisation
    screen.aux.m_post_on_tap = 1;
    screen.aux.m_tap_value = 77;
    ::SetFocus(harness.Control(1003));
    ASSERT_TRUE(harness.Click(1001));
    harness.RunUntilIdle();
    EXPECT_FALSE(harness.HasFocus(1001));
    EXPECT_EQ(screen.aux.m_tapped, 1);
    ASSERT_EQ(screen.taps.size(), 1u);
    EXPECT_EQ(screen.taps[0], std::make_pair(1001, 77));
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
