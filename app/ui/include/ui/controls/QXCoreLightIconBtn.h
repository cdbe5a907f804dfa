#pragma once
// The small icon-only button of title bars and command rows: one of four
// icons (normal, pressed, disabled, alternate) centred over a solid colour
// or a copy of what lies behind it. It can ignore focus and presses, it can
// remember the window that had the focus before it, and it records presses
// of two watched command values.
#include <platform/Gdi.h>
#include <platform/framework/Controls.h>

class QXCoreLightIconBtn : public CButton
{
public:
    QXCoreLightIconBtn();
    ~QXCoreLightIconBtn() override;

    virtual HICON LoadButtonIcon(int iconId, int cx, int cy, int flag);
    virtual void OnButtonMessage(UINT message);

    void SetIcons(int normalId, int pressedId, int disabledId, int cx, int cy);
    BOOL SetIconsEx(int normalId, int pressedId, int disabledId, int value, int cx, int cy, BOOL keepSize,
                    int tag);
    BOOL ReplaceIcons(int normalId, int pressedId, int disabledId, BOOL repaint, int tag);
    void SetAlternateIcon(int iconId);
    void DestroyIcons();
    BOOL CaptureBackground(HDC source, POINT* origin);
    BOOL IsSamePosition(RECT* rect);
    int GetWatchedPress() const { return m_watched_press; }
    void SetWatchedPress(int on) { m_watched_press = on; }
    // The icon DrawItem shows for an item state.
    HICON IconFor(UINT itemState) const;

    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, POINT point);
    void OnSetFocus(CWnd* old);
    void DrawItem(DRAWITEMSTRUCT* item);

    int m_no_focus_mode = 0;
    int m_icon_cx = 20, m_icon_cy = 10;
    int m_watch_value_a = 0, m_watch_value_b = 0;
    int m_focus_look = 0;
    int m_pressed_look = 0;
    int m_keep_focus_look = 0;
    int m_force_normal_icon = 0;
    COLORREF m_background_colour;
    int m_fill_background = 0;
    HICON m_icon_normal = nullptr, m_icon_pressed = nullptr, m_icon_disabled = nullptr,
          m_icon_alternate = nullptr;
    int m_value = 0;
    int m_prior_style = 0;
    int m_icon_tag = 0;
    HWND m_previous_focus = nullptr;
    int m_remember_focus = 1;
    int m_watched_press = 0;
    int m_position_known = 0;
    RECT m_position{};
    int m_show_alternate = 0;
    int m_background_captured = 0;

protected:
    void FreeBackground();
    HDC m_backgroundDc = nullptr;
    HBITMAP m_backgroundBitmap = nullptr;
    HGDIOBJ m_backgroundReplaced = nullptr;

    DECLARE_MESSAGE_MAP()
};
