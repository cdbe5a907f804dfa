#pragma once
// The dialog manager: dialog windows made from templates and the keyboard
// interface every dialog shares.
//
// A dialog window has the class "#32770"; its procedure (DefDlgProc) hands
// every message first to the dialog procedure given at creation and gives
// what that procedure declines the dialog's default handling: the default
// push button (DM_GETDEFID, DM_SETDEFID), focus moves (WM_NEXTDLGCTL), the
// focus kept across deactivation, WM_CLOSE as a click on Cancel.
//
// IsDialogMessage gives a dialog its keyboard interface. It asks the
// focused control which keys it wants (WM_GETDLGCODE) and takes the others:
// - Tab and Shift+Tab move to the next and previous control with
//   WS_TABSTOP that is visible and enabled, wrapping around; an edit gets
//   its whole text selected;
// - the arrow keys move within the control's group (from a control with
//   WS_GROUP up to the next one), wrapping around; a radio button reached
//   this way is clicked;
// - Enter clicks the focused push button, else the default button (DM_GETDEFID,
//   IDOK when there is none); a disabled default button does nothing;
// - Escape sends IDCANCEL, unless the Cancel button exists and is disabled.
// Children with WS_EX_CONTROLPARENT (dialogs made with DS_CONTROL, such as
// property pages) are walked as part of their parent's tab order.
//
// Modal dialogs (DialogBox...) disable their owner, run their own message
// loop until EndDialog, enable the owner again and return EndDialog's
// result; they nest.
#include <platform/Window.h>
#include <platform/framework/DialogTemplate.h>

typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr const wchar_t* WC_DIALOG = L"#32770";

constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// Answers to WM_GETDLGCODE
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// Dialog styles
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;

// wParam of WM_ENTERIDLE sent by a modal dialog's loop.
constexpr WPARAM MSGF_DIALOGBOX = 0;

// Creates a modeless dialog (or, with WS_CHILD in the template, a child
// dialog of parent) and sends WM_INITDIALOG (wParam the first control with
// WS_TABSTOP, lParam initParam); when the answer is non-zero that control
// gets the focus. Texts given by id are loaded from `instance` (a
// resource module). Returns null when a control cannot be made.
HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent,
                                DLGPROC dialogProc, LPARAM initParam);
// The same for the template with that id (FindDialogTemplate).
HWND CreateDialogParamW(HINSTANCE instance, unsigned templateId, HWND parent, DLGPROC dialogProc,
                        LPARAM initParam);
// Modal: returns EndDialog's result, or -1 when the dialog cannot be made.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam);
INT_PTR DialogBoxParamW(HINSTANCE instance, unsigned templateId, HWND owner, DLGPROC dialogProc,
                        LPARAM initParam);
// Marks a dialog to end with the result; the modal loop destroys it once
// the current message is done. For a modeless dialog it only hides it.
BOOL EndDialog(HWND dialog, INT_PTR result);
// True while EndDialog has been called on the dialog (its loop is ending).
BOOL IsDialogEnding(HWND dialog);

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProcW(dialog, message, wParam, lParam);
}
BOOL IsDialogMessageW(HWND dialog, MSG* msg);
inline BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    return IsDialogMessageW(dialog, msg);
}

// The next (previous) control with WS_TABSTOP after control, visible and
// enabled, wrapping around; control null: the first (last). Null when the
// dialog has none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) visible and enabled control of control's group,
// wrapping within the group; control itself when it is alone.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferChars);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text as a number; *translated FALSE (and 0) when it is not
// one or does not fit.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks checkId and clears the other buttons firstId..lastId.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units to pixels with the dialog's base units (x * baseX / 4,
// y * baseY / 8).
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: average width in the low word,
// height in the high word.
LONG GetDialogBaseUnits();
