#include <atomic>
#include <mutex>
#include <platform/DebugOutput.h>
#include <platform/GdiText.h>
#include <platform/MessageBox.h>
#include <platform/Resources.h>
#include <platform/Sync.h>
#include <platform/controls/Button.h>
#include <platform/controls/CommonControls.h>
#include <platform/controls/Static.h>
#include <platform/framework/DialogManager.h>
#include <platform/framework/WinApp.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
std::atomic<uint32_t> declaredUiThread{0};

// Scripts are used by the user-interface thread only (boxes of other
// threads are refused before a script is asked), so the stack needs no lock.
MessageBoxScript* currentScript = nullptr;

struct ButtonSpec
{
    int id;
    const wchar_t* text;
};

// The buttons of each type code, left to right; empty for unknown codes.
std::vector<ButtonSpec> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK)
    {
    case MB_OK:
        return {{IDOK, L"OK"}};
    case MB_OKCANCEL:
        return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, L"&Abort"}, {IDRETRY, L"&Retry"}, {IDIGNORE, L"&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, L"&Yes"}, {IDNO, L"&No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO:
        return {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, L"&Retry"}, {IDCANCEL, L"Cancel"}};
    case MB_CANCELTRYCONTINUE:
        return {{IDCANCEL, L"Cancel"}, {IDTRYAGAIN, L"&Try Again"}, {IDCONTINUE, L"&Continue"}};
    default:
        return {};
    }
}

int DefaultButtonOf(UINT type)
{
    auto buttons = ButtonsOf(type);
    std::size_t index = (type & MB_DEFMASK) >> 8;
    // A default beyond the last button falls back to the first, as the
    // system box does.
    if (index >= buttons.size())
        index = 0;
    return buttons.empty() ? 0 : buttons[index].id;
}

// What Escape and the close command give: Cancel when there is one, OK when
// it is the only button, nothing otherwise.
int EscapeResultOf(UINT type)
{
    auto buttons = ButtonsOf(type);
    for (const auto& b : buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    if (buttons.size() == 1 && buttons[0].id == IDOK)
        return IDOK;
    return 0;
}

struct BoxState
{
    std::wstring text;
    UINT type = 0;
};

constexpr int kMargin = 6;
constexpr int kIconSize = 24;
constexpr int kButtonGap = 4;
constexpr int kButtonMinWidth = 44;

HFONT DialogFont(HWND dialog)
{
    return reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
}

// Places the text, icon and buttons and sizes the box around them, within
// the screen: the text wraps at word breaks to fit.
void LayOut(HWND dialog, const BoxState& box)
{
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HDC dc = GetDC(dialog);
    HGDIOBJ oldFont = SelectObject(dc, DialogFont(dialog));

    auto buttons = ButtonsOf(box.type);
    int buttonHeight = 0;
    int buttonWidth = kButtonMinWidth;
    for (const auto& b : buttons)
    {
        SIZE size{};
        std::wstring label;
        for (const wchar_t* p = b.text; *p; ++p)
            if (*p != L'&')
                label += *p;
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
        buttonWidth = std::max(buttonWidth, static_cast<int>(size.cx) + 12);
        buttonHeight = std::max(buttonHeight, static_cast<int>(size.cy) + 8);
    }
    int rowWidth = static_cast<int>(buttons.size()) * buttonWidth +
                   static_cast<int>(buttons.size() > 0 ? buttons.size() - 1 : 0) * kButtonGap;

    bool hasIcon = (box.type & MB_ICONMASK) != 0;
    int iconSpace = hasIcon ? kIconSize + kMargin : 0;

    RECT frame{0, 0, 200, 100};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    int frameX = (frame.right - frame.left) - 200;
    int frameY = (frame.bottom - frame.top) - 100;

    int maxClientWidth = std::max(80, screenWidth - 8 - frameX);
    int maxTextWidth = std::max(20, maxClientWidth - 2 * kMargin - iconSpace);
    RECT textRect{0, 0, maxTextWidth, 0};
    if (box.text.empty())
        SetRect(&textRect, 0, 0, 0, 0);
    else
        DrawTextW(dc, box.text.c_str(), static_cast<int>(box.text.size()), &textRect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int textWidth = std::min(maxTextWidth, static_cast<int>(textRect.right - textRect.left));
    int textHeight = static_cast<int>(textRect.bottom - textRect.top);

    SelectObject(dc, oldFont);
    ReleaseDC(dialog, dc);

    int contentWidth = std::max(iconSpace + textWidth, rowWidth);
    int clientWidth = std::min(maxClientWidth, contentWidth + 2 * kMargin);
    int upperHeight = std::max(hasIcon ? kIconSize : 0, textHeight);
    int maxTextHeight = std::max(buttonHeight, screenHeight - 8 - frameY - buttonHeight - 3 * kMargin);
    textHeight = std::min(textHeight, maxTextHeight);
    upperHeight = std::min(upperHeight, maxTextHeight);
    int clientHeight = kMargin + upperHeight + kMargin + buttonHeight + kMargin;

    int width = clientWidth + frameX, height = clientHeight + frameY;
    SetWindowPos(dialog, nullptr, (screenWidth - width) / 2, std::max(0, (screenHeight - height) / 2), width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);

    if (HWND icon = GetDlgItem(dialog, IDC_MESSAGEBOX_ICON))
        MoveWindow(icon, kMargin, kMargin, kIconSize, kIconSize, FALSE);
    if (HWND text = GetDlgItem(dialog, IDC_MESSAGEBOX_TEXT))
        MoveWindow(text, kMargin + iconSpace, kMargin + (upperHeight - textHeight) / 2,
                   clientWidth - 2 * kMargin - iconSpace, textHeight, FALSE);
    int x = (clientWidth - rowWidth) / 2;
    int y = clientHeight - kMargin - buttonHeight;
    for (const auto& b : buttons)
    {
        if (HWND button = GetDlgItem(dialog, b.id))
            MoveWindow(button, x, y, buttonWidth, buttonHeight, FALSE);
        x += buttonWidth + kButtonGap;
    }
}

void DrawIconShape(HDC dc, const RECT& r, UINT icon)
{
    COLORREF fill = RGB(0, 90, 200);
    const wchar_t* mark = L"i";
    if (icon == MB_ICONHAND)
    {
        fill = RGB(200, 30, 30);
        mark = L"X";
    }
    else if (icon == MB_ICONQUESTION)
        mark = L"?";
    else if (icon == MB_ICONEXCLAMATION)
    {
        fill = RGB(240, 190, 0);
        mark = L"!";
    }
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (icon == MB_ICONEXCLAMATION)
    {
        POINT triangle[3] = {
            {(r.left + r.right) / 2, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        Polygon(dc, triangle, 3);
    }
    else
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    RECT markRect = r;
    if (icon == MB_ICONEXCLAMATION)
        markRect.top += 4;
    DrawTextW(dc, mark, -1, &markRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

INT_PTR MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = reinterpret_cast<BoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message)
    {
    case WM_INITDIALOG:
    {
        box = reinterpret_cast<BoxState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        LayOut(dialog, *box);
        int def = DefaultButtonOf(box->type);
        SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(def), 0);
        if (HWND button = GetDlgItem(dialog, def))
            SetFocus(button);
        return FALSE;
    }
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!box || !item)
            return FALSE;
        if (item->CtlID == static_cast<UINT>(IDC_MESSAGEBOX_TEXT))
        {
            RECT r = item->rcItem;
            SetBkMode(item->hDC, TRANSPARENT);
            SetTextColor(item->hDC, GetSysColor(COLOR_WINDOWTEXT));
            HGDIOBJ old = SelectObject(item->hDC, DialogFont(dialog));
            UINT align = (box->type & MB_RIGHT) ? DT_RIGHT : DT_LEFT;
            DrawTextW(item->hDC, box->text.c_str(), static_cast<int>(box->text.size()), &r,
                      align | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(item->hDC, old);
            return TRUE;
        }
        if (item->CtlID == static_cast<UINT>(IDC_MESSAGEBOX_ICON))
        {
            DrawIconShape(item->hDC, item->rcItem, box->type & MB_ICONMASK);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
    {
        if (!box || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        int id = LOWORD(wParam);
        if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL))
        {
            // Escape or the close command: only a box that can be cancelled
            // (or has OK alone) ends this way.
            int escape = EscapeResultOf(box->type);
            if (escape)
                EndDialog(dialog, escape);
            return TRUE;
        }
        for (const auto& b : ButtonsOf(box->type))
            if (b.id == id)
            {
                EndDialog(dialog, id);
                return TRUE;
            }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

DialogTemplate BuildTemplate(const std::wstring& body, const std::wstring& caption, UINT type)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.exStyle = WS_EX_DLGMODALFRAME | ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
    t.cx = 120;
    t.cy = 50;
    t.caption = caption;
    if (type & MB_ICONMASK)
    {
        DialogItemTemplate icon;
        icon.className = WC_STATIC;
        icon.id = static_cast<unsigned>(IDC_MESSAGEBOX_ICON);
        icon.style = WS_CHILD | WS_VISIBLE | SS_OWNERDRAW;
        icon.cx = icon.cy = 10;
        t.items.push_back(icon);
    }
    DialogItemTemplate text;
    text.className = WC_STATIC;
    text.id = static_cast<unsigned>(IDC_MESSAGEBOX_TEXT);
    text.text = body;
    text.style = WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX;
    text.cx = 100;
    text.cy = 10;
    t.items.push_back(text);
    int def = DefaultButtonOf(type);
    bool first = true;
    for (const auto& b : ButtonsOf(type))
    {
        DialogItemTemplate button;
        button.className = WC_BUTTON;
        button.id = static_cast<unsigned>(b.id);
        button.text = b.text;
        button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (first ? WS_GROUP : 0) |
                       (b.id == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        button.cx = 30;
        button.cy = 12;
        t.items.push_back(button);
        first = false;
    }
    return t;
}

void Log(const wchar_t* what, const std::wstring& caption, const std::wstring& text)
{
    // Texts may be long; the log keeps the start of each, enough to tell
    // which box it was.
    std::wstring line = L"MessageBoxW: ";
    line += what;
    line += L" [";
    line += caption.substr(0, 80);
    line += L"] ";
    line += text.substr(0, 200);
    line += L"\n";
    OutputDebugText(line.c_str());
}
} // namespace

uint32_t SetUserInterfaceThread(uint32_t threadId)
{
    return declaredUiThread.exchange(threadId);
}

bool IsUserInterfaceThread()
{
    uint32_t declared = declaredUiThread.load();
    if (declared)
        return declared == CurrentThreadId();
    return CurrentThreadId() == static_cast<uint32_t>(::getpid());
}

MessageBoxScript::MessageBoxScript(bool showUnanswered) : showUnanswered_(showUnanswered)
{
    previous_ = currentScript;
    currentScript = this;
}

MessageBoxScript::~MessageBoxScript()
{
    // Unlinked wherever it is in the chain, so scripts that end out of order
    // leave no dangling link behind.
    if (currentScript == this)
    {
        currentScript = previous_;
        return;
    }
    for (MessageBoxScript* s = currentScript; s; s = s->previous_)
        if (s->previous_ == this)
        {
            s->previous_ = previous_;
            return;
        }
}

MessageBoxScript& MessageBoxScript::Answer(int result)
{
    answers_.push_back(result);
    return *this;
}

bool MessageBoxScript::TakeAnswer(int* result)
{
    if (next_ >= answers_.size())
        return false;
    *result = answers_[next_++];
    return true;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    std::wstring body = text ? text : L"";
    std::wstring title = caption ? caption : L"Error";
    if (!IsUserInterfaceThread())
    {
        Log(L"not shown: called off the user-interface thread", title, body);
        return 0;
    }
    UINT icon = type & MB_ICONMASK;
    if (ButtonsOf(type).empty() || (icon != 0 && icon != MB_ICONHAND && icon != MB_ICONQUESTION &&
                                    icon != MB_ICONEXCLAMATION && icon != MB_ICONASTERISK))
    {
        Log(L"not shown: unknown button or icon code", title, body);
        return 0;
    }
    if (owner && !IsWindow(owner))
        owner = nullptr;
    // The owner is a top-level window; a control given as owner stands for
    // its screen.
    if (owner)
        owner = GetAncestor(owner, GA_ROOT);

    MessageBoxCall call;
    call.owner = owner;
    call.text = body;
    call.caption = title;
    call.type = type;
    MessageBoxScript* script = currentScript;
    if (script)
    {
        int answer = 0;
        if (script->TakeAnswer(&answer))
        {
            call.result = answer;
            script->Record(call);
            return answer;
        }
        if (!script->ShowsUnanswered())
        {
            call.result = DefaultButtonOf(type);
            script->CountUnanswered();
            script->Record(call);
            return call.result;
        }
    }

    RegisterControlClasses();
    BoxState box{body, type};
    DialogTemplate t = BuildTemplate(body, title, type);
    INT_PTR result =
        DialogBoxIndirectParamW(nullptr, &t, owner, &MessageBoxProc, reinterpret_cast<LPARAM>(&box));
    if (result <= 0)
    {
        Log(L"could not be shown", title, body);
        result = 0;
    }
    if (script && script == currentScript)
    {
        call.result = static_cast<int>(result);
        call.shown = true;
        script->Record(call);
    }
    return static_cast<int>(result);
}

namespace
{
HWND FrameworkOwner()
{
    if (CWnd* main = AfxGetMainWnd())
        if (HWND window = main->GetSafeHwnd(); window && IsWindow(window))
            return window;
    return GetActiveWindow();
}

std::wstring FrameworkCaption()
{
    if (CWinApp* app = AfxGetApp(); app && !app->m_pszAppName.empty())
        return app->m_pszAppName;
    return L"Error";
}
} // namespace

int AfxMessageBox(LPCWSTR text, UINT type, UINT helpId)
{
    (void)helpId;
    std::wstring caption = FrameworkCaption();
    return MessageBoxW(FrameworkOwner(), text, caption.c_str(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId)
{
    wchar_t buffer[1024] = {};
    std::wstring text;
    if (LoadStringW(AfxGetResourceHandle(), textId, buffer, 1024) > 0)
        text = buffer;
    else
        text = L"Message text " + std::to_wstring(textId) + L" is missing from the resources.";
    return AfxMessageBox(text.c_str(), type, helpId);
}
