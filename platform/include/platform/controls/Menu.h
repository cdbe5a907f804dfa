#pragma once
// Menus: pop-up menus tracked at a point, with string, separator and
// owner-drawn items, and the command bar that holds a program's menu bar.
//
// TrackPopupMenu shows the menu in a window of the class "#32768" above
// everything and runs its own message loop until an item is chosen (a
// press and release on an enabled item, Enter, or the item's "&" letter)
// or the menu is dismissed (a press outside it, Escape, or the
// owner going away). The owner hears WM_ENTERMENULOOP, WM_INITMENUPOPUP,
// WM_MEASUREITEM and WM_DRAWITEM (ODT_MENU) for owner-drawn items,
// WM_ENTERIDLE (MSGF_MENU, the menu window) whenever the loop has nothing
// to do, and WM_EXITMENULOOP; TPM_NONOTIFY leaves out the notifications.
// The chosen id is returned with TPM_RETURNCMD, else posted to the owner as
// WM_COMMAND. A pop-up item opens its sub-menu beside it (to the right,
// or to the left when the screen has no room) when the pointer rests on it,
// when it is tapped, or with Right or Enter; Left and Escape close the
// innermost sub-menu (Escape on the tracked menu ends it). The owner hears
// WM_INITMENUPOPUP for each sub-menu as it opens (lParam: the item's
// position). An item of any open menu may be chosen.
#include <platform/Window.h>

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_USECHECKBITMAPS = 0x0200;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MFT_RADIOCHECK = 0x0200;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// wParam of WM_ENTERIDLE sent by a menu's loop.
constexpr WPARAM MSGF_MENU = 2;

inline constexpr const wchar_t* WC_POPUPMENU = L"#32768";

struct TPMPARAMS
{
    UINT cbSize;
    RECT rcExclude;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the sub-menus it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// `item` is the command id, or the sub-menu with MF_POPUP. `content` is the
// text, or the value handed back in the owner-draw records with
// MF_OWNERDRAW; ignored for separators.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR content);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR content);
inline BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR content)
{
    return AppendMenuW(menu, flags, item, content);
}
inline BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR content)
{
    return InsertMenuW(menu, position, flags, item, content);
}
// Removes the item; a sub-menu it held stays alive.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Return the previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1
// (0xFFFFFFFF) when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// -1 for a pop-up item or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferChars, UINT flags);

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
