#pragma once
// An edit field that can act as a tappable field (a tap tells the parent
// with message 1228 instead of placing the caret) and can paint its own
// background colour.
#include <platform/framework/Controls.h>

constexpr UINT WM_AUX_EDIT_TAPPED = 1228;

class QXCoreEditAux : public CEdit
{
public:
    QXCoreEditAux() = default;
    ~QXCoreEditAux() override;

    HBRUSH CtlColor(HDC hdc, UINT ctlColor);
    void OnLButtonDown(UINT flags, POINT point);
    BOOL OnKillFocusReflect();

    int m_tapped = 0;
    int m_post_on_tap = 0;
    int m_use_colour = 0;
    COLORREF m_back_colour = RGB(255, 255, 255);
    int m_tap_value = -1;
    HBRUSH m_back_brush = nullptr;

    DECLARE_MESSAGE_MAP()
};
