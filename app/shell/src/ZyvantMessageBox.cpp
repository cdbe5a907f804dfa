#include "TextConvert.h"

#include <algorithm>
#include <basekit/String.h>
#include <core/shell/ShellServices.h>
#include <platform/Folders.h>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/MessageBox.h>
#include <platform/ResourcesModule.h>
#include <platform/framework/Dialog.h>
#include <platform/framework/WinApp.h>
#include <shell/ProgramFolders.h>
#include <shell/ZyvantApp.h>
#include <shell/ZyvantMessageBox.h>
#include <ui/framework/AppWindowList.h>

namespace
{
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring LoadResText(unsigned id)
{
    wchar_t buffer[512] = L"";
    LoadStringW(AfxGetResourceHandle(), id, buffer, 512);
    return buffer;
}

class CZyvantMessageBox : public CDialog
{
public:
    CZyvantMessageBox(CWnd* owner, std::wstring text, std::wstring caption, UINT style)
        : CDialog(kMessageBoxTemplate, owner), m_text(std::move(text)), m_caption(std::move(caption)),
          m_texts(MessageBoxButtonTexts(style)),
          m_default(MessageBoxDefaultButton(style, static_cast<int>(m_texts.size())))
    {
    }

    int m_result = -1;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetWindowTextW(m_hWnd, m_caption.c_str());
        const int ids[3] = {IDOK, IDCANCEL, kMessageBoxButton3};
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        int width = client.right;
        int margin = 8;
        HDC dc = ::GetDC(m_hWnd);
        RECT measure{0, 0, width - 2 * margin, 0};
        DrawTextW(dc, m_text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK);
        ::ReleaseDC(m_hWnd, dc);
        bool oneLine = m_text.find(L'\n') == std::wstring::npos && measure.bottom <= 24;
        HWND textWindow = ::GetDlgItem(m_hWnd, oneLine ? kMessageBoxOneLineText : kMessageBoxWrappedText);
        ::ShowWindow(::GetDlgItem(m_hWnd, oneLine ? kMessageBoxWrappedText : kMessageBoxOneLineText),
                     SW_HIDE);
        int textHeight = std::max<int>(measure.bottom, 16);
        ::MoveWindow(textWindow, margin, margin, width - 2 * margin, textHeight, FALSE);
        ::SetWindowTextW(textWindow, m_text.c_str());
        int count = static_cast<int>(m_texts.size());
        int gap = 6;
        int buttonWidth = (width - 2 * margin - (count - 1) * gap) / count;
        int buttonTop = margin + textHeight + margin;
        for (int i = 0; i < 3; ++i)
        {
            HWND button = ::GetDlgItem(m_hWnd, ids[i]);
            if (i >= count)
            {
                ::ShowWindow(button, SW_HIDE);
                continue;
            }
            ::SetWindowTextW(button, LoadResText(m_texts[static_cast<std::size_t>(i)]).c_str());
            ::MoveWindow(button, margin + i * (buttonWidth + gap), buttonTop, buttonWidth, 28, FALSE);
        }
        RECT outer{};
        ::GetWindowRect(m_hWnd, &outer);
        int extra = (outer.bottom - outer.top) - client.bottom;
        int height = buttonTop + 28 + margin + extra;
        int screenHeight = GetSystemMetrics(SM_CYSCREEN);
        ::MoveWindow(m_hWnd, outer.left, std::max(0, (screenHeight - height) / 2), outer.right - outer.left,
                     height, TRUE);
        HWND focus = ::GetDlgItem(m_hWnd, ids[m_default]);
        SetDefID(static_cast<UINT>(ids[m_default]));
        ::SetFocus(focus);
        return FALSE;
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
            (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        {
            if (msg->wParam == VK_ESCAPE)
            {
                int result = MessageBoxEscapeResult(m_texts);
                if (result != -1)
                    Close(result);
                return TRUE;
            }
            int index = FocusedButton();
            if (index < 0)
                return CDialog::PreTranslateMessage(msg);
            Close(MessageBoxEnterResult(index, m_texts[static_cast<std::size_t>(index)],
                                        static_cast<int>(m_texts.size())));
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        int id = LOWORD(wParam);
        int index = id == IDOK ? 0 : id == IDCANCEL ? 1 : id == kMessageBoxButton3 ? 2 : -1;
        if (index >= 0 && index < static_cast<int>(m_texts.size()) && HIWORD(wParam) == 0)
        {
            Close(MessageBoxClickResult(index, m_texts[static_cast<std::size_t>(index)]));
            return TRUE;
        }
        if (id == IDCANCEL || id == IDOK)
            return TRUE; // the box closes only through its own rules
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    int FocusedButton() const
    {
        HWND focus = ::GetFocus();
        const int ids[3] = {IDOK, IDCANCEL, kMessageBoxButton3};
        for (int i = 0; i < static_cast<int>(m_texts.size()); ++i)
            if (focus && focus == ::GetDlgItem(m_hWnd, ids[i]))
                return i;
        return -1;
    }
    void Close(int result)
    {
        m_result = result;
        EndDialog(result);
    }

    std::wstring m_text;
    std::wstring m_caption;
    std::vector<unsigned> m_texts;
    int m_default;
};
} // namespace

std::vector<unsigned> MessageBoxButtonTexts(UINT style)
{
    switch (style & 0x0F)
    {
    case 1:
        return {1644, 1574};
    case 2:
        return {1641, 1643, 1642};
    case 3:
        return {1646, 1647, 1574};
    case 4:
        return {1646, 1647};
    case 5:
        return {1643, 1574};
    case 6:
        return {1645, 5897};
    case 8:
        return {1645, 1641};
    case 9:
        return {1644, 4287, 1574};
    default:
        return {1644};
    }
}

int MessageBoxDefaultButton(UINT style, int buttons)
{
    unsigned bits = (style >> 8) & 0x0F;
    if (bits == 1 && buttons >= 2)
        return 1;
    if (bits == 2 && buttons == 3)
        return 2;
    return 0;
}

unsigned MessageBoxIcon(UINT style)
{
    switch (style & 0xF0)
    {
    case 0x10:
        return 602;
    case 0x20:
        return 603;
    case 0x30:
        return 604;
    case 0x40:
        return 605;
    default:
        return 0;
    }
}

int MessageBoxClickResult(int index, unsigned t)
{
    switch (index)
    {
    case 0:
        return t == 1641 ? 3 : (t == 1644 || t == 1645) ? 1 : t == 1643 ? 4 : t == 1646 ? 6 : -1;
    case 1:
        return t == 1643                  ? 4
               : (t == 1574 || t == 5897) ? 2
               : (t == 1647 || t == 4287) ? 7
               : t == 1641                ? 3
                                          : -1;
    case 2:
        return t == 1642 ? 5 : t == 1574 ? 2 : -1;
    default:
        return -1;
    }
}

int MessageBoxEnterResult(int index, unsigned textId, int buttons)
{
    if (buttons == 1)
        return 1;
    if (buttons == 3 && index == 0 && textId == 1641)
        return 1;
    return MessageBoxClickResult(index, textId);
}

int MessageBoxEscapeResult(const std::vector<unsigned>& texts)
{
    if (texts.size() == 1)
        return 1;
    if (texts.size() == 2)
    {
        unsigned t = texts[1];
        return (t == 1574 || t == 1647 || t == 1641 || t == 4287) ? MessageBoxClickResult(1, t) : -1;
    }
    return texts.size() == 3 && texts[2] == 1574 ? 2 : -1;
}

std::wstring PrepareMessageText(const std::wstring& input)
{
    std::wstring text = input.substr(0, kMessageBoxTextMax);
    // Line ends become plain line breaks.
    std::wstring unified;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'\r')
        {
            unified.push_back(L'\n');
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        }
        else
            unified.push_back(text[i]);
    }
    // Blanks: a run becomes one space; none stays next to a line break or a "|".
    std::wstring out;
    for (std::size_t i = 0; i < unified.size();)
    {
        if (!IsBlank(unified[i]))
        {
            wchar_t c = unified[i++];
            if ((c == L'\n' || c == L'|') && !out.empty() && out.back() == L' ')
                out.pop_back();
            out.push_back(c);
            continue;
        }
        while (i < unified.size() && IsBlank(unified[i]))
            ++i;
        bool atEdge = out.empty() || out.back() == L'\n' || out.back() == L'|' || i >= unified.size() ||
                      unified[i] == L'\n' || unified[i] == L'|' || unified[i] == L'\r';
        if (!atEdge)
            out.push_back(L' ');
    }
    std::size_t first = out.find_first_not_of(L"\n");
    std::size_t last = out.find_last_not_of(L"\n");
    return first == std::wstring::npos ? std::wstring() : out.substr(first, last - first + 1);
}

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style)
{
    if (!owner)
        owner = FindTopAppWindow();
    if (!owner || !IsWindow(owner))
        return -1;
    std::wstring shownCaption = caption ? std::wstring(caption).substr(0, 256) : LoadResText(1120);
    CWnd* ownerWnd = CWnd::FromHandle(IsWindowVisible(owner) ? owner : GetMainFrameWindow());
    CZyvantMessageBox box(ownerWnd, PrepareMessageText(text ? text : L""), shownCaption, style);
    INT_PTR result = box.DoModal();
    return result == -1 ? -1 : box.m_result;
}

void ShowResourceMessageBox(unsigned textId, unsigned captionId, HWND parent, UINT style)
{
    if (parent)
        EnableWindow(parent, FALSE);
    HWND owner = parent ? parent : GetMainFrameWindow();
    wchar_t text[512] = L"";
    if (!LoadStringW(AfxGetResourceHandle(), textId, text, 512))
        wcscpy(text, L"Error Loading String from Resource DLL...");
    std::wstring caption;
    if (captionId)
    {
        caption = LoadResText(captionId);
        if (caption.empty())
            caption = L"Error";
    }
    ShowMessageBox(owner, text, captionId ? caption.c_str() : nullptr, style);
    if (parent)
        EnableWindow(parent, TRUE);
}

void ShowErrorMessageByCode(int code)
{
    if (code == 0)
        return;
    static const struct
    {
        int code;
        unsigned text;
    } texts[] = {{1, 5761}, {2, 5224}, {3, 5227}, {4, 5232},   {6, 5226},  {7, 5229},
                 {8, 5222}, {9, 5233}, {10, 317}, {11, 61238}, {12, 13001}};
    unsigned textId = 0;
    for (const auto& t : texts)
        if (t.code == code)
            textId = t.text;
    PlayAlertSound(0);
    ShowResourceMessageBox(textId, 0, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

std::wstring AlertSoundFile(int kind)
{
    std::wstring folder = WideFromUtf8(GetProgramFolder());
    switch (kind)
    {
    case 0:
    case 8:
    case 10:
    case 12:
        return folder + L"chord.wav";
    case 2:
    case 6:
        return WideFromUtf8(Folders::PrivateStateFolder()) + L"/startup.wav";
    case 3:
        return folder + L"attn.wav";
    case 4:
        return folder + L"ovending.wav";
    case 1:
    case 5:
    case 7:
    case 9:
    case 11:
        return folder + L"ding.wav";
    default:
        return {};
    }
}

void PlayAlertSound(int kind)
{
    if (!g_useSound)
        return;
    PlaySoundW(nullptr, nullptr, 0);
    std::wstring file = AlertSoundFile(kind);
    if (!file.empty())
        PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

namespace
{
HWND MainWindowHandle()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

// The job's code lies below the shell and reaches these services through the hooks the shell
// hands in; this file is part of every program that has the shell's message box.
const bool g_shellServicesRegistered = []
{
    ShellServiceHooks hooks;
    hooks.playAlertSound = &PlayAlertSound;
    hooks.showMessageBox = &ShowMessageBox;
    hooks.mainWindow = &MainWindowHandle;
    hooks.postTargetWindow = &GetAnyAppWndFromThread;
    RegisterShellServices(hooks);
    return true;
}();
} // namespace
