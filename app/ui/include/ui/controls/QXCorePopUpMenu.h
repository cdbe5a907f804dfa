#pragma once
// The program's pop-up menu with drawn items: an icon column, a text and
// an optional keyboard hint ("Alt+" and a letter). Each item stands for one
// of several alternatives, of which the one at the item's index is shown;
// items are measured with their longest alternative so that every item
// draws its text and hint in the same columns.
#include <platform/Gdi.h>
#include <platform/framework/Menu.h>
#include <platform/framework/String.h>
#include <platform/framework/Wnd.h>
#include <string>

struct PopUpAlternative
{
    HICON icon = nullptr;
    UINT stringId = 0;
    char accelerator = 0;
    std::string text;
    PopUpAlternative* next = nullptr;
};

struct PopUpItemData
{
    int shown = 0;
    PopUpAlternative* alternatives = nullptr;
};

class QXCorePopUpMenu : public CMenu
{
public:
    QXCorePopUpMenu();

    UINT TrackAt(CWnd* owner);
    // The texts of an item; the icon of the shown alternative (none with
    // longest, or when the index names no alternative).
    HICON GetItemTexts(const PopUpItemData* data, CString& text, CString& hint, BOOL longest);
    virtual void MeasureItem(MEASUREITEMSTRUCT* measure);
    virtual void DrawItem(DRAWITEMSTRUCT* draw);

    HFONT m_font = nullptr;
    int m_max_width = 0;
    int m_track_flags = 256;
    POINT m_position{0, 0};
    RECT m_text_rect{};
    RECT m_hint_rect{};
    int m_margin = 1;
    int m_icon_cx = 1, m_icon_cy = 1;
    int m_fit_gap = 1;
    int m_extra_width = 1;
    int m_text_indent = 1;
    int m_icon_column = 1;
    COLORREF m_back_colour;
    COLORREF m_frame_dark;
    COLORREF m_text_colour;
    COLORREF m_frame_light;
    COLORREF m_select_colour;
    COLORREF m_spare_colour;
    COLORREF m_select_text_colour;
    int m_show_selection = 1;
};
