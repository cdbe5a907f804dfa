// A value field given a value from outside: the screen accepts or refuses
// it, focus moves that must validate the field, and its companion control.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/controls/CPrecisionEdit.h>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

namespace
{
class AnsweringScreen : public CSimpleDialog
{
public:
    AnsweringScreen() : CSimpleDialog(3100, nullptr) { AddControlObject(1001, &field); }
    int OnFieldChanged(UINT id, int option) override
    {
        calls.emplace_back(id, option);
        valueSeen = field.m_value;
        return answer;
    }
    CPrecisionEdit field;
    std::vector<std::pair<UINT, int>> calls;
    double valueSeen = 0;
    int answer = 0;
};

class FieldHostOperationsTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness.OpenModeless(screen, 3100));
        ASSERT_EQ(screen.field.Setup(&screen, 1001, 10, 3, nullptr, 1, 0), 1);
        screen.field.SetValue(1.5, 0);
    }
    void TearDown() override
    {
        if (screen.GetSafeHwnd())
            screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    std::wstring Text() const
    {
        wchar_t buffer[64] = {};
        ::GetWindowTextW(screen.field.m_hWnd, buffer, 64);
        return buffer;
    }
    ScreenHarness harness;
    AnsweringScreen screen;
};
} // namespace

TEST_F(FieldHostOperationsTest, ScreenAcceptsOrRefusesAValueGivenFromOutside)
{
    const std::wstring before = Text();
    struct Case
    {
        int answer;
        bool kept;
        int remembered;
    };
    for (const Case c : {Case{1, false, 1}, Case{0, true, 0}, Case{-1, true, 0}, Case{2, true, 2}})
    {
        screen.field.SetValue(1.5, 0);
        screen.field.m_nLastAnswer = 7;
        screen.calls.clear();
        screen.answer = c.answer;
        CString saved;
        int savedMark = 5;
        screen.field.SetValueAndNotify(CString(L"2.250"), &saved, &savedMark, FALSE, 2.25);
        ASSERT_EQ(screen.calls.size(), 1u) << c.answer;
        EXPECT_EQ(screen.calls[0].first, 1001u);
        EXPECT_DOUBLE_EQ(screen.valueSeen, 2.25); // the screen sees the new value
        EXPECT_EQ(std::wstring(saved.GetString()), before);
        EXPECT_EQ(savedMark, 0);
        EXPECT_DOUBLE_EQ(screen.field.m_value, c.kept ? 2.25 : 1.5) << c.answer;
        EXPECT_EQ(Text(), c.kept ? std::wstring(L"2.250") : before) << c.answer;
        EXPECT_EQ(screen.field.IsModified(), c.kept ? 1 : 0) << c.answer;
        EXPECT_EQ(screen.field.m_nLastAnswer, c.answer == 0 ? 7 : c.remembered) << c.answer;
    }
    EXPECT_EQ(CPrecisionEdit::FieldOperationActive(), 0);
}

TEST_F(FieldHostOperationsTest, CommitOnlyTellsTheScreenWithTheFieldsOption)
{
    screen.field.m_nOption = 4;
    screen.answer = 1;
    screen.field.SetValueAndNotify(CString(L"9"), nullptr, nullptr, TRUE, 9);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0], (std::pair<UINT, int>{1001u, 4}));
    EXPECT_DOUBLE_EQ(screen.field.m_value, 1.5);
    EXPECT_EQ(::GetFocus(), screen.field.m_hWnd);
}

TEST_F(FieldHostOperationsTest, FocusReturningToTheFieldValidatesOnlyAChangedText)
{
    int toBar = 3;
    CWnd& field = screen.field;
    EXPECT_EQ(screen.field.NeedsValidation(&field, &toBar), 0); // remembers the text
    EXPECT_EQ(toBar, 0);
    EXPECT_EQ(screen.field.NeedsValidation(&field, &toBar), 0); // unchanged
    ::SetWindowTextW(screen.field.m_hWnd, L"4");
    EXPECT_EQ(screen.field.NeedsValidation(&field, &toBar), 1);
    EXPECT_EQ(screen.field.NeedsValidation(&field, &toBar), 0); // remembered anew
    EXPECT_EQ(screen.field.NeedsValidation(nullptr, &toBar), 0);
    EXPECT_EQ(screen.field.NeedsValidation(screen.GetDlgItem(1003), &toBar), 0);
}

TEST_F(FieldHostOperationsTest, CompanionIsShownOrEnabledByKind)
{
    auto companion = std::make_unique<CButton>();
    RECT rect{0, 0, 10, 10};
    ASSERT_TRUE(companion->Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, &screen, 11001));
    HWND companionWnd = companion->m_hWnd;
    screen.m_arrCompanionControls.push_back(std::move(companion));

    screen.field.ShowOrEnableCompanion(11001, 1, 2);
    EXPECT_FALSE(::IsWindowEnabled(companionWnd));
    screen.field.ShowOrEnableCompanion(11001, 0, 2);
    EXPECT_TRUE(::IsWindowEnabled(companionWnd));
    screen.field.ShowOrEnableCompanion(11001, 0, 1);
    EXPECT_FALSE(::IsWindowEnabled(companionWnd));
    screen.field.ShowOrEnableCompanion(11001, 1, 1);
    EXPECT_TRUE(::IsWindowEnabled(companionWnd));

    HWND apply = screen.GetDlgItem(1003)->m_hWnd;
    screen.field.ShowOrEnableCompanion(1003, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(apply));
    screen.field.ShowOrEnableCompanion(1003, 1, 0);
    EXPECT_TRUE(::IsWindowVisible(apply));
}
