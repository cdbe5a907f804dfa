#pragma once
// Stand-ins for the hand-held's shell and system extras that the program
// calls: full-screen mode, the soft input panel, the command bar, wave
// sounds, synthetic key events, wake-up registrations, and events named
// across programs. They succeed as on a device without those extras: the
// screen is already the whole display, there is no input panel to hide and
// no loudspeaker, and nothing wakes the machine.
//
// Windows of other programs: FindWindow looks for a top-level window of
// another of this user's programs when none of its own matches, and gives a
// handle that PostMessage, IsWindow and SetForegroundWindow accept. The
// programs meet through a small local channel (a datagram socket per
// program in a folder that only the user can reach); only private message
// numbers (WM_USER to 0xBFFF) travel, with their two parameters as plain
// numbers, and they are posted to the named top-level window.
#include <cstdint>
#include <memory>
#include <platform/Window.h>
#include <string>

typedef void* HANDLE;

// ---- Full screen, input panel, command bar --------------------------------------

constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;
// TRUE for a live window (the screen has no task bar or buttons to hide).
BOOL SHFullScreen(HWND window, DWORD state);

constexpr int SIP_UP = 0;
constexpr int SIP_DOWN = 1;
constexpr int SIP_FORCEDOWN = 2;
constexpr int SIP_UNCHANGED = 3;
constexpr int SIP_INPUTDIALOG = 4;
// TRUE for a live window and a known request; there is no panel to move.
BOOL SHSipPreference(HWND window, int request);

// The command bar is a window of the program: showing or hiding it is
// ShowWindow. Returns TRUE when it is a live window.
BOOL CommandBar_Show(HWND commandBar, BOOL show);

// ---- Sounds and synthetic keys -------------------------------------------------------

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_FILENAME = 0x00020000;
// A null sound stops what plays (TRUE). A file name is accepted (TRUE, and
// nothing is heard) when the file exists; a missing file gives FALSE.
BOOL PlaySoundW(LPCWSTR sound, HINSTANCE module, DWORD flags);
BOOL sndPlaySoundW(LPCWSTR sound, UINT flags);
// The last sound file accepted (empty after a stop), for tests.
std::wstring LastSoundPlayed();

constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
constexpr DWORD KEYEVENTF_SILENT = 0x0004;
// A key going down or up, as if typed (see InjectKey).
void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);

// ---- Wake-up registrations -----------------------------------------------------------

constexpr long NOTIFICATION_EVENT_NONE = 0;
constexpr long NOTIFICATION_EVENT_WAKEUP = 11;
// Records (or, with NOTIFICATION_EVENT_NONE, drops) a program to start on
// an event. Nothing wakes this machine, so nothing is ever started; the
// records only answer the calls below.
BOOL CeRunAppAtEvent(LPCWSTR application, long event);
// The handles of the recorded registrations: *needed receives their count;
// up to `count` handles are copied. FALSE for a null `needed`.
BOOL CeGetUserNotificationHandles(HANDLE* handles, DWORD count, DWORD* needed);
// The program path of a registration; empty for an unknown handle.
std::wstring UserNotificationApplication(HANDLE notification);
BOOL CeClearUserNotification(HANDLE notification);

// ---- Events named across programs ------------------------------------------------------

// An event that programs of this user share by name (the launcher waits for
// the main program's start-up signal). Manual-reset events stay set until
// Reset; an auto-reset event lets one waiter through per Set. The state
// lives in a small file of the user's runtime folder, changed under a file
// lock; waits look at it every few milliseconds. Names may hold any
// characters; they never become paths.
class SharedNamedEvent
{
public:
    // Opens the event, creating it (with manualReset and initialState) when
    // it does not exist yet. Null when the runtime folder is unusable.
    static std::shared_ptr<SharedNamedEvent> Open(const std::wstring& name, bool manualReset,
                                                  bool initialState, bool* existed = nullptr);
    ~SharedNamedEvent();
    bool Set();
    bool Reset();
    // WAIT_OBJECT_0 (0) when set, WAIT_TIMEOUT (258) when the time passed,
    // WAIT_FAILED on failure; 0xFFFFFFFF waits without limit.
    unsigned long Wait(unsigned long milliseconds);

    SharedNamedEvent(const SharedNamedEvent&) = delete;
    SharedNamedEvent& operator=(const SharedNamedEvent&) = delete;

private:
    SharedNamedEvent() = default;
    int fd_ = -1;
};

// The folder (created for this user only) that holds the channel and the
// named events; empty when none can be made safely.
std::string WindowChannelFolder();
