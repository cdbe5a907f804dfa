#pragma once
// The process-wide stack of the program's top-level windows and the choice
// of the window that driver, correction and cloud threads post to.
//
// Screens register at the end of their initialisation and unregister when
// destroyed, so the list behaves as a stack of open screens; the main frame
// registers with template id 128. The status window of blocking instrument
// commands (template 8000) is listed but never a target: its owner screen
// is. The lists are read from other threads while the user-interface thread
// changes them, so every operation takes a short lock; no lock is held
// while a message is posted, and a poster never waits on the user-interface
// thread.
#include <platform/Window.h>

constexpr UINT WM_MESSAGE_RECONNECT_RTK = 1525;
constexpr UINT WM_MESSAGE_PROJECTION_CHANGED = 1528;
constexpr UINT WM_MESSAGE_UNPROCESSED_RTCM3 = 1529;
constexpr UINT WM_MESSAGE_CHAT_RECEIVED = 1530;
constexpr UINT WM_MESSAGE_CLOUD_MESSAGE_RECEIVED = 1531;
constexpr UINT WM_MESSAGE_AUTOCONNECT_STARFIRE = 1532;
constexpr UINT WM_MESSAGE_TITLE_ICON_STATE = 1533;
constexpr UINT WM_MESSAGE_PROJECTION_NOT_UPDATED = 1534;
constexpr UINT WM_MESSAGE_GPS_POSITION_CALLBACK = 1543;
constexpr UINT WM_MESSAGE_TPS_POSITION_CALLBACK = 1544;
constexpr UINT WM_MESSAGE_GPS_DRIVER_STATUS = 1545;
constexpr UINT WM_MESSAGE_TPS_DRIVER_STATUS = 1546;
constexpr UINT WM_MESSAGE_SHOW_DEFERRED_MESSAGE = 1547;
constexpr UINT WM_MESSAGE_REPORT_RTCM3_1029 = 1549;

constexpr int kStatusWindowTemplateId = 8000;
constexpr int kMainFrameTemplateId = 128;

void RegisterAppWindow(HWND window, int templateId, BOOL isMainFrame);
void UnregisterAppWindow(HWND window);
void ClearAppWindowList();
// The newest live entry and its template id (0 and null when none).
HWND FindTopAppWindow(int* templateId = nullptr);
// The newest live screen over the main screen, or null.
HWND FindTopScreenWindow(BOOL stopAtViewDialog);
// The target for posted messages; callable from any thread.
HWND GetAnyAppWndFromThread();
// Posts message to the target window; with no target the message is logged
// as dropped under caller's name and FALSE returned. Worker threads never
// show a window for it.
BOOL PostToAppWindow(const char* caller, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The process-wide window slots the target choice reads; the main frame and
// the bars record themselves here and clear their slot when destroyed.
void SetMainFrameWindow(HWND window);
HWND GetMainFrameWindow();
void SetLastScreenWindow(HWND window);
HWND GetLastScreenWindow();
// Bar slots: 0 the top bar, 1 the second main-screen bar (template 453), 2
// to 10 the further bars of the main screen.
constexpr int kAppBarSlotCount = 11;
void SetAppBarWindow(int slot, HWND window);
HWND GetAppBarWindow(int slot);
void SetViewDialogWindow(HWND window);
HWND GetViewDialogWindow();
