#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <core/util/SystemUtilities.h>
#include <platform/controls/ProgressBar.h>
#include <string>
#include <ui/framework/AppWindowList.h>
#include <ui/layout/ScreenPlacement.h>
#include <ui/status/DialogStatusReport.h>
#include <ui/status/StatusWindowDlg.h>

DialogStatusReport::DialogStatusReport(CWnd* parent, UINT captionId, bool lazy)
    : m_pParent(parent), m_nCaptionId(captionId), m_bLazy(lazy)
{
    Initialize();
}

DialogStatusReport::DialogStatusReport(CWnd* parent, const CString& caption, bool lazy)
    : m_pParent(parent), m_strCaption(caption), m_bLazy(lazy)
{
    Initialize();
}

DialogStatusReport::~DialogStatusReport()
{
    if (m_hDisabledParent != nullptr)
        ::EnableWindow(m_hDisabledParent, TRUE);
    if (m_pStatusWindow != nullptr)
    {
        StatusWindowDlg* window = m_pStatusWindow;
        m_pStatusWindow = nullptr;
        window->DestroyWindow(); // the window object frees itself
    }
}

void DialogStatusReport::Initialize()
{
    m_hPumpWindow = GetMainFrameWindow();
    if (!m_bLazy)
        CreateStatusWindow();
}

void DialogStatusReport::CreateStatusWindow()
{
    if (m_pStatusWindow != nullptr)
        return;
    ResolveOwnerWindow(m_pParent);
    m_hDisabledParent = nullptr;
    if (m_pParent != nullptr && m_pParent->m_hWnd != nullptr)
    {
        m_hDisabledParent = m_pParent->m_hWnd;
        ::EnableWindow(m_hDisabledParent, FALSE);
    }
    auto* window = new StatusWindowDlg(m_pParent);
    if (!window->Create(IDD_STATUS_WINDOW, m_pParent))
    {
        delete window;
        return;
    }
    m_pStatusWindow = window;
    if (m_nCaptionId != 0)
        SetCaptionFromResource(m_nCaptionId);
    else
        SetCaption(m_strCaption);
    CenterWindowOver(window->m_hWnd,
                     (m_pParent != nullptr && m_pParent->m_hWnd != nullptr && m_pParent->IsWindowVisible())
                         ? m_pParent->m_hWnd
                         : m_hPumpWindow);
    if (!m_bHidden)
        window->ShowWindow(SW_SHOW);
    window->UpdateWindow();
    window->SetActiveWindow();
    window->SetForegroundWindow();
    ::SendMessageW(ProgressBar(), PBM_SETRANGE, 0, MAKELPARAM(0, m_nRange));
}

bool DialogStatusReport::CreateWhenDue()
{
    if (m_pStatusWindow == nullptr && m_bLazy)
        CreateStatusWindow();
    return m_pStatusWindow != nullptr;
}

HWND DialogStatusReport::ProgressBar() const
{
    if (m_pStatusWindow == nullptr || m_pStatusWindow->m_hWnd == nullptr)
        return nullptr;
    return ::GetDlgItem(m_pStatusWindow->m_hWnd, IDC_STATUS_PROGRESS);
}

CWnd* DialogStatusReport::GetWindow() const
{
    return m_pStatusWindow != nullptr ? static_cast<CWnd*>(m_pStatusWindow) : m_pParent;
}

bool DialogStatusReport::ShowProgress(int seconds)
{
    SetProgressRange(seconds);
    return false;
}

bool DialogStatusReport::ShowProgress(int percent, const String& text)
{
    NoUIStatusReport::ShowProgress(percent, text);
    return SetProgress(percent, text.IsEmpty() ? nullptr : text.c_str());
}

bool DialogStatusReport::ShowStatus(const String& text)
{
    NoUIStatusReport::ShowStatus(text);
    return SetStatusText(text.c_str() ? text.c_str() : L"");
}

bool DialogStatusReport::SetProgress(int percent, const wchar_t* text)
{
    if (!CreateWhenDue())
        return false;
    m_nPosition = static_cast<int16_t>(static_cast<int>(m_nRange) * percent / 100);
    if (text != nullptr)
        return SetStatusText(text);
    return PollCancel();
}

bool DialogStatusReport::SetStatusText(const wchar_t* text)
{
    if (!CreateWhenDue())
        return false;
    Step();
    CWnd* status = m_pStatusWindow->GetDlgItem(IDC_STATUS_TEXT);
    if (status == nullptr)
        return false;
    std::wstring shown = text ? text : L"";
    for (auto& ch : shown)
        if (ch == L'\r')
            ch = L' ';
    std::wstring current;
    status->GetWindowText(current);
    if (current == shown)
        return PollCancel();
    status->SetWindowText(shown.c_str());
    if (!m_bHidden)
        m_pStatusWindow->ShowWindow(SW_SHOW);
    m_pStatusWindow->InvalidateRect(nullptr, FALSE);
    m_pStatusWindow->UpdateWindow();
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
    {
        const String narrow(shown.c_str());
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Status: %s", narrow.c_char_str());
    }
    return IsCancelled();
}

void DialogStatusReport::Refresh()
{
    CreateWhenDue();
    if (m_pStatusWindow != nullptr)
        Step();
    PumpMessagesCheckCancel(m_hPumpWindow, true);
}

bool DialogStatusReport::IsCancelled()
{
    if (m_pStatusWindow == nullptr)
        return false;
    const auto now = static_cast<uint32_t>(Uclock());
    const uint32_t since = now >= m_nLastPumpTime ? now - m_nLastPumpTime : m_nLastPumpTime - now;
    if (m_nLastPumpTime != 0 && since <= 100)
        return m_pStatusWindow->m_bCancelled != 0 || OperationCancelFlag().load() == 1;
    m_nLastPumpTime = static_cast<uint32_t>(Uclock());
    StatusWindowDlg* window = m_pStatusWindow;
    PumpMessagesCheckCancel(m_hPumpWindow, true);
    if (m_pStatusWindow != window || m_pStatusWindow == nullptr)
        return true;
    return OperationCancelFlag().load() == 1 || m_pStatusWindow->m_bCancelled != 0;
}

void DialogStatusReport::ResetCancel()
{
    if (m_pStatusWindow != nullptr)
        m_pStatusWindow->m_bCancelled = 0;
    int32_t raised = 1;
    OperationCancelFlag().compare_exchange_strong(raised, 0);
    NoUIStatusReport::ResetUserCancelled();
}

bool DialogStatusReport::PollCancel()
{
    CreateWhenDue();
    Step();
    return IsCancelled();
}

bool DialogStatusReport::SetPosition(int position)
{
    CreateWhenDue();
    m_nPosition = static_cast<int16_t>(position >= 1 ? position - 1 : 0);
    Step();
    return IsCancelled();
}

void DialogStatusReport::SetProgressRange(int range)
{
    if (!CreateWhenDue())
        return;
    if (range > 0)
    {
        // The latest range holds: a driver announcing a new phase of its
        // work gets a bar that matches it.
        m_nRange = static_cast<int16_t>(range > INT16_MAX ? INT16_MAX : range);
        if (m_nPosition > m_nRange)
            m_nPosition = m_nRange;
        ::SendMessageW(ProgressBar(), PBM_SETRANGE, 0, MAKELPARAM(0, m_nRange));
        ::SendMessageW(ProgressBar(), PBM_SETPOS, static_cast<WPARAM>(m_nPosition), 0);
    }
    ::ShowWindow(ProgressBar(), range != 0 ? SW_SHOW : SW_HIDE);
}

void DialogStatusReport::Hide()
{
    m_bHidden = true;
    if (m_pStatusWindow != nullptr)
        m_pStatusWindow->ShowWindow(SW_HIDE);
}

void DialogStatusReport::Show()
{
    CreateWhenDue();
    m_bHidden = false;
    if (m_pStatusWindow != nullptr)
        m_pStatusWindow->ShowWindow(SW_SHOW);
}

void DialogStatusReport::SetCaption(const CString& caption)
{
    if (!CreateWhenDue())
        return;
    if (caption.IsEmpty())
    {
        CString own;
        own.LoadString(m_pStatusWindow->m_nCaptionStringId);
        m_pStatusWindow->SetWindowText(own.GetString());
    }
    else
        m_pStatusWindow->SetWindowText(caption.GetString());
    m_pStatusWindow->m_strCaption = caption;
}

void DialogStatusReport::SetCaptionFromResource(UINT id)
{
    if (!CreateWhenDue() || id == 0)
        return;
    CString caption;
    if (caption.LoadString(id))
        SetCaption(caption);
}

void DialogStatusReport::SetCancelButtonText(const CString& label)
{
    if (!CreateWhenDue())
        return;
    m_pStatusWindow->SetControlTextDirect(IDC_STATUS_CANCEL, label);
}

void DialogStatusReport::Step()
{
    if (m_pStatusWindow == nullptr)
        return;
    if (m_nPosition < m_nRange)
    {
        ++m_nPosition;
        ::SendMessageW(ProgressBar(), PBM_SETPOS, static_cast<WPARAM>(m_nPosition), 0);
    }
    else if (m_bWrap)
    {
        m_nPosition = 0;
        ::SendMessageW(ProgressBar(), PBM_SETPOS, 0, 0);
    }
}
