#pragma once
// Touch gestures. The screens here deliver the pointer as plain mouse
// messages and never a WM_GESTURE, as on a hand-held whose system has no
// gesture support; the gesture calls exist with the answers such a system
// gives: nothing is read, nothing is set, and every call returns FALSE.
// Callers that fall back to the pointer messages when a call fails need no
// change.
#include <platform/Window.h>

typedef struct HGESTUREINFO__* HGESTUREINFO;

// Gesture ids (dwID)
constexpr DWORD GID_BEGIN = 1;
constexpr DWORD GID_END = 2;
constexpr DWORD GID_PAN = 4;
constexpr DWORD GID_SCROLL = 8;
constexpr DWORD GID_HOLD = 9;
constexpr DWORD GID_SELECT = 10;
constexpr DWORD GID_DOUBLESELECT = 11;

struct GESTUREPOINTS
{
    SHORT x;
    SHORT y;
};

struct GESTUREINFO
{
    UINT cbSize;
    DWORD dwFlags;
    DWORD dwID;
    HWND hwndTarget;
    GESTUREPOINTS ptsLocation;
    DWORD dwInstanceID;
    DWORD dwSequenceID;
    uint64_t ullArguments;
    UINT cbExtraArguments;
};

struct AUTOGESTUREINFO; // never filled here

BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info);
BOOL CloseGestureInfoHandle(HGESTUREINFO handle);
BOOL GetGestureExtraArguments(HGESTUREINFO handle, UINT size, BYTE* buffer);
BOOL GetWindowAutoGesture(HWND window, AUTOGESTUREINFO* info);
BOOL SetWindowAutoGesture(HWND window, const AUTOGESTUREINFO* info);
BOOL GetAnimateMessageInfo(void* info);
