#pragma once
// Control access by id, shared by the core dialog and the core page: both
// hosts have the same hooks and members (GetCompanionControl,
// OnSetControlText, GetFieldObject, m_arrCompanionGeometry, m_nRowHeight,
// m_nPixelUnit, the static image lists). Id 0 and ids the host does not
// have are ignored.
#include <core/util/SystemUtilities.h>
#include <platform/controls/Edit.h>
#include <platform/controls/Static.h>
#include <platform/framework/Wnd.h>

namespace ControlAccess
{
inline CWnd* Find(const CWnd& host, UINT id)
{
    if (id == 0 || host.m_hWnd == nullptr)
        return nullptr;
    return host.GetDlgItem(static_cast<int>(id));
}

inline bool IsEdit(const CWnd* control)
{
    return control && IsWindowOfClass(control->m_hWnd, "edit");
}

template <class Host> void ShowControl(Host& host, UINT id, BOOL show, int kind, BOOL withCompanion)
{
    CWnd* control = Find(host, id);
    if (!control)
        return;
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (withCompanion && IsEdit(control))
    {
        int index = -1;
        if (CWnd* companion = host.GetCompanionControl(id, kind, &index))
            companion->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

template <class Host> void EnableControl(Host& host, UINT id, BOOL enable, int kind, BOOL withCompanion)
{
    CWnd* control = Find(host, id);
    if (!control)
        return;
    control->EnableWindow(enable);
    if (withCompanion && IsEdit(control))
        if (CWnd* companion = host.GetCompanionControl(id, kind, nullptr))
            companion->EnableWindow(enable);
}

template <class Host>
void SetControlReadOnly(Host& host, UINT id, BOOL readOnly, int kind, BOOL withCompanion)
{
    CWnd* control = Find(host, id);
    if (!IsEdit(control))
        return;
    control->SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    if (withCompanion)
        if (CWnd* companion = host.GetCompanionControl(id, kind, nullptr))
            companion->EnableWindow(readOnly ? FALSE : TRUE);
}

template <class Host> void FocusControl(Host& host, UINT id, int selStart, int selEnd, BOOL scrollCaret)
{
    CWnd* control = Find(host, id);
    if (!control)
        return;
    const bool edit = IsEdit(control);
    if (edit && selStart == -1 && selEnd == -1)
    {
        const int length = control->GetWindowTextLength();
        selStart = selEnd = length > 0 ? length : 0;
    }
    host.SetActiveWindow();
    if (!control->IsWindowEnabled())
        return;
    control->SetFocus();
    if (edit)
    {
        control->SendMessage(EM_SETSEL, static_cast<WPARAM>(selStart), static_cast<LPARAM>(selEnd));
        if (scrollCaret)
            control->SendMessage(EM_SCROLLCARET, 0, 0);
    }
}

template <class Host>
BOOL GetControlRect(Host& host, UINT id, RECT* rect, BOOL inDialog, BOOL enforceRowHeight)
{
    if (!rect)
        return FALSE;
    *rect = RECT{0, 0, 0, 0};
    CWnd* control = Find(host, id);
    if (!control)
        return FALSE;
    control->GetWindowRect(rect);
    if (!inDialog)
        return TRUE;
    host.ScreenToClient(rect);
    if (enforceRowHeight && rect->bottom - rect->top < host.m_nRowHeight)
    {
        rect->top = (rect->top + rect->bottom) / 2 - host.m_nRowHeight / 2;
        rect->bottom = rect->top + host.m_nRowHeight;
    }
    return TRUE;
}

template <class Host> void CollapseControl(Host& host, UINT id, BOOL repaint)
{
    RECT rect;
    if (!GetControlRect(host, id, &rect, TRUE, FALSE))
        return;
    Find(host, id)->MoveWindow(rect.left, rect.top, host.m_nPixelUnit, host.m_nPixelUnit, repaint);
}

template <class Host> void ShiftCompanionGeometry(Host& host, UINT id, int kind, int delta)
{
    if (delta >= 0 || !Find(host, id))
        return;
    int index = -1;
    if (!host.GetCompanionControl(id, kind, &index) || index < 0)
        return;
    auto& geometry = host.m_arrCompanionGeometry;
    const auto i = static_cast<std::size_t>(index);
    if (i + 1 >= geometry.size() || geometry[i] == 0 || geometry[i + 1] == 0)
        return;
    if (geometry[i] + delta > 0 && geometry[i + 1] + delta > 0)
    {
        geometry[i] += delta;
        geometry[i + 1] += delta;
    }
}

template <class Host> void RegisterStaticImage(Host& host, UINT id, UINT imageId, bool bitmap)
{
    CWnd* control = Find(host, id);
    if (!control || !IsWindowOfClass(control->m_hWnd, "static"))
        return;
    const DWORD type = control->GetStyle() & 0xF;
    if (bitmap && type == SS_BITMAP)
    {
        control->ModifyStyle(0, SS_CENTERIMAGE);
        host.m_listBitmapStatics.emplace_back(id, imageId);
    }
    else if (!bitmap && type == SS_ICON)
        host.m_listIconStatics.emplace_back(id, imageId);
}
} // namespace ControlAccess
