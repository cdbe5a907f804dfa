#pragma once
// The up-down control ("msctls_updown32"): two arrow buttons that step a
// position within a range, optionally shown in a buddy window.
//
// Each step of the user's (a click on an arrow, or Up/Down in the buddy
// with UDS_ARROWKEYS) first asks the parent with UDN_DELTAPOS (a non-zero
// answer refuses the step), then moves the position (kept in the range, or
// wrapped with UDS_WRAP), writes it to the buddy with UDS_SETBUDDYINT, and
// sends the parent WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with
// SB_THUMBPOSITION and the position; releasing the arrow sends
// SB_ENDSCROLL. The range starts as 100 (minimum) to 0 (maximum), so the
// up arrow counts down until the program sets a range. UDS_AUTOBUDDY takes
// the previous control as buddy; UDS_ALIGNRIGHT and UDS_ALIGNLEFT put the
// control inside the buddy's edge.
#include <platform/Window.h>

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETACCEL = WM_USER + 107;
constexpr UINT UDM_GETACCEL = WM_USER + 108;
constexpr UINT UDM_SETBASE = WM_USER + 109;
constexpr UINT UDM_GETBASE = WM_USER + 110;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

constexpr int UD_MAXVAL = 0x7FFF;
constexpr int UD_MINVAL = -UD_MAXVAL;

constexpr UINT UDN_FIRST = 0U - 721U;
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN
{
    NMHDR hdr;
    int iPos;
    int iDelta;
};
typedef NMUPDOWN NM_UPDOWN;

struct UDACCEL
{
    UINT nSec;
    UINT nInc;
};
