#pragma once
// Registration of the control window classes and the numbers shared by the
// common controls (the WM_NOTIFY codes every one of them may send).
//
// The standard controls ("Static", "Button", "Edit", "ListBox", "ComboBox",
// "ScrollBar") and the common controls ("SysListView32", "SysHeader32",
// "SysTabControl32", "SysTreeView32", "msctls_progress32", "msctls_updown32") are ordinary
// window classes of the window layer. RegisterControlClasses registers all
// of them once per process; InitCommonControls and InitCommonControlsEx do
// the same, so either may be called by whatever makes the first control.
#include <platform/Window.h>

// Registers every control class (safe to call again and from any thread).
// Returns TRUE when the classes are registered.
BOOL RegisterControlClasses();

constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

struct INITCOMMONCONTROLSEX
{
    DWORD dwSize;
    DWORD dwICC;
};
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Notification codes every common control uses (the code of NMHDR).
constexpr UINT NM_FIRST = 0U;
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;

// Colour messages shared by the common controls.
constexpr UINT CCM_FIRST = 0x2000;
constexpr UINT CCM_SETBKCOLOR = CCM_FIRST + 1;

// The control id the documented combo box gives its edit field.
constexpr int IDC_COMBOEDIT = 1001;
