#include "ControlAccess.h"

#include <algorithm>
#include <platform/Gdi.h>
#include <platform/controls/Button.h>
#include <platform/controls/Edit.h>
#include <ui/core/KeyboardNavigation.h>
#include <ui/core/QXCoreSimplePropertyPage.h>

IMPLEMENT_DYNAMIC(QXCoreSimplePropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(QXCoreSimplePropertyPage, CPropertyPage)
ON_WM_DESTROY()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

QXCoreSimplePropertyPage::QXCoreSimplePropertyPage() : CPropertyPage()
{
    ResetMembers();
}

QXCoreSimplePropertyPage::QXCoreSimplePropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId)
{
    ResetMembers();
}

QXCoreSimplePropertyPage::~QXCoreSimplePropertyPage()
{
    if (m_pWhiteBrush)
        DeleteObject(m_pWhiteBrush);
    ResetControlRegistry();
    m_handlers.Clear();
}

void QXCoreSimplePropertyPage::ResetMembers()
{
    m_nRowHeight = 20;
    m_nPixelUnit = 1;
    m_nPixelUnitY = 1;
    m_pOwnerDialog = nullptr;
    m_nFitValue = -1;
    m_nEnterJumpToId = m_nEnterJumpFromId = m_nEnterHookId = 0;
    m_nEnterNextFromId = m_nEnterNextToId = 0;
    m_nNoArrowNavigationTemplateId = 0;
}

BOOL QXCoreSimplePropertyPage::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (pHandlerInfo == nullptr && nCode != CN_UPDATE_COMMAND_UI && m_handlers.DispatchCommand(nID, nCode))
        return TRUE;
    return CPropertyPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL QXCoreSimplePropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The sheet's notifications and the framework's routing come first.
    const BOOL baseResult = CPropertyPage::OnNotify(wParam, lParam, pResult);
    if (m_handlers.DispatchNotify(reinterpret_cast<NMHDR*>(lParam), pResult))
        return TRUE;
    return baseResult;
}

LRESULT QXCoreSimplePropertyPage::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && lParam != 0)
    {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        const bool recorded =
            std::find(m_controlRecordIds.begin(), m_controlRecordIds.end(), id) != m_controlRecordIds.end();
        HWND control = reinterpret_cast<HWND>(lParam);
        if (recorded && code == BN_CLICKED)
        {
            const DWORD kind = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & 0xF;
            if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON)
                OnButtonCheckCommand(id, 0, 0, 0);
        }
        else if (recorded && code == EN_UPDATE)
            OnEditUpdateCommand(id, 0, 0, 0);
    }
    else if (message == WM_CTLCOLORSTATIC && (m_nIDTemplate == 429 || m_nIDTemplate == 431))
    {
        const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id == 1124 || id == 1115)
        {
            if (m_pWhiteBrush == nullptr)
                m_pWhiteBrush = CreateSolidBrush(RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(m_pWhiteBrush);
        }
    }
    return CPropertyPage::DefWindowProc(message, wParam, lParam);
}

void QXCoreSimplePropertyPage::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CWnd::OnActivate(state, other, minimized);
    if (state != WA_INACTIVE)
        OnPageActivated();
}

void QXCoreSimplePropertyPage::OnDestroy()
{
    if (m_pWhiteBrush)
    {
        DeleteObject(m_pWhiteBrush);
        m_pWhiteBrush = nullptr;
    }
    CWnd::OnDestroy();
}

void QXCoreSimplePropertyPage::SetControlText(UINT id, const CString& text, const wchar_t* second, int a,
                                              int b)
{
    CWnd* control = ControlAccess::Find(*this, id);
    if (!control)
        return;
    CString shown = text;
    if (!OnSetControlText(control, id, shown, second, a, b))
        control->SetWindowText(shown.GetString());
}

void QXCoreSimplePropertyPage::SetControlTextFromResource(UINT id, UINT stringId, int a, int b)
{
    CString text;
    if (stringId != 0 && text.LoadString(stringId))
        SetControlText(id, text, nullptr, a, b);
}

void QXCoreSimplePropertyPage::FocusControl(UINT id, int selStart, int selEnd, BOOL scrollCaret)
{
    ControlAccess::FocusControl(*this, id, selStart, selEnd, scrollCaret);
}

void QXCoreSimplePropertyPage::EnableControl(UINT id, BOOL enable, int kind, BOOL withCompanion)
{
    ControlAccess::EnableControl(*this, id, enable, kind, withCompanion);
}

void QXCoreSimplePropertyPage::ShowControl(UINT id, BOOL show, int kind, BOOL withCompanion)
{
    ControlAccess::ShowControl(*this, id, show, kind, withCompanion);
}

void QXCoreSimplePropertyPage::SetControlReadOnly(UINT id, BOOL readOnly, int kind, BOOL withCompanion)
{
    ControlAccess::SetControlReadOnly(*this, id, readOnly, kind, withCompanion);
}

void QXCoreSimplePropertyPage::CollapseControl(UINT id, BOOL repaint)
{
    ControlAccess::CollapseControl(*this, id, repaint);
}

BOOL QXCoreSimplePropertyPage::GetControlRect(UINT id, RECT* rect, BOOL inDialog, BOOL enforceRowHeight)
{
    return ControlAccess::GetControlRect(*this, id, rect, inDialog, enforceRowHeight);
}

BOOL QXCoreSimplePropertyPage::IsControlEnabled(UINT id) const
{
    CWnd* control = ControlAccess::Find(*this, id);
    return (control && control->IsWindowEnabled()) ? TRUE : FALSE;
}

BOOL QXCoreSimplePropertyPage::HasControl(UINT id) const
{
    return ControlAccess::Find(*this, id) != nullptr ? TRUE : FALSE;
}

BOOL QXCoreSimplePropertyPage::IsControlFocused(UINT id) const
{
    CWnd* control = ControlAccess::Find(*this, id);
    return (control && ::GetFocus() == control->m_hWnd) ? TRUE : FALSE;
}

void QXCoreSimplePropertyPage::ShiftAllControls(UINT idA, UINT idB, int mode, BOOL repaint)
{
    RECT a, b;
    if (!GetControlRect(idA, &a, TRUE, FALSE) || !GetControlRect(idB, &b, TRUE, FALSE))
        return;
    const int dx = mode == 1 ? 0 : a.left - b.left;
    const int dy = mode == 1 ? a.top - b.top : 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        RECT r;
        ::GetWindowRect(child, &r);
        ScreenToClient(&r);
        const int left = r.left + dx;
        const int top = r.top + dy;
        if ((mode == 1 ? top : left) <= m_nPixelUnit)
            continue;
        ::MoveWindow(child, left, top, r.right - r.left, r.bottom - r.top, repaint);
    }
}

void QXCoreSimplePropertyPage::RegisterBitmapStatic(UINT id, UINT imageId)
{
    ControlAccess::RegisterStaticImage(*this, id, imageId, true);
}

void QXCoreSimplePropertyPage::ResetControlRegistry()
{
    m_listBitmapStatics.clear();
    m_listIconStatics.clear();
    m_listRowHeights.clear();
}

BOOL QXCoreSimplePropertyPage::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || m_hWnd == nullptr || msg->message != WM_KEYDOWN)
        return CPropertyPage::PreTranslateMessage(msg);
    if (msg->wParam == VK_F11)
        return TRUE;
    HWND focus = ::GetFocus();
    if (focus == nullptr)
        return CPropertyPage::PreTranslateMessage(msg);
    if (msg->wParam == VK_RETURN && IsWindowOfClass(focus, "syslistview32"))
        return FALSE;
    if (OnPageKeyDown(msg, focus) != 0)
        return TRUE;
    const bool arrow =
        msg->wParam == VK_UP || msg->wParam == VK_DOWN || msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT;
    if (!arrow || (focus != m_hWnd && !::IsChild(m_hWnd, focus)))
        return CPropertyPage::PreTranslateMessage(msg);
    if (m_nNoArrowNavigationTemplateId != 0 &&
        m_nNoArrowNavigationTemplateId == static_cast<UINT>(m_nIDTemplate))
        return CPropertyPage::PreTranslateMessage(msg);
    const bool vertical = msg->wParam == VK_UP || msg->wParam == VK_DOWN;
    const bool backward = msg->wParam == VK_UP || msg->wParam == VK_LEFT;
    // Left and Right move the caret of a field; lists keep the arrows for
    // their selection.
    if (!vertical && IsWindowOfClass(focus, "edit"))
        return CPropertyPage::PreTranslateMessage(msg);
    if (vertical && IsWindowOfClass(focus, "listbox") &&
        KeyboardNavigation::MoveListBoxSelection(focus, backward ? -1 : 1))
        return TRUE;
    HWND first = nullptr;
    HWND last = nullptr;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        if (KeyboardNavigation::IsNavigationTarget(child))
        {
            if (first == nullptr)
                first = child;
            last = child;
        }
    if ((backward && focus == first) || (!backward && focus == last) ||
        !KeyboardNavigation::MoveFocus(m_hWnd, focus, backward))
        OnNavigateOffPage();
    return TRUE;
}
