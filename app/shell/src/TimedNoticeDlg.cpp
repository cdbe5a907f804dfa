#include <basekit/String.h>
#include <shell/InterfaceTexts.h>
#include <shell/TimedNoticeDlg.h>
#include <shell/ZyvantMessageBox.h>

namespace
{
constexpr UINT kNoticeTemplate = 179;
constexpr UINT kNoticeText = 1020;
constexpr UINT kNoticeProgress = 1109;
constexpr UINT kBottomButton = 5013;
} // namespace

TimedNoticeDlg::TimedNoticeDlg(CWnd* parent, int delay, UINT captionId, int fontHeight)
    : CSimpleDialog(kNoticeTemplate, parent), m_delay(delay), m_captionId(captionId)
{
    CreateTahomaFont(fontHeight, 0, 700, &m_font, 0);
}

TimedNoticeDlg::~TimedNoticeDlg()
{
    if (m_font)
        DeleteObject(m_font);
}

BOOL TimedNoticeDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    if (m_captionId)
        SetWindowTextW(m_hWnd, String::FromResource(m_captionId).c_str());
    HWND text = ::GetDlgItem(m_hWnd, kNoticeText);
    if (text && m_font)
        ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    ::SetDlgItemTextW(m_hWnd, kNoticeText, m_message.c_str());
    if (HWND progress = ::GetDlgItem(m_hWnd, kNoticeProgress))
        ::ShowWindow(progress, SW_HIDE);
    if (m_delay > 0)
    {
        if (HWND button = ::GetDlgItem(m_hWnd, kBottomButton))
            ::ShowWindow(button, SW_HIDE);
        ::SetTimer(m_hWnd, kCloseTimer, static_cast<UINT>(m_delay), nullptr);
    }
    FinishInitDialog();
    return TRUE;
}

LRESULT TimedNoticeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kCloseTimer)
    {
        ::KillTimer(m_hWnd, kCloseTimer);
        EndDialog(IDOK);
        return 0;
    }
    return CSimpleDialog::WindowProc(message, wParam, lParam);
}

void TimedNoticeDlg::OnLButtonUpHook(UINT, int, int, BOOL before)
{
    if (!before)
        EndDialog(IDOK);
}

std::wstring FileNoticeText(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return std::wstring(String::FromResource(4580).c_str()) + L"\n" + name;
}

void ShowFileNotice(CWnd* parent, const std::wstring& path)
{
    PlayAlertSound(1);
    TimedNoticeDlg notice(parent, 0, 0, 20);
    notice.m_message = FileNoticeText(path);
    notice.DoModal();
}
