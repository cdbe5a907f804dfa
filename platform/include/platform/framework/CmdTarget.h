#pragma once
// Command targets and their message maps.
//
// A message map is a static table that a class fills between
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP; each row names what it answers (a
// window message, a command id or id range with a notification code, a
// WM_NOTIFY code from a control id or range, or a notification reflected
// back to the control that sent it) and a small function that calls the
// class's member with the message's parameters unpacked. A class's table
// links to its base class's table, so a lookup runs from the most derived
// class towards CCmdTarget and the first matching row wins.
//
// OnCmdMsg is the command router: the base version looks the command up in
// the object's own tables; frames, views and documents override it to hand
// the command on in the framework's order (see FrameWnd.h).
#include <cstddef>
#include <functional>
#include <platform/WindowMessages.h>
#include <platform/framework/RuntimeClass.h>
#include <string>

class CCmdTarget;
class CCmdUI;

// What kind of row a message-map entry is.
enum class MessageEntryKind : unsigned char
{
    End,
    Message,        // a window message (message)
    Command,        // WM_COMMAND: ids firstId..lastId with notification code
    Notify,         // WM_NOTIFY: ids firstId..lastId with notification code
    ReflectCommand, // a WM_COMMAND notification reflected to the control
    ReflectNotify,  // a WM_NOTIFY reflected to the control
    ReflectMessage, // WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR... reflected
    UpdateCommandUI // the command's user-interface state (CCmdUI)
};

// The parameters a row's function receives.
struct MessageCall
{
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;               // command and notify rows: the control or command id
    int code = 0;              // command and notify rows: the notification code
    void* extra = nullptr;     // notify rows: the NMHDR; update rows: the CCmdUI
    LRESULT* result = nullptr; // where a row stores the message's result
};

// Calls the member; returns false when the row declines the message (the
// _EX forms), so that the lookup or the routing goes on.
using MessageEntryFunction = bool (*)(CCmdTarget* target, MessageCall& call);

struct MessageMapEntry
{
    MessageEntryKind kind;
    UINT message;
    int code;
    UINT firstId;
    UINT lastId;
    MessageEntryFunction function;
};

struct MessageMap
{
    const MessageMap* (*base)(); // null for the root
    const MessageMapEntry* entries;
};

// The data passed with a WM_NOTIFY command routed through OnCmdMsg
// (nCode = MAKELONG(notification code, WM_NOTIFY)).
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};
// Filled by OnCmdMsg when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
};

// Routing codes: a command; asking for a command's user-interface state.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;

    // Routes a command (nCode CN_COMMAND or a control notification code),
    // a notification (nCode = MAKELONG(code, WM_NOTIFY), pExtra an
    // AFX_NOTIFY) or a user-interface update (CN_UPDATE_COMMAND_UI, pExtra
    // a CCmdUI). With pHandlerInfo given, only reports whether a handler
    // exists. True when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

    // The first row of the object's tables that answers, walking from the
    // most derived class to the root; null when none.
    const MessageMapEntry* FindMessageEntry(MessageEntryKind kind, UINT message, int code, UINT id) const;

protected:
    // Runs every matching row in table order until one accepts the call.
    bool DispatchEntries(MessageEntryKind kind, UINT message, int code, UINT id, MessageCall& call);
};

// The user-interface state of one command, handed to ON_UPDATE_COMMAND_UI
// handlers.
class CCmdUI
{
public:
    UINT m_nID = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    BOOL m_bEnabled = TRUE;
    int m_nCheck = -1; // -1: not set
    std::wstring* m_pText = nullptr;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE)
    {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    virtual void SetCheck(int check = 1) { m_nCheck = check; }
    virtual void SetText(const wchar_t* text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Routes the update through target; when nobody handles it and
    // disableIfNoHandler is set, the command is disabled.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// ---- Building tables -------------------------------------------------------

#define DECLARE_MESSAGE_MAP()                                                                                \
public:                                                                                                      \
    static const MessageMap* GetThisMessageMap();                                                            \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const MessageMap* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const MessageMap* theClass::GetThisMessageMap()                                                          \
    {                                                                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const MessageMapEntry zyvEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    {                                                                                                        \
        MessageEntryKind::End, 0, 0, 0, 0, nullptr                                                           \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const MessageMap zyvMap = {&TheBaseClass::GetThisMessageMap, zyvEntries};                         \
    return &zyvMap;                                                                                          \
    }

#define ZYV_THIS(t) static_cast<ThisClass*>(t)

// ---- Commands and notifications ------------------------------------------------

// void member()
#define ON_COMMAND(zId, memberFxn)                                                                           \
    {MessageEntryKind::Command,                                                                              \
     WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(zId),                                                                                 \
     static_cast<UINT>(zId),                                                                                 \
     [](CCmdTarget* t, MessageCall&) -> bool                                                                 \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t));                                                                \
         return true;                                                                                        \
     }},
// BOOL member(UINT id): FALSE lets the routing go on.
#define ON_COMMAND_EX(zId, memberFxn)                                                                        \
    {MessageEntryKind::Command,                                                                              \
     WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(zId),                                                                                 \
     static_cast<UINT>(zId),                                                                                 \
     [](CCmdTarget* t, MessageCall& c) -> bool { return std::invoke(memberFxn, ZYV_THIS(t), c.id) != 0; }},
// void member(UINT id)
#define ON_COMMAND_RANGE(zFirstId, zLastId, memberFxn)                                                       \
    {MessageEntryKind::Command,                                                                              \
     WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(zFirstId),                                                                            \
     static_cast<UINT>(zLastId),                                                                             \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t), c.id);                                                          \
         return true;                                                                                        \
     }},
// void member(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(zId, memberFxn)                                                                 \
    {MessageEntryKind::UpdateCommandUI,                                                                      \
     WM_COMMAND,                                                                                             \
     CN_UPDATE_COMMAND_UI,                                                                                   \
     static_cast<UINT>(zId),                                                                                 \
     static_cast<UINT>(zId),                                                                                 \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t), static_cast<CCmdUI*>(c.extra));                                 \
         return !static_cast<CCmdUI*>(c.extra)->m_bContinueRouting;                                          \
     }},
// A control notification in WM_COMMAND: void member()
#define ON_CONTROL(zCode, zId, memberFxn)                                                                    \
    {MessageEntryKind::Command,                                                                              \
     WM_COMMAND,                                                                                             \
     static_cast<int>(zCode),                                                                                \
     static_cast<UINT>(zId),                                                                                 \
     static_cast<UINT>(zId),                                                                                 \
     [](CCmdTarget* t, MessageCall&) -> bool                                                                 \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t));                                                                \
         return true;                                                                                        \
     }},
// void member(UINT id)
#define ON_CONTROL_RANGE(zCode, zFirstId, zLastId, memberFxn)                                                \
    {MessageEntryKind::Command,                                                                              \
     WM_COMMAND,                                                                                             \
     static_cast<int>(zCode),                                                                                \
     static_cast<UINT>(zFirstId),                                                                            \
     static_cast<UINT>(zLastId),                                                                             \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t), c.id);                                                          \
         return true;                                                                                        \
     }},
#define ON_BN_CLICKED(zId, memberFxn) ON_CONTROL(0 /*BN_CLICKED*/, zId, memberFxn)
#define ON_EN_CHANGE(zId, memberFxn) ON_CONTROL(0x0300 /*EN_CHANGE*/, zId, memberFxn)
#define ON_EN_KILLFOCUS(zId, memberFxn) ON_CONTROL(0x0200 /*EN_KILLFOCUS*/, zId, memberFxn)
#define ON_EN_SETFOCUS(zId, memberFxn) ON_CONTROL(0x0100 /*EN_SETFOCUS*/, zId, memberFxn)
#define ON_CBN_SELCHANGE(zId, memberFxn) ON_CONTROL(1 /*CBN_SELCHANGE*/, zId, memberFxn)
#define ON_LBN_SELCHANGE(zId, memberFxn) ON_CONTROL(1 /*LBN_SELCHANGE*/, zId, memberFxn)

// WM_NOTIFY from control id: void member(NMHDR*, LRESULT*)
#define ON_NOTIFY(zCode, zId, memberFxn)                                                                     \
    {MessageEntryKind::Notify,                                                                               \
     WM_NOTIFY,                                                                                              \
     static_cast<int>(zCode),                                                                                \
     static_cast<UINT>(zId),                                                                                 \
     static_cast<UINT>(zId),                                                                                 \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t), static_cast<NMHDR*>(c.extra), c.result);                        \
         return true;                                                                                        \
     }},
// void member(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(zCode, zFirstId, zLastId, memberFxn)                                                 \
    {MessageEntryKind::Notify,                                                                               \
     WM_NOTIFY,                                                                                              \
     static_cast<int>(zCode),                                                                                \
     static_cast<UINT>(zFirstId),                                                                            \
     static_cast<UINT>(zLastId),                                                                             \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t), c.id, static_cast<NMHDR*>(c.extra), c.result);                  \
         return true;                                                                                        \
     }},
// BOOL member(UINT id, NMHDR*, LRESULT*): FALSE lets the routing go on.
#define ON_NOTIFY_EX(zCode, zId, memberFxn)                                                                  \
    {MessageEntryKind::Notify,                                                                               \
     WM_NOTIFY,                                                                                              \
     static_cast<int>(zCode),                                                                                \
     static_cast<UINT>(zId),                                                                                 \
     static_cast<UINT>(zId),                                                                                 \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     { return std::invoke(memberFxn, ZYV_THIS(t), c.id, static_cast<NMHDR*>(c.extra), c.result) != 0; }},

// ---- Notifications reflected to the control that sent them ---------------------

// void member(NMHDR*, LRESULT*): the parent does not see the notification.
#define ON_NOTIFY_REFLECT(zCode, memberFxn)                                                                  \
    {MessageEntryKind::ReflectNotify,                                                                        \
     WM_NOTIFY,                                                                                              \
     static_cast<int>(zCode),                                                                                \
     0,                                                                                                      \
     0xFFFF,                                                                                                 \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t), static_cast<NMHDR*>(c.extra), c.result);                        \
         return true;                                                                                        \
     }},
// BOOL member(NMHDR*, LRESULT*): FALSE lets the parent handle it as well.
#define ON_NOTIFY_REFLECT_EX(zCode, memberFxn)                                                               \
    {MessageEntryKind::ReflectNotify,                                                                        \
     WM_NOTIFY,                                                                                              \
     static_cast<int>(zCode),                                                                                \
     0,                                                                                                      \
     0xFFFF,                                                                                                 \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     { return std::invoke(memberFxn, ZYV_THIS(t), static_cast<NMHDR*>(c.extra), c.result) != 0; }},
// void member()
#define ON_CONTROL_REFLECT(zCode, memberFxn)                                                                 \
    {MessageEntryKind::ReflectCommand,                                                                       \
     WM_COMMAND,                                                                                             \
     static_cast<int>(zCode),                                                                                \
     0,                                                                                                      \
     0xFFFF,                                                                                                 \
     [](CCmdTarget* t, MessageCall&) -> bool                                                                 \
     {                                                                                                       \
         std::invoke(memberFxn, ZYV_THIS(t));                                                                \
         return true;                                                                                        \
     }},
// BOOL member(): FALSE lets the parent handle it as well.
#define ON_CONTROL_REFLECT_EX(zCode, memberFxn)                                                              \
    {MessageEntryKind::ReflectCommand,                                                                       \
     WM_COMMAND,                                                                                             \
     static_cast<int>(zCode),                                                                                \
     0,                                                                                                      \
     0xFFFF,                                                                                                 \
     [](CCmdTarget* t, MessageCall&) -> bool { return std::invoke(memberFxn, ZYV_THIS(t)) != 0; }},
// void DrawItem-style member(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT()                                                                             \
    {MessageEntryKind::ReflectMessage,                                                                       \
     WM_DRAWITEM,                                                                                            \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         ZYV_THIS(t)->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(c.lParam));                                 \
         *c.result = TRUE;                                                                                   \
         return true;                                                                                        \
     }},
#define ON_WM_MEASUREITEM_REFLECT()                                                                          \
    {MessageEntryKind::ReflectMessage,                                                                       \
     WM_MEASUREITEM,                                                                                         \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         ZYV_THIS(t)->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(c.lParam));                           \
         *c.result = TRUE;                                                                                   \
         return true;                                                                                        \
     }},
// HBRUSH CtlColor(HDC, UINT ctlColor): a null brush lets the parent colour it.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    {MessageEntryKind::ReflectMessage,                                                                       \
     WM_CTLCOLOR,                                                                                            \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         HBRUSH b = ZYV_THIS(t)->CtlColor(reinterpret_cast<HDC>(c.wParam), static_cast<UINT>(c.id));         \
         if (!b)                                                                                             \
             return false;                                                                                   \
         *c.result = reinterpret_cast<LRESULT>(b);                                                           \
         return true;                                                                                        \
     }},

// ---- Window messages -------------------------------------------------------------

// LRESULT member(WPARAM, LPARAM), for any message number (private ones too).
#define ON_MESSAGE(zMessage, memberFxn)                                                                      \
    {MessageEntryKind::Message,                                                                              \
     static_cast<UINT>(zMessage),                                                                            \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         *c.result = std::invoke(memberFxn, ZYV_THIS(t), c.wParam, c.lParam);                                \
         return true;                                                                                        \
     }},
#define ON_REGISTERED_MESSAGE(zMessage, memberFxn) ON_MESSAGE(zMessage, memberFxn)

#define ZYV_ON_WM(zMessage, body)                                                                            \
    {MessageEntryKind::Message,                                                                              \
     zMessage,                                                                                               \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     [](CCmdTarget* t, MessageCall& c) -> bool                                                               \
     {                                                                                                       \
         (void)c;                                                                                            \
         body;                                                                                               \
         return true;                                                                                        \
     }},

// int OnCreate(CREATESTRUCT*): -1 ends the creation.
#define ON_WM_CREATE()                                                                                       \
    ZYV_ON_WM(WM_CREATE, *c.result = ZYV_THIS(t)->OnCreate(reinterpret_cast<CREATESTRUCT*>(c.lParam)))
#define ON_WM_DESTROY() ZYV_ON_WM(WM_DESTROY, ZYV_THIS(t)->OnDestroy())
#define ON_WM_CLOSE() ZYV_ON_WM(WM_CLOSE, ZYV_THIS(t)->OnClose())
#define ON_WM_PAINT() ZYV_ON_WM(WM_PAINT, ZYV_THIS(t)->OnPaint())
// BOOL OnEraseBkgnd(HDC)
#define ON_WM_ERASEBKGND()                                                                                   \
    ZYV_ON_WM(WM_ERASEBKGND, *c.result = ZYV_THIS(t)->OnEraseBkgnd(reinterpret_cast<HDC>(c.wParam)))
// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER() ZYV_ON_WM(WM_TIMER, ZYV_THIS(t)->OnTimer(static_cast<UINT_PTR>(c.wParam)))
// void OnSize(UINT type, int cx, int cy)
#define ON_WM_SIZE()                                                                                         \
    ZYV_ON_WM(WM_SIZE, ZYV_THIS(t)->OnSize(static_cast<UINT>(c.wParam), GET_X_LPARAM(c.lParam),              \
                                           GET_Y_LPARAM(c.lParam)))
// void OnActivate(UINT state, CWnd* other, BOOL minimized)
#define ON_WM_ACTIVATE()                                                                                     \
    ZYV_ON_WM(WM_ACTIVATE,                                                                                   \
              ZYV_THIS(t)->OnActivate(LOWORD(c.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)),  \
                                      HIWORD(c.wParam) != 0))
// void OnSetFocus(CWnd* old), void OnKillFocus(CWnd* next)
#define ON_WM_SETFOCUS()                                                                                     \
    ZYV_ON_WM(WM_SETFOCUS, ZYV_THIS(t)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
#define ON_WM_KILLFOCUS()                                                                                    \
    ZYV_ON_WM(WM_KILLFOCUS, ZYV_THIS(t)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
// void OnXxx(UINT flags, CPoint-like POINT)
#define ZYV_ON_MOUSE(zMessage, fn)                                                                           \
    ZYV_ON_WM(zMessage, ZYV_THIS(t)->fn(static_cast<UINT>(c.wParam),                                         \
                                        POINT{GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)}))
#define ON_WM_LBUTTONDOWN() ZYV_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZYV_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ZYV_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() ZYV_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
// void OnKeyDown(UINT key, UINT repeat, UINT flags), likewise OnKeyUp, OnChar
#define ZYV_ON_KEY(zMessage, fn)                                                                             \
    ZYV_ON_WM(zMessage, ZYV_THIS(t)->fn(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_KEYDOWN() ZYV_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ZYV_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ZYV_ON_KEY(WM_CHAR, OnChar)
// void OnMeasureItem(int id, MEASUREITEMSTRUCT*), void OnDrawItem(int id, DRAWITEMSTRUCT*)
#define ON_WM_MEASUREITEM()                                                                                  \
    ZYV_ON_WM(WM_MEASUREITEM, ZYV_THIS(t)->OnMeasureItem(static_cast<int>(c.wParam),                         \
                                                         reinterpret_cast<MEASUREITEMSTRUCT*>(c.lParam)))
#define ON_WM_DRAWITEM()                                                                                     \
    ZYV_ON_WM(WM_DRAWITEM, ZYV_THIS(t)->OnDrawItem(static_cast<int>(c.wParam),                               \
                                                   reinterpret_cast<DRAWITEMSTRUCT*>(c.lParam)))
// HBRUSH OnCtlColor(HDC, CWnd* control, UINT ctlColor), for the whole
// WM_CTLCOLOR* family.
#define ON_WM_CTLCOLOR()                                                                                     \
    ZYV_ON_WM(WM_CTLCOLOR,                                                                                   \
              *c.result = reinterpret_cast<LRESULT>(ZYV_THIS(t)->OnCtlColor(                                 \
                  reinterpret_cast<HDC>(c.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)),       \
                  static_cast<UINT>(c.id))))
// void OnSettingChange(UINT flags, LPCWSTR section)
#define ON_WM_SETTINGCHANGE()                                                                                \
    ZYV_ON_WM(WM_SETTINGCHANGE, ZYV_THIS(t)->OnSettingChange(static_cast<UINT>(c.wParam),                    \
                                                             reinterpret_cast<LPCWSTR>(c.lParam)))
#define ON_WM_WININICHANGE() ON_WM_SETTINGCHANGE()
// BOOL OnQueryNewPalette(), void OnPaletteChanged(CWnd* focus)
#define ON_WM_QUERYNEWPALETTE() ZYV_ON_WM(WM_QUERYNEWPALETTE, *c.result = ZYV_THIS(t)->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED()                                                                               \
    ZYV_ON_WM(WM_PALETTECHANGED,                                                                             \
              ZYV_THIS(t)->OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
// void OnHScroll(UINT code, UINT pos, CWnd* bar), likewise OnVScroll
#define ON_WM_HSCROLL()                                                                                      \
    ZYV_ON_WM(WM_HSCROLL, ZYV_THIS(t)->OnHScroll(LOWORD(c.wParam), HIWORD(c.wParam),                         \
                                                 CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam))))
#define ON_WM_VSCROLL()                                                                                      \
    ZYV_ON_WM(WM_VSCROLL, ZYV_THIS(t)->OnVScroll(LOWORD(c.wParam), HIWORD(c.wParam),                         \
                                                 CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam))))
// void OnShowWindow(BOOL show, UINT status)
#define ON_WM_SHOWWINDOW()                                                                                   \
    ZYV_ON_WM(WM_SHOWWINDOW, ZYV_THIS(t)->OnShowWindow(c.wParam != 0, static_cast<UINT>(c.lParam)))
