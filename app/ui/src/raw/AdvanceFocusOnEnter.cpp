#include <cwctype>
#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>
#include <platform/framework/DialogManager.h>
#include <platform/framework/Wnd.h>
#include <ui/raw/AdvanceFocusOnEnter.h>

namespace
{
constexpr int kOkButton = 5013;

bool IsClass(HWND window, const wchar_t* name)
{
    wchar_t text[64] = L"";
    ::GetClassNameW(window, text, 64);
    for (int i = 0;; ++i)
    {
        if (std::towlower(text[i]) != std::towlower(name[i]))
            return false;
        if (text[i] == L'\0')
            return true;
    }
}

void MoveTo(HWND next)
{
    ::SetFocus(next);
    if (IsClass(next, L"edit"))
        ::SendMessageW(next, EM_SETSEL, 0, -1);
}
} // namespace

int AdvanceFocusOnEnter(CWnd* dialog, MSG* message, int lastFieldId)
{
    if (!dialog || !message || message->message != WM_KEYDOWN || message->wParam != VK_RETURN)
        return 1;
    HWND focus = ::GetFocus();
    if (!focus)
        return 1;
    const HWND screen = dialog->GetSafeHwnd();
    HWND control = focus;
    bool comboField = false;
    // The edit field of a drop-down combo box stands for the box.
    if (const HWND parent = ::GetParent(focus); parent && parent != screen && IsClass(parent, L"combobox"))
    {
        control = parent;
        comboField = (::GetWindowLongW(parent, GWL_STYLE) & 0x3) == CBS_DROPDOWN;
    }
    if (IsClass(control, L"combobox") && ::SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0))
        return 2;
    const int id = ::GetDlgCtrlID(control);
    const bool checkBox =
        IsClass(control, L"button") && (::GetWindowLongW(control, GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX;
    const HWND next = ::GetNextDlgTabItem(screen, control, FALSE);
    if (checkBox || comboField)
    {
        if (id == lastFieldId)
            return 0;
        if (next && next != control)
            MoveTo(next);
        // Swallowed, so the check box does not toggle.
        message->wParam = 0;
        return 1;
    }
    if (!next || next == control)
        return 1;
    if (id == kOkButton || id == IDCANCEL || id == lastFieldId)
        return 0;
    MoveTo(next);
    return 1;
}
