#include <algorithm>
#include <platform/GdiText.h>
#include <platform/Gesture.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/ListBox.h>
#include <platform/controls/ListView.h>
#include <platform/controls/ScrollBar.h>
#include <string>
#include <ui/controls/QXCoreHorzListBox.h>
#include <ui/controls/QXCoreListCtrl.h>
#include <ui/core/GestureSupport.h>

BEGIN_MESSAGE_MAP(QXCoreHorzListBox, CListBox)
ON_WM_VSCROLL()
ON_MESSAGE(LB_RESETCONTENT, &QXCoreHorzListBox::OnResetContent)
ON_MESSAGE(LB_DELETESTRING, &QXCoreHorzListBox::OnDeleteString)
ON_MESSAGE(LB_ADDSTRING, &QXCoreHorzListBox::OnAddString)
ON_MESSAGE(LB_INSERTSTRING, &QXCoreHorzListBox::OnInsertString)
END_MESSAGE_MAP()

namespace
{
const wchar_t kProbe[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}

QXCoreHorzListBox::~QXCoreHorzListBox() = default;

void QXCoreHorzListBox::SetItemHeight(int height)
{
    m_item_height = height;
    SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(height & 0xFFFF, 0));
}

void QXCoreHorzListBox::SetTopIndex(int index)
{
    SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index));
    const auto top = static_cast<int>(SendMessage(LB_GETTOPINDEX));
    if (m_partner != nullptr && top >= 0)
        SyncPartner(top);
}

int QXCoreHorzListBox::SetCurSel(int index)
{
    int answer = index;
    if (static_cast<int>(SendMessage(LB_GETCURSEL)) != index)
        answer = static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
    if (answer == -1)
        return -1;
    if (m_partner != nullptr)
    {
        if (m_partner->GetSelectedIndex(TRUE) != index)
            m_partner->SelectItem(index, FALSE);
        const auto top = static_cast<int>(SendMessage(LB_GETTOPINDEX));
        if (top >= 0)
            SyncPartner(top);
    }
    return answer;
}

void QXCoreHorzListBox::SyncPartner(int topIndex)
{
    if (m_partner == nullptr || topIndex == m_synced_top)
        return;
    m_partner->SendMessage(LVM_SCROLL, 0, static_cast<LPARAM>((topIndex - m_synced_top) * m_item_height));
    m_synced_top = topIndex;
}

void QXCoreHorzListBox::SetSyncedTop(int topIndex, int assumedPartnerTop)
{
    m_synced_top = assumedPartnerTop;
    SyncPartner(topIndex);
}

BOOL QXCoreHorzListBox::HasHorizontalOverflow()
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT)) > client.right - client.left;
}

int QXCoreHorzListBox::GetAverageCharWidth(HDC dc, SIZE* size)
{
    SIZE extent{};
    ::GetTextExtentExPointW(dc, kProbe, 52, 0, nullptr, nullptr, &extent);
    if (size)
        *size = extent;
    return (extent.cx / 26 + 1) / 2;
}

SIZE QXCoreHorzListBox::MeasureTabbedText(const CString& text, HDC dc)
{
    SIZE probe{};
    const int average = GetAverageCharWidth(dc, &probe);
    SIZE result{0, probe.cy};
    const std::wstring& s = text.str();
    std::size_t start = 0;
    while (true)
    {
        const std::size_t tab = s.find(L'\t', start);
        const std::size_t end = tab == std::wstring::npos ? s.size() : tab;
        if (end > start)
        {
            SIZE piece{};
            ::GetTextExtentExPointW(dc, s.c_str() + start, static_cast<int>(end - start), 0, nullptr, nullptr,
                                    &piece);
            result.cx += piece.cx;
        }
        if (tab == std::wstring::npos)
            break;
        result.cx += 8 * average;
        start = tab + 1;
    }
    return result;
}

void QXCoreHorzListBox::ApplyExtent()
{
    SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_max_width));
}

void QXCoreHorzListBox::RecordWidth(LRESULT index, const wchar_t* text)
{
    if (index == -1 || index == -2 || text == nullptr)
    {
        ApplyExtent();
        return;
    }
    const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (font == nullptr)
    {
        ApplyExtent();
        return;
    }
    HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, font);
    const std::wstring s(text);
    SIZE size{};
    if (m_tab_aware && (GetStyle() & LBS_USETABSTOPS))
        size = MeasureTabbedText(CString(s), dc);
    else
        ::GetTextExtentExPointW(dc, s.c_str(), static_cast<int>(s.size()), 0, nullptr, nullptr, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    const int width = size.cx + 6;
    const auto at = std::min(static_cast<std::size_t>(index), m_item_widths.size());
    m_item_widths.insert(m_item_widths.begin() + static_cast<std::ptrdiff_t>(at), width);
    m_max_width = std::max(m_max_width, width);
    ApplyExtent();
}

LRESULT QXCoreHorzListBox::OnAddString(WPARAM, LPARAM lParam)
{
    const LRESULT index = Default();
    RecordWidth(index, reinterpret_cast<const wchar_t*>(lParam));
    return index;
}

LRESULT QXCoreHorzListBox::OnInsertString(WPARAM, LPARAM lParam)
{
    const LRESULT index = Default();
    RecordWidth(index, reinterpret_cast<const wchar_t*>(lParam));
    return index;
}

LRESULT QXCoreHorzListBox::OnDeleteString(WPARAM wParam, LPARAM)
{
    const LRESULT answer = Default();
    if (answer == -1)
        return answer;
    const auto index = static_cast<std::size_t>(wParam);
    if (!m_item_widths.empty() && index < m_item_widths.size())
    {
        const int width = m_item_widths[index];
        m_item_widths.erase(m_item_widths.begin() + static_cast<std::ptrdiff_t>(index));
        if (width >= m_max_width)
            m_max_width =
                m_item_widths.empty() ? 0 : *std::max_element(m_item_widths.begin(), m_item_widths.end());
    }
    ApplyExtent();
    return answer;
}

LRESULT QXCoreHorzListBox::OnResetContent(WPARAM, LPARAM)
{
    const LRESULT answer = Default();
    m_item_widths.clear();
    m_max_width = 0;
    ApplyExtent();
    return answer;
}

void QXCoreHorzListBox::OnVScroll(UINT code, UINT, CWnd*)
{
    Default();
    if (m_partner == nullptr)
        return;
    if (code == SB_LINEUP || code == SB_LINEDOWN || code == SB_PAGEUP || code == SB_PAGEDOWN ||
        code == SB_THUMBTRACK || code == SB_TOP || code == SB_BOTTOM)
    {
        const auto top = static_cast<int>(SendMessage(LB_GETTOPINDEX));
        if (top >= 0)
            SyncPartner(top);
    }
}

LRESULT QXCoreHorzListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
    if (message == WM_KEYDOWN && m_partner != nullptr && m_hWnd != nullptr &&
        (wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_END || wParam == VK_HOME ||
         wParam == VK_UP || wParam == VK_DOWN))
    {
        const auto top = static_cast<int>(SendMessage(LB_GETTOPINDEX));
        if (top >= 0)
            SyncPartner(top);
    }
    return result;
}

LRESULT QXCoreHorzListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GESTURE && (wParam == GID_PAN || wParam == GID_SCROLL))
    {
        // The partner cannot follow a gesture scroll: the list stays put.
        GESTUREINFO info{};
        info.cbSize = sizeof(info);
        const auto handle = reinterpret_cast<HGESTUREINFO>(lParam);
        if (GetGestureInfoSafe(handle, &info))
        {
            ::CloseGestureInfoHandle(handle);
            return 0;
        }
    }
    return CListBox::DefWindowProc(message, wParam, lParam);
}
