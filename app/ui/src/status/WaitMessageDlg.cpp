#include <atomic>
#include <ui/framework/AppWindowList.h>
#include <ui/layout/ScreenPlacement.h>
#include <ui/status/WaitMessageDlg.h>

BEGIN_MESSAGE_MAP(WaitMessageDlg, CSimpleDialog)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace
{
std::atomic<int> g_busyWindows{0};

void Inset(HWND window, HWND text, int s)
{
    RECT client{};
    GetClientRect(window, &client);
    MoveWindow(text, 5 * s, 5 * s, (client.right - client.left) - 10 * s,
               (client.bottom - client.top) - 10 * s, TRUE);
}
} // namespace

bool IsBusyWindowShown()
{
    return g_busyWindows.load() > 0;
}

void SetBusyWindowShown(bool shown)
{
    g_busyWindows += shown ? 1 : -1;
}

WaitMessageDlg::WaitMessageDlg(CWnd* owner) : CSimpleDialog(IDD_WAIT_WINDOW, owner)
{
    SetBusyWindowShown(true);
}

WaitMessageDlg::~WaitMessageDlg() = default;

BOOL WaitMessageDlg::OnInitDialog()
{
    InitDialogWithTitleText(m_strText);
    if (!m_nShowSecondControl)
        ShowControl(1021, FALSE);
    SetActiveWindow();
    FitToScreen();
    FinishInitDialog();
    return FALSE;
}

void WaitMessageDlg::OnShowWindow(BOOL show, UINT status)
{
    // Shown on top; hidden at the bottom, so it never covers a later screen.
    ::SetWindowPos(m_hWnd, show ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CWnd::OnShowWindow(show, status);
}

void WaitMessageDlg::OnScreenDestroy()
{
    SetBusyWindowShown(false);
}

void WaitMessageDlg::PostNcDestroy()
{
    delete this;
}

WaitMessageDlg* CreateWaitWindow(CWnd* owner, HWND* textControl)
{
    if (textControl)
        *textControl = nullptr;
    if (owner && owner->m_hWnd)
        owner->UpdateWindow();
    auto* window = new WaitMessageDlg(nullptr);
    if (!window->Create(IDD_WAIT_WINDOW, owner))
    {
        delete window;
        return nullptr;
    }
    CenterWindowOver(window->m_hWnd, owner ? owner->m_hWnd : nullptr);
    HWND text = ::GetDlgItem(window->m_hWnd, 1020);
    const int s = GetDisplayMetrics().Unit();
    RECT ownerRect{}, own{};
    if (owner && owner->m_hWnd)
        owner->GetWindowRect(&ownerRect);
    window->GetWindowRect(&own);
    window->MoveWindow(0, 0, (ownerRect.right - ownerRect.left) - 10 * s, (own.bottom - own.top) + 50 * s);
    CenterWindowOver(window->m_hWnd, nullptr);
    if (text)
    {
        Inset(window->m_hWnd, text, s);
        if (textControl)
            *textControl = text;
    }
    return window;
}

void ShowModelessWindow(CWnd* window, int showCommand, bool disableOwner)
{
    if (window == nullptr || window->m_hWnd == nullptr)
        return;
    if (disableOwner && (showCommand == SW_SHOW || showCommand == SW_HIDE))
    {
        HWND owner = ::GetParent(window->m_hWnd);
        if (owner == nullptr)
            owner = ::GetWindow(window->m_hWnd, GW_OWNER);
        if (owner)
            ::EnableWindow(owner, showCommand == SW_SHOW ? FALSE : TRUE);
    }
    window->ShowWindow(showCommand);
    window->UpdateWindow();
}

ProgressPopup::ProgressPopup(CWnd* owner, UINT messageId, bool disableBars, bool fitToOwner)
    : m_bDisableBars(disableBars), m_pOwner(owner)
{
    if (messageId != 0)
        m_strText.LoadString(messageId);
    auto* window = new WaitMessageDlg(nullptr);
    if (window->Create(IDD_WAIT_WINDOW, owner))
        m_pWindow = window;
    else
        delete window;
    if (m_pWindow)
        CenterWindowOver(m_pWindow->m_hWnd, owner ? owner->m_hWnd : nullptr);
    if (m_bDisableBars)
        for (int i = 0; i < kBarSlots; ++i)
        {
            HWND bar = GetAppBarWindow(i);
            if (bar && IsWindow(bar) && IsWindowVisible(bar) && IsWindowEnabled(bar))
            {
                EnableWindow(bar, FALSE);
                m_bDisabledBar[i] = true;
            }
        }
    if (m_pWindow == nullptr)
        return;
    m_hTextControl = ::GetDlgItem(m_pWindow->m_hWnd, 1020);
    if (fitToOwner && owner && owner->m_hWnd && m_hTextControl)
    {
        const int s = GetDisplayMetrics().Unit();
        RECT reference{};
        if (m_bDisableBars)
            GetClientAreaBelowBar(owner->m_hWnd, &reference, false);
        else
            owner->GetWindowRect(&reference);
        RECT own{};
        m_pWindow->GetWindowRect(&own);
        m_pWindow->MoveWindow(0, 0, (reference.right - reference.left) - 10 * s,
                              (own.bottom - own.top) + 30 * s);
        CenterWindowOver(m_pWindow->m_hWnd, nullptr);
        Inset(m_pWindow->m_hWnd, m_hTextControl, s);
    }
    if (m_hTextControl)
        ::SetWindowTextW(m_hTextControl, m_strText.GetString());
}

ProgressPopup::~ProgressPopup()
{
    if (m_pWindow)
        m_pWindow->ShowWindow(SW_HIDE);
    for (int i = 0; i < kBarSlots; ++i)
    {
        HWND bar = GetAppBarWindow(i);
        if (m_bDisabledBar[i] && bar && IsWindow(bar) && IsWindowVisible(bar) && !IsWindowEnabled(bar))
            EnableWindow(bar, TRUE);
    }
    if (m_pWindow)
    {
        WaitMessageDlg* window = m_pWindow;
        m_pWindow = nullptr;
        window->DestroyWindow();
    }
    HWND frame = GetMainFrameWindow();
    if (m_bDisableBars && frame)
    {
        SetForegroundWindow(frame);
        SetActiveWindow(frame);
    }
}

void ProgressPopup::RefreshBars()
{
    if (!m_bDisableBars)
    {
        if (m_pOwner && m_pOwner->m_hWnd)
            m_pOwner->UpdateWindow();
        return;
    }
    if (HWND frame = GetMainFrameWindow())
        UpdateWindow(frame);
    for (int i = 0; i < kBarSlots; ++i)
    {
        HWND bar = GetAppBarWindow(i);
        if (bar && IsWindow(bar) && IsWindowVisible(bar) && IsWindowEnabled(bar))
            UpdateWindow(bar);
    }
}

void ProgressPopup::Show()
{
    RefreshBars();
    if (m_pWindow == nullptr)
        return;
    m_pWindow->ShowWindow(SW_SHOW);
    m_pWindow->UpdateWindow();
    m_pWindow->SetForegroundWindow();
    m_pWindow->SetActiveWindow();
}

void ProgressPopup::SetText(const CString& text)
{
    m_strText = text;
    if (m_hTextControl)
        ::SetWindowTextW(m_hTextControl, m_strText.GetString());
    if (HWND frame = GetMainFrameWindow())
        RepaintWindow(frame);
    RefreshBars();
    if (m_pWindow)
        m_pWindow->UpdateWindow();
}
