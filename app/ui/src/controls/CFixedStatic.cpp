#include <ui/controls/CFixedStatic.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>
#include <ui/layout/DisplayMetrics.h>

IMPLEMENT_DYNAMIC(CFixedStatic, CStatic)

CFixedStatic::CFixedStatic()
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    m_margin = metrics.Unit();
    m_popup_offset = 2 * metrics.Unit();
    m_pressed_text_colour = ::GetSysColor(COLOR_CAPTIONTEXT);
}

BOOL CFixedStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CStatic::Create(text, style, rect, parent, id))
        return FALSE;
    UpdateFitWidth();
    return TRUE;
}

int CFixedStatic::OnStaticPressed(int down, int cookie)
{
    CWnd* parent = m_hWnd != nullptr ? GetParent() : nullptr;
    const UINT id = m_hWnd != nullptr ? static_cast<UINT>(GetDlgCtrlID()) : 0;
    if (auto* page = dynamic_cast<CSimplePropertyPage*>(parent))
        return page->OnStaticPressed(id, down, cookie);
    if (auto* screen = dynamic_cast<CSimpleDialog*>(parent))
        return screen->OnStaticPressed(id, down, cookie);
    return -1;
}

void CFixedStatic::OnStaticClicked()
{
    CWnd* parent = m_hWnd != nullptr ? GetParent() : nullptr;
    const UINT id = m_hWnd != nullptr ? static_cast<UINT>(GetDlgCtrlID()) : 0;
    if (auto* page = dynamic_cast<CSimplePropertyPage*>(parent))
        page->OnStaticClicked(id);
    else if (auto* screen = dynamic_cast<CSimpleDialog*>(parent))
        screen->OnStaticClicked(id);
}

void CFixedStatic::PreSubclassWindow()
{
    QXCoreFixedStatic::PreSubclassWindow();
}
