#include <core/util/SystemUtilities.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>
#include <platform/controls/ListBox.h>
#include <platform/controls/ListView.h>
#include <platform/framework/DialogManager.h>
#include <ui/core/KeyboardNavigation.h>

namespace KeyboardNavigation
{
bool IsNavigationTarget(HWND window)
{
    if (window == nullptr || !IsWindowEnabled(window) || !IsWindowVisible(window))
        return false;
    if (IsWindowOfClass(window, "button"))
    {
        const int kind = GetButtonKind(window);
        if (kind == 4 || kind == 9 || kind == 11)
            return true;
    }
    if ((GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) == 0)
        return false;
    if (IsWindowOfClass(window, "listbox") && SendMessageW(window, LB_GETCOUNT, 0, 0) <= 0)
        return false;
    if (IsWindowOfClass(window, "syslistview32") && SendMessageW(window, LVM_GETITEMCOUNT, 0, 0) <= 0)
        return false;
    return !IsWindowOfClass(window, "systreeview32");
}

bool MoveListBoxSelection(HWND list, int step)
{
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return false;
    const auto current = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    int next = current < 0 ? 0 : current + step;
    if (step == -1 && current < 0)
        next = 0;
    next = next < 0 ? 0 : (next >= count ? count - 1 : next);
    if (next != current)
    {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
        SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    return true;
}

bool MoveComboSelection(HWND combo, int step)
{
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    if (count <= 0)
        return false;
    const auto current = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    int next = current < 0 ? 0 : current + step;
    next = next < 0 ? 0 : (next >= count ? count - 1 : next);
    if (next != current)
    {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(next), 0);
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    return true;
}

bool MoveFocus(HWND dialog, HWND focus, bool backward)
{
    HWND candidate = GetNextDlgTabItem(dialog, focus, backward ? TRUE : FALSE);
    HWND target = candidate;
    for (HWND sibling = GetWindow(focus, backward ? GW_HWNDPREV : GW_HWNDNEXT); sibling != nullptr;
         sibling = GetWindow(sibling, backward ? GW_HWNDPREV : GW_HWNDNEXT))
    {
        if (sibling == candidate)
            break;
        if (IsNavigationTarget(sibling))
        {
            target = sibling;
            break;
        }
    }
    if (target == nullptr)
        return false;
    SetFocus(target);
    if (IsWindowOfClass(target, "listbox"))
        MoveListBoxSelection(target, -1);
    else if (IsWindowOfClass(target, "edit"))
        SendMessageW(target, EM_SETSEL, 0, -1);
    return true;
}
} // namespace KeyboardNavigation
