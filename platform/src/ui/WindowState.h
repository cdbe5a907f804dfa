#pragma once
// Shared state of the window layer: the window table, the per-thread
// message queues and the one lock that guards both. Window procedures are
// never called with the lock held.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <platform/Window.h>
#include <string>
#include <vector>

namespace winlayer
{

// Draws the scroll bars of a window with WS_VSCROLL or WS_HSCROLL into its
// frame (window coordinates; a strip is null when the window has no such
// bar). The scroll bar code installs it when it registers its class; until
// then the strips are only filled.
using FrameScrollBarPainter = void (*)(HWND window, HDC dc, const RECT* vertical, const RECT* horizontal);
void SetFrameScrollBarPainter(FrameScrollBarPainter painter);

struct WindowClass
{
    std::wstring name;
    WNDCLASSW wc{};
    std::wstring menuName;
    ATOM atom = 0;
    int windows = 0;
};

struct Wnd
{
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    Wnd* parent = nullptr;      // children only
    Wnd* owner = nullptr;       // top-level windows only
    std::vector<Wnd*> children; // z-order, front is the top
    RECT rect{};                // parent client coordinates (child) or screen (top-level)
    RECT client{};              // client area relative to the window's top-left corner
    std::wstring text;
    HFONT font = nullptr;
    std::vector<BYTE> extra;
    DWORD thread = 0;
    bool destroying = false;
    bool destroyed = false;
    // Refused by a creation hook: goes without a message of its own.
    bool quiet = false;
    // Update area (client coordinates), kept as its bounding rectangle.
    bool hasUpdate = false;
    RECT update{};
    bool erase = false;
    bool ncPaint = false;
    bool redrawOff = false;
    // The window region (window coordinates), owned by the window; null
    // for the whole rectangle.
    HRGN region = nullptr;
};

struct SentMessage
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
};

// A posted message. Pointer input is posted unresolved and finds its window
// on the receiving thread (hit test, activation, double clicks).
struct QueuedMessage
{
    MSG msg{};
    bool rawPointer = false;
    bool resolving = false; // taken by an outer retrieval (hit test under way)
    uint64_t seq = 0;
};

struct Timer
{
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    DWORD next = 0;
};

struct ThreadQueue
{
    DWORD thread = 0;
    bool dead = false;
    std::deque<QueuedMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 0x7FFF0000;
    MSG last{};
    BYTE keys[256]{};
    // Double-click tracking of the last button press.
    HWND lastDownWindow = nullptr;
    DWORD lastDownTime = 0;
    POINT lastDownPoint{};
    UINT lastDownMessage = 0;
    bool lastWasDouble = false;
};

extern std::mutex g_mutex;
extern std::condition_variable g_cv;
// Focus, active window and capture of the process (guarded by g_mutex).
extern HWND g_focus;
extern HWND g_active;
extern HWND g_capture;

// Everything below expects g_mutex to be held.
Wnd* Find(HWND hwnd);           // live (not yet fully destroyed) window or null
std::vector<Wnd*>& TopLevels(); // z-order, front is the top
ThreadQueue* QueueOf(DWORD thread);
ThreadQueue& CurrentQueue();
DWORD Now();
Wnd* Root(Wnd* w);
bool IsAncestor(const Wnd* ancestor, const Wnd* w);
bool Visible(const Wnd* w); // WS_VISIBLE on the window and every ancestor
bool Enabled(const Wnd* w);
POINT ClientOrigin(const Wnd* w); // screen position of client (0, 0)
POINT WindowOrigin(const Wnd* w); // screen position of the window corner
RECT ScreenRect(const Wnd* w);
RECT ScreenClient(const Wnd* w);
bool NeedsPaint(const Wnd* w);
Wnd* FindPaintWindow(DWORD thread, Wnd* filter);
void DropWindowMessages(HWND hwnd);
void ForgetThreadQueue(DWORD thread);

// Without the lock.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void RemoveDeadThreadWindows(DWORD thread);
// Opens this program's end of the local channel (once).
void EnsureWindowChannel();

} // namespace winlayer

// Between the window and queue halves of the layer (no lock held).
HWND FindLocalWindow(LPCWSTR className, LPCWSTR windowName);
void ActivateForClick(HWND root);
// Handles that stand for a window of another program (the local channel).
bool RemoteWindowPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool RemoteWindowExists(HWND hwnd);
bool RemoteWindowActivate(HWND hwnd);
void HideCaretForPaint(HWND hwnd, bool hide);
