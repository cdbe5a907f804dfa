#include <algorithm>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <string>
#include <ui/controls/QXCoreGenericBitmapButton.h>
#include <ui/utility/TextFitting.h>

BEGIN_MESSAGE_MAP(QXCoreGenericBitmapButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

namespace
{
struct Surface
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ replaced = nullptr;
    int cx = 0, cy = 0;
};

int g_live = 0;
int g_nextInstance = 0;
int g_lastPressed = 0;
Surface g_strip, g_compose, g_frame;
SIZE g_stripPainted{0, 0}; // the button size the face strip shows now

void FreeSurface(Surface& s)
{
    if (s.dc != nullptr && s.replaced != nullptr)
        ::SelectObject(s.dc, s.replaced);
    if (s.bitmap != nullptr)
        ::DeleteObject(s.bitmap);
    if (s.dc != nullptr)
        ::DeleteDC(s.dc);
    s = Surface{};
}

bool MakeSurface(Surface& s, HDC like, int cx, int cy)
{
    FreeSurface(s);
    s.dc = ::CreateCompatibleDC(like);
    s.bitmap = ::CreateCompatibleBitmap(like, cx, cy);
    if (s.dc == nullptr || s.bitmap == nullptr)
    {
        FreeSurface(s);
        return false;
    }
    s.replaced = ::SelectObject(s.dc, s.bitmap);
    s.cx = cx;
    s.cy = cy;
    return true;
}

// Rounded rectangles in one colour, pen and brush alike; false when either
// could not be made.
bool Rounded(HDC dc, COLORREF colour, std::initializer_list<std::array<int, 5>> boxes)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = ::CreateSolidBrush(colour);
    if (pen == nullptr || brush == nullptr)
    {
        if (pen)
            ::DeleteObject(pen);
        if (brush)
            ::DeleteObject(brush);
        return false;
    }
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    for (const auto& b : boxes)
        ::RoundRect(dc, b[0], b[1], b[2], b[3], b[4], b[4]);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
    return true;
}
} // namespace

QXCoreGenericBitmapButton::QXCoreGenericBitmapButton() : m_face_colour(::GetSysColor(COLOR_BTNFACE))
{
    ++g_live;
    // Ids are never reused, so two live buttons never share one.
    m_instance_id = ++g_nextInstance;
    ResetCaption();
}

QXCoreGenericBitmapButton::~QXCoreGenericBitmapButton()
{
    ClearEntries();
    --g_live;
    if (g_lastPressed == m_instance_id)
        g_lastPressed = 0;
    if (g_live == 0)
    {
        FreeSurface(g_strip);
        FreeSurface(g_compose);
        FreeSurface(g_frame);
        g_stripPainted = SIZE{0, 0};
    }
}

int QXCoreGenericBitmapButton::LiveCount()
{
    return g_live;
}

SIZE QXCoreGenericBitmapButton::SharedStripSize()
{
    return SIZE{g_strip.cx, g_strip.cy};
}

HICON QXCoreGenericBitmapButton::LoadEntryIcon(int)
{
    return nullptr;
}

void QXCoreGenericBitmapButton::SetFaceColourAndFont(COLORREF colour, HFONT font)
{
    m_face_colour = colour;
    m_font = font;
}

void QXCoreGenericBitmapButton::FillEntry(Entry& entry, int number, int iconId, int captionId, int value)
{
    Entry* next = entry.next;
    entry = Entry{};
    entry.next = next;
    HICON icon = LoadEntryIcon(iconId);
    if (icon == nullptr)
        return; // the entry stays cleared
    entry.icon = icon;
    entry.number = number == 9 ? 0 : number + 1;
    CString text;
    entry.captionId = (captionId != 0 && text.LoadString(static_cast<UINT>(captionId))) ? captionId : 0;
    entry.value = value;
}

void QXCoreGenericBitmapButton::SetEntries(int number, const int iconIds[5], const int captionIds[5],
                                           const int values[5])
{
    if (number < 0 || number > 9)
        return;
    for (int row = 0; row < 5; ++row)
    {
        if (m_entries[static_cast<std::size_t>(row)] == nullptr)
            m_entries[static_cast<std::size_t>(row)] = new Entry;
        FillEntry(*m_entries[static_cast<std::size_t>(row)], number, iconIds[row], captionIds[row],
                  values[row]);
    }
}

void QXCoreGenericBitmapButton::SetEntryAt(int number, int row, int position, int iconId, int captionId,
                                           int value)
{
    if (number < 0 || number > 9 || row < 0 || row > 4 || position < 2)
        return;
    Entry*& first = m_entries[static_cast<std::size_t>(row)];
    if (first == nullptr)
        first = new Entry;
    Entry* at = first;
    for (int p = 1; p < position; ++p)
    {
        if (at->next == nullptr)
            at->next = new Entry;
        at = at->next;
    }
    FillEntry(*at, number, iconId, captionId, value);
}

void QXCoreGenericBitmapButton::ResetCaption()
{
    m_caption = L"&0 NO NAME";
    m_caption_id = 0;
    m_icon = nullptr;
    m_entry_value = 0;
}

void QXCoreGenericBitmapButton::SelectEntry(int row, int position)
{
    ResetCaption();
    if (row < 0 || row > 4 || position < 1 || m_entries[static_cast<std::size_t>(row)] == nullptr)
        return;
    const Entry* entry = m_entries[static_cast<std::size_t>(row)];
    if (position >= 2)
    {
        if (entry->next == nullptr)
            return;
        for (int step = 1; step < position && entry->next != nullptr; ++step)
            entry = entry->next;
    }
    CString text;
    if (entry->captionId != 0 && text.LoadString(static_cast<UINT>(entry->captionId)))
    {
        // The caption is put together, never formatted from the resource text.
        m_caption = CString((L"&" + std::to_wstring(entry->number) + L" ").c_str()) + text;
        m_caption_id = entry->captionId;
    }
    m_icon = entry->icon;
    m_entry_value = entry->value;
}

void QXCoreGenericBitmapButton::ClearEntries()
{
    for (Entry*& first : m_entries)
    {
        while (first != nullptr)
        {
            Entry* next = first->next;
            delete first;
            first = next;
        }
    }
}

BOOL QXCoreGenericBitmapButton::IsLastPressed() const
{
    return g_lastPressed == m_instance_id;
}

void QXCoreGenericBitmapButton::MarkLastPressed()
{
    g_lastPressed = m_instance_id;
}

void QXCoreGenericBitmapButton::PreSubclassWindow()
{
    if (m_font != nullptr)
        ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    CButton::PreSubclassWindow();
}

void QXCoreGenericBitmapButton::OnLButtonDown(UINT flags, POINT point)
{
    SendMessage(BM_SETSTATE, TRUE);
    CButton::OnLButtonDown(flags, point);
    MarkLastPressed();
}

LRESULT QXCoreGenericBitmapButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
}

BOOL QXCoreGenericBitmapButton::PaintFaceStrip(HDC dc, RECT* item)
{
    if (dc == nullptr || item == nullptr)
        return FALSE;
    const int w = item->right - item->left;
    const int h = item->bottom - item->top;
    const int r = m_corner;
    RECT all{0, 0, w, 2 * h};
    HBRUSH face = ::CreateSolidBrush(m_face_colour);
    ::FillRect(dc, &all, face);
    ::DeleteObject(face);
    bool ok = Rounded(dc, ::GetSysColor(COLOR_3DDKSHADOW), {{0, 0, w, h, r}, {0, h, w, 2 * h, r}});
    ok = Rounded(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT), {{0, 0, w - 1, h - 1, r}, {1, h + 1, w, 2 * h, r}}) &&
         ok;
    ok = Rounded(dc, ::GetSysColor(COLOR_BTNSHADOW),
                 {{1, 1, w - 1, h - 1, r - 3}, {1, h + 1, w - 1, 2 * h - 1, r - 3}}) &&
         ok;
    ok = Rounded(dc, ::GetSysColor(COLOR_BTNFACE), {{1, 1, w - 2, h - 2, r - 3}}) && ok;
    ok = Rounded(dc, ::GetSysColor(COLOR_ACTIVECAPTION), {{2, h + 2, w - 1, 2 * h - 1, r}}) && ok;
    return ok ? TRUE : FALSE;
}

BOOL QXCoreGenericBitmapButton::PaintFrame(HDC dc)
{
    const int fw = m_frame_cx, fh = m_frame_cy, c = m_frame_margin;
    RECT all{0, 0, fw, fh};
    HBRUSH fill = ::CreateSolidBrush(::GetSysColor(COLOR_ACTIVECAPTION));
    ::FillRect(dc, &all, fill);
    ::DeleteObject(fill);
    bool ok = Rounded(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT), {{0, 0, fw, fh, c}});
    ok = Rounded(dc, ::GetSysColor(COLOR_BTNSHADOW), {{1, 1, fw, fh, c}}) && ok;
    ok = Rounded(dc, m_face_colour, {{1, 1, fw - 1, fh - 1, c - 1}}) && ok;
    return ok ? TRUE : FALSE;
}

void QXCoreGenericBitmapButton::DrawItem(DRAWITEMSTRUCT* item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    const RECT r = item->rcItem;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (m_look_mode == 1)
        m_pressed_look = m_focus_look = 1;
    else if (m_look_mode != 0)
    {
        m_pressed_look = (item->itemState & ODS_SELECTED) ? 1 : 0;
        m_focus_look = (item->itemState & ODS_FOCUS) ? 1 : 0;
    }
    else
        m_pressed_look = m_focus_look = 0;
    // The shared surfaces are made by the first button that draws and grown
    // when a larger button needs more room.
    RECT faceBox{0, 0, w, h};
    if (g_strip.dc == nullptr || g_strip.cx < w || g_strip.cy < 2 * h)
    {
        MakeSurface(g_strip, item->hDC, std::max(w, g_strip.cx), std::max(2 * h, g_strip.cy));
        g_stripPainted = SIZE{0, 0};
    }
    if (g_strip.dc != nullptr && (g_stripPainted.cx != w || g_stripPainted.cy != h))
    {
        PaintFaceStrip(g_strip.dc, &faceBox);
        g_stripPainted = SIZE{w, h};
    }
    if (g_compose.dc == nullptr || g_compose.cx < w || g_compose.cy < h)
        MakeSurface(g_compose, item->hDC, std::max(w, g_compose.cx), std::max(h, g_compose.cy));
    if (g_frame.dc == nullptr || g_frame.cx < m_frame_cx || g_frame.cy < m_frame_cy)
    {
        if (MakeSurface(g_frame, item->hDC, std::max(m_frame_cx, g_frame.cx),
                        std::max(m_frame_cy, g_frame.cy)))
            PaintFrame(g_frame.dc);
    }
    if (g_strip.dc == nullptr || g_compose.dc == nullptr || g_frame.dc == nullptr)
        return;
    HDC dc = g_compose.dc;
    const bool lit = m_pressed_look || m_focus_look;
    ::BitBlt(dc, 0, 0, w, h, g_strip.dc, 0, lit ? h : 0, SRCCOPY);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    int iconX = 0, iconY = 0;
    RECT caption{0, 0, w, h};
    if (m_icon_above)
    {
        iconY = client.top + 8;
        iconX = (client.right - client.left - m_icon_cx) / 2;
        caption.left = 8;
        caption.right = w - 8;
    }
    else
    {
        iconX = client.right - m_icon_cx - 8;
        iconY = (h - m_icon_cy) / 2;
        caption.left = 8;
        caption.right = w - m_icon_cx - 8;
    }
    if (m_pressed_look)
        ++iconY;
    if (lit)
        ::BitBlt(dc, iconX - m_frame_margin, iconY - m_frame_margin, m_frame_cx, m_frame_cy, g_frame.dc, 0, 0,
                 SRCCOPY);
    if (m_icon != nullptr)
        ::DrawIconEx(dc, iconX, iconY, m_icon, m_icon_cx, m_icon_cy, 0, nullptr, DI_NORMAL);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = m_font != nullptr ? ::SelectObject(dc, m_font) : nullptr;
    if (m_pressed_look)
        ::OffsetRect(&caption, 0, 1);
    const int top = caption.top, bottom = caption.bottom;
    CString text = m_caption;
    CString number;
    RECT numberRect{};
    if (m_multi_line)
        FitTextToLines(dc, text, number, caption, numberRect, FALSE);
    else
        FitTextToWidth(dc, text, caption, 0, number, &numberRect, 6, m_fit_slack, m_number_gap);
    const int t = caption.top, b = caption.bottom, ch = b - t, n = numberRect.bottom - numberRect.top;
    if (m_icon_above)
    {
        if (!number.IsEmpty())
            ::OffsetRect(&numberRect, -2, bottom + n / 2 - n - ch / 2 - 8);
        ::OffsetRect(&caption, -2, t + bottom - b - 8);
    }
    else
    {
        if (!number.IsEmpty())
            ::OffsetRect(&numberRect, -2, (numberRect.top + bottom - top - numberRect.bottom) / 2);
        ::OffsetRect(&caption, -2, (t + bottom - top - b) / 2);
    }
    ::SetTextColor(dc, ::GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    ::SetBkColor(dc, ::GetSysColor(lit ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &caption,
                m_multi_line ? DT_WORDBREAK : DT_SINGLELINE);
    if (!number.IsEmpty() && numberRect.right > numberRect.left)
        ::DrawTextW(dc, number.GetString(), number.GetLength(), &numberRect, DT_SINGLELINE);
    if (oldFont != nullptr)
        ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    if (m_focus_look)
    {
        RECT focus{4, 4, w - 4, h - 4};
        ::DrawFocusRect(dc, &focus);
    }
    ::BitBlt(item->hDC, r.left, r.top, w, h, dc, 0, 0, SRCCOPY);
}
