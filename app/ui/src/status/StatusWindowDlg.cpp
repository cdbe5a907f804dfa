#include <atomic>
#include <core/util/SystemUtilities.h>
#include <platform/controls/Button.h>
#include <ui/framework/AppWindowList.h>
#include <ui/status/StatusWindowDlg.h>
#include <ui/status/WaitMessageDlg.h>

namespace
{
std::atomic<int> g_statusWindows{0};
} // namespace

StatusWindowDlg::StatusWindowDlg(CWnd* owner) : CSimpleDialog(IDD_STATUS_WINDOW, owner)
{
    // A cancel request left over from an earlier operation must not end this one.
    int32_t pending = 1;
    OperationCancelFlag().compare_exchange_strong(pending, 0);
    ++g_statusWindows;
    SetBusyWindowShown(true);
    RegisterCommandHandler(IDC_STATUS_CANCEL, BN_CLICKED,
                           m_cancelHandler.Bind(this, BN_CLICKED, &StatusWindowDlg::OnCancelButton));
}

StatusWindowDlg::~StatusWindowDlg()
{
    --g_statusWindows;
    SetBusyWindowShown(false);
}

bool StatusWindowDlg::IsStatusWindowPresent()
{
    return g_statusWindows.load() > 0;
}

BOOL StatusWindowDlg::OnInitDialog()
{
    InitDialogWithTitle(1120);
    FinishInitDialog();
    return TRUE;
}

void StatusWindowDlg::OnCancelButton()
{
    m_bCancelled = 1;
    HWND frame = GetMainFrameWindow();
    ::PostMessageW(frame != nullptr ? frame : m_hWnd, kMessageCancelRequest, 0, 0);
}

void StatusWindowDlg::PostNcDestroy()
{
    delete this;
}
