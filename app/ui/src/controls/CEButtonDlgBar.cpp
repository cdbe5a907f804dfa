#include <platform/framework/WinApp.h>
#include <ui/controls/CEButtonDlgBar.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/utility/IconsAndFonts.h>

IMPLEMENT_DYNAMIC(CEButtonDlgBar, CButton)

namespace
{
BOOL g_programExiting = FALSE;
} // namespace

CEButtonDlgBar::CEButtonDlgBar()
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    const int unit = metrics.Unit();
    m_icon_cx = metrics.ScaleX(30);
    m_icon_cy = metrics.GetScaledRowHeight();
    m_split_left = 4 * unit;
    m_split_right = metrics.ScaleX(8);
    m_badge_cx = metrics.ScaleX(8);
    m_badge_cy = metrics.ScaleY(16);
    m_max_icon_size = metrics.GetBarButtonWidth();
    m_level_margin_x = unit;
    m_badge_offset_x = 4 * unit;
    m_level_margin_y = unit;
}

void CEButtonDlgBar::SetProgramExiting(BOOL exiting)
{
    g_programExiting = exiting;
}

HICON CEButtonDlgBar::LoadButtonIcon(int iconId, int cx, int cy, int flag)
{
    (void)flag;
    if (iconId <= 0)
        return nullptr;
    return LoadProgramIcon(static_cast<UINT>(iconId), cx, cy, 0, true);
}

void CEButtonDlgBar::OnButtonCommand(int commandId, int phase)
{
    if (phase < 0 || phase > 2 || m_hWnd == nullptr)
        return;
    CWnd* parent = GetParent();
    if (auto* page = dynamic_cast<CSimplePropertyPage*>(parent))
        page->OnBarButtonEvent(commandId, phase);
    else if (auto* screen = dynamic_cast<CSimpleDialog*>(parent))
        screen->OnBarButtonEvent(commandId, phase);
}

void CEButtonDlgBar::OnBeforePress(UINT message, WPARAM flags)
{
    (void)message, (void)flags;
    SetBarButtonDown(FALSE);
}

COLORREF CEButtonDlgBar::GetBackgroundColour()
{
    if (m_hWnd == nullptr || GetParent() == nullptr)
        return RGB(255, 255, 255);
    return ::GetSysColor(COLOR_BTNFACE);
}

int CEButtonDlgBar::OnButtonTimer(UINT_PTR id)
{
    (void)id;
    return g_programExiting ? 1 : 0;
}

void CEButtonDlgBar::GetBadgeIconIds(int ids[kBadgeCount])
{
    int next = 0;
    for (int id = 2190; id <= 2205; ++id)
        ids[next++] = id;
}
