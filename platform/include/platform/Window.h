#pragma once
// The window layer: windows, window classes and procedures, message queues
// and message loops, painting, focus and activation, timers, accelerators,
// capture, caret and cursor.
//
// The calls keep the documented contract of the hand-held's window system,
// on which the screens rely:
// - A window belongs to the thread that created it; its procedure runs on
//   that thread only. SendMessage to a window of another thread waits until
//   that thread takes the call from its queue (inside GetMessage,
//   PeekMessage, WaitMessage or its own SendMessage); PostMessage queues a
//   message from any thread and never waits.
// - Handles are never reused: a handle of a destroyed window stays invalid,
//   so a late PostMessage or SendMessage to it fails (FALSE, 0) instead of
//   reaching a newer window.
// - Retrieval order of GetMessage and PeekMessage: sent messages, posted
//   messages (first in, first out; mouse and keyboard input is posted like
//   any other message), then WM_PAINT for windows with an invalid area, then
//   WM_TIMER for timers that are due. WM_PAINT and WM_TIMER are made on
//   demand, so they never pile up; WM_QUIT comes once the queue is empty.
// - Children are kept in z-order (first = top); top-level windows likewise,
//   with an owned window always above its owner. A window's rectangle is
//   in screen coordinates (GetWindowRect), its client area starts at (0, 0).
// - Screen coordinates are pixels of the drawing layer's screen surface.
//
// Text is wide (wchar_t). The "W" calls are the primary ones; the plain
// names forward to them.
#include <functional>
#include <platform/Gdi.h>
#include <platform/WindowMessages.h>

// ---- Types ------------------------------------------------------------------

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);
typedef BOOL (*WNDENUMPROC)(HWND window, LPARAM lParam);
typedef struct HACCEL__* HACCEL;
typedef struct HCURSOR__* HCURSOR;

struct WNDCLASSW
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // A brush, or a COLOR_ index plus 1, that DefWindowProc erases with.
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
typedef WNDCLASSW WNDCLASS;

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Class names of the standard and common controls. The control
// implementations register them; the window layer only knows them as names.
inline constexpr const wchar_t* WC_BUTTON = L"Button";
inline constexpr const wchar_t* WC_EDIT = L"Edit";
inline constexpr const wchar_t* WC_STATIC = L"Static";
inline constexpr const wchar_t* WC_LISTBOX = L"ListBox";
inline constexpr const wchar_t* WC_COMBOBOX = L"ComboBox";
inline constexpr const wchar_t* WC_SCROLLBAR = L"ScrollBar";
inline constexpr const wchar_t* WC_LISTVIEW = L"SysListView32";
inline constexpr const wchar_t* WC_HEADER = L"SysHeader32";
inline constexpr const wchar_t* WC_TABCONTROL = L"SysTabControl32";
inline constexpr const wchar_t* WC_TREEVIEW = L"SysTreeView32";
inline constexpr const wchar_t* PROGRESS_CLASS = L"msctls_progress32";
inline constexpr const wchar_t* UPDOWN_CLASS = L"msctls_updown32";
inline constexpr const wchar_t* TRACKBAR_CLASS = L"msctls_trackbar32";

// ---- Classes ------------------------------------------------------------------

// Registers a class by name (names compare without regard to case). Returns
// a non-zero atom, 0 when the name is taken or the record is incomplete.
ATOM RegisterClassW(const WNDCLASSW* wc);
inline ATOM RegisterClass(const WNDCLASSW* wc)
{
    return RegisterClassW(wc);
}
// Fails while windows of the class exist.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* wc);
// Copies the class name of the window; returns its length, 0 on failure.
int GetClassNameW(HWND window, LPWSTR buffer, int bufferChars);
inline int GetClassName(HWND window, LPWSTR buffer, int bufferChars)
{
    return GetClassNameW(window, buffer, bufferChars);
}

// ---- Creation and destruction ----------------------------------------------------

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Creates a window of a registered class. For a child (WS_CHILD), parent is
// required and `menu` carries the control id; for a top-level window,
// parent names the owner. Once the window exists, and before its first
// message, the calling thread's WH_CBT hooks get HCBT_CREATEWND; a non-zero
// answer refuses the window, which then goes without a message (null is
// returned). Then sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (a result of
// -1, or FALSE from WM_NCCREATE, destroys the window and returns null),
// then WM_SIZE and WM_MOVE, and shows it when WS_VISIBLE is given.
// The new child goes to the bottom of its siblings' z-order (the end of
// the creation order), as dialogs rely on for their tab order.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                           param);
}
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu, instance,
                           param);
}
inline HWND CreateWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowW(className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Destroys owned windows first, then the window: it is hidden, loses focus,
// activation and capture, gets WM_DESTROY (before its children) and
// WM_NCDESTROY (after them); its timers stop and messages still queued for
// it are dropped. Only the owning thread may destroy a window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// ---- Hooks ----------------------------------------------------------------------

// Hooks on window creation (computer-based-training hooks). A hook belongs
// to one thread and runs on that thread, before a window made there gets
// its first message: that is where a framework takes over the windows it
// creates, whatever their class. Only WH_CBT with the HCBT_CREATEWND code
// is provided.
typedef struct HHOOK__* HHOOK;
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

constexpr int WH_CBT = 5;
constexpr int HCBT_CREATEWND = 3;

// lParam of HCBT_CREATEWND (wParam is the new window). lpcs is the record
// WM_NCCREATE and WM_CREATE will carry, so a hook may change what they
// see; the window keeps the place and z-order it was made with.
struct CBT_CREATEWNDW
{
    CREATESTRUCTW* lpcs;
    HWND hwndInsertAfter;
};
typedef CBT_CREATEWNDW CBT_CREATEWND;

// Installs proc at the head of the chain of threadId: the thread's hooks
// run newest first, each passing the call on with CallNextHookEx. threadId
// is the calling thread or a thread that has a message queue; 0 (every
// thread) is not provided. module is unused. Null on failure.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
inline HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId)
{
    return SetWindowsHookExW(idHook, proc, module, threadId);
}
// Takes the hook out of its chain (also while the chain is being called:
// a hook not yet reached is then skipped). FALSE for an unknown handle.
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the next hook of the chain now running on this thread and returns
// its answer; 0 past the last hook. The handle is not needed to find the
// chain and is ignored.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// ---- Procedures and messages -----------------------------------------------------

// The default handling: WM_NCCREATE (takes the title), WM_SETTEXT,
// WM_GETTEXT, WM_GETTEXTLENGTH, WM_CLOSE (DestroyWindow), WM_ERASEBKGND
// (class brush), WM_NCPAINT (border and caption), WM_NCHITTEST,
// WM_ACTIVATE (focus to the window), WM_MOUSEACTIVATE, WM_SETREDRAW,
// WM_WINDOWPOSCHANGED (WM_SIZE and WM_MOVE), WM_CTLCOLOR* (system colours),
// WM_SETFONT/WM_GETFONT, WM_PAINT (validates); others give 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(proc, window, message, wParam, lParam);
}

// Calls the window's procedure and returns its result; 0 for an invalid
// window. HWND_BROADCAST sends to every top-level window and returns 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(window, message, wParam, lParam);
}
// Queues a message for the window's thread. A null window posts to the
// calling thread's queue (a message for no window). FALSE for an invalid or
// destroyed window.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageW(window, message, wParam, lParam);
}
// Queues a window-less message for a thread that has a queue (every
// thread that called one of the message calls or created a window).
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
inline BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostThreadMessageW(threadId, message, wParam, lParam);
}
// Makes GetMessage return 0 (WM_QUIT with wParam exitCode) once nothing
// else is queued for the calling thread.
void PostQuitMessage(int exitCode);

// Waits for a message of the calling thread (window is null: any; a
// window: that window and its children; first..last: a message range, 0 and
// 0 meaning all). Returns 0 for WM_QUIT, -1 for an invalid window, else
// non-zero.
BOOL GetMessageW(MSG* msg, HWND window, UINT first, UINT last);
inline BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last)
{
    return GetMessageW(msg, window, first, last);
}
// As GetMessage without waiting; PM_NOREMOVE leaves the message queued.
// Returns FALSE when nothing matches.
BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT removeFlags);
inline BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT removeFlags)
{
    return PeekMessageW(msg, window, first, last, removeFlags);
}
// Waits until a message (sent, posted, paint or timer) is there.
BOOL WaitMessage();
// Posts WM_CHAR (or WM_SYSCHAR) after WM_KEYDOWN (WM_SYSKEYDOWN) for keys
// that make a character: letters with Shift and Caps Lock, digits and the
// punctuation keys of a US layout, Space, Enter (13), Backspace (8), Tab
// (9) and Escape (27). Returns TRUE when a character was posted.
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of msg->hwnd (a WM_TIMER with a procedure in lParam
// calls that procedure instead). Returns the procedure's result.
LRESULT DispatchMessageW(const MSG* msg);
inline LRESULT DispatchMessage(const MSG* msg)
{
    return DispatchMessageW(msg);
}
// Screen position of the pointer (x in the low word, y in the high word,
// each signed) and the tick time of the message last retrieved by the
// calling thread.
DWORD GetMessagePos();
LONG GetMessageTime();
// Whether the queue of the calling thread holds posted messages of the
// given kinds (QS_ bits) - used to leave work when the user is waiting.
constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_SENDMESSAGE = 0x0040;
constexpr UINT QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr UINT QS_INPUT = QS_MOUSE | QS_KEY;
constexpr UINT QS_ALLINPUT = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE;
DWORD GetQueueStatus(UINT flags);
// The thread that owns the window (the ids of CurrentThreadId); 0 when
// the window is invalid. processId, when given, receives this process's id.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

// ---- Window data ------------------------------------------------------------

// GWL_STYLE, GWL_EXSTYLE, GWL_ID, GWL_USERDATA, or a byte offset into the
// class's cbWndExtra. Setting a style sends WM_STYLECHANGING/-CHANGED;
// changing WS_VISIBLE or WS_DISABLED this way only flips the bit, as
// documented. Returns the previous value; 0 on failure.
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
inline LONG GetWindowLong(HWND window, int index)
{
    return GetWindowLongW(window, index);
}
inline LONG SetWindowLong(HWND window, int index, LONG value)
{
    return SetWindowLongW(window, index, value);
}
// Pointer-sized form (needed for GWLP_WNDPROC, GWLP_USERDATA, GWLP_HINSTANCE
// and pointer-sized extra bytes). Setting GWLP_WNDPROC subclasses the window
// and returns the previous procedure.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtr(HWND window, int index)
{
    return GetWindowLongPtrW(window, index);
}
inline LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    return SetWindowLongPtrW(window, index, value);
}

// Text through WM_SETTEXT / WM_GETTEXT, so controls may keep their own.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
inline BOOL SetWindowText(HWND window, LPCWSTR text)
{
    return SetWindowTextW(window, text);
}
int GetWindowTextW(HWND window, LPWSTR buffer, int bufferChars);
inline int GetWindowText(HWND window, LPWSTR buffer, int bufferChars)
{
    return GetWindowTextW(window, buffer, bufferChars);
}
int GetWindowTextLengthW(HWND window);
inline int GetWindowTextLength(HWND window)
{
    return GetWindowTextLengthW(window);
}

// ---- Family, z-order and look-up ---------------------------------------------

// The parent of a child, the owner of a top-level window (null for none).
HWND GetParent(HWND window);
// Makes window a child of newParent (null: top-level); returns the old
// parent, null on failure (also when newParent is window or below it).
HWND SetParent(HWND window, HWND newParent);
HWND GetWindow(HWND window, UINT relation);
HWND GetAncestor(HWND window, UINT flags);
HWND GetTopWindow(HWND window);
inline HWND GetNextWindow(HWND window, UINT relation)
{
    return GetWindow(window, relation);
}
BOOL IsChild(HWND parent, HWND window);
// The first child (in z-order) with that id.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
// Calls proc for every descendant of parent (children before their own
// children, in z-order) until it returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
// Calls proc for every top-level window, top first.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// The top-level window of the class name and title (null matches any).
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
inline HWND FindWindow(LPCWSTR className, LPCWSTR windowName)
{
    return FindWindowW(className, windowName);
}
// The visible, enabled window under a screen point (deepest child), or
// null.
HWND WindowFromPoint(POINT point);
// The child of parent (or parent itself) under a client point, including
// hidden and disabled children; null when outside parent.
HWND ChildWindowFromPoint(HWND parent, POINT point);
// The desktop (the whole screen); the parent of no real window.
HWND GetDesktopWindow();

// ---- Show, enable, focus and activation ------------------------------------------

// Returns whether the window was visible before. Showing sends
// WM_SHOWWINDOW and invalidates; SW_SHOW/SW_SHOWNORMAL activate a
// top-level window, SW_SHOWNA/SW_SHOWNOACTIVATE do not. Hiding the active
// window activates the next top-level window.
BOOL ShowWindow(HWND window, int command);
// Visible when the window and all its ancestors carry WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
// Sends WM_ENABLE; disabling a window that holds the focus (or whose child
// does) clears the focus. Returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// Sends WM_KILLFOCUS to the old focus and WM_SETFOCUS to the new one and
// activates the new one's top-level window. Returns the previous focus.
HWND SetFocus(HWND window);
HWND GetFocus();
// Top-level windows: WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE to the old
// window, WA_ACTIVE to the new, each lParam naming the other), and
// WM_ACTIVATEAPP when nothing was active. Returns the previous one.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// Moves the window to the top of its siblings (activating a top-level one).
BOOL BringWindowToTop(HWND window);

// ---- Rectangles and coordinates ----------------------------------------------

BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Maps count points from `from`'s client coordinates to `to`'s (null: the
// screen). Returns the offset (dx in the low word, dy in the high word).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// Position (parent client coordinates for a child, screen for a top-level
// window), size and z-order, as the flags say. Sends WM_WINDOWPOSCHANGING
// and WM_WINDOWPOSCHANGED (whose default handling sends WM_MOVE and
// WM_SIZE), repaints what was uncovered and what moved.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The window rectangle for a wanted client rectangle under the styles.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dest, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL OffsetRect(RECT* rect, int dx, int dy);
// FALSE (and an empty dest) when the rectangles do not overlap.
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b);

// ---- Painting ----------------------------------------------------------------

// Adds a client rectangle (null: all of it) to the update area; erase asks
// for WM_ERASEBKGND at BeginPaint. Children in the area are invalidated too
// unless the window has WS_CLIPCHILDREN. WM_PAINT follows when the queue
// is otherwise empty, parents before their children.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// Returns whether there is an update area; rect receives its bounds.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the window has an update area.
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// A context clipped to the update area (and to what of the window is not
// covered by windows above it or, with WS_CLIPCHILDREN, by its children);
// sends WM_ERASEBKGND when asked; validates the area.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Limits the window to a region in window coordinates (null: its whole
// rectangle): nothing outside it is drawn or hit by the pointer. The window
// owns the region from then on and deletes it when it is replaced or the
// window is destroyed. Returns 0 on failure.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the window region into region; ERROR when the window has none.
int GetWindowRgn(HWND window, HRGN region);
// A context on the whole window (non-client area included), given back
// with ReleaseDC. GetDC(window) (drawing layer) gives one on the client
// area.
HDC GetWindowDC(HWND window);

// ---- Keyboard state, timers, accelerators ---------------------------------------

// Bit 15: the key is down; bit 0: toggled (Caps Lock and the like), as of
// the last keyboard or mouse message the calling thread retrieved.
SHORT GetKeyState(int virtualKey);
// The state right now, whatever the queue holds.
SHORT GetAsyncKeyState(int virtualKey);

// Starts or restarts a timer. With a window: id is the caller's and the
// same window and id replace the earlier timer; returns id (1 when id is
// 0). Without a window: a new id is made and returned (or `id`, when it
// names a window-less timer of this thread, which restarts). The elapse
// is at least 10 ms. WM_TIMER carries the id in wParam and the procedure
// (or 0) in lParam. Returns 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
struct ACCEL
{
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
inline HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    return CreateAcceleratorTableW(entries, count);
}
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies the table (null: returns the number of entries).
int CopyAcceleratorTableW(HACCEL table, ACCEL* entries, int count);
// For WM_KEYDOWN/WM_SYSKEYDOWN (virtual keys) and WM_CHAR/WM_SYSCHAR
// (characters) that match an entry with the current Shift, Ctrl and Alt
// state: sends WM_COMMAND (wParam MAKEWPARAM(cmd, 1), lParam 0) to window
// and returns TRUE; the message is then not to be translated or
// dispatched.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* msg);
inline int TranslateAccelerator(HWND window, HACCEL table, MSG* msg)
{
    return TranslateAcceleratorW(window, table, msg);
}

// ---- Capture, caret, cursor ----------------------------------------------------

// All mouse messages go to the capture window (client coordinates) until
// ReleaseCapture; WM_CAPTURECHANGED tells the window that loses it.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// One caret per thread, owned by a window; hidden when created; ShowCaret
// and HideCaret nest. Destroying the owner destroys the caret. The caret is
// drawn by inverting its rectangle on the screen. A shown caret blinks:
// every GetCaretBlinkTime milliseconds of the message clock it goes off or
// on again, when the owner's thread looks at its queue; showing or moving
// it starts a period with the caret on.
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
// 500 ms at first; INFINITE stops the blinking. SetCaretBlinkTime refuses 0.
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);

#define IDC_ARROW ((LPCWSTR)(uintptr_t)32512)
#define IDC_WAIT ((LPCWSTR)(uintptr_t)32514)
// The system cursors IDC_ARROW and IDC_WAIT (instance null); null otherwise.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name)
{
    return LoadCursorW(instance, name);
}
// Returns the previous cursor. The wait cursor shows as the presenter's
// busy pointer; IsWaitCursorShown tells tests.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
bool IsWaitCursorShown();
BOOL GetCursorPos(POINT* point);

// ---- Input and time of the window layer ------------------------------------------

// Pointer and key input as the touch screen and keypad deliver it: the
// messages are posted to the thread of the window that gets them (the
// capture window, else the visible enabled window under the point for the
// pointer; the focus window, else the active window, for keys) with
// the key state updated. A press on an inactive top-level window activates
// it first (WM_MOUSEACTIVATE, WM_ACTIVATE with WA_CLICKACTIVE). Positions
// are screen pixels.
enum class PointerAction
{
    Move,
    Down,
    Up,
};
void InjectPointer(PointerAction action, int x, int y);
// A key going down or up (virtual key); with Alt held the messages are the
// WM_SYS* ones. Characters follow through TranslateMessage.
void InjectKey(int virtualKey, bool down);
// A character that has no key of its own (typed text from the presenter's
// keyboard): posts WM_CHAR to the focus window.
void InjectChar(wchar_t character);

// The tick source of message times and timers (milliseconds). A test may
// put in its own clock; after it advances that clock it calls
// MessageClockChanged so waiting loops look at their timers again. An
// empty function restores the system tick. The clock is read under the
// layer's lock, so it must not call the window layer itself.
void SetMessageClock(std::function<DWORD()> clock);
DWORD GetMessageClockTicks();
void MessageClockChanged();
