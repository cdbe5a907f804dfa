// Shared plumbing of the control window procedures.
#include "ControlSupport.h"

#include <cwctype>

namespace controls
{
ATOM RegisterControlClass(const wchar_t* name, WNDPROC proc, UINT classStyle, int background)
{
    WNDCLASSW wc{};
    wc.style = classStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = static_cast<int>(sizeof(void*));
    wc.hbrBackground =
        background >= 0 ? reinterpret_cast<HBRUSH>(static_cast<intptr_t>(background + 1)) : nullptr;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassW(&wc);
}

DWORD Style(HWND window)
{
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}

int ControlId(HWND window)
{
    return GetDlgCtrlID(window);
}

void NotifyCommand(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(ControlId(control)), code),
                     reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParentAs(HWND control, HWND from, NMHDR* header, UINT code)
{
    HWND parent = GetParent(control);
    header->hwndFrom = from;
    header->idFrom = static_cast<UINT_PTR>(ControlId(from));
    header->code = code;
    if (!parent)
        return 0;
    return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT NotifyParent(HWND control, NMHDR* header, UINT code)
{
    return NotifyParentAs(control, control, header, code);
}

HBRUSH ControlColour(HWND control, HDC dc, UINT message)
{
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcW(control, message, reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(control)));
    if (!brush)
    {
        bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
        brush = GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
    }
    return brush;
}

HFONT ControlFont(HFONT given)
{
    return given ? given : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int LineHeight(HWND window, HFONT font)
{
    HDC dc = GetDC(window);
    if (!dc)
        return 16;
    HGDIOBJ old = SelectObject(dc, ControlFont(font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return tm.tmHeight > 0 ? static_cast<int>(tm.tmHeight) : 16;
}

int TextWidth(HWND window, HFONT font, const std::wstring& text)
{
    if (text.empty())
        return 0;
    HDC dc = GetDC(window);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, ControlFont(font));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return static_cast<int>(size.cx);
}

LRESULT CopyText(const std::wstring& text, WPARAM bufferChars, LPARAM buffer)
{
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    if (!out || bufferChars == 0)
        return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(bufferChars) - 1);
    text.copy(out, n);
    out[n] = L'\0';
    return static_cast<LRESULT>(n);
}

int CompareNoCase(const std::wstring& a, const std::wstring& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        wint_t x = std::towlower(static_cast<wint_t>(a[i]));
        wint_t y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return prefix.size() <= text.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

PaintScope::PaintScope(HWND window, WPARAM dcParam)
    : window_(window), dc_(reinterpret_cast<HDC>(dcParam)), began_(false)
{
    if (!dc_)
    {
        dc_ = BeginPaint(window, &paint_);
        began_ = true;
    }
}

PaintScope::~PaintScope()
{
    if (began_)
        EndPaint(window_, &paint_);
}
} // namespace controls
