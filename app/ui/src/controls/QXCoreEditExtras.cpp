#include <algorithm>
#include <platform/Gdi.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/Edit.h>
#include <platform/framework/DialogManager.h>
#include <string>
#include <ui/controls/QXCoreEditExtras.h>

BEGIN_MESSAGE_MAP(QXCoreEditMultilineColumns, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(QXCoreFillValuesEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

namespace
{
int g_liveColumnBoxes = 0;
HFONT g_columnFont = nullptr;
const wchar_t kProbe[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int TextWidth(HDC dc, const std::wstring& text)
{
    SIZE size{};
    if (!text.empty())
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}
} // namespace

// ---- Column text box ----
QXCoreEditMultilineColumns::QXCoreEditMultilineColumns()
    : m_back_colour(::GetSysColor(COLOR_HIGHLIGHTTEXT)), m_text_colour(::GetSysColor(COLOR_BTNTEXT)),
      m_alt_text_colour(::GetSysColor(COLOR_WINDOW))
{
    ++g_liveColumnBoxes;
}

QXCoreEditMultilineColumns::~QXCoreEditMultilineColumns()
{
    if (--g_liveColumnBoxes == 0 && g_columnFont != nullptr)
    {
        ::DeleteObject(g_columnFont);
        g_columnFont = nullptr;
    }
}

int QXCoreEditMultilineColumns::LiveCount()
{
    return g_liveColumnBoxes;
}

HFONT QXCoreEditMultilineColumns::SharedFont()
{
    return g_columnFont;
}

void QXCoreEditMultilineColumns::GetColumnFont(LOGFONTW*) {}

void QXCoreEditMultilineColumns::PreSubclassWindow()
{
    if (g_columnFont == nullptr && g_liveColumnBoxes == 1)
    {
        LOGFONTW font{};
        GetColumnFont(&font);
        const auto current = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
        LOGFONTW now{};
        if (::GetParent(m_hWnd) != nullptr && current != nullptr &&
            ::GetObjectW(current, sizeof(now), &now) > 0)
        {
            const LONG hc = now.lfHeight;
            const LONG hg = font.lfHeight;
            if (hc < 0 && hg < 0 && hc < hg && !m_keep_font_height)
                font.lfHeight = hc;
            else if (hg > 0 && hc < 0)
                font.lfHeight = hc;
        }
        g_columnFont = ::CreateFontIndirectW(&font);
    }
    m_avg_char_width = LOWORD(::GetDialogBaseUnits());
    if (g_columnFont != nullptr)
    {
        ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_columnFont), 0);
        HDC dc = ::GetDC(m_hWnd);
        const HGDIOBJ old = ::SelectObject(dc, g_columnFont);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, kProbe, 52, &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
        m_avg_char_width = (size.cx / 26 + 1) / 2;
    }
    CEdit::PreSubclassWindow();
}

void QXCoreEditMultilineColumns::SetColumnText(const CString& text)
{
    const std::wstring& s = text.str();
    if (s.find(L'\t') == std::wstring::npos || m_hWnd == nullptr)
    {
        if (m_hWnd != nullptr)
            ::SetWindowTextW(m_hWnd, s.c_str());
        return;
    }
    HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = g_columnFont != nullptr ? ::SelectObject(dc, g_columnFont) : nullptr;
    const int blank = TextWidth(dc, L" ");
    const int average = std::max(1, m_avg_char_width);
    bool changed = false;
    std::size_t lineStart = 0;
    while (lineStart < s.size())
    {
        std::size_t lineEnd = s.find(L"\r\n", lineStart);
        if (lineEnd == std::wstring::npos)
            lineEnd = s.size();
        const std::wstring line = s.substr(lineStart, lineEnd - lineStart);
        std::size_t cellStart = 0;
        std::size_t column = 0;
        for (std::size_t tab = line.find(L'\t'); tab != std::wstring::npos; tab = line.find(L'\t', cellStart))
        {
            const int c = TextWidth(dc, line.substr(cellStart, tab - cellStart));
            const int width = ((c + blank) * 4) / average;
            if (column >= m_column_widths.size())
            {
                m_column_widths.push_back(width);
                changed = true;
            }
            else if (width > m_column_widths[column])
            {
                m_column_widths[column] = width;
                changed = true;
            }
            ++column;
            cellStart = tab + 1;
        }
        lineStart = lineEnd + 2;
    }
    if (changed)
    {
        m_tab_stops.assign(m_column_widths.size(), 0);
        int sum = 0;
        for (std::size_t i = 0; i < m_column_widths.size(); ++i)
            m_tab_stops[i] = sum += m_column_widths[i];
        if (!m_tab_stops.empty())
            ::SendMessageW(m_hWnd, EM_SETTABSTOPS, m_tab_stops.size(),
                           reinterpret_cast<LPARAM>(m_tab_stops.data()));
    }
    if (old != nullptr)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    ::SetWindowTextW(m_hWnd, s.c_str());
}

HBRUSH QXCoreEditMultilineColumns::CtlColor(HDC dc, UINT)
{
    ::SetBkColor(dc, m_back_colour);
    ::SetTextColor(dc, m_text_colour == m_back_colour ? m_alt_text_colour : m_text_colour);
    ::SetBkMode(dc, OPAQUE);
    return static_cast<HBRUSH>(::GetStockObject(m_brush_index));
}

// ---- Composite point-id edit ----
void QXCoreCompositePointIDEdit::SelectAllText()
{
    SendMessage(EM_SETSEL, 0, -1);
}

void QXCoreCompositePointIDEdit::SetPointText(const CString& text)
{
    ::SetWindowTextW(m_hWnd, text.GetString());
    if (m_caret_at_end)
    {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(text.GetLength()), text.GetLength());
        SendMessage(EM_SCROLLCARET);
    }
}

void QXCoreCompositePointIDEdit::PlaceCaret()
{
    if (!m_caret_at_end)
    {
        SendMessage(EM_SETSEL, 0, 0);
        return;
    }
    const auto length = static_cast<int>(SendMessage(WM_GETTEXTLENGTH));
    SendMessage(EM_SETSEL, static_cast<WPARAM>(length), length);
    SendMessage(EM_SCROLLCARET);
}

// ---- Auto-fill edit ----
int QXCoreFillValuesEdit::GetTokenNumber(const CString&, int)
{
    return 1;
}

void QXCoreFillValuesEdit::GetTokenText(const CString&, CString&, int) {}

void QXCoreFillValuesEdit::AddFillValue(const CString& value)
{
    for (const auto& v : m_values)
        if (v.CompareNoCase(value.GetString()) == 0)
            return;
    if (m_values.size() > 99)
        m_values.pop_front();
    m_values.push_back(value);
}

void QXCoreFillValuesEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    CEdit::OnChar(ch, repeat, flags);
    if (!m_autocomplete || ch == VK_BACK || ch == VK_RETURN || ch == L'.')
        return;
    DWORD start = 0, end = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start != end)
        return;
    const int p = static_cast<int>(start);
    std::wstring window;
    GetWindowText(window);
    const CString text(window);
    const int k = GetTokenNumber(text, p);
    CString token;
    GetTokenText(text, token, k - 1);
    if (token.IsEmpty())
        return;
    // The occurrence of the token under the caret, not an equal one before it.
    const std::size_t found = p >= token.GetLength()
                                  ? window.rfind(token.str(), static_cast<std::size_t>(p - token.GetLength()))
                                  : std::wstring::npos;
    if (found == std::wstring::npos)
        return;
    const int g = static_cast<int>(found);
    const int typed = p - g;
    if (typed <= 0)
        return;
    const CString prefix(window.substr(found, static_cast<std::size_t>(typed)));
    const std::wstring head = window.substr(0, found);
    const std::wstring tail = window.substr(found + static_cast<std::size_t>(typed));
    if (prefix.CompareNoCase(token.GetString()) != 0)
        return;
    for (const auto& value : m_values)
    {
        if (value.GetLength() < typed || value.Left(typed).CompareNoCase(prefix.GetString()) != 0)
            continue;
        if (value.GetLength() <= typed)
            return;
        const std::wstring rest = value.str().substr(static_cast<std::size_t>(typed));
        const std::wstring completed = head + prefix.str() + rest + tail;
        ::SetWindowTextW(m_hWnd, completed.c_str());
        SendMessage(EM_SETSEL, static_cast<WPARAM>(p), p + value.GetLength() - typed);
        SendMessage(EM_SCROLLCARET);
        return;
    }
}
