#include <cwchar>
#include <cwctype>
#include <map>
#include <mutex>
#include <platform/GdiText.h>
#include <platform/Resources.h>
#include <platform/controls/Button.h>
#include <platform/controls/CommonControls.h>
#include <platform/controls/Edit.h>
#include <platform/framework/DialogManager.h>
#include <platform/framework/IdleHook.h>
#include <platform/framework/Wnd.h>
#include <vector>

namespace
{
struct DialogState
{
    UINT defId = 0;
    HWND savedFocus = nullptr;
    bool ending = false;
    bool modal = false;
    INT_PTR result = 0;
    int baseX = 0;
    int baseY = 0;
    HFONT font = nullptr;
};

std::mutex g_mutex;
std::map<HWND, DialogState>& States()
{
    static std::map<HWND, DialogState> states;
    return states;
}

// Runs f on the state of the dialog under the lock; false for an unknown one.
template <class F> bool WithState(HWND dialog, F f)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = States().find(dialog);
    if (it == States().end())
        return false;
    f(it->second);
    return true;
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A framework dialog object waiting for this window takes it over before
    // its first message; the message then goes through the object.
    if (AfxAttachCreatingWindow(hwnd))
        return CallWindowProcW(&AfxWndProc, hwnd, message, wParam, lParam);
    return DefDlgProcW(hwnd, message, wParam, lParam);
}

void RegisterDialogClass()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       WNDCLASSW wc{};
                       wc.style = CS_DBLCLKS;
                       wc.lpfnWndProc = &DialogClassProc;
                       wc.cbWndExtra = DLGWINDOWEXTRA;
                       wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_STATIC + 1));
                       wc.lpszClassName = WC_DIALOG;
                       RegisterClassW(&wc);
                   });
}

DWORD Style(HWND w)
{
    return static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
}

// Visible and enabled by the control's own style bits: a dialog walks its
// controls before it is shown.
bool Usable(HWND w)
{
    DWORD s = Style(w);
    return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// The controls of the dialog in tab order: children in z-order, with the
// children of WS_EX_CONTROLPARENT containers in their container's place.
void Collect(HWND parent, std::vector<HWND>& out)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    {
        if (static_cast<DWORD>(GetWindowLongW(c, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT)
        {
            if (Usable(c))
                Collect(c, out);
        }
        else
            out.push_back(c);
    }
}

// The entry of the list that is control or holds it (the edit inside a
// combo box stands for the combo box); -1 when none.
int IndexOf(const std::vector<HWND>& list, HWND dialog, HWND control)
{
    for (HWND w = control; w && w != dialog; w = GetParent(w))
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == w)
                return static_cast<int>(i);
    return -1;
}

UINT DialogCode(HWND control, const MSG* msg)
{
    return static_cast<UINT>(
        SendMessageW(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

void SetButtonType(HWND button, DWORD type)
{
    DWORD style = Style(button);
    if ((style & BS_TYPEMASK) == type)
        return;
    SendMessageW(button, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | type, TRUE);
}

// The look of the default button follows the focus: a focused push button
// shows as the default; elsewhere the dialog's own default button does.
void UpdateDefaultLook(HWND dialog, HWND focus)
{
    UINT focusCode = focus ? DialogCode(focus, nullptr) : 0;
    bool focusIsPush = (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    UINT defId = 0;
    WithState(dialog, [&](DialogState& s) { defId = s.defId; });
    HWND def = defId ? GetDlgItem(dialog, static_cast<int>(defId)) : nullptr;
    HWND shown = focusIsPush ? focus : def;
    std::vector<HWND> list;
    Collect(dialog, list);
    for (HWND c : list)
    {
        UINT code = DialogCode(c, nullptr);
        if (c != shown && (code & DLGC_DEFPUSHBUTTON))
            SetButtonType(c, BS_PUSHBUTTON);
    }
    if (shown && (DialogCode(shown, nullptr) & DLGC_UNDEFPUSHBUTTON))
        SetButtonType(shown, BS_DEFPUSHBUTTON);
}

void DialogSetFocus(HWND dialog, HWND control)
{
    if (!control)
        return;
    SetFocus(control);
    if (DialogCode(control, nullptr) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
    UpdateDefaultLook(dialog, control);
}

bool IsReturningValueMessage(UINT message)
{
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

// Base units of a font: the average width of the letters and the height.
void BaseUnits(HFONT font, int* x, int* y)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    TEXTMETRICW tm{};
    GetTextExtentPoint32W(dc, letters, 52, &size);
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    *x = (size.cx / 26 + 1) / 2;
    *y = tm.tmHeight;
    if (*x <= 0)
        *x = 4;
    if (*y <= 0)
        *y = 8;
}

int MulDivInt(int value, int mul, int div)
{
    long long v = static_cast<long long>(value) * mul;
    return static_cast<int>(v >= 0 ? (v + div / 2) / div : (v - div / 2) / div);
}

std::wstring TemplateText(HINSTANCE instance, unsigned id, const std::wstring& fallback)
{
    if (id != 0)
    {
        wchar_t buffer[512];
        if (LoadStringW(instance, id, buffer, 512) > 0)
            return buffer;
    }
    return fallback;
}

void DestroyState(HWND dialog)
{
    HFONT font = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = States().find(dialog);
        if (it == States().end())
            return;
        font = it->second.font;
        States().erase(it);
    }
    if (font)
        DeleteObject(font);
}

thread_local MessageLoopIdleHook t_idleHook;
} // namespace

MessageLoopIdleHook SetMessageLoopIdleHook(MessageLoopIdleHook hook)
{
    MessageLoopIdleHook previous = std::move(t_idleHook);
    t_idleHook = std::move(hook);
    return previous;
}

void RunMessageLoopIdleHook()
{
    if (t_idleHook)
    {
        // A copy, so that the hook may replace itself.
        MessageLoopIdleHook hook = t_idleHook;
        hook();
    }
}

LONG GetDialogBaseUnits()
{
    int x = 0, y = 0;
    BaseUnits(nullptr, &x, &y);
    return static_cast<LONG>(MAKELONG(static_cast<unsigned>(x), static_cast<unsigned>(y)));
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    if (!rect)
        return FALSE;
    int bx = 0, by = 0;
    if (!WithState(dialog,
                   [&](DialogState& s)
                   {
                       bx = s.baseX;
                       by = s.baseY;
                   }))
        return FALSE;
    rect->left = MulDivInt(rect->left, bx, 4);
    rect->right = MulDivInt(rect->right, bx, 4);
    rect->top = MulDivInt(rect->top, by, 8);
    rect->bottom = MulDivInt(rect->bottom, by, 8);
    return TRUE;
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC dialogProc,
                                LPARAM initParam)
{
    if (!t)
        return nullptr;
    RegisterDialogClass();
    // A template names its controls by class; the standard ones must exist
    // before the first dialog, whoever made it.
    RegisterControlClasses();

    HFONT font = nullptr;
    if ((t->style & DS_SETFONT) && !t->fontName.empty() && t->fontPointSize > 0)
    {
        LOGFONTW lf{};
        int dpi = 96;
        HDC dc = GetDC(nullptr);
        dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        lf.lfHeight = -MulDivInt(t->fontPointSize, dpi, 72);
        lf.lfWeight = 400;
        std::wcsncpy(lf.lfFaceName, t->fontName.c_str(), LF_FACESIZE - 1);
        font = CreateFontIndirectW(&lf);
    }
    int bx = 0, by = 0;
    BaseUnits(font, &bx, &by);
    auto mapX = [&](int v) { return MulDivInt(v, bx, 4); };
    auto mapY = [&](int v) { return MulDivInt(v, by, 8); };

    DWORD style = t->style;
    DWORD exStyle = t->exStyle;
    if (style & DS_CONTROL)
    {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    const bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;

    RECT r{0, 0, mapX(t->cx), mapY(t->cy)};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    int x = mapX(t->x) + r.left;
    int y = mapY(t->y) + r.top;
    if (style & DS_CENTER)
    {
        RECT area{};
        if ((style & WS_CHILD) && parent)
            GetClientRect(parent, &area);
        else
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        x = area.left + (area.right - area.left - width) / 2;
        y = area.top + (area.bottom - area.top - height) / 2;
    }
    else if (!(style & WS_CHILD) && parent && !(style & DS_ABSALIGN))
    {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        x += origin.x;
        y += origin.y;
    }

    std::wstring caption = TemplateText(instance, t->captionId, t->caption);
    HWND dialog = CreateWindowExW(exStyle, WC_DIALOG, caption.c_str(), style, x, y, width, height, parent,
                                  nullptr, instance, nullptr);
    if (!dialog)
    {
        if (font)
            DeleteObject(font);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        DialogState& state = States()[dialog];
        state.baseX = bx;
        state.baseY = by;
        state.font = font;
    }
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogProc));
    if (font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    UINT defId = 0;
    for (const DialogItemTemplate& item : t->items)
    {
        std::wstring text = TemplateText(instance, item.textId, item.text);
        HWND control =
            CreateWindowExW(item.exStyle, item.className.c_str(), text.c_str(), item.style | WS_CHILD,
                            mapX(item.x), mapY(item.y), mapX(item.cx), mapY(item.cy), dialog,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance, nullptr);
        if (!control)
        {
            // A dialog without one of its controls would act on a control
            // that is not there; it is not made at all.
            DestroyWindow(dialog);
            return nullptr;
        }
        if (font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (defId == 0 && wcscasecmp(item.className.c_str(), WC_BUTTON) == 0 &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            defId = item.id;
    }
    WithState(dialog, [&](DialogState& s) { s.defId = defId; });

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT focus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    if (!IsWindow(dialog))
        return nullptr;
    if (focus && first && IsWindow(first))
        DialogSetFocus(dialog, first);
    if (visible)
    {
        ShowWindow(dialog, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return dialog;
}

HWND CreateDialogParamW(HINSTANCE instance, unsigned templateId, HWND parent, DLGPROC dialogProc,
                        LPARAM initParam)
{
    return CreateDialogIndirectParamW(instance, FindDialogTemplate(templateId), parent, dialogProc,
                                      initParam);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC dialogProc,
                                LPARAM initParam)
{
    bool ownerDisabled = false;
    if (owner && IsWindow(owner) && IsWindowEnabled(owner))
    {
        EnableWindow(owner, FALSE);
        ownerDisabled = true;
    }
    HWND dialog = CreateDialogIndirectParamW(instance, t, owner, dialogProc, initParam);
    if (!dialog)
    {
        if (ownerDisabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    WithState(dialog, [](DialogState& s) { s.modal = true; });
    bool idleMessage = t && !(t->style & DS_NOIDLEMSG);
    bool quit = false;
    int quitCode = 0;
    auto ending = [&]
    {
        bool end = true;
        WithState(dialog, [&](DialogState& s) { end = s.ending; });
        return end || !IsWindow(dialog);
    };
    bool firstIdle = true;
    while (!ending())
    {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (firstIdle && !IsWindowVisible(dialog))
            {
                ShowWindow(dialog, SW_SHOWNORMAL);
                UpdateWindow(dialog);
            }
            firstIdle = false;
            if (idleMessage && owner)
                SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
            RunMessageLoopIdleHook();
            if (ending())
                break;
        }
        if (!GetMessageW(&msg, nullptr, 0, 0))
        {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (!IsDialogMessageW(dialog, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    INT_PTR result = -1;
    WithState(dialog, [&](DialogState& s) { result = s.ending ? s.result : -1; });
    // The owner comes back before the dialog goes, so that activation
    // returns to it.
    if (ownerDisabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (quit)
        PostQuitMessage(quitCode);
    return result;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, unsigned templateId, HWND owner, DLGPROC dialogProc,
                        LPARAM initParam)
{
    return DialogBoxIndirectParamW(instance, FindDialogTemplate(templateId), owner, dialogProc, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    bool modal = false;
    if (!WithState(dialog,
                   [&](DialogState& s)
                   {
                       s.ending = true;
                       s.result = result;
                       modal = s.modal;
                   }))
        return FALSE;
    if (!modal)
        ShowWindow(dialog, SW_HIDE);
    // Wakes a loop that waits for messages.
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}

BOOL IsDialogEnding(HWND dialog)
{
    bool ending = false;
    WithState(dialog, [&](DialogState& s) { ending = s.ending; });
    return ending;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (proc)
    {
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (handled)
            return IsReturningValueMessage(message) ? handled : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    }
    switch (message)
    {
    case WM_INITDIALOG:
        return 0;
    case DM_GETDEFID:
    {
        UINT id = 0;
        WithState(dialog, [&](DialogState& s) { id = s.defId; });
        return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
        WithState(dialog, [&](DialogState& s) { s.defId = static_cast<UINT>(wParam); });
        UpdateDefaultLook(dialog, GetFocus());
        return TRUE;
    case WM_NEXTDLGCTL:
    {
        HWND target = LOWORD(static_cast<uintptr_t>(lParam))
                          ? reinterpret_cast<HWND>(wParam)
                          : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target && (target == dialog || IsChild(dialog, target)))
            DialogSetFocus(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
        {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                WithState(dialog, [&](DialogState& s) { s.savedFocus = focus; });
            return 0;
        }
        [[fallthrough]];
    case WM_SETFOCUS:
    {
        HWND current = GetFocus();
        if (message == WM_ACTIVATE && current && IsChild(dialog, current))
            return 0; // the dialog placed the focus itself
        HWND saved = nullptr;
        WithState(dialog, [&](DialogState& s) { saved = s.savedFocus; });
        if (!(saved && IsWindow(saved) && IsChild(dialog, saved) && IsWindowEnabled(saved)))
            saved = GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (saved)
            SetFocus(saved);
        else if (message == WM_ACTIVATE)
            SetFocus(dialog);
        return 0;
    }
    case WM_SHOWWINDOW:
        if (!wParam)
        {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                WithState(dialog, [&](DialogState& s) { s.savedFocus = focus; });
        }
        return DefWindowProcW(dialog, message, wParam, lParam);
    case WM_CLOSE:
    {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            return 0;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NCDESTROY:
    {
        LRESULT r = DefWindowProcW(dialog, message, wParam, lParam);
        DestroyState(dialog);
        return r;
    }
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

BOOL IsDialogMessageW(HWND dialog, MSG* msg)
{
    if (!dialog || !msg || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    HWND focus = msg->hwnd;
    if (msg->message == WM_KEYDOWN)
    {
        UINT code = DialogCode(focus, msg);
        if (!(code & DLGC_WANTMESSAGE))
        {
            switch (static_cast<int>(msg->wParam))
            {
            case VK_TAB:
                if (code & DLGC_WANTTAB)
                    break;
                DialogSetFocus(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
            {
                if (code & DLGC_WANTARROWS)
                    break;
                bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                // Labels and group boxes of the group cannot take the focus.
                HWND next = GetNextDlgGroupItem(dialog, focus, back);
                for (int guard = 0;
                     next && next != focus && guard < 256 && (DialogCode(next, nullptr) & DLGC_STATIC);
                     ++guard)
                    next = GetNextDlgGroupItem(dialog, next, back);
                if (next && next != focus)
                {
                    DialogSetFocus(dialog, next);
                    if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON)
                        SendMessageW(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            case VK_RETURN:
            {
                HWND button = nullptr;
                int id = IDOK;
                if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                {
                    button = focus;
                    id = GetDlgCtrlID(focus);
                }
                else
                {
                    LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
                    if (HIWORD(static_cast<uintptr_t>(def)) == DC_HASDEFID)
                        id = LOWORD(static_cast<uintptr_t>(def));
                    button = GetDlgItem(dialog, id);
                }
                if (button && !IsWindowEnabled(button))
                    return TRUE;
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
                return TRUE;
            }
            case VK_ESCAPE:
            {
                HWND cancel = GetDlgItem(dialog, IDCANCEL);
                if (cancel && !IsWindowEnabled(cancel))
                    return TRUE;
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(cancel));
                return TRUE;
            }
            default:
                break;
            }
        }
    }
    else if (msg->message == WM_CHAR)
    {
        // The characters of keys the dialog took at key-down do not reach
        // the control unless it asked for them.
        UINT code = DialogCode(focus, msg);
        int ch = static_cast<int>(msg->wParam);
        if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTCHARS)))
        {
            if ((ch == VK_TAB && !(code & DLGC_WANTTAB)) || ch == VK_RETURN || ch == VK_ESCAPE)
                return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> list;
    Collect(dialog, list);
    auto candidate = [](HWND w) { return (Style(w) & WS_TABSTOP) && Usable(w); };
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    int start = control ? IndexOf(list, dialog, control) : -1;
    if (start < 0)
    {
        for (int k = 0; k < n; ++k)
        {
            HWND w = list[previous ? n - 1 - k : k];
            if (candidate(w))
                return w;
        }
        return nullptr;
    }
    for (int k = 1; k <= n; ++k)
    {
        int i = ((start + (previous ? -k : k)) % n + n) % n;
        if (candidate(list[i]))
            return list[i];
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all;
    Collect(dialog, all);
    int index = control ? IndexOf(all, dialog, control) : -1;
    if (index < 0)
    {
        for (HWND w : all)
            if (Usable(w))
                return w;
        return nullptr;
    }
    HWND item = all[index];
    // The group: the siblings from the nearest one with WS_GROUP up to the
    // next one with WS_GROUP.
    std::vector<HWND> siblings;
    for (HWND c = GetWindow(GetParent(item), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        siblings.push_back(c);
    int pos = 0;
    while (siblings[pos] != item)
        ++pos;
    int first = pos;
    while (first > 0 && !(Style(siblings[first]) & WS_GROUP))
        --first;
    int last = pos + 1;
    while (last < static_cast<int>(siblings.size()) && !(Style(siblings[last]) & WS_GROUP))
        ++last;
    const int size = last - first;
    for (int k = 1; k < size; ++k)
    {
        int i = first + ((pos - first + (previous ? -k : k)) % size + size) % size;
        if (Usable(siblings[i]))
            return siblings[i];
    }
    return item;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextW(c, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferChars)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c)
    {
        if (buffer && bufferChars > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(c, buffer, bufferChars));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    wchar_t text[32];
    if (isSigned)
        std::swprintf(text, 32, L"%d", static_cast<int>(value));
    else
        std::swprintf(text, 32, L"%u", value);
    return SetDlgItemTextW(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    wchar_t text[64];
    if (GetDlgItemTextW(dialog, id, text, 64) == 0)
        return 0;
    const wchar_t* p = text;
    while (std::iswspace(*p))
        ++p;
    bool negative = false;
    if (*p == L'-' || *p == L'+')
    {
        negative = *p == L'-';
        if (negative && !isSigned)
            return 0;
        ++p;
    }
    if (!std::iswdigit(*p))
        return 0;
    unsigned long long v = 0;
    while (std::iswdigit(*p))
    {
        v = v * 10 + static_cast<unsigned>(*p - L'0');
        if (v > 0xFFFFFFFFull)
            return 0;
        ++p;
    }
    while (std::iswspace(*p))
        ++p;
    if (*p)
        return 0;
    if (isSigned && (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessageW(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessageW(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(dialog, id, id == checkId ? 1u : 0u);
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageW(c, message, wParam, lParam) : 0;
}

namespace
{
DialogTemplateFinder g_finder = nullptr;
}

DialogTemplateFinder SetDialogTemplateFinder(DialogTemplateFinder finder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    DialogTemplateFinder previous = g_finder;
    g_finder = finder;
    return previous;
}

const DialogTemplate* FindDialogTemplate(unsigned templateId)
{
    DialogTemplateFinder finder;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        finder = g_finder;
    }
    return finder ? finder(templateId) : nullptr;
}
