// Windows: classes, creation and destruction, window data, the family tree
// and z-order, showing, enabling, focus and activation, position and size,
// and painting on the drawing layer's screen surface.
#include "WindowState.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwctype>
#include <functional>
#include <platform/GdiText.h>
#include <platform/Sync.h>

namespace winlayer
{

std::mutex g_mutex;
std::condition_variable g_cv;
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;

namespace
{
std::map<HWND, std::shared_ptr<Wnd>>& Table()
{
    static auto* table = new std::map<HWND, std::shared_ptr<Wnd>>;
    return *table;
}
std::vector<std::shared_ptr<WindowClass>>& Classes()
{
    static auto* classes = new std::vector<std::shared_ptr<WindowClass>>;
    return *classes;
}
// Handles count up and are never given out twice; the low numbers stay
// free for the special handles (HWND_BOTTOM, HWND_BROADCAST...).
uintptr_t g_nextHandle = 0x10000;
ATOM g_nextAtom = 0xC000;

struct Hook
{
    HHOOK handle = nullptr;
    int idHook = 0;
    HOOKPROC proc = nullptr;
};
// The hooks of each thread, newest first. Hook handles are never given out
// twice either.
std::map<DWORD, std::vector<Hook>>& Hooks()
{
    static auto* hooks = new std::map<DWORD, std::vector<Hook>>;
    return *hooks;
}
uintptr_t g_nextHook = 1;

bool SameName(const std::wstring& a, const wchar_t* b)
{
    size_t n = 0;
    for (; b[n]; ++n)
        if (n >= a.size() || std::towlower(a[n]) != std::towlower(b[n]))
            return false;
    return n == a.size();
}

std::shared_ptr<WindowClass> FindClass(const wchar_t* name)
{
    if (!name)
        return nullptr;
    uintptr_t asAtom = reinterpret_cast<uintptr_t>(name);
    for (auto& c : Classes())
        if (asAtom <= 0xFFFF ? c->atom == asAtom : SameName(c->name, name))
            return c;
    return nullptr;
}

HWND Handle(const Wnd* w)
{
    return w ? w->handle : nullptr;
}

std::vector<Wnd*>& Siblings(Wnd* w)
{
    return w->parent ? w->parent->children : TopLevels();
}

void Unlink(Wnd* w)
{
    auto& s = Siblings(w);
    s.erase(std::remove(s.begin(), s.end(), w), s.end());
}

// Places a top-level window at the top of its band (topmost windows above
// the others) and keeps its owned windows above it.
void RaiseTopLevel(Wnd* w)
{
    auto& tl = TopLevels();
    tl.erase(std::remove(tl.begin(), tl.end(), w), tl.end());
    auto pos = tl.begin();
    if (!(w->exStyle & WS_EX_TOPMOST))
        while (pos != tl.end() && ((*pos)->exStyle & WS_EX_TOPMOST))
            ++pos;
    pos = tl.insert(pos, w);
    // Owned windows keep their order among themselves, directly above.
    std::vector<Wnd*> owned;
    for (Wnd* o : tl)
        if (o != w && o->owner == w)
            owned.push_back(o);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        RaiseTopLevel(*it);
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        r = RECT{0, 0, 0, 0};
    return r;
}
bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}
RECT Offset(RECT r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

// Insets of the non-client area for the styles (the same arithmetic for
// AdjustWindowRectEx and the default WM_NCCALCSIZE).
RECT FrameInsets(DWORD style, DWORD exStyle)
{
    RECT in{0, 0, 0, 0};
    auto add = [&in](int n)
    {
        in.left += n;
        in.top += n;
        in.right += n;
        in.bottom += n;
    };
    if ((style & WS_CAPTION) == WS_CAPTION)
    {
        add(GetSystemMetrics(SM_CXBORDER));
        in.top += GetSystemMetrics(SM_CYCAPTION);
    }
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        add(GetSystemMetrics(SM_CXDLGFRAME));
    else if (style & WS_BORDER)
        add(GetSystemMetrics(SM_CXBORDER));
    if (style & WS_THICKFRAME)
        add(GetSystemMetrics(SM_CXDLGFRAME));
    if (exStyle & WS_EX_CLIENTEDGE)
        add(GetSystemMetrics(SM_CXEDGE));
    if (exStyle & WS_EX_STATICEDGE)
        add(GetSystemMetrics(SM_CXBORDER));
    return in;
}

RECT ApplyInsets(RECT r, DWORD style, DWORD exStyle)
{
    RECT in = FrameInsets(style, exStyle);
    r.left += in.left;
    r.top += in.top;
    r.right -= in.right;
    r.bottom -= in.bottom;
    if (style & WS_VSCROLL)
        r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// Adds a client rectangle of w to its update area; children inside it
// follow unless w clips them.
void InvalidateLocked(Wnd* w, const RECT* rect, bool erase, bool children)
{
    RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT r = rect ? Intersect(*rect, cr) : cr;
    if (!Empty(r))
    {
        if (w->hasUpdate)
            w->update = RECT{std::min(w->update.left, r.left), std::min(w->update.top, r.top),
                             std::max(w->update.right, r.right), std::max(w->update.bottom, r.bottom)};
        else
            w->update = r;
        w->hasUpdate = true;
        w->erase = w->erase || erase;
    }
    if (!children || (w->style & WS_CLIPCHILDREN))
        return;
    for (Wnd* c : w->children)
    {
        RECT inChild = Offset(rect ? r : cr, -c->rect.left - c->client.left, -c->rect.top - c->client.top);
        if (rect && Empty(r))
            continue;
        RECT ccr{-c->client.left, -c->client.top, c->rect.right - c->rect.left - c->client.left,
                 c->rect.bottom - c->rect.top - c->client.top};
        if (!Empty(Intersect(inChild, ccr)))
        {
            c->ncPaint = true;
            InvalidateLocked(c, &inChild, erase, true);
        }
    }
}

// Everything of w, frame included.
void InvalidateWhole(Wnd* w, bool erase)
{
    w->ncPaint = true;
    InvalidateLocked(w, nullptr, erase, false);
    for (Wnd* c : w->children)
        InvalidateWhole(c, erase);
}

// Repaints what a window left uncovered: the parent's area (a child) or the
// windows below (a top-level window); `area` in screen coordinates.
void InvalidateUncovered(Wnd* w, const RECT& area)
{
    if (Empty(area))
        return;
    std::vector<Wnd*> targets;
    if (w->parent)
        targets.push_back(w->parent);
    else
        for (Wnd* t : TopLevels())
            if (t != w)
                targets.push_back(t);
    for (Wnd* t : targets)
    {
        if (!Visible(t))
            continue;
        RECT sr = ScreenRect(t);
        if (Empty(Intersect(sr, area)))
            continue;
        t->ncPaint = true;
        POINT co = ClientOrigin(t);
        RECT local = Offset(area, -co.x, -co.y);
        InvalidateLocked(t, &local, true, true);
        if (!w->parent)
            for (Wnd* c : t->children)
                if (!Empty(Intersect(ScreenRect(c), area)))
                    InvalidateWhole(c, true);
    }
    g_cv.notify_all();
}

void CollectTree(Wnd* w, std::vector<HWND>& out)
{
    out.push_back(w->handle);
    for (Wnd* c : w->children)
        CollectTree(c, out);
}

} // namespace

// ---- Locked helpers shared with the queue --------------------------------------

Wnd* Find(HWND hwnd)
{
    auto& t = Table();
    auto it = t.find(hwnd);
    if (it == t.end() || it->second->destroyed)
        return nullptr;
    return it->second.get();
}

std::vector<Wnd*>& TopLevels()
{
    static auto* list = new std::vector<Wnd*>;
    return *list;
}

Wnd* Root(Wnd* w)
{
    while (w && w->parent)
        w = w->parent;
    return w;
}

bool IsAncestor(const Wnd* ancestor, const Wnd* w)
{
    for (w = w ? w->parent : nullptr; w; w = w->parent)
        if (w == ancestor)
            return true;
    return false;
}

bool Visible(const Wnd* w)
{
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

bool Enabled(const Wnd* w)
{
    return w && !(w->style & WS_DISABLED);
}

POINT WindowOrigin(const Wnd* w)
{
    if (!w->parent)
        return POINT{w->rect.left, w->rect.top};
    POINT p = ClientOrigin(w->parent);
    return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT ClientOrigin(const Wnd* w)
{
    POINT p = WindowOrigin(w);
    return POINT{p.x + w->client.left, p.y + w->client.top};
}

RECT ScreenRect(const Wnd* w)
{
    POINT p = WindowOrigin(w);
    return RECT{p.x, p.y, p.x + w->rect.right - w->rect.left, p.y + w->rect.bottom - w->rect.top};
}

RECT ScreenClient(const Wnd* w)
{
    POINT p = WindowOrigin(w);
    return RECT{p.x + w->client.left, p.y + w->client.top, p.x + w->client.right, p.y + w->client.bottom};
}

bool NeedsPaint(const Wnd* w)
{
    if (!(w->hasUpdate || w->ncPaint) || !Visible(w))
        return false;
    for (const Wnd* a = w; a; a = a->parent)
        if (a->redrawOff)
            return false;
    return true;
}

namespace
{
Wnd* FindPaintIn(Wnd* w, DWORD thread)
{
    if (w->thread == thread && NeedsPaint(w))
        return w;
    if (!Visible(w))
        return nullptr;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Wnd* f = FindPaintIn(*it, thread))
            return f;
    return nullptr;
}
} // namespace

// Windows are painted bottom to top and parents before children, so that
// what is painted later lies on top, as on the screen.
Wnd* FindPaintWindow(DWORD thread, Wnd* filter)
{
    if (filter)
        return FindPaintIn(filter, thread);
    auto& tl = TopLevels();
    for (auto it = tl.rbegin(); it != tl.rend(); ++it)
        if (Wnd* f = FindPaintIn(*it, thread))
            return f;
    return nullptr;
}

LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return 0;
        proc = w->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Windows of a thread that ended go without messages: their procedures
// cannot run any more.
void RemoveDeadThreadWindows(DWORD thread)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<Wnd*> roots;
    for (Wnd* w : TopLevels())
        if (w->thread == thread)
            roots.push_back(w);
    for (auto& [h, p] : Table())
        if (!p->destroyed && p->thread == thread && p->parent && p->parent->thread != thread)
            roots.push_back(p.get());
    for (Wnd* r : roots)
    {
        std::vector<HWND> all;
        CollectTree(r, all);
        Unlink(r);
        for (HWND h : all)
            if (Wnd* w = Find(h))
            {
                w->destroyed = true;
                if (w->cls)
                    --w->cls->windows;
                if (g_focus == h)
                    g_focus = nullptr;
                if (g_active == h)
                    g_active = nullptr;
            }
        for (Wnd* o : TopLevels())
            if (o->owner == r)
                o->owner = nullptr;
    }
    // Thread ids come back for new threads: the hooks go with the thread.
    Hooks().erase(thread);
    g_cv.notify_all();
}

} // namespace winlayer

using namespace winlayer;

namespace
{

// ---- Drawing contexts on windows ------------------------------------------------

// The client area (or the whole window) of w on screen, cut to its
// ancestors' client areas.
RECT VisibleClient(Wnd* w, bool wholeWindow)
{
    if (!Visible(w))
        return RECT{0, 0, 0, 0};
    RECT v = wholeWindow ? ScreenRect(w) : ScreenClient(w);
    for (Wnd* a = w->parent; a; a = a->parent)
        v = Intersect(v, ScreenClient(a));
    return v;
}

// What of w a context may draw on, in screen coordinates: its client area
// (or whole window) inside its ancestors, less the windows above it on
// every level and, with WS_CLIPCHILDREN, its children; only inside its
// window region, and inside `within` (context coordinates) when given.
// It becomes the context's system region, so that nothing the window's
// code does with its own clip region can draw over what lies above.
HRGN VisibleRegion(Wnd* w, bool wholeWindow, const RECT* within)
{
    RECT base = VisibleClient(w, wholeWindow);
    for (Wnd* a = w; a; a = a->parent)
        if (a->redrawOff)
            base = RECT{0, 0, 0, 0};
    if (within)
    {
        POINT o = wholeWindow ? WindowOrigin(w) : ClientOrigin(w);
        base = Intersect(base, Offset(*within, o.x, o.y));
    }
    HRGN region = CreateRectRgnIndirect(&base);
    if (!region || Empty(base))
        return region;
    std::vector<const Wnd*> excluded;
    // Windows above on every level: top-level windows above the root always,
    // siblings above when the window clips its siblings.
    for (Wnd* level = w; level; level = level->parent)
    {
        auto& sib = level->parent ? level->parent->children : TopLevels();
        bool clip = !level->parent || (level->style & WS_CLIPSIBLINGS);
        if (!clip)
            continue;
        for (Wnd* s : sib)
        {
            if (s == level)
                break;
            if (Visible(s))
                excluded.push_back(s);
        }
    }
    if (w->style & WS_CLIPCHILDREN)
        for (Wnd* c : w->children)
            if (c->style & WS_VISIBLE)
                excluded.push_back(c);
    for (const Wnd* x : excluded)
    {
        // A window with a region of its own covers only that shape.
        RECT r = ScreenRect(x);
        if (Empty(Intersect(r, base)))
            continue;
        HRGN cut = nullptr;
        if (x->region)
        {
            cut = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(cut, x->region, nullptr, RGN_COPY);
            OffsetRgn(cut, r.left, r.top);
        }
        else
            cut = CreateRectRgnIndirect(&r);
        CombineRgn(region, region, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    if (w->region)
    {
        // Nothing outside the window region shows.
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(shape, w->region, nullptr, RGN_COPY);
        POINT o = WindowOrigin(w);
        OffsetRgn(shape, o.x, o.y);
        CombineRgn(region, region, shape, RGN_AND);
        DeleteObject(shape);
    }
    return region;
}

HDC MakeWindowDc(HWND hwnd, bool wholeWindow, const RECT* paintArea)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return nullptr;
    RECT origin = wholeWindow ? ScreenRect(w) : ScreenClient(w);
    HRGN visible = VisibleRegion(w, wholeWindow, paintArea);
    if (!visible)
        return nullptr;
    HDC dc = CreateWindowSurfaceDC(origin, visible, paintArea != nullptr);
    DeleteObject(visible);
    return dc;
}

HDC ProvideWindowDc(HWND hwnd)
{
    return MakeWindowDc(hwnd, false, nullptr);
}

struct ProviderInstaller
{
    ProviderInstaller() { SetWindowDcProvider(&ProvideWindowDc); }
} g_providerInstaller;

// ---- Default non-client painting -------------------------------------------------

std::atomic<FrameScrollBarPainter> g_frameScrollBarPainter{nullptr};

void PaintFrame(HWND hwnd)
{
    DWORD style = 0, exStyle = 0;
    RECT wr{}, cr{};
    std::wstring title;
    bool active = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return;
        style = w->style;
        exStyle = w->exStyle;
        wr = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        cr = w->client;
        title = w->text;
        active = Root(w)->handle == g_active;
        w->ncPaint = false;
    }
    if (EqualRect(&wr, &cr))
        return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    // Everything outside the client area belongs to the frame.
    HRGN frame = CreateRectRgnIndirect(&wr);
    HRGN inner = CreateRectRgnIndirect(&cr);
    CombineRgn(frame, frame, inner, RGN_DIFF);
    SelectClipRgn(dc, frame);
    DeleteObject(inner);
    DeleteObject(frame);
    RECT r = wr;
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_BORDER))
    {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    }
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    {
        int n = GetSystemMetrics(SM_CXDLGFRAME);
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        InflateRect(&r, -n, -n);
    }
    if ((style & WS_CAPTION) == WS_CAPTION)
    {
        RECT cap{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYCAPTION)};
        int colour = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
        FillRect(dc, &cap, GetSysColorBrush(colour));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT text = cap;
        text.left += GetSystemMetrics(SM_CXEDGE) * 2;
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        r.top = cap.bottom;
    }
    if (exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (exStyle & WS_EX_STATICEDGE)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    // The scroll bar strips; the scroll bar code draws over them.
    if (style & (WS_VSCROLL | WS_HSCROLL))
    {
        FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
        RECT vertical{cr.right, cr.top, cr.right + GetSystemMetrics(SM_CXVSCROLL), cr.bottom};
        RECT horizontal{cr.left, cr.bottom, cr.right, cr.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        if (FrameScrollBarPainter painter = g_frameScrollBarPainter.load())
            painter(hwnd, dc, (style & WS_VSCROLL) ? &vertical : nullptr,
                    (style & WS_HSCROLL) ? &horizontal : nullptr);
    }
    ReleaseDC(hwnd, dc);
}

// ---- Activation and focus ------------------------------------------------------------

HWND NextToActivate(Wnd* leaving)
{
    if (leaving->owner && Visible(leaving->owner) && Enabled(leaving->owner) && !leaving->owner->destroying)
        return leaving->owner->handle;
    for (Wnd* t : TopLevels())
        if (t != leaving && !t->destroying && Visible(t) && Enabled(t) && t->owner != leaving &&
            !(t->exStyle & WS_EX_NOACTIVATE))
            return t->handle;
    return nullptr;
}

HWND ActivateLocked(std::unique_lock<std::mutex>& lock, HWND hwnd, WORD how);

void SetFocusLockedRoot(std::unique_lock<std::mutex>& lock, HWND hwnd, HWND* previous)
{
    HWND old = g_focus;
    *previous = old;
    if (old == hwnd)
        return;
    g_focus = hwnd;
    lock.unlock();
    if (old)
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    lock.lock();
    if (g_focus != hwnd || !hwnd)
        return;
    lock.unlock();
    SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    lock.lock();
}

HWND ActivateLocked(std::unique_lock<std::mutex>& lock, HWND hwnd, WORD how)
{
    HWND old = g_active;
    if (old == hwnd)
        return old;
    if (Wnd* n = Find(hwnd))
    {
        RaiseTopLevel(n);
        InvalidateWhole(n, true);
    }
    g_active = hwnd;
    lock.unlock();
    if (old && IsWindow(old))
    {
        SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    if (!old && hwnd)
        SendMessageW(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    if (hwnd)
    {
        SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    }
    lock.lock();
    if (g_active == hwnd)
    {
        Wnd* n = Find(hwnd);
        Wnd* f = Find(g_focus);
        if (!n)
        {
            HWND prev;
            SetFocusLockedRoot(lock, nullptr, &prev);
        }
        else if (!(f == n || IsAncestor(n, f)))
        {
            // The focus moves into the newly active window.
            HWND prev;
            SetFocusLockedRoot(lock, hwnd, &prev);
        }
    }
    g_cv.notify_all();
    return old;
}

// A window that stops being shown gives up activation and the focus.
void LeaveVisibility(std::unique_lock<std::mutex>& lock, Wnd* w)
{
    HWND hwnd = w->handle;
    Wnd* f = Find(g_focus);
    if (!w->parent && g_active == hwnd)
    {
        HWND next = NextToActivate(w);
        ActivateLocked(lock, next, WA_ACTIVE);
        w = Find(hwnd);
        f = Find(g_focus);
    }
    if (w && f && (f == w || IsAncestor(w, f)))
    {
        HWND target = w->parent && !w->parent->destroying ? w->parent->handle : nullptr;
        HWND prev;
        SetFocusLockedRoot(lock, target, &prev);
    }
}

LRESULT SendCtlColor(HWND hwnd, UINT message, WPARAM wParam)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    int text = COLOR_WINDOWTEXT;
    int back = COLOR_WINDOW;
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORDLG || message == WM_CTLCOLORBTN ||
        message == WM_CTLCOLORMSGBOX)
    {
        text = COLOR_BTNTEXT;
        back = COLOR_BTNFACE;
    }
    else if (message == WM_CTLCOLORSCROLLBAR)
        back = COLOR_SCROLLBAR;
    (void)hwnd;
    SetTextColor(dc, GetSysColor(text));
    SetBkColor(dc, GetSysColor(back));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

} // namespace

void winlayer::SetFrameScrollBarPainter(FrameScrollBarPainter painter)
{
    g_frameScrollBarPainter.store(painter);
}

// ---- Classes ------------------------------------------------------------------

ATOM RegisterClassW(const WNDCLASSW* wc)
{
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName ||
        reinterpret_cast<uintptr_t>(wc->lpszClassName) <= 0xFFFF || !wc->lpszClassName[0] ||
        wc->cbWndExtra < 0 || wc->cbClsExtra < 0)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (FindClass(wc->lpszClassName))
        return 0;
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    if (wc->lpszMenuName && reinterpret_cast<uintptr_t>(wc->lpszMenuName) > 0xFFFF)
    {
        c->menuName = wc->lpszMenuName;
        c->wc.lpszMenuName = c->menuName.c_str();
    }
    c->wc.lpszClassName = c->name.c_str();
    c->atom = g_nextAtom++;
    Classes().push_back(c);
    return c->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto c = FindClass(className);
    if (!c || c->windows > 0)
        return FALSE;
    auto& all = Classes();
    all.erase(std::remove(all.begin(), all.end(), c), all.end());
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wc)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto c = FindClass(className);
    if (!c || !wc)
        return FALSE;
    *wc = c->wc;
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int bufferChars)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w || !buffer || bufferChars < 1)
        return 0;
    int n = std::min<int>(static_cast<int>(w->cls->name.size()), bufferChars - 1);
    std::copy_n(w->cls->name.c_str(), n, buffer);
    buffer[n] = 0;
    return n;
}

// ---- Hooks ----------------------------------------------------------------------------

namespace
{
// A chain being called on this thread: the hooks it held when the call
// began, and how far the call has got. Calls nest when a hook creates a
// window; CallNextHookEx goes on with the innermost one.
struct HookWalk
{
    std::vector<HHOOK> chain;
    size_t next = 0;
};
thread_local std::vector<HookWalk*> t_hookWalks;

LRESULT ContinueHookWalk(HookWalk& walk, int code, WPARAM wParam, LPARAM lParam)
{
    while (walk.next < walk.chain.size())
    {
        HHOOK h = walk.chain[walk.next++];
        HOOKPROC proc = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            auto it = Hooks().find(CurrentThreadId());
            if (it != Hooks().end())
                for (const Hook& k : it->second)
                    if (k.handle == h)
                        proc = k.proc;
        }
        if (proc) // else unhooked since the call began
            return proc(code, wParam, lParam);
    }
    return 0;
}

// Calls the calling thread's hooks of the kind, newest first; 0 when it
// has none.
LRESULT CallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam)
{
    HookWalk walk;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = Hooks().find(CurrentThreadId());
        if (it == Hooks().end())
            return 0;
        for (const Hook& k : it->second)
            if (k.idHook == idHook)
                walk.chain.push_back(k.handle);
    }
    if (walk.chain.empty())
        return 0;
    struct Scope
    {
        explicit Scope(HookWalk* w) { t_hookWalks.push_back(w); }
        ~Scope() { t_hookWalks.pop_back(); }
    } scope(&walk);
    return ContinueHookWalk(walk, code, wParam, lParam);
}
} // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    if (idHook != WH_CBT || !proc || threadId == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (threadId == CurrentThreadId())
        CurrentQueue(); // the queue's end with the thread takes the hooks along
    else if (ThreadQueue* q = QueueOf(threadId); !q || q->dead)
        return nullptr;
    Hook hook;
    hook.handle = reinterpret_cast<HHOOK>(g_nextHook++);
    hook.idHook = idHook;
    hook.proc = proc;
    auto& chain = Hooks()[threadId];
    chain.insert(chain.begin(), hook);
    return hook.handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    if (!hook)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& [thread, chain] : Hooks())
        for (auto it = chain.begin(); it != chain.end(); ++it)
            if (it->handle == hook)
            {
                chain.erase(it);
                return TRUE;
            }
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam)
{
    if (t_hookWalks.empty())
        return 0;
    return ContinueHookWalk(*t_hookWalks.back(), code, wParam, lParam);
}

// ---- Creation and destruction ------------------------------------------------------

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto w = std::make_shared<Wnd>();
    HWND hwnd = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto cls = FindClass(className);
        if (!cls)
            return nullptr;
        Wnd* p = parent ? Find(parent) : nullptr;
        if (parent && !p)
            return nullptr;
        bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
        if (child && !p)
            return nullptr;
        int sw = 0, sh = 0, dpi = 0;
        GetScreenConfiguration(&sw, &sh, &dpi);
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
        {
            width = child ? 0 : sw;
            height = child ? 0 : sh;
        }
        width = std::max(width, 0);
        height = std::max(height, 0);
        w->handle = hwnd = reinterpret_cast<HWND>(g_nextHandle++);
        w->cls = cls;
        w->proc = cls->wc.lpfnWndProc;
        w->style = style & ~WS_VISIBLE;
        w->exStyle = exStyle;
        w->instance = instance;
        w->thread = CurrentThreadId();
        w->extra.assign(static_cast<size_t>(cls->wc.cbWndExtra), 0);
        w->rect = RECT{x, y, x + width, y + height};
        w->client = RECT{0, 0, width, height};
        if (child)
        {
            w->parent = p;
            w->id = reinterpret_cast<LONG_PTR>(menu);
            p->children.push_back(w.get()); // bottom of the z-order: creation order is tab order
        }
        else
        {
            w->owner = Root(p);
            TopLevels().insert(TopLevels().begin(), w.get());
            RaiseTopLevel(w.get());
        }
        ++cls->windows;
        Table()[hwnd] = w;
        CurrentQueue();
    }
    if (!(style & WS_CHILD))
        EnsureWindowChannel();
    CREATESTRUCTW cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    CBT_CREATEWNDW cbt{&cs, (style & (WS_CHILD | WS_POPUP)) == WS_CHILD ? HWND_BOTTOM : HWND_TOP};
    if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)))
    {
        // Refused before its first message: the window goes without one
        // (windows a hook made inside it are destroyed as usual).
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (Wnd* ww = Find(hwnd))
                ww->quiet = true;
        }
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)))
    {
        DestroyWindow(hwnd);
        return nullptr;
    }
    RECT client{};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!Find(hwnd))
            return nullptr;
        client = w->rect;
    }
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!Find(hwnd))
            return nullptr;
        w->client = Offset(client, -w->rect.left, -w->rect.top);
    }
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    RECT cr{};
    GetClientRect(hwnd, &cr);
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right, cr.bottom));
    POINT origin{};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Wnd* ww = Find(hwnd))
            origin = POINT{ww->rect.left + ww->client.left, ww->rect.top + ww->client.top};
    }
    SendMessageW(hwnd, WM_MOVE, 0,
                 MAKELPARAM(static_cast<unsigned>(origin.x), static_cast<unsigned>(origin.y)));
    if (parent && (style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageW(parent, WM_PARENTNOTIFY,
                     MAKEWPARAM(WM_CREATE, static_cast<unsigned>(reinterpret_cast<uintptr_t>(menu))),
                     reinterpret_cast<LPARAM>(hwnd));
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

namespace
{
bool Quiet(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    return w && w->quiet;
}

void SendDestroy(HWND hwnd)
{
    if (!Quiet(hwnd))
        SendMessageW(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> kids;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Wnd* w = Find(hwnd))
            for (Wnd* c : w->children)
                kids.push_back(c->handle);
    }
    for (HWND k : kids)
        SendDestroy(k);
}

void SendNcDestroyAndFree(HWND hwnd)
{
    std::vector<HWND> kids;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Wnd* w = Find(hwnd))
            for (Wnd* c : w->children)
                kids.push_back(c->handle);
    }
    for (HWND k : kids)
        SendNcDestroyAndFree(k);
    if (!Quiet(hwnd))
        SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return;
    Unlink(w);
    for (Wnd* c : w->children)
        c->parent = nullptr;
    w->children.clear();
    for (Wnd* o : TopLevels())
        if (o->owner == w)
            o->owner = nullptr;
    w->destroyed = true;
    --w->cls->windows;
    if (w->region)
        DeleteObject(w->region);
    w->region = nullptr;
    if (g_focus == hwnd)
        g_focus = nullptr;
    if (g_active == hwnd)
        g_active = nullptr;
    DropWindowMessages(hwnd);
    g_cv.notify_all();
}
} // namespace

BOOL DestroyWindow(HWND hwnd)
{
    std::vector<HWND> owned;
    HWND parent = nullptr;
    bool notifyParent = false;
    LONG_PTR id = 0;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w || w->thread != CurrentThreadId())
            return FALSE;
        if (w->destroying)
            return TRUE;
        w->destroying = true;
        for (Wnd* t : TopLevels())
            if (t->owner == w)
                owned.push_back(t->handle);
        if (w->parent)
        {
            parent = w->parent->handle;
            notifyParent = !(w->exStyle & WS_EX_NOPARENTNOTIFY) && !w->quiet;
            id = w->id;
        }
    }
    for (HWND o : owned)
        DestroyWindow(o);
    if (notifyParent)
        SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<unsigned>(id)),
                     reinterpret_cast<LPARAM>(hwnd));
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return TRUE;
        if (w->style & WS_VISIBLE)
        {
            bool shown = Visible(w);
            RECT area = ScreenRect(w);
            w->style &= ~WS_VISIBLE;
            if (shown)
                InvalidateUncovered(w, area);
        }
        LeaveVisibility(lock, w);
    }
    HWND capture = GetCapture();
    if (capture && (capture == hwnd || IsChild(hwnd, capture)))
        ReleaseCapture();
    SendDestroy(hwnd);
    SendNcDestroyAndFree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Find(hwnd))
            return TRUE;
    }
    return RemoteWindowExists(hwnd) ? TRUE : FALSE;
}

// ---- Default procedure ------------------------------------------------------------

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCREATE:
    {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName && reinterpret_cast<uintptr_t>(cs->lpszName) > 0xFFFF)
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (Wnd* w = Find(hwnd))
                w->text = cs->lpszName;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE:
    {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return 0;
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Wnd* w = Find(hwnd))
            *r = ApplyInsets(*r, w->style, w->exStyle);
        return 0;
    }
    case WM_SETTEXT:
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return FALSE;
        auto* text = reinterpret_cast<const wchar_t*>(lParam);
        w->text = text ? text : L"";
        if ((w->style & WS_CAPTION) == WS_CAPTION)
        {
            w->ncPaint = true;
            g_cv.notify_all();
        }
        return TRUE;
    }
    case WM_GETTEXT:
    {
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
        {
            buffer[0] = 0;
            return 0;
        }
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
        std::copy_n(w->text.c_str(), n, buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
    {
        HBRUSH brush = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (Wnd* w = Find(hwnd))
                brush = w->cls->wc.hbrBackground;
        }
        if (!brush)
            return 0;
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_NCPAINT:
        PaintFrame(hwnd);
        return 0;
    case WM_NCACTIVATE:
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Wnd* w = Find(hwnd); w && (w->style & WS_CAPTION) == WS_CAPTION)
        {
            w->ncPaint = true;
            g_cv.notify_all();
        }
        return TRUE;
    }
    case WM_NCHITTEST:
    {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return HTNOWHERE;
        RECT sr = ScreenRect(w);
        if (!PtInRect(&sr, p))
            return HTNOWHERE;
        RECT sc = ScreenClient(w);
        if (PtInRect(&sc, p))
            return HTCLIENT;
        if ((w->style & WS_VSCROLL) && p.x >= sc.right && p.y >= sc.top && p.y < sc.bottom)
            return HTVSCROLL;
        if ((w->style & WS_HSCROLL) && p.y >= sc.bottom && p.x >= sc.left && p.x < sc.right)
            return HTHSCROLL;
        if ((w->style & WS_CAPTION) == WS_CAPTION && p.y < sc.top)
            return HTCAPTION;
        return HTBORDER;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
    {
        HWND parent = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            Wnd* w = Find(hwnd);
            if (w && w->parent)
                parent = w->parent->handle;
        }
        if (parent)
            if (LRESULT r = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        return MA_ACTIVATE;
    }
    case WM_SETREDRAW:
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Wnd* w = Find(hwnd))
        {
            w->redrawOff = !wParam;
            g_cv.notify_all();
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
    {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        RECT cr{};
        POINT origin{};
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            Wnd* w = Find(hwnd);
            if (!w)
                return 0;
            cr = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
            origin = POINT{w->rect.left + w->client.left, w->rect.top + w->client.top};
        }
        if (!(wp->flags & SWP_NOMOVE))
            SendMessageW(hwnd, WM_MOVE, 0,
                         MAKELPARAM(static_cast<unsigned>(origin.x), static_cast<unsigned>(origin.y)));
        if (!(wp->flags & SWP_NOSIZE))
            SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right, cr.bottom));
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return SendCtlColor(hwnd, message, wParam);
    case WM_SETFONT:
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Wnd* w = Find(hwnd))
            w->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<uintptr_t>(lParam)))
            if (Wnd* w = Find(hwnd))
            {
                InvalidateLocked(w, nullptr, true, false);
                g_cv.notify_all();
            }
        return 0;
    }
    case WM_GETFONT:
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// ---- Window data ----------------------------------------------------------------

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index)
    {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : Handle(w->owner));
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size())
        return 0;
    LONG_PTR v = 0;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
    {
        STYLESTRUCT ss{};
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            Wnd* w = Find(hwnd);
            if (!w)
                return 0;
            ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
        }
        ss.styleNew = static_cast<DWORD>(value);
        SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            Wnd* w = Find(hwnd);
            if (!w)
                return 0;
            (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
        }
        SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        return static_cast<LONG_PTR>(ss.styleOld);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index)
    {
    case GWLP_WNDPROC:
        if (!value)
            return 0;
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_ID:
        old = w->id;
        w->id = value;
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    case GWLP_HWNDPARENT:
        return 0;
    default:
        break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size())
        return 0;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index)
{
    if (index >= 0)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size())
            return 0;
        LONG v = 0;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    if (index >= 0)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size())
            return 0;
        LONG old = 0;
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    LONG_PTR v = (index == GWL_STYLE || index == GWL_EXSTYLE)
                     ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                     : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, v));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    if (!IsWindow(hwnd))
        return FALSE;
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int bufferChars)
{
    if (!buffer || bufferChars < 1)
        return 0;
    buffer[0] = 0;
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferChars), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd)
{
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Family and z-order -------------------------------------------------------------

HWND GetParent(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (w->parent)
        return w->parent->handle;
    // A pop-up window names its owner; other top-level windows have none.
    return (w->style & WS_POPUP) ? Handle(w->owner) : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    Wnd* p = newParent ? Find(newParent) : nullptr;
    if (!w || (newParent && !p) || p == w || (p && IsAncestor(w, p)))
        return nullptr;
    HWND old = w->parent ? w->parent->handle : GetDesktopWindow();
    bool wasVisible = Visible(w);
    RECT area = ScreenRect(w);
    Unlink(w);
    w->parent = p;
    if (p)
    {
        w->owner = nullptr;
        p->children.insert(p->children.begin(), w);
    }
    else
        TopLevels().insert(TopLevels().begin(), w);
    if (wasVisible)
        InvalidateUncovered(w, area);
    if (Visible(w))
        InvalidateWhole(w, true);
    g_cv.notify_all();
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front()->handle;
    if (relation == GW_OWNER)
        return Handle(w->owner);
    auto& sib = Siblings(w);
    auto it = std::find(sib.begin(), sib.end(), w);
    switch (relation)
    {
    case GW_HWNDFIRST:
        return sib.front()->handle;
    case GW_HWNDLAST:
        return sib.back()->handle;
    case GW_HWNDNEXT:
        return (it + 1) == sib.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV:
        return it == sib.begin() ? nullptr : (*(it - 1))->handle;
    default:
        return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return nullptr;
    switch (flags)
    {
    case GA_PARENT:
        return w->parent ? w->parent->handle : GetDesktopWindow();
    case GA_ROOT:
        return Root(w)->handle;
    case GA_ROOTOWNER:
    {
        Wnd* r = Root(w);
        while (r->owner)
            r = r->owner;
        return r->handle;
    }
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!hwnd || hwnd == GetDesktopWindow())
        return TopLevels().empty() ? nullptr : TopLevels().front()->handle;
    Wnd* w = Find(hwnd);
    return w && !w->children.empty() ? w->children.front()->handle : nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* p = Find(parent);
    Wnd* w = Find(hwnd);
    return p && w && IsAncestor(p, w) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(dialog);
    if (!w)
        return nullptr;
    for (Wnd* c : w->children)
        if (static_cast<int>(c->id) == id)
            return c->handle;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> all;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* p = Find(parent);
        if (!p)
            return FALSE;
        for (Wnd* c : p->children)
            CollectTree(c, all);
    }
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam))
            break;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> all;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (Wnd* t : TopLevels())
            all.push_back(t->handle);
    }
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam))
            break;
    return TRUE;
}

HWND FindLocalWindow(LPCWSTR className, LPCWSTR windowName)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (Wnd* t : TopLevels())
    {
        if (t->destroying)
            continue;
        if (className && !SameName(t->cls->name, className))
            continue;
        if (windowName && t->text != windowName)
            continue;
        return t->handle;
    }
    return nullptr;
}

HWND WindowFromPoint(POINT point)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (Wnd* t : TopLevels())
    {
        if (!Visible(t))
            continue;
        RECT sr = ScreenRect(t);
        if (!PtInRect(&sr, point) ||
            (t->region && !PtInRegion(t->region, point.x - sr.left, point.y - sr.top)))
            continue;
        Wnd* found = t;
        for (bool deeper = true; deeper;)
        {
            deeper = false;
            RECT sc = ScreenClient(found);
            if (!PtInRect(&sc, point))
                break;
            for (Wnd* c : found->children)
            {
                RECT cr = ScreenRect(c);
                if ((c->style & WS_VISIBLE) && PtInRect(&cr, point) &&
                    (!c->region || PtInRegion(c->region, point.x - cr.left, point.y - cr.top)))
                {
                    if (!Enabled(c))
                        break; // a disabled child leaves the point to its parent
                    found = c;
                    deeper = true;
                    break;
                }
            }
        }
        return found->handle;
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* p = Find(parent);
    if (!p)
        return nullptr;
    RECT cr{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (!PtInRect(&cr, point))
        return nullptr;
    for (Wnd* c : p->children)
        if (PtInRect(&c->rect, point))
            return c->handle;
    return parent;
}

HWND GetDesktopWindow()
{
    // A fixed number below the first real handle; no window has it.
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10));
}

// ---- Show, enable, focus, activation --------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command)
{
    bool wasVisible = false;
    bool show = command != SW_HIDE && command != SW_MINIMIZE;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
    }
    if (show && !wasVisible)
        SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!show && wasVisible)
        SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
    bool activate = false;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return wasVisible;
        if (show)
        {
            if (command == SW_MAXIMIZE && !w->parent)
            {
                int sw = 0, sh = 0, dpi = 0;
                GetScreenConfiguration(&sw, &sh, &dpi);
                lock.unlock();
                SetWindowPos(hwnd, nullptr, 0, 0, sw, sh, SWP_NOZORDER | SWP_NOACTIVATE);
                lock.lock();
                w = Find(hwnd);
                if (!w)
                    return wasVisible;
            }
            if (!wasVisible)
            {
                w->style |= WS_VISIBLE;
                if (Visible(w))
                    InvalidateWhole(w, true);
            }
            activate = !w->parent && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                       command != SW_SHOWMINNOACTIVE && !(w->exStyle & WS_EX_NOACTIVATE);
        }
        else if (wasVisible)
        {
            bool shown = Visible(w);
            RECT area = ScreenRect(w);
            w->style &= ~WS_VISIBLE;
            if (shown)
                InvalidateUncovered(w, area);
            LeaveVisibility(lock, w);
        }
        g_cv.notify_all();
    }
    if (activate)
        SetActiveWindow(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    return w && Visible(w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    bool wasDisabled = false;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
        {
            w->style |= WS_DISABLED;
            Wnd* f = Find(g_focus);
            if (f && (f == w || IsAncestor(w, f)))
            {
                HWND prev;
                SetFocusLockedRoot(lock, nullptr, &prev);
            }
        }
        if (Wnd* ww = Find(hwnd))
            InvalidateLocked(ww, nullptr, true, false);
        g_cv.notify_all();
    }
    if (!enable)
    {
        HWND capture = GetCapture();
        if (capture && (capture == hwnd || IsChild(hwnd, capture)))
            ReleaseCapture();
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    return w && Enabled(w) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    HWND previous = g_focus;
    if (hwnd)
    {
        Wnd* w = Find(hwnd);
        if (!w)
            return nullptr;
        for (Wnd* a = w; a; a = a->parent)
            if (!Enabled(a))
                return nullptr;
        HWND root = Root(w)->handle;
        if (g_active != root)
        {
            ActivateLocked(lock, root, WA_ACTIVE);
            if (!Find(hwnd))
                return previous;
        }
    }
    HWND prev = nullptr;
    SetFocusLockedRoot(lock, hwnd, &prev);
    return previous != hwnd ? previous : prev;
}

HWND GetFocus()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_focus;
}

HWND SetActiveWindow(HWND hwnd)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    Wnd* w = hwnd ? Find(hwnd) : nullptr;
    if (hwnd && !w)
        return nullptr;
    if (w)
        hwnd = Root(w)->handle;
    return ActivateLocked(lock, hwnd, WA_ACTIVE);
}

HWND GetActiveWindow()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_active;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (RemoteWindowExists(hwnd))
        return RemoteWindowActivate(hwnd) ? TRUE : FALSE;
    if (!IsWindow(hwnd))
        return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Used by the input code: a press on an inactive window activates it.
void ActivateForClick(HWND root)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    if (Find(root) && g_active != root)
        ActivateLocked(lock, root, WA_CLICKACTIVE);
}

// ---- Rectangles and coordinates --------------------------------------------------

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = ScreenRect(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOrigin(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOrigin(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    POINT a{0, 0}, b{0, 0};
    if (from && from != GetDesktopWindow())
    {
        Wnd* w = Find(from);
        if (!w)
            return 0;
        a = ClientOrigin(w);
    }
    if (to && to != GetDesktopWindow())
    {
        Wnd* w = Find(to);
        if (!w)
            return 0;
        b = ClientOrigin(w);
    }
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i)
    {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<unsigned>(dx), static_cast<unsigned>(dy)));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WINDOWPOS wp{hwnd, insertAfter, x, y, width, height, flags};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return FALSE;
        if (flags & SWP_NOMOVE)
        {
            wp.x = w->rect.left;
            wp.y = w->rect.top;
        }
        if (flags & SWP_NOSIZE)
        {
            wp.cx = w->rect.right - w->rect.left;
            wp.cy = w->rect.bottom - w->rect.top;
        }
    }
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);
    bool moved = false, sized = false;
    RECT newRect{};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return FALSE;
        newRect = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
        moved = newRect.left != w->rect.left || newRect.top != w->rect.top;
        sized = (newRect.right - newRect.left) != (w->rect.right - w->rect.left) ||
                (newRect.bottom - newRect.top) != (w->rect.bottom - w->rect.top);
    }
    RECT client = newRect;
    if (sized || (flags & SWP_FRAMECHANGED))
        SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    bool activate = false;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return FALSE;
        bool shownBefore = Visible(w);
        RECT before = ScreenRect(w);
        w->rect = newRect;
        if (sized || (flags & SWP_FRAMECHANGED))
            w->client = Offset(client, -newRect.left, -newRect.top);
        bool reordered = false;
        if (!(flags & SWP_NOZORDER))
        {
            auto& sib = Siblings(w);
            HWND after = wp.hwndInsertAfter;
            if (!w->parent && (after == HWND_TOPMOST || after == HWND_NOTOPMOST))
            {
                if (after == HWND_TOPMOST)
                    w->exStyle |= WS_EX_TOPMOST;
                else
                    w->exStyle &= ~WS_EX_TOPMOST;
                after = HWND_TOP;
            }
            if (after == HWND_TOP)
            {
                if (w->parent)
                {
                    Unlink(w);
                    sib.insert(sib.begin(), w);
                }
                else
                    RaiseTopLevel(w);
                reordered = true;
            }
            else if (after == HWND_BOTTOM)
            {
                Unlink(w);
                sib.push_back(w);
                reordered = true;
            }
            else if (Wnd* a = Find(after); a && a != w && a->parent == w->parent && (w->parent || !a->parent))
            {
                Unlink(w);
                auto it = std::find(sib.begin(), sib.end(), a);
                sib.insert(it + 1, w);
                reordered = true;
            }
        }
        if (flags & SWP_SHOWWINDOW)
            w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            w->style &= ~WS_VISIBLE;
        bool shownAfter = Visible(w);
        if (!(flags & SWP_NOREDRAW))
        {
            if (shownBefore && (moved || sized || reordered || !shownAfter))
                InvalidateUncovered(w, before);
            if (shownAfter && (moved || sized || reordered || !shownBefore || (flags & SWP_FRAMECHANGED)))
                InvalidateWhole(w, true);
        }
        if (shownBefore && !shownAfter)
            LeaveVisibility(lock, w);
        w = Find(hwnd);
        activate =
            w && !w->parent && shownAfter && !(flags & SWP_NOACTIVATE) && !(w->exStyle & WS_EX_NOACTIVATE);
        g_cv.notify_all();
    }
    if (moved || sized || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) ||
        !(flags & SWP_NOZORDER))
    {
        WINDOWPOS done = wp;
        done.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
        SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    }
    if (activate)
        SetActiveWindow(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    RECT in = FrameInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    if (style & WS_VSCROLL)
        rect->right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        rect->bottom += GetSystemMetrics(SM_CYHSCROLL);
    return TRUE;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(RECT* rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}
BOOL CopyRect(RECT* dest, const RECT* src)
{
    if (!dest || !src)
        return FALSE;
    *dest = *src;
    return TRUE;
}
BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || Empty(*rect) ? TRUE : FALSE;
}
BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom
               ? TRUE
               : FALSE;
}
BOOL PtInRect(const RECT* rect, POINT p)
{
    return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom ? TRUE
                                                                                                    : FALSE;
}
BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}
BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    *rect = Offset(*rect, dx, dy);
    return TRUE;
}
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    *dest = Intersect(*a, *b);
    return Empty(*dest) ? FALSE : TRUE;
}
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    if (Empty(*a))
        *dest = *b;
    else if (Empty(*b))
        *dest = *a;
    else
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                     std::max(a->bottom, b->bottom)};
    if (Empty(*dest))
    {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}
BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT i = Intersect(*a, *b);
    if (!Empty(i))
    {
        // Only a cut that leaves a rectangle changes it, as documented.
        if (i.top == r.top && i.bottom == r.bottom)
        {
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        }
        else if (i.left == r.left && i.right == r.right)
        {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        }
    }
    *dest = r;
    if (Empty(r))
    {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}

// ---- Painting -------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!hwnd)
    {
        for (Wnd* t : TopLevels())
            InvalidateWhole(t, erase != FALSE);
        g_cv.notify_all();
        return TRUE;
    }
    Wnd* w = Find(hwnd);
    if (!w)
        return FALSE;
    InvalidateLocked(w, rect, erase != FALSE, true);
    g_cv.notify_all();
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!rect)
    {
        w->hasUpdate = false;
        w->erase = false;
        return TRUE;
    }
    // The update area is kept as one rectangle: a validated band across it
    // shrinks it, a rectangle covering it clears it.
    RECT r{};
    SubtractRect(&r, &w->update, rect);
    if (IsRectEmpty(&r))
    {
        w->hasUpdate = false;
        w->erase = false;
    }
    else
        w->update = r;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    bool sendErase = false;
    BOOL result = FALSE;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return FALSE;
        if (rect)
            *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
        result = w->hasUpdate ? TRUE : FALSE;
        sendErase = erase && w->hasUpdate && w->erase;
    }
    if (sendErase)
    {
        // Erase now; BeginPaint then has nothing left to erase.
        RECT area{};
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (Wnd* w = Find(hwnd))
            {
                area = w->update;
                w->erase = false;
            }
        }
        HDC dc = MakeWindowDc(hwnd, false, &area);
        if (dc)
        {
            SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(hwnd, dc);
        }
    }
    return result;
}

BOOL UpdateWindow(HWND hwnd)
{
    std::vector<HWND> order;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return FALSE;
        std::vector<HWND> all;
        CollectTree(w, all);
        for (HWND h : all)
            if (Wnd* x = Find(h); x && x->thread == CurrentThreadId() && NeedsPaint(x))
                order.push_back(h);
    }
    for (HWND h : order)
    {
        bool needs = false;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            Wnd* x = Find(h);
            needs = x && NeedsPaint(x);
        }
        if (needs)
        {
            MSG m{h, WM_PAINT, 0, 0, 0, {0, 0}};
            DispatchMessageW(&m);
        }
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    RECT area{};
    const RECT* use = rect;
    if (region && GetRgnBox(region, &area) != ERROR)
        use = &area;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        std::vector<Wnd*> targets;
        if (!hwnd)
            targets = TopLevels();
        else if (Wnd* w = Find(hwnd))
            targets.push_back(w);
        else
            return FALSE;
        for (Wnd* w : targets)
        {
            bool children =
                (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
            if (flags & RDW_INVALIDATE)
            {
                if (flags & RDW_FRAME)
                    w->ncPaint = true;
                InvalidateLocked(w, use, (flags & RDW_ERASE) != 0, false);
                if (children)
                    for (Wnd* c : w->children)
                        InvalidateWhole(c, (flags & RDW_ERASE) != 0);
            }
            if (flags & RDW_VALIDATE)
            {
                std::vector<HWND> all;
                if (children)
                    CollectTree(w, all);
                else
                    all.push_back(w->handle);
                for (HWND h : all)
                    if (Wnd* x = Find(h))
                    {
                        x->hasUpdate = false;
                        x->erase = false;
                        if (flags & RDW_NOFRAME)
                            x->ncPaint = false;
                    }
            }
        }
        g_cv.notify_all();
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
    {
        if (hwnd)
            UpdateWindow(hwnd);
        else
            for (HWND t :
                 []
                 {
                     std::vector<HWND> v;
                     std::lock_guard<std::mutex> lock(g_mutex);
                     for (Wnd* w : TopLevels())
                         v.push_back(w->handle);
                     return v;
                 }())
                UpdateWindow(t);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    if (!paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    bool nc = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return nullptr;
        nc = w->ncPaint;
    }
    HideCaretForPaint(hwnd, true);
    if (nc)
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    RECT area{};
    bool erase = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w)
            return nullptr;
        w->ncPaint = false;
        area = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
        erase = w->erase;
        w->hasUpdate = false;
        w->erase = false;
    }
    HDC dc = MakeWindowDc(hwnd, false, &area);
    if (!dc)
        return nullptr;
    paint->hdc = dc;
    paint->rcPaint = area;
    paint->fErase = FALSE;
    if (erase && !IsRectEmpty(&area))
        paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    if (paint->hdc)
        ReleaseDC(hwnd, paint->hdc);
    HideCaretForPaint(hwnd, false);
    return TRUE;
}

HDC GetWindowDC(HWND hwnd)
{
    return MakeWindowDc(hwnd, true, nullptr);
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw)
{
    HRGN old = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Wnd* w = Find(hwnd);
        if (!w || (region && GetObjectType(region) != OBJ_REGION))
            return 0;
        old = w->region;
        w->region = region;
        if (redraw && Visible(w))
        {
            InvalidateUncovered(w, ScreenRect(w));
            InvalidateWhole(w, true);
        }
        g_cv.notify_all();
    }
    // The window owned the region it had.
    if (old && old != region)
        DeleteObject(old);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Wnd* w = Find(hwnd);
    if (!w || !w->region || !region)
        return ERROR;
    return CombineRgn(region, w->region, nullptr, RGN_COPY);
}
