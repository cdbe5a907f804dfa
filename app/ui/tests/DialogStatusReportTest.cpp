// The status window of blocking driver calls: progress steps and ranges,
// status texts, cancel by button and the parent screen disabled meanwhile.
#include "UiTestSupport.h"

#include <core/util/SystemUtilities.h>
#include <platform/controls/ProgressBar.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/framework/AppWindowList.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/status/DialogStatusReport.h>
#include <ui/status/StatusWindowDlg.h>

namespace
{
class HostScreen : public CSimpleDialog
{
public:
    HostScreen() : CSimpleDialog(3100, nullptr) {}
};

class DialogStatusReportTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ClearAppWindowList();
        OperationCancelFlag().store(0);
    }
    void TearDown() override
    {
        ClearAppWindowList();
        OperationCancelFlag().store(0);
        UiResourcesTest::TearDown();
    }
    static int BarPosition(DialogStatusReport& report)
    {
        return static_cast<int>(
            ::SendMessageW(::GetDlgItem(report.GetWindow()->m_hWnd, IDC_STATUS_PROGRESS), PBM_GETPOS, 0, 0));
    }
};

TEST_F(DialogStatusReportTest, LazyReportShowsNothingUntilNeeded)
{
    ScreenHarness harness;
    HostScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    {
        DialogStatusReport report(&screen, 0, true);
        ::PostMessageW(screen.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_FALSE(report.IsCancelled());
        EXPECT_FALSE(report.UserCancelled());
        EXPECT_EQ(report.GetWindow(), &screen);
        EXPECT_TRUE(screen.IsWindowEnabled());
        EXPECT_FALSE(StatusWindowDlg::IsStatusWindowPresent());
    }
    harness.RunUntilIdle();
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(DialogStatusReportTest, TextsStepsRangesAndWrap)
{
    ScreenHarness harness;
    HostScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    {
        DialogStatusReport report(&screen, CString(L"Connecting"));
        ASSERT_NE(report.GetWindow(), &screen);
        EXPECT_FALSE(screen.IsWindowEnabled());
        EXPECT_EQ(GetAnyAppWndFromThread(), screen.m_hWnd); // posts still reach the screen
        std::wstring caption;
        report.GetWindow()->GetWindowText(caption);
        EXPECT_EQ(caption, L"Connecting");

        EXPECT_FALSE(report.ShowStatus(String(L"Line one\r\nLine two")));
        EXPECT_EQ(harness.Text(IDC_STATUS_TEXT), L"Line one \nLine two");
        EXPECT_EQ(report.GetPosition(), 1);
        // The same text again is not shown anew; the call still polls (its own
        // step and the poll's).
        report.SetStatusText(L"Line one\r\nLine two");
        EXPECT_EQ(report.GetPosition(), 3);

        for (int i = 0; i < 20; ++i)
            report.PollCancel();
        EXPECT_EQ(report.GetPosition(), 15);
        EXPECT_EQ(BarPosition(report), 15);
        report.SetWrap(true);
        report.PollCancel();
        EXPECT_EQ(BarPosition(report), 0);
        report.SetWrap(false);

        const std::pair<int, int> positions[] = {{1, 1}, {0, 1}, {-5, 1}, {15, 15}};
        for (auto [set, shown] : positions)
        {
            report.SetPosition(set);
            EXPECT_EQ(BarPosition(report), shown) << set;
        }
        report.SetPosition(16); // already full: stays
        EXPECT_EQ(BarPosition(report), 15);

        // A driver announcing a new phase gets the range it asked for.
        report.ShowProgress(200);
        EXPECT_EQ(report.GetRange(), 200);
        report.ShowProgress(50);
        EXPECT_EQ(report.GetRange(), 50);
        EXPECT_LE(report.GetPosition(), 50);
        report.SetProgress(50, nullptr);
        EXPECT_EQ(report.GetPosition(), 26);
        report.SetProgressRange(0);
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(report.GetWindow()->m_hWnd, IDC_STATUS_PROGRESS)));

        report.SetCancelButtonText(CString(L"Stop"));
        EXPECT_EQ(harness.Text(IDC_STATUS_CANCEL), L"Stop");
        report.Hide();
    }
    // Destroying the report gives the screen back, even when hidden.
    EXPECT_TRUE(screen.IsWindowEnabled());
    harness.RunUntilIdle();
    EXPECT_FALSE(StatusWindowDlg::IsStatusWindowPresent());
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(DialogStatusReportTest, CancelButtonIsSeenByTheDriversPoll)
{
    ScreenHarness harness;
    HostScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    {
        DialogStatusReport report(&screen);
        harness.RunUntilIdle();
        EXPECT_FALSE(report.IsCancelled());
        ASSERT_TRUE(harness.Click(IDC_STATUS_CANCEL));
        // The next pass lets the tap through.
        bool cancelled = false;
        for (int i = 0; i < 50 && !cancelled; ++i)
        {
            report.Refresh();
            cancelled = report.IsCancelled();
        }
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(report.PulseUserCancelled());
        report.ResetCancel();
        EXPECT_FALSE(report.IsCancelled());
    }
    harness.RunUntilIdle();
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
