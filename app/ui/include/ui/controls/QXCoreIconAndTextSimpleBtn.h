#pragma once
// An owner-drawn push button showing its window text and, optionally, an
// icon on the system's push-button face, the pair centred. It keeps the
// standard button behaviour and remembers the window that had the focus
// before it, so that its owner can give the focus back.
#include <platform/Gdi.h>
#include <platform/framework/Controls.h>

class QXCoreIconAndTextSimpleBtn : public CButton
{
public:
    QXCoreIconAndTextSimpleBtn();
    ~QXCoreIconAndTextSimpleBtn() override;

    virtual HICON LoadButtonIcon(int iconId, int cx, int cy, int flag);
    virtual void OnButtonHook();

    BOOL SetIcons(int normalId, int pressedId, int disabledId, int value, int cx, int cy, BOOL keepSize,
                  int extra);
    void ShowIcon(int show);
    void CaptureParentBackground();
    void DestroyIcons();
    // The inset of the focus rectangle inside a face.
    static int FocusInset(const RECT& face);

    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSetFocus(CWnd* old);
    void OnLButtonDown(UINT flags, POINT point);
    void DrawItem(DRAWITEMSTRUCT* item);

    int m_frame = 0;
    UINT m_last_item_state = 0;
    int m_icon_cx = 20, m_icon_cy = 10;
    int m_mark_id_1 = 0, m_mark_id_2 = 0;
    int m_draw_focused = 0, m_draw_selected = 0;
    int m_icon_x = 0, m_icon_y = 0;
    int m_show_icon = 0;
    int m_no_focus_look = 0;
    int m_fixed_icon = 0;
    COLORREF m_fill_colour;
    int m_fill_background = 0;
    HICON m_icon_normal = nullptr, m_icon_pressed = nullptr, m_icon_disabled = nullptr;
    int m_command_value = 0;
    int m_prior_style = 0;
    int m_extra_value = 0;
    HWND m_prev_focus = nullptr;
    int m_remember_focus = 1;
    int m_mark_hit = 0;
    int m_background_valid = 0;
    RECT m_text_rect{}; // where the text went at the last draw

protected:
    HDC m_backgroundDc = nullptr;
    HBITMAP m_backgroundBitmap = nullptr;
    HGDIOBJ m_backgroundReplaced = nullptr;

    DECLARE_MESSAGE_MAP()
};
