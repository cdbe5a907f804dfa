#include <platform/Gesture.h>

// No gesture is ever delivered, so there is no gesture record to read: each
// call fails as it does on a system without gesture support.

BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info)
{
    (void)handle;
    (void)info;
    return FALSE;
}

BOOL CloseGestureInfoHandle(HGESTUREINFO handle)
{
    (void)handle;
    return FALSE;
}

BOOL GetGestureExtraArguments(HGESTUREINFO handle, UINT size, BYTE* buffer)
{
    (void)handle;
    (void)size;
    (void)buffer;
    return FALSE;
}

BOOL GetWindowAutoGesture(HWND window, AUTOGESTUREINFO* info)
{
    (void)window;
    (void)info;
    return FALSE;
}

BOOL SetWindowAutoGesture(HWND window, const AUTOGESTUREINFO* info)
{
    (void)window;
    (void)info;
    return FALSE;
}

BOOL GetAnimateMessageInfo(void* info)
{
    (void)info;
    return FALSE;
}
