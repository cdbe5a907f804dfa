// Message queues: sending and posting across threads, retrieval with
// filters, translation and dispatch, timers, key state, pointer and key
// input, accelerators, capture, caret and cursor.
#include "WindowState.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <platform/Clock.h>
#include <platform/Sync.h>
#include <unistd.h>

// The caret's blinking, driven by the message loop of its owner's thread
// (the lock is held): CaretBlinkStepLocked flips the phase for every half
// period that has passed and tells whether the caret is to be drawn again;
// UntilCaretBlinkLocked gives the time to the next flip (-1: none);
// RedrawCaret (lock not held) draws or removes it to match.
bool CaretBlinkStepLocked(DWORD thread);
long long UntilCaretBlinkLocked(DWORD thread);
void RedrawCaret();

namespace winlayer
{
namespace
{
std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues()
{
    static auto* queues = new std::map<DWORD, std::shared_ptr<ThreadQueue>>;
    return *queues;
}

std::function<DWORD()>& Clock()
{
    static auto* clock = new std::function<DWORD()>;
    return *clock;
}

uint64_t g_nextSeq = 1;
BYTE g_asyncKeys[256]{};
POINT g_cursorPos{0, 0};

// The queue of a thread goes when the thread ends; its windows go with it.
struct QueueGuard
{
    DWORD thread = 0;
    ~QueueGuard()
    {
        if (!thread)
            return;
        ForgetThreadQueue(thread);
        RemoveDeadThreadWindows(thread);
    }
};
thread_local QueueGuard t_guard;

bool Due(DWORD now, DWORD next)
{
    return static_cast<int32_t>(now - next) >= 0;
}

bool IsKeyMessage(UINT m)
{
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}
bool IsMouseMessage(UINT m)
{
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCLBUTTONDBLCLK);
}

void UpdateKeys(BYTE* keys, const MSG& m)
{
    auto press = [keys](int vk, bool down)
    {
        if (down)
        {
            if (!(keys[vk] & 0x80))
                keys[vk] ^= 0x01;
            keys[vk] |= 0x80;
        }
        else
            keys[vk] &= static_cast<BYTE>(~0x80);
    };
    switch (m.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    {
        bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        press(static_cast<int>(m.wParam & 0xFF), down);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        press(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        press(VK_LBUTTON, false);
        break;
    default:
        break;
    }
}

void ProcessSent(std::unique_lock<std::mutex>& lock, ThreadQueue& q)
{
    while (!q.sent.empty())
    {
        auto sm = q.sent.front();
        q.sent.pop_front();
        lock.unlock();
        LRESULT r = CallProc(sm->hwnd, sm->message, sm->wParam, sm->lParam);
        lock.lock();
        sm->result = r;
        sm->done = true;
        g_cv.notify_all();
    }
}

HWND PointerTarget(bool& nonClient, LRESULT& hit, const POINT& pt, HWND capture)
{
    nonClient = false;
    hit = HTCLIENT;
    if (capture)
        return capture;
    HWND target = WindowFromPoint(pt);
    while (target)
    {
        hit = SendMessageW(target, WM_NCHITTEST, 0,
                           MAKELPARAM(static_cast<unsigned>(pt.x), static_cast<unsigned>(pt.y)));
        if (hit != HTTRANSPARENT)
            break;
        // A window that lets the pointer through leaves it to its parent.
        HWND parent = GetAncestor(target, GA_PARENT);
        target = parent == GetDesktopWindow() ? nullptr : parent;
    }
    if (!target || hit == HTNOWHERE || hit == HTERROR)
        return nullptr;
    nonClient = hit != HTCLIENT;
    return target;
}

// Turns raw pointer input into the messages of the window under the point,
// on the thread that owns it (hit tests and activation are messages).
void ResolvePointer(std::unique_lock<std::mutex>& lock, ThreadQueue& q)
{
    for (;;)
    {
        auto it = std::find_if(q.posted.begin(), q.posted.end(),
                               [](const QueuedMessage& e) { return e.rawPointer && !e.resolving; });
        if (it == q.posted.end())
            return;
        // A procedure that reads the queue during the hit test must not
        // take this entry a second time.
        it->resolving = true;
        QueuedMessage raw = *it;
        lock.unlock();
        bool nonClient = false;
        LRESULT hit = HTCLIENT;
        HWND capture = raw.msg.hwnd && IsWindow(raw.msg.hwnd) ? raw.msg.hwnd : nullptr;
        HWND target = PointerTarget(nonClient, hit, raw.msg.pt, capture);
        HWND root = target ? GetAncestor(target, GA_ROOT) : nullptr;
        UINT message = raw.msg.message;
        bool drop = !target || GetWindowThreadProcessId(target, nullptr) != q.thread;
        if (!drop && !capture && !IsWindowEnabled(root))
            drop = true; // a disabled window (the owner of a modal screen) takes no pointer input
        if (!drop && message == WM_LBUTTONDOWN && root != GetActiveWindow())
        {
            LRESULT ma = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                      MAKELPARAM(static_cast<unsigned>(hit), message));
            if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT)
                ActivateForClick(root);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT)
                drop = true;
        }
        MSG out = raw.msg;
        if (!drop)
        {
            WNDCLASSW wc{};
            wchar_t cls[256];
            bool dbl = GetClassNameW(target, cls, 256) && GetClassInfoW(nullptr, cls, &wc) &&
                       (wc.style & CS_DBLCLKS);
            lock.lock();
            if (message == WM_LBUTTONDOWN)
            {
                int dx = std::abs(out.pt.x - q.lastDownPoint.x), dy = std::abs(out.pt.y - q.lastDownPoint.y);
                bool isDouble = dbl && !q.lastWasDouble && q.lastDownWindow == target &&
                                out.time - q.lastDownTime <= 500 &&
                                dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                                dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
                q.lastWasDouble = isDouble;
                q.lastDownWindow = target;
                q.lastDownTime = out.time;
                q.lastDownPoint = out.pt;
                if (isDouble)
                    message = WM_LBUTTONDBLCLK;
            }
            lock.unlock();
            out.hwnd = target;
            if (nonClient)
            {
                out.message = message == WM_MOUSEMOVE       ? WM_NCMOUSEMOVE
                              : message == WM_LBUTTONUP     ? WM_NCLBUTTONUP
                              : message == WM_LBUTTONDBLCLK ? WM_NCLBUTTONDBLCLK
                                                            : WM_NCLBUTTONDOWN;
                out.wParam = static_cast<WPARAM>(hit);
                out.lParam = MAKELPARAM(static_cast<unsigned>(out.pt.x), static_cast<unsigned>(out.pt.y));
            }
            else
            {
                POINT local = out.pt;
                ScreenToClient(target, &local);
                out.message = message;
                out.lParam = MAKELPARAM(static_cast<unsigned>(local.x), static_cast<unsigned>(local.y));
            }
        }
        lock.lock();
        auto again = std::find_if(q.posted.begin(), q.posted.end(),
                                  [&raw](const QueuedMessage& e) { return e.seq == raw.seq; });
        if (again == q.posted.end())
            continue;
        if (drop)
            q.posted.erase(again);
        else
        {
            again->msg = out;
            again->rawPointer = false;
        }
    }
}

// One look at the queue, as documented: sent messages, posted messages,
// quit, paint, timers.
bool Retrieve(std::unique_lock<std::mutex>& lock, ThreadQueue& q, MSG* out, HWND filterHwnd, UINT first,
              UINT last, bool remove)
{
    ProcessSent(lock, q);
    ResolvePointer(lock, q);
    ProcessSent(lock, q);
    auto inRange = [first, last](UINT m) { return (first == 0 && last == 0) || (m >= first && m <= last); };
    bool threadOnly = filterHwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
    Wnd* filter = filterHwnd && !threadOnly ? Find(filterHwnd) : nullptr;
    auto matches = [&](HWND h)
    {
        if (threadOnly)
            return h == nullptr;
        if (!filterHwnd)
            return true;
        if (h == filterHwnd)
            return true;
        Wnd* w = Find(h);
        return w && filter && IsAncestor(filter, w);
    };
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it)
    {
        if (it->rawPointer || !matches(it->msg.hwnd) || !inRange(it->msg.message))
            continue;
        *out = it->msg;
        if (remove)
        {
            q.posted.erase(it);
            if (IsKeyMessage(out->message) || IsMouseMessage(out->message))
                UpdateKeys(q.keys, *out);
        }
        q.last = *out;
        return true;
    }
    if (q.quit)
    {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, Now(), g_cursorPos};
        if (remove)
            q.quit = false;
        q.last = *out;
        return true;
    }
    if (threadOnly)
        return false;
    if (inRange(WM_PAINT))
        if (Wnd* p = FindPaintWindow(q.thread, filter))
        {
            *out = MSG{p->handle, WM_PAINT, 0, 0, Now(), g_cursorPos};
            q.last = *out;
            return true;
        }
    if (inRange(WM_TIMER))
    {
        DWORD now = Now();
        for (Timer& t : q.timers)
        {
            if (!Due(now, t.next) || !matches(t.hwnd))
                continue;
            *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, g_cursorPos};
            if (remove)
                t.next = now + t.elapse;
            q.last = *out;
            return true;
        }
    }
    if (CaretBlinkStepLocked(q.thread))
    {
        lock.unlock();
        RedrawCaret();
        lock.lock();
    }
    return false;
}

// Milliseconds until the first timer of the queue is due (-1: none).
long long UntilNextTimer(ThreadQueue& q)
{
    if (q.timers.empty())
        return -1;
    DWORD now = Now();
    long long best = -1;
    for (const Timer& t : q.timers)
    {
        long long d = Due(now, t.next) ? 0 : static_cast<long long>(static_cast<int32_t>(t.next - now));
        if (best < 0 || d < best)
            best = d;
    }
    return best;
}

void WaitForChange(std::unique_lock<std::mutex>& lock, ThreadQueue& q)
{
    long long ms = UntilNextTimer(q);
    long long blink = UntilCaretBlinkLocked(q.thread);
    if (blink >= 0 && (ms < 0 || blink < ms))
        ms = blink;
    if (ms < 0 || Clock())
        g_cv.wait(lock);
    else
        g_cv.wait_for(lock, std::chrono::milliseconds(ms + 1));
}

bool PostTo(DWORD thread, const MSG& m, bool rawPointer = false, bool front = false)
{
    ThreadQueue* q = QueueOf(thread);
    if (!q || q->dead)
        return false;
    QueuedMessage e;
    e.msg = m;
    e.rawPointer = rawPointer;
    e.seq = g_nextSeq++;
    if (front)
        q->posted.push_front(e);
    else
        q->posted.push_back(e);
    g_cv.notify_all();
    return true;
}

std::map<HACCEL, std::vector<ACCEL>>& AccelTables()
{
    static auto* tables = new std::map<HACCEL, std::vector<ACCEL>>;
    return *tables;
}
uintptr_t g_nextAccel = 0x20000;

struct CaretState
{
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    POINT pos{0, 0};
    int hideCount = 1;
    bool drawn = false;
    bool hiddenForPaint = false;
    bool blinkOff = false; // the off half of a blink
    DWORD nextBlink = 0;
} g_caret;
UINT g_caretBlinkTime = 500;

char g_arrowCursor, g_waitCursor;
HCURSOR g_cursor = reinterpret_cast<HCURSOR>(&g_arrowCursor);

} // namespace

ThreadQueue* QueueOf(DWORD thread)
{
    auto& qs = Queues();
    auto it = qs.find(thread);
    return it == qs.end() ? nullptr : it->second.get();
}

ThreadQueue& CurrentQueue()
{
    DWORD id = CurrentThreadId();
    auto& qs = Queues();
    auto it = qs.find(id);
    if (it != qs.end())
        return *it->second;
    auto q = std::make_shared<ThreadQueue>();
    q->thread = id;
    qs[id] = q;
    t_guard.thread = id;
    return *q;
}

DWORD Now()
{
    auto& c = Clock();
    return c ? c() : TickCount();
}

void DropWindowMessages(HWND hwnd)
{
    for (auto& [id, q] : Queues())
    {
        q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(),
                                       [hwnd](const QueuedMessage& e) { return e.msg.hwnd == hwnd; }),
                        q->posted.end());
        q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(),
                                       [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                        q->timers.end());
        if (q->lastDownWindow == hwnd)
            q->lastDownWindow = nullptr;
    }
    if (g_caret.owner == hwnd)
        g_caret = CaretState{};
    if (g_capture == hwnd)
        g_capture = nullptr;
}

void ForgetThreadQueue(DWORD thread)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& qs = Queues();
    auto it = qs.find(thread);
    if (it == qs.end())
        return;
    it->second->dead = true;
    for (auto& sm : it->second->sent)
    {
        sm->result = 0;
        sm->done = true;
    }
    it->second->sent.clear();
    qs.erase(it);
    g_cv.notify_all();
}

} // namespace winlayer

using namespace winlayer;

// ---- Sending and posting ---------------------------------------------------------------

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST)
    {
        std::vector<HWND> all;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            for (Wnd* t : TopLevels())
                all.push_back(t->handle);
        }
        for (HWND h : all)
            SendMessageW(h, message, wParam, lParam);
        return 0;
    }
    std::unique_lock<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return 0;
    DWORD self = CurrentThreadId();
    if (w->thread == self)
    {
        lock.unlock();
        return CallProc(hwnd, message, wParam, lParam);
    }
    ThreadQueue* target = QueueOf(w->thread);
    if (!target || target->dead)
        return 0;
    ThreadQueue& own = CurrentQueue();
    auto sm = std::make_shared<SentMessage>();
    *sm = SentMessage{hwnd, message, wParam, lParam, 0, false};
    target->sent.push_back(sm);
    g_cv.notify_all();
    DWORD targetThread = w->thread;
    while (!sm->done)
    {
        // Calls sent to this thread meanwhile are served, so two threads
        // sending to each other do not lock up.
        ProcessSent(lock, own);
        if (sm->done)
            break;
        ThreadQueue* t = QueueOf(targetThread);
        if (!t || t->dead)
            break;
        g_cv.wait(lock);
    }
    return sm->done ? sm->result : 0;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (Wnd* t : TopLevels())
            PostTo(t->thread, MSG{t->handle, message, wParam, lParam, Now(), g_cursorPos});
        return TRUE;
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!hwnd)
        {
            ThreadQueue& q = CurrentQueue();
            return PostTo(q.thread, MSG{nullptr, message, wParam, lParam, Now(), g_cursorPos}) ? TRUE : FALSE;
        }
        if (Wnd* w = Find(hwnd))
            return PostTo(w->thread, MSG{hwnd, message, wParam, lParam, Now(), g_cursorPos}) ? TRUE : FALSE;
    }
    return RemoteWindowPost(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return PostTo(threadId, MSG{nullptr, message, wParam, lParam, Now(), g_cursorPos}) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ThreadQueue& q = CurrentQueue();
    q.quit = true;
    q.quitCode = exitCode;
    g_cv.notify_all();
}

// ---- Retrieval ------------------------------------------------------------------------

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg)
        return -1;
    std::unique_lock<std::mutex> lock(g_mutex);
    if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) && !Find(hwnd))
        return -1;
    ThreadQueue& q = CurrentQueue();
    for (;;)
    {
        if (Retrieve(lock, q, msg, hwnd, first, last, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitForChange(lock, q);
    }
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    std::unique_lock<std::mutex> lock(g_mutex);
    ThreadQueue& q = CurrentQueue();
    return Retrieve(lock, q, msg, hwnd, first, last, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitMessage()
{
    std::unique_lock<std::mutex> lock(g_mutex);
    ThreadQueue& q = CurrentQueue();
    for (;;)
    {
        MSG m;
        if (Retrieve(lock, q, &m, nullptr, 0, 0, false))
            return TRUE;
        WaitForChange(lock, q);
    }
}

namespace
{
wchar_t CharOfKey(int vk, bool shift, bool caps, bool ctrl)
{
    if (vk >= 'A' && vk <= 'Z')
    {
        if (ctrl)
            return static_cast<wchar_t>(vk - 'A' + 1);
        return static_cast<wchar_t>((shift != caps) ? vk : vk - 'A' + 'a');
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9')
        return shift ? L")!@#$%^&*("[vk - '0'] : static_cast<wchar_t>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<wchar_t>('0' + vk - VK_NUMPAD0);
    struct Pair
    {
        int vk;
        wchar_t plain;
        wchar_t shifted;
    };
    static const Pair table[] = {
        {VK_SPACE, L' ', L' '},     {VK_RETURN, L'\r', L'\r'},  {VK_BACK, 8, 8},
        {VK_TAB, L'\t', L'\t'},     {VK_ESCAPE, 27, 27},        {VK_MULTIPLY, L'*', L'*'},
        {VK_ADD, L'+', L'+'},       {VK_SUBTRACT, L'-', L'-'},  {VK_DECIMAL, L'.', L'.'},
        {VK_DIVIDE, L'/', L'/'},    {VK_OEM_1, L';', L':'},     {VK_OEM_PLUS, L'=', L'+'},
        {VK_OEM_COMMA, L',', L'<'}, {VK_OEM_MINUS, L'-', L'_'}, {VK_OEM_PERIOD, L'.', L'>'},
        {VK_OEM_2, L'/', L'?'},     {VK_OEM_3, L'`', L'~'},     {VK_OEM_4, L'[', L'{'},
        {VK_OEM_5, L'\\', L'|'},    {VK_OEM_6, L']', L'}'},     {VK_OEM_7, L'\'', L'"'},
    };
    for (const Pair& p : table)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    return 0;
}
} // namespace

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    ThreadQueue& q = CurrentQueue();
    auto down = [&q](int vk) { return (q.keys[vk] & 0x80) != 0; };
    bool shift = down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT);
    bool ctrl = down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL);
    bool caps = (q.keys[VK_CAPITAL] & 0x01) != 0;
    wchar_t c = CharOfKey(static_cast<int>(msg->wParam & 0xFF), shift, caps, ctrl);
    if (!c)
        return FALSE;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character is the next message the thread reads.
    return PostTo(q.thread,
                  MSG{msg->hwnd, charMessage, static_cast<WPARAM>(c), msg->lParam, msg->time, msg->pt}, false,
                  true)
               ? TRUE
               : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam)
    {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // A timer that was killed meanwhile does not fire.
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            ThreadQueue& q = CurrentQueue();
            bool live = std::any_of(q.timers.begin(), q.timers.end(),
                                    [msg, proc](const Timer& t)
                                    { return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc; });
            if (!live)
                return 0;
        }
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(msg->time));
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(msg->hwnd);
        if (!w || w->thread != CurrentThreadId())
            return 0;
    }
    LRESULT r = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT)
    {
        // A procedure that does not validate would get WM_PAINT forever.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Wnd* w = Find(msg->hwnd))
        {
            w->hasUpdate = false;
            w->erase = false;
            w->ncPaint = false;
        }
    }
    return r;
}

DWORD GetMessagePos()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ThreadQueue& q = CurrentQueue();
    return MAKELONG(static_cast<unsigned>(q.last.pt.x), static_cast<unsigned>(q.last.pt.y));
}

LONG GetMessageTime()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<LONG>(CurrentQueue().last.time);
}

DWORD GetQueueStatus(UINT flags)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ThreadQueue& q = CurrentQueue();
    UINT bits = 0;
    for (const QueuedMessage& e : q.posted)
    {
        UINT m = e.msg.message;
        if (IsKeyMessage(m))
            bits |= QS_KEY;
        else if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE)
            bits |= QS_MOUSEMOVE;
        else if (IsMouseMessage(m))
            bits |= QS_MOUSEBUTTON;
        else
            bits |= QS_POSTMESSAGE;
    }
    if (!q.sent.empty())
        bits |= QS_SENDMESSAGE;
    if (FindPaintWindow(q.thread, nullptr))
        bits |= QS_PAINT;
    DWORD now = Now();
    for (const Timer& t : q.timers)
        if (Due(now, t.next))
            bits |= QS_TIMER;
    bits &= flags;
    return MAKELONG(bits, bits);
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return 0;
    if (processId)
        *processId = static_cast<DWORD>(getpid());
    return w->thread;
}

// ---- Key state ----------------------------------------------------------------------

SHORT GetKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    BYTE k = CurrentQueue().keys[vk];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<SHORT>((g_asyncKeys[vk] & 0x80) ? 0x8000 : 0);
}

// ---- Timers --------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ThreadQueue& q = CurrentQueue();
    if (hwnd)
    {
        Wnd* w = Find(hwnd);
        if (!w || w->thread != q.thread)
            return 0;
    }
    elapse = std::max<UINT>(elapse, 10);
    Timer* existing = nullptr;
    if (hwnd || id)
        for (Timer& t : q.timers)
            if (t.hwnd == hwnd && t.id == id)
                existing = &t;
    if (!hwnd && !existing)
        id = q.nextThreadTimerId++;
    if (!existing)
    {
        q.timers.push_back(Timer{});
        existing = &q.timers.back();
    }
    *existing = Timer{hwnd, id, elapse, proc, Now() + elapse};
    g_cv.notify_all();
    return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ThreadQueue& q = CurrentQueue();
    auto it = std::find_if(q.timers.begin(), q.timers.end(),
                           [hwnd, id](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q.timers.end())
        return FALSE;
    q.timers.erase(it);
    return TRUE;
}

// ---- Accelerators ----------------------------------------------------------------------

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    HACCEL h = reinterpret_cast<HACCEL>(g_nextAccel++);
    AccelTables()[h] = std::vector<ACCEL>(entries, entries + count);
    return h;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return AccelTables().erase(table) ? TRUE : FALSE;
}

int CopyAcceleratorTableW(HACCEL table, ACCEL* entries, int count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = AccelTables().find(table);
    if (it == AccelTables().end())
        return 0;
    int n = static_cast<int>(it->second.size());
    if (!entries)
        return n;
    n = std::min(n, count);
    std::copy_n(it->second.begin(), std::max(n, 0), entries);
    return std::max(n, 0);
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, MSG* msg)
{
    if (!msg || !hwnd)
        return 0;
    bool virt = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!virt && !chr)
        return 0;
    WORD cmd = 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = AccelTables().find(table);
        if (it == AccelTables().end())
            return 0;
        ThreadQueue& q = CurrentQueue();
        auto down = [&q](int vk) { return (q.keys[vk] & 0x80) != 0; };
        BYTE mods = 0;
        if (down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT))
            mods |= FSHIFT;
        if (down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL))
            mods |= FCONTROL;
        if (down(VK_MENU) || down(VK_LMENU) || down(VK_RMENU) || msg->message == WM_SYSKEYDOWN ||
            msg->message == WM_SYSCHAR)
            mods |= FALT;
        for (const ACCEL& a : it->second)
        {
            bool isVirt = (a.fVirt & FVIRTKEY) != 0;
            if (isVirt != virt || a.key != static_cast<WORD>(msg->wParam))
                continue;
            // Character entries name the character; only Alt counts for them.
            BYTE want = isVirt ? static_cast<BYTE>(a.fVirt & (FSHIFT | FCONTROL | FALT))
                               : static_cast<BYTE>(a.fVirt & FALT);
            BYTE have = isVirt ? mods : static_cast<BYTE>(mods & FALT);
            if (want != have)
                continue;
            cmd = a.cmd;
            found = true;
            break;
        }
    }
    if (!found)
        return 0;
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
    return 1;
}

// ---- Capture ----------------------------------------------------------------------------

HWND SetCapture(HWND hwnd)
{
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!Find(hwnd))
            return nullptr;
        previous = g_capture;
        g_capture = hwnd;
    }
    if (previous && previous != hwnd)
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture()
{
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        previous = g_capture;
        g_capture = nullptr;
    }
    if (previous)
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_capture;
}

// ---- Caret -----------------------------------------------------------------------------

namespace
{
// Inverts the caret's rectangle (drawing it twice removes it).
void InvertCaret(const CaretState& c)
{
    if (!c.owner)
        return;
    HDC dc = GetDC(c.owner);
    if (!dc)
        return;
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    ReleaseDC(c.owner, dc);
}

// Brings the drawn state in line with the hide count.
void SyncCaret()
{
    CaretState c;
    bool flip = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        bool want = g_caret.owner && g_caret.hideCount == 0 && !g_caret.hiddenForPaint && !g_caret.blinkOff;
        flip = want != g_caret.drawn;
        if (flip)
            g_caret.drawn = want;
        c = g_caret;
    }
    if (flip)
        InvertCaret(c);
}

// Starts a blink period with the caret on (the lock is held).
void RestartBlink()
{
    g_caret.blinkOff = false;
    g_caret.nextBlink = Now() + g_caretBlinkTime;
}

bool BlinkRuns(DWORD thread)
{
    if (!g_caret.owner || g_caret.hideCount != 0 || g_caretBlinkTime == INFINITE)
        return false;
    Wnd* w = Find(g_caret.owner);
    return w && w->thread == thread;
}

bool CaretBlinkStep(DWORD thread)
{
    if (!BlinkRuns(thread))
        return false;
    DWORD now = Now();
    bool flipped = false;
    // Flips keep their phase from the last restart, so the caret looks the
    // same after any whole number of periods however the loop was late.
    for (int guard = 0; Due(now, g_caret.nextBlink) && guard < 1000; ++guard)
    {
        g_caret.blinkOff = !g_caret.blinkOff;
        g_caret.nextBlink += g_caretBlinkTime;
        flipped = !flipped;
    }
    if (Due(now, g_caret.nextBlink))
        g_caret.nextBlink = now + g_caretBlinkTime;
    return flipped;
}

long long UntilCaretBlink(DWORD thread)
{
    if (!BlinkRuns(thread))
        return -1;
    DWORD now = Now();
    return Due(now, g_caret.nextBlink)
               ? 0
               : static_cast<long long>(static_cast<int32_t>(g_caret.nextBlink - now));
}
} // namespace

bool CaretBlinkStepLocked(DWORD thread)
{
    return CaretBlinkStep(thread);
}

long long UntilCaretBlinkLocked(DWORD thread)
{
    return UntilCaretBlink(thread);
}

void RedrawCaret()
{
    SyncCaret();
}

UINT GetCaretBlinkTime()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_caretBlinkTime;
}

BOOL SetCaretBlinkTime(UINT milliseconds)
{
    if (milliseconds == 0)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_caretBlinkTime = milliseconds;
        RestartBlink();
    }
    SyncCaret();
    g_cv.notify_all();
    return TRUE;
}

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    if (!IsWindow(hwnd))
        return FALSE;
    DestroyCaret();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_caret = CaretState{};
    g_caret.owner = hwnd;
    g_caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    g_caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    return TRUE;
}

BOOL DestroyCaret()
{
    CaretState c;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_caret.owner)
            return FALSE;
        c = g_caret;
        g_caret = CaretState{};
    }
    if (c.drawn)
        InvertCaret(c);
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_caret.owner || (hwnd && hwnd != g_caret.owner) || g_caret.hideCount == 0)
            return FALSE;
        if (--g_caret.hideCount == 0)
            RestartBlink();
    }
    SyncCaret();
    g_cv.notify_all(); // a waiting loop now has a blink to wait for
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_caret.owner || (hwnd && hwnd != g_caret.owner))
            return FALSE;
        ++g_caret.hideCount;
    }
    SyncCaret();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    CaretState c;
    bool redraw = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_caret.owner)
            return FALSE;
        redraw = g_caret.drawn;
        c = g_caret;
        g_caret.pos = POINT{x, y};
        // A moved caret shows at once, as typing expects.
        RestartBlink();
    }
    if (redraw)
    {
        InvertCaret(c);
        c.pos = POINT{x, y};
        InvertCaret(c);
    }
    SyncCaret();
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!point || !g_caret.owner)
        return FALSE;
    *point = g_caret.pos;
    return TRUE;
}

void HideCaretForPaint(HWND hwnd, bool hide)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_caret.owner != hwnd)
            return;
        g_caret.hiddenForPaint = hide;
    }
    SyncCaret();
}

// ---- Cursor -------------------------------------------------------------------------------

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (instance)
        return nullptr;
    if (name == IDC_ARROW)
        return reinterpret_cast<HCURSOR>(&g_arrowCursor);
    if (name == IDC_WAIT)
        return reinterpret_cast<HCURSOR>(&g_waitCursor);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    HCURSOR previous = g_cursor;
    g_cursor = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_cursor;
}

bool IsWaitCursorShown()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_cursor == reinterpret_cast<HCURSOR>(&g_waitCursor);
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    *point = g_cursorPos;
    return TRUE;
}

// ---- Input ---------------------------------------------------------------------------------

void InjectPointer(PointerAction action, int x, int y)
{
    UINT message = action == PointerAction::Down ? WM_LBUTTONDOWN
                   : action == PointerAction::Up ? WM_LBUTTONUP
                                                 : WM_MOUSEMOVE;
    POINT pt{x, y};
    HWND capture = nullptr;
    DWORD thread = 0;
    WPARAM buttons = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_cursorPos = pt;
        if (action == PointerAction::Down)
            g_asyncKeys[VK_LBUTTON] |= 0x80;
        else if (action == PointerAction::Up)
            g_asyncKeys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
        buttons = (g_asyncKeys[VK_LBUTTON] & 0x80) ? MK_LBUTTON : 0;
        if (g_asyncKeys[VK_SHIFT] & 0x80)
            buttons |= MK_SHIFT;
        if (g_asyncKeys[VK_CONTROL] & 0x80)
            buttons |= MK_CONTROL;
        if (Wnd* c = Find(g_capture))
        {
            capture = c->handle;
            thread = c->thread;
        }
    }
    if (!capture)
    {
        HWND under = WindowFromPoint(pt);
        thread = under ? GetWindowThreadProcessId(under, nullptr) : 0;
        if (!thread)
            return;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    ThreadQueue* q = QueueOf(thread);
    if (!q)
        return;
    // Moves not yet read are merged, as the pointer only needs its last
    // position.
    if (message == WM_MOUSEMOVE && !q->posted.empty() && q->posted.back().rawPointer &&
        !q->posted.back().resolving && q->posted.back().msg.message == WM_MOUSEMOVE)
    {
        q->posted.back().msg.pt = pt;
        q->posted.back().msg.time = Now();
        q->posted.back().msg.wParam = buttons;
        g_cv.notify_all();
        return;
    }
    PostTo(thread, MSG{capture, message, buttons, 0, Now(), pt}, true);
}

void InjectKey(int vk, bool down)
{
    if (vk <= 0 || vk > 255)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    bool wasDown = (g_asyncKeys[vk] & 0x80) != 0;
    if (down)
    {
        if (!wasDown)
            g_asyncKeys[vk] ^= 0x01;
        g_asyncKeys[vk] |= 0x80;
    }
    else
        g_asyncKeys[vk] &= static_cast<BYTE>(~0x80);
    bool alt = (g_asyncKeys[VK_MENU] & 0x80) != 0;
    bool ctrl = (g_asyncKeys[VK_CONTROL] & 0x80) != 0;
    bool sys = (alt || vk == VK_MENU) && !ctrl;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    Wnd* target = Find(g_focus);
    if (!target)
        target = Find(g_active);
    if (!target)
        return;
    LPARAM lp = 1;
    if (alt)
        lp |= LPARAM{1} << 29;
    if (wasDown)
        lp |= LPARAM{1} << 30;
    if (!down)
        lp |= LPARAM{1} << 31;
    PostTo(target->thread, MSG{target->handle, message, static_cast<WPARAM>(vk), lp, Now(), g_cursorPos});
}

void InjectChar(wchar_t character)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* target = Find(g_focus);
    if (!target)
        target = Find(g_active);
    if (!target)
        return;
    PostTo(target->thread,
           MSG{target->handle, WM_CHAR, static_cast<WPARAM>(character), 1, Now(), g_cursorPos});
}

// ---- Message clock ------------------------------------------------------------------------

void SetMessageClock(std::function<DWORD()> clock)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Clock() = std::move(clock);
    g_cv.notify_all();
}

DWORD GetMessageClockTicks()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return Now();
}

void MessageClockChanged()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_cv.notify_all();
}
