#include <ui/controls/CELightIconBtnSimpleDlg.h>
#include <ui/controls/QXCoreIconButton.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/utility/IconsAndFonts.h>

IMPLEMENT_DYNAMIC(CELightIconBtnSimpleDlg, CButton)

CELightIconBtnSimpleDlg::CELightIconBtnSimpleDlg()
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    m_icon_cx = metrics.ScaleX(30);
    m_icon_cy = metrics.GetScaledRowHeight();
    m_watch_value_b = 5005;
}

HICON CELightIconBtnSimpleDlg::LoadButtonIcon(int iconId, int cx, int cy, int flag)
{
    (void)flag;
    if (iconId <= 0)
        return nullptr;
    return LoadProgramIcon(static_cast<UINT>(iconId), cx, cy, 0, true);
}

void CELightIconBtnSimpleDlg::OnButtonMessage(UINT message)
{
    if (message == WM_LBUTTONDOWN)
        QXCoreIconButton::SetBarButtonDown(FALSE);
}
