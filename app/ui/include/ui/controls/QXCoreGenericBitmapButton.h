#pragma once
// The large button of the program's menu grids: a rounded, shaded face with
// an icon and a numbered caption ("&1 Stake"), the digit being its keyboard
// shortcut. Each button holds five rows of alternative entries and shows
// one of them, so one grid can show different menus. All buttons share
// their drawing surfaces and know which of them was pressed last.
#include <array>
#include <platform/Gdi.h>
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>

class QXCoreGenericBitmapButton : public CButton
{
public:
    QXCoreGenericBitmapButton();
    ~QXCoreGenericBitmapButton() override;

    virtual BOOL PaintFaceStrip(HDC dc, RECT* item);
    virtual HICON LoadEntryIcon(int iconId);

    void SetFaceColourAndFont(COLORREF colour, HFONT font);
    void SetEntries(int number, const int iconIds[5], const int captionIds[5], const int values[5]);
    void SetEntryAt(int number, int row, int position, int iconId, int captionId, int value);
    void SelectEntry(int row, int position);
    void ResetCaption();
    void ClearEntries();
    BOOL IsLastPressed() const;
    void MarkLastPressed();
    void DrawItem(DRAWITEMSTRUCT* item);
    void PreSubclassWindow() override;
    void OnLButtonDown(UINT flags, POINT point);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Live buttons and the size of the shared face strip, for those who look.
    static int LiveCount();
    static SIZE SharedStripSize();

    struct Entry
    {
        HICON icon = nullptr;
        int number = 0;
        int captionId = 0;
        int value = 0;
        Entry* next = nullptr;
    };

    int m_look_mode = -1;
    int m_pressed_look = 0, m_focus_look = 0;
    COLORREF m_face_colour;
    int m_multi_line = 0;
    int m_icon_cx = 20, m_icon_cy = 10;
    int m_frame_cx = 20, m_frame_cy = 10;
    int m_frame_margin = 2;
    int m_fit_slack = 1, m_number_gap = 1;
    HFONT m_font = nullptr;
    int m_icon_above = 0;
    std::array<Entry*, 5> m_entries{};
    int m_instance_id = 0;
    int m_corner = 5;
    CString m_caption;
    int m_caption_id = 0;
    HICON m_icon = nullptr;
    int m_entry_value = 0;

protected:
    void FillEntry(Entry& entry, int number, int iconId, int captionId, int value);
    BOOL PaintFrame(HDC dc);

    DECLARE_MESSAGE_MAP()
};
