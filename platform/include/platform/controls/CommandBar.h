#pragma once
// The command bar: a strip along the top of a program's window that holds
// its menu bar and the caption buttons. Here it is a child window of the
// class "CommandBar" with the documented calls; it is shown and hidden
// with CommandBar_Show (platform/Shell.h).
#include <platform/Window.h>

inline constexpr const wchar_t* WC_COMMANDBAR = L"CommandBar";

// Makes the bar at the top of parent, as wide as its client area.
HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id);
// The bar's height in pixels; 0 for no bar.
int CommandBar_Height(HWND commandBar);
BOOL CommandBar_IsVisible(HWND commandBar);
// Keeps the menu the bar shows; `button` is the position of the menu
// button (0 for the first).
BOOL CommandBar_InsertMenubarEx(HWND commandBar, HINSTANCE instance, HMENU menu, WORD button);
HMENU CommandBar_GetMenu(HWND commandBar, WORD button);
// The caption buttons (OK, help, close) need nothing here.
BOOL CommandBar_AddAdornments(HWND commandBar, DWORD flags, DWORD reserved);
void CommandBar_Destroy(HWND commandBar);
