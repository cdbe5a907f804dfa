#include <platform/Gdi.h>
#include <platform/controls/Edit.h>
#include <ui/controls/QXCoreEditAux.h>

BEGIN_MESSAGE_MAP(QXCoreEditAux, CEdit)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_LBUTTONDOWN()
ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, &QXCoreEditAux::OnKillFocusReflect)
END_MESSAGE_MAP()

QXCoreEditAux::~QXCoreEditAux()
{
    if (m_back_brush)
        DeleteObject(m_back_brush);
}

HBRUSH QXCoreEditAux::CtlColor(HDC hdc, UINT)
{
    if (!m_use_colour)
        return nullptr;
    SetBkColor(hdc, m_back_colour);
    if (m_back_brush == nullptr)
        m_back_brush = CreateSolidBrush(m_back_colour);
    return m_back_brush;
}

void QXCoreEditAux::OnLButtonDown(UINT flags, POINT point)
{
    m_tapped = 1;
    if (m_post_on_tap)
    {
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_AUX_EDIT_TAPPED, static_cast<WPARAM>(GetDlgCtrlID()),
                                static_cast<LPARAM>(m_tap_value));
        return;
    }
    CEdit::OnLButtonDown(flags, point);
}

BOOL QXCoreEditAux::OnKillFocusReflect()
{
    m_tapped = 0;
    return FALSE; // the parent sees the notification too
}
