#include <algorithm>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/framework/DC.h>
#include <ui/controls/QXCorePopUpMenu.h>
#include <ui/utility/TextFitting.h>

namespace
{
CString AlternativeText(const PopUpAlternative& alternative)
{
    if (!alternative.text.empty())
        return CString(alternative.text.c_str());
    CString text;
    if (alternative.stringId != 0)
        text.LoadString(alternative.stringId);
    return text;
}

CString AlternativeHint(const PopUpAlternative& alternative)
{
    if (alternative.accelerator == 0)
        return CString();
    // The letter is put in place, never formatted from outside text.
    const wchar_t letter[2] = {static_cast<wchar_t>(static_cast<unsigned char>(alternative.accelerator)), 0};
    return CString(L"Alt+") + CString(letter);
}

int Width(const RECT& r)
{
    return r.right - r.left;
}
} // namespace

QXCorePopUpMenu::QXCorePopUpMenu()
    : m_back_colour(::GetSysColor(COLOR_MENU)), m_frame_dark(::GetSysColor(COLOR_BTNSHADOW)),
      m_text_colour(::GetSysColor(COLOR_BTNTEXT)), m_frame_light(::GetSysColor(COLOR_BTNFACE)),
      m_select_colour(::GetSysColor(COLOR_ACTIVECAPTION)), m_spare_colour(::GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_select_text_colour(::GetSysColor(COLOR_HIGHLIGHTTEXT))
{
}

UINT QXCorePopUpMenu::TrackAt(CWnd* owner)
{
    POINT at = m_position;
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr)
        ::ClientToScreen(owner->GetSafeHwnd(), &at);
    return static_cast<UINT>(TrackPopupMenu(static_cast<UINT>(m_track_flags), at.x, at.y, owner));
}

HICON QXCorePopUpMenu::GetItemTexts(const PopUpItemData* data, CString& text, CString& hint, BOOL longest)
{
    text = L"NO_NAME";
    hint.Empty();
    if (data == nullptr)
        return nullptr;
    if (longest)
    {
        bool haveText = false;
        for (const PopUpAlternative* a = data->alternatives; a != nullptr; a = a->next)
        {
            if (a->stringId != 0)
            {
                const CString candidate = AlternativeText(*a);
                if (!haveText || candidate.GetLength() > text.GetLength())
                {
                    text = candidate;
                    haveText = true;
                }
            }
            const CString candidateHint = AlternativeHint(*a);
            if (candidateHint.GetLength() > hint.GetLength())
                hint = candidateHint;
        }
        return nullptr;
    }
    int index = 0;
    for (const PopUpAlternative* a = data->alternatives; a != nullptr; a = a->next, ++index)
        if (index == data->shown)
        {
            if (a->stringId != 0 || !a->text.empty())
                text = AlternativeText(*a);
            hint = AlternativeHint(*a);
            return a->icon;
        }
    return nullptr;
}

void QXCorePopUpMenu::MeasureItem(MEASUREITEMSTRUCT* measure)
{
    if (measure == nullptr)
        return;
    CString text, hint;
    GetItemTexts(reinterpret_cast<const PopUpItemData*>(measure->itemData), text, hint, TRUE);
    HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = m_font != nullptr ? ::SelectObject(dc, m_font) : nullptr;
    RECT hintRect{0, 0, m_icon_cx, m_icon_cy};
    if (!hint.IsEmpty())
        ::DrawTextW(dc, hint.GetString(), hint.GetLength(), &hintRect,
                    DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    else
        hintRect = RECT{0, 0, 0, 0};
    RECT textRect{0, 0, m_icon_cx, m_icon_cy};
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &textRect, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    const int total = m_extra_width + Width(hintRect) + Width(textRect);
    if (total > m_max_width)
    {
        textRect.right = textRect.left + (m_max_width - m_extra_width - Width(hintRect));
        CString number;
        FitTextToWidth(dc, text, textRect, 1, number, nullptr, 6, m_margin, m_fit_gap);
        m_text_rect.left = textRect.left;
        m_text_rect.top = textRect.top;
        m_text_rect.bottom = textRect.bottom;
        m_text_rect.right = std::max(m_text_rect.right, textRect.right);
    }
    else
    {
        m_text_rect.left = textRect.left;
        m_text_rect.top = textRect.top;
        m_text_rect.bottom = textRect.bottom;
        m_text_rect.right = std::max(m_text_rect.right, textRect.right);
        textRect.right = textRect.left + total;
    }
    m_hint_rect.left = hintRect.left;
    m_hint_rect.top = hintRect.top;
    m_hint_rect.bottom = hintRect.bottom;
    m_hint_rect.right = std::max(m_hint_rect.right, hintRect.right);
    if (old != nullptr)
        ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    measure->itemWidth = static_cast<UINT>(m_text_indent + m_icon_cx + Width(textRect));
    measure->itemHeight =
        static_cast<UINT>(std::max(textRect.bottom - textRect.top + m_margin, m_icon_column + m_icon_cy));
}

void QXCorePopUpMenu::DrawItem(DRAWITEMSTRUCT* draw)
{
    if (draw == nullptr || draw->hDC == nullptr || draw->itemData == 0)
        return;
    HDC dc = draw->hDC;
    CString text, hint;
    const HICON icon =
        GetItemTexts(reinterpret_cast<const PopUpItemData*>(draw->itemData), text, hint, FALSE);
    COLORREF textColour = m_text_colour;
    const RECT item = draw->rcItem;
    const auto fill = [dc](const RECT& r, COLORREF colour)
    {
        HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(dc, &r, brush);
        ::DeleteObject(brush);
    };
    if ((draw->itemState & ODS_SELECTED) && m_show_selection)
    {
        const int iconEnd = item.left + m_icon_column + m_icon_cx;
        fill(RECT{iconEnd, item.top, item.right, item.bottom}, m_select_colour);
        if (icon != nullptr)
        {
            const RECT cell{item.left, item.top, iconEnd, item.top + m_icon_column + m_icon_cy};
            fill(cell, m_back_colour);
            CDC frame;
            frame.Attach(dc);
            frame.Draw3dRect(&cell, m_frame_light, m_frame_dark);
            frame.Detach();
        }
        textColour = m_select_text_colour;
    }
    else
        fill(item, m_back_colour);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = m_font != nullptr ? ::SelectObject(dc, m_font) : nullptr;
    ::SetTextColor(dc, textColour);
    RECT fitted = m_text_rect;
    CString number;
    FitTextToWidth(dc, text, fitted, 0, number, nullptr, 6, m_margin, m_fit_gap);
    RECT textArea = item;
    textArea.left += m_text_indent + m_icon_cx;
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &textArea, DT_SINGLELINE | DT_VCENTER);
    if (!hint.IsEmpty())
    {
        RECT hintArea{0, item.top, item.right - 3 * m_margin, item.bottom};
        hintArea.left = hintArea.right - Width(m_hint_rect);
        ::DrawTextW(dc, hint.GetString(), hint.GetLength(), &hintArea, DT_SINGLELINE | DT_VCENTER);
    }
    if (oldFont != nullptr)
        ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    if (icon != nullptr)
        ::DrawIconEx(dc, item.left + 2 * m_margin, item.top + 2 * m_margin, icon, m_icon_cx, m_icon_cy, 0,
                     nullptr, DI_NORMAL);
}
