#include <cstdio>
#include <memory>
#include <mutex>
#include <platform/Sync.h>
#include <platform/framework/DC.h>
#include <platform/framework/DataExchange.h>
#include <platform/framework/DialogManager.h>
#include <platform/framework/FrameWnd.h>
#include <platform/framework/IdleHook.h>
#include <platform/framework/Menu.h>
#include <platform/framework/WinApp.h>
#include <platform/framework/Wnd.h>
#include <set>
#include <unordered_map>
#include <vector>

namespace
{
std::mutex g_mapMutex;
std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}
thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> t_tempMap;
thread_local CWnd* t_creating = nullptr;
// The object a CreateEx of this thread is making a window for, while its
// creation hook has not yet attached it. t_creating names it too for an
// AfxWndProc class only (and dialog objects, which the dialog class
// attaches), so no window of another class takes it by mistake.
thread_local CWnd* t_hookTarget = nullptr;
thread_local MSG t_current{};
thread_local HWND t_lockout = nullptr;

bool ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* w = CWnd::FromHandlePermanent(child);
    if (!w)
        return false;
    LRESULT ignored = 0;
    return w->OnChildNotify(message, wParam, lParam, result ? result : &ignored) != 0;
}

WNDPROC CurrentProc(HWND h)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
}

// The window a message of the owner-drawn or colour family is about.
HWND ControlOf(UINT message, WPARAM wParam, LPARAM lParam, HWND parent)
{
    (void)wParam;
    switch (message)
    {
    case WM_DRAWITEM:
    {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return d && d->CtlType != ODT_MENU ? d->hwndItem : nullptr;
    }
    case WM_MEASUREITEM:
    {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        return m && m->CtlType != ODT_MENU ? GetDlgItem(parent, static_cast<int>(m->CtlID)) : nullptr;
    }
    case WM_DELETEITEM:
    {
        auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        return d ? d->hwndItem : nullptr;
    }
    case WM_COMPAREITEM:
    {
        auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        return c ? c->hwndItem : nullptr;
    }
    default:
        return reinterpret_cast<HWND>(lParam);
    }
}

bool IsCtlColor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}
} // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::CWnd(HWND hWnd)
{
    Attach(hWnd);
}

CWnd::~CWnd()
{
    if (m_hWnd && !m_bTemporary && FromHandlePermanent(m_hWnd) == this)
    {
        // The object goes before its window: the window gets its own
        // procedure back and is destroyed without the object.
        HWND h = m_hWnd;
        if (IsWindow(h) && CurrentProc(h) == &AfxWndProc && m_pfnSuper)
            SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        Detach();
        if (IsWindow(h))
            ::DestroyWindow(h);
    }
}

// ---- Handle map ---------------------------------------------------------------

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mapMutex);
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* w = FromHandlePermanent(hWnd))
        return w;
    auto it = t_tempMap.find(hWnd);
    if (it != t_tempMap.end())
        return it->second.get();
    auto temp = std::make_unique<CWnd>();
    temp->m_hWnd = hWnd;
    temp->m_bTemporary = true;
    CWnd* result = temp.get();
    t_tempMap.emplace(hWnd, std::move(temp));
    return result;
}

void CWnd::DeleteTempMap()
{
    for (auto& entry : t_tempMap)
        entry.second->m_hWnd = nullptr;
    t_tempMap.clear();
    // Temporary drawing objects go at the same time.
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mapMutex);
    if (!PermanentMap().emplace(hWnd, this).second)
        return FALSE;
    m_hWnd = hWnd;
    m_bTemporary = false;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h && !m_bTemporary)
    {
        std::lock_guard<std::mutex> lock(g_mapMutex);
        auto it = PermanentMap().find(h);
        if (it != PermanentMap().end() && it->second == this)
            PermanentMap().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!hWnd || !IsWindow(hWnd) || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent || !pParent->m_hWnd)
        return FALSE;
    HWND h = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    if (m_pfnSuper && CurrentProc(m_hWnd) == &AfxWndProc)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---- Window procedure ----------------------------------------------------------

BOOL AfxAttachCreatingWindow(HWND hWnd)
{
    CWnd* w = t_creating;
    if (!w || !hWnd || CWnd::FromHandlePermanent(hWnd))
        return FALSE;
    t_creating = nullptr;
    if (!w->Attach(hWnd))
        return FALSE;
    WNDPROC old = CurrentProc(hWnd);
    if (old != &AfxWndProc)
    {
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
        w->m_pfnSuper = old;
    }
    else
        w->m_pfnSuper = nullptr;
    return TRUE;
}

CWnd* AfxSetCreatingWindow(CWnd* pWnd)
{
    CWnd* previous = t_creating;
    t_creating = pWnd;
    return previous;
}

// The creation hook of CreateEx: the object CreateEx names takes the new
// window over before its first message, whatever its class, as
// SubclassWindow would (PreSubclassWindow first). Should a hook further
// down the chain refuse the window, the object lets go of it again and is
// left waiting, so CreateEx knows the window never reached it.
LRESULT AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = t_hookTarget;
    HWND h = reinterpret_cast<HWND>(wParam);
    if (code != HCBT_CREATEWND || !w || !h || CWnd::FromHandlePermanent(h) || !w->Attach(h))
        return CallNextHookEx(nullptr, code, wParam, lParam);
    const bool named = t_creating == w;
    if (named)
        t_creating = nullptr;
    t_hookTarget = nullptr;
    w->PreSubclassWindow();
    WNDPROC old = CurrentProc(h);
    if (old != &AfxWndProc)
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    w->m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
    if (result != 0 && CWnd::FromHandlePermanent(h) == w)
    {
        w->UnsubclassWindow();
        if (named)
            t_creating = w;
        t_hookTarget = w;
    }
    return result;
}

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = CWnd::FromHandlePermanent(hWnd);
    if (!w && AfxAttachCreatingWindow(hWnd))
        w = CWnd::FromHandlePermanent(hWnd);
    if (!w)
        return DefWindowProcW(hWnd, message, wParam, lParam);
    return AfxCallWndProc(w, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG saved = t_current;
    t_current = MSG{hWnd, message, wParam, lParam, 0, POINT{0, 0}};
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
    {
        // The window is gone: the object lets go of it and may delete itself.
        pWnd->m_pfnSuper = nullptr;
        pWnd->Detach();
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == pWnd)
        {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        t_current = saved;
        pWnd->PostNcDestroy();
        return result;
    }
    t_current = saved;
    return result;
}

const MSG* CWnd::GetCurrentMessage()
{
    return &t_current;
}

LRESULT CWnd::Default()
{
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
    {
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    MessageCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.result = &result;
    UINT lookup = message;
    if (IsCtlColor(message))
    {
        lookup = WM_CTLCOLOR;
        call.id = message - WM_CTLCOLORMSGBOX;
    }
    if (DispatchEntries(MessageEntryKind::Message, lookup, 0, 0, call))
    {
        *pResult = result;
        return TRUE;
    }
    // Nobody here handles it: the control it is about may (reflection).
    switch (message)
    {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    {
        HWND control = ControlOf(message, wParam, lParam, m_hWnd);
        if (control && control != m_hWnd && ReflectToChild(control, message, wParam, lParam, &result))
        {
            *pResult = result;
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control)
    {
        // A menu or accelerator command: a disabled command does not run.
        if (id == 0)
            return FALSE;
        CCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return FALSE;
        code = CN_COMMAND;
    }
    else
    {
        if (t_lockout == m_hWnd)
            return TRUE;
        if (ReflectToChild(control, WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        if (id == 0)
            return FALSE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (void)wParam;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    HWND control = header->hwndFrom;
    UINT id = control ? static_cast<WORD>(::GetDlgCtrlID(control)) : static_cast<UINT>(header->idFrom);
    if (control && t_lockout == m_hWnd)
        return TRUE;
    if (control && ReflectToChild(control, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, header};
    return OnCmdMsg(id, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT ignored = 0;
    MessageCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.result = pResult ? pResult : &ignored;
    if (message == WM_COMMAND)
    {
        call.id = LOWORD(wParam);
        call.code = HIWORD(wParam);
        return DispatchEntries(MessageEntryKind::ReflectCommand, WM_COMMAND, call.code, 0, call);
    }
    if (message == WM_NOTIFY)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (!header)
            return FALSE;
        call.id = static_cast<UINT>(header->idFrom);
        call.code = static_cast<int>(header->code);
        call.extra = header;
        return DispatchEntries(MessageEntryKind::ReflectNotify, WM_NOTIFY, call.code, 0, call);
    }
    if (IsCtlColor(message))
    {
        call.id = message - WM_CTLCOLORMSGBOX;
        return DispatchEntries(MessageEntryKind::ReflectMessage, WM_CTLCOLOR, 0, 0, call);
    }
    return DispatchEntries(MessageEntryKind::ReflectMessage, message, 0, 0, call);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    return ReflectToChild(hWndChild, t_current.message, t_current.wParam, t_current.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    (void)pMsg;
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND h = pMsg ? pMsg->hwnd : nullptr; h; h = ::GetParent(h))
    {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(pMsg))
            return TRUE;
        if (h == hWndStop)
            break;
    }
    return FALSE;
}

// ---- Creation ---------------------------------------------------------------------

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    return TRUE;
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, (dwStyle & ~WS_POPUP) | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<intptr_t>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = AfxGetInstanceHandle();
    cs.hMenu = nIDorHMenu;
    cs.hwndParent = hWndParent;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = dwExStyle;
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    // The object takes the window over in the creation hook, before the
    // window's first message, so its message map sees WM_NCCREATE and
    // WM_CREATE whatever the class. Should the hook not reach it (a newer
    // hook that does not pass the call on), an AfxWndProc class still
    // attaches it at the first message, any other class right after.
    CWnd* const self = this;
    WNDCLASSW wc{};
    const bool framework = GetClassInfoW(cs.hInstance, cs.lpszClass, &wc) && wc.lpfnWndProc == &AfxWndProc;
    CWnd* previous = t_creating;
    if (framework)
        t_creating = self;
    CWnd* previousTarget = t_hookTarget;
    t_hookTarget = self;
    HHOOK hook = SetWindowsHookExW(WH_CBT, &AfxCbtFilterHook, nullptr, CurrentThreadId());
    HWND h = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                             cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (hook)
        UnhookWindowsHookEx(hook);
    const bool neverReached = t_hookTarget == self && (!framework || t_creating == self);
    t_creating = previous;
    t_hookTarget = previousTarget;
    if (!h)
    {
        // A window that reached the object ended with WM_NCDESTROY, after
        // which the object may be gone (PostNcDestroy has run); otherwise
        // the object gets its clean-up here.
        if (neverReached)
            self->PostNcDestroy();
        return FALSE;
    }
    if (m_hWnd != h && !SubclassWindow(h))
        return FALSE;
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::mutex mutex;
    static std::set<std::wstring> names;
    wchar_t name[96];
    std::swprintf(name, 96, L"ZyvantFrameworkWnd:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::lock_guard<std::mutex> lock(mutex);
    auto it = names.find(name);
    if (it != names.end())
        return it->c_str();
    WNDCLASSW wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    RegisterClassW(&wc);
    return names.insert(name).first->c_str();
}

// ---- Modal loop ----------------------------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags)
{
    m_nFlags |= WF_MODALLOOP;
    bool idle = true;
    LONG idleCount = 0;
    bool showOnIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND parent = ::GetParent(m_hWnd);
    MSG msg;
    auto going = [&] { return ContinueModal() && IsWindow(m_hWnd); };
    while (going())
    {
        while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (showOnIdle)
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showOnIdle = false;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && parent && idleCount == 0)
                ::SendMessageW(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            ++idleCount;
            if (!(dwFlags & MLF_NOKICKIDLE))
                RunMessageLoopIdleHook();
            idle = false;
            if (!going())
                break;
        }
        if (!going())
            break;
        if (!AfxPumpMessage())
        {
            // WM_QUIT ends the modal loop; the outer loop sees it again.
            PostQuitMessage(static_cast<int>(AfxGetLastMessage()->wParam));
            m_nFlags &= ~WF_MODALLOOP;
            return -1;
        }
        MSG* last = const_cast<MSG*>(AfxGetLastMessage());
        CWinApp* app = AfxGetApp();
        if (app ? app->IsIdleMessage(last) : (last->message != WM_PAINT && last->message != WM_SYSTIMER))
        {
            idle = true;
            idleCount = 0;
        }
    }
    m_nFlags &= ~WF_MODALLOOP;
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    }
}

// ---- Data exchange ----------------------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange* pDX)
{
    (void)pDX;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // Controls changed by the exchange do not call back into the screen.
    HWND previous = t_lockout;
    t_lockout = m_hWnd;
    DoDataExchange(&dx);
    t_lockout = previous;
    return dx.m_bFailed ? FALSE : TRUE;
}

// ---- Family ----------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    while (h && (GetWindowLongW(h, GWL_STYLE) & static_cast<LONG>(WS_CHILD)))
        h = ::GetParent(h);
    return FromHandle(h);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
    {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

HWND CWnd::GetSafeOwner_(HWND hParent)
{
    HWND h = hParent;
    if (!h)
    {
        CWnd* main = AfxGetMainWnd();
        h = main ? main->m_hWnd : nullptr;
    }
    while (h && (GetWindowLongW(h, GWL_STYLE) & static_cast<LONG>(WS_CHILD)))
        h = ::GetParent(h);
    return h;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    for (HWND c : children)
    {
        if (!IsWindow(c))
            continue;
        ::SendMessageW(c, message, wParam, lParam);
        if (bDeep && IsWindow(c))
            CWnd::FromHandle(c)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

// ---- State ----------------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCWSTR text)
{
    ::SetWindowTextW(m_hWnd, text ? text : L"");
}

int CWnd::GetWindowText(LPWSTR buffer, int maxCount) const
{
    return ::GetWindowTextW(m_hWnd, buffer, maxCount);
}

void CWnd::GetWindowText(std::wstring& text) const
{
    int length = ::GetWindowTextLengthW(m_hWnd);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    int got = ::GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    text.assign(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLengthW(m_hWnd);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT nFlags)
{
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT nFlags)
{
    DWORD style = GetExStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}
CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}
BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}
void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(const RECT* rect, BOOL bRepaint)
{
    if (rect)
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                     bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}
void CWnd::GetWindowRect(RECT* rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(RECT* rect) const
{
    ::GetClientRect(m_hWnd, rect);
}
void CWnd::ClientToScreen(POINT* point) const
{
    ::ClientToScreen(m_hWnd, point);
}
void CWnd::ClientToScreen(RECT* rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}
void CWnd::ScreenToClient(POINT* point) const
{
    ::ScreenToClient(m_hWnd, point);
}
void CWnd::ScreenToClient(RECT* rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}
void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(const RECT* rect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, rect, bErase);
}
void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT area{};
    HWND relative = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
    if (GetStyle() & WS_CHILD)
    {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
    }
    else
    {
        if (!relative)
            relative = ::GetWindow(m_hWnd, GW_OWNER);
        if (relative && ::IsWindowVisible(relative))
            ::GetWindowRect(relative, &area);
        else
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    ::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - w) / 2,
                   area.top + (area.bottom - area.top - h) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Dialog items ------------------------------------------------------------------------------------

void CWnd::SetDlgItemText(int nID, LPCWSTR text)
{
    ::SetDlgItemTextW(m_hWnd, nID, text ? text : L"");
}
int CWnd::GetDlgItemText(int nID, LPWSTR buffer, int maxCount) const
{
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, buffer, maxCount));
}
int CWnd::GetDlgItemText(int nID, std::wstring& text) const
{
    text.clear();
    HWND c = ::GetDlgItem(m_hWnd, nID);
    if (!c)
        return 0;
    FromHandle(c)->GetWindowText(text);
    return static_cast<int>(text.size());
}
void CWnd::SetDlgItemInt(int nID, UINT value, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, value, bSigned);
}
UINT CWnd::GetDlgItemInt(int nID, BOOL* pTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, pTrans, bSigned);
}
void CWnd::CheckDlgButton(int nID, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nID, nCheck);
}
UINT CWnd::IsDlgButtonChecked(int nID) const
{
    return ::IsDlgButtonChecked(m_hWnd, nID);
}
void CWnd::CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck)
{
    ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck);
}
int CWnd::GetCheckedRadioButton(int nIDFirst, int nIDLast)
{
    for (int id = nIDFirst; id <= nIDLast; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    return 0;
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

// ---- Default handlers -------------------------------------------------------------------------------------

int CWnd::OnCreate(CREATESTRUCT*)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(HDC)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, POINT)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, POINT)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, POINT)
{
    Default();
}
void CWnd::OnMouseMove(UINT, POINT)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* mis)
{
    HWND control =
        ControlOf(WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(mis), m_hWnd);
    if (control && ReflectToChild(control, WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl),
                                  reinterpret_cast<LPARAM>(mis), nullptr))
        return;
    Default();
}
void CWnd::OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* dis)
{
    HWND control = ControlOf(WM_DRAWITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(dis), m_hWnd);
    if (control && ReflectToChild(control, WM_DRAWITEM, static_cast<WPARAM>(nIDCtl),
                                  reinterpret_cast<LPARAM>(dis), nullptr))
        return;
    Default();
}
HBRUSH CWnd::OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT result = 0;
    if (pWnd && pWnd->m_hWnd != m_hWnd &&
        ReflectToChild(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor, reinterpret_cast<WPARAM>(hdc),
                       reinterpret_cast<LPARAM>(pWnd->m_hWnd), &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnHScroll(UINT, UINT, CWnd* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CWnd* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}
void CWnd::OnSettingChange(UINT, LPCWSTR)
{
    Default();
}
BOOL CWnd::OnQueryNewPalette()
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnPaletteChanged(CWnd*)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
