#include <platform/GdiImage.h>
#include <platform/Sync.h>
#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/CommonControls.h>
#include <platform/controls/ListBox.h>
#include <platform/controls/ListView.h>
#include <platform/controls/TabControl.h>
#include <platform/framework/IdleHook.h>
#include <platform/framework/WinApp.h>
#include <platform/harness/ScreenHarness.h>
#include <thread>

namespace
{
// A loop that never settles (a window that keeps invalidating itself, a
// message that posts itself) ends the pump after this many messages.
constexpr int kMaxMessagesPerSettle = 100000;
// Idle turns the steps wait for a modal screen to be shown.
constexpr int kMaxIdleTurnsBeforeShown = 1000;

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool SameClass(const std::wstring& a, const wchar_t* b)
{
    std::wstring x = a, y = b;
    for (auto& c : x)
        c = static_cast<wchar_t>(towlower(c));
    for (auto& c : y)
        c = static_cast<wchar_t>(towlower(c));
    return x == y;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
    {
        uint32_t v = static_cast<uint32_t>(c);
        if (v == '\n')
            out += "\\n";
        else if (v == '"' || v == '\\')
        {
            out += '\\';
            out += static_cast<char>(v);
        }
        else if (v < 0x80)
            out += static_cast<char>(v);
        else if (v < 0x800)
        {
            out += static_cast<char>(0xC0 | (v >> 6));
            out += static_cast<char>(0x80 | (v & 0x3F));
        }
        else if (v < 0x10000)
        {
            out += static_cast<char>(0xE0 | (v >> 12));
            out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (v & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (v >> 18));
            out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (v & 0x3F));
        }
    }
    return out;
}

std::wstring WindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    int got = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

HWND FindBelow(HWND parent, int id)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HWND found = FindBelow(child, id))
            return found;
    return nullptr;
}

void Notify(HWND control, WORD code)
{
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

void DumpWindow(HWND window, int depth, std::string& out)
{
    RECT r{};
    GetWindowRect(window, &r);
    HWND parent = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    POINT origin{r.left, r.top};
    if (parent)
        ScreenToClient(parent, &origin);
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    out += Narrow(ClassOf(window));
    if (parent)
        out += " #" + std::to_string(GetDlgCtrlID(window));
    out += " \"" + Narrow(WindowText(window)) + "\"";
    out += " (" + std::to_string(origin.x) + "," + std::to_string(origin.y) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + ")";
    LONG style = GetWindowLongW(window, GWL_STYLE);
    if (!(style & WS_VISIBLE))
        out += " [hidden]";
    if (style & WS_DISABLED)
        out += " [disabled]";
    if (GetFocus() == window)
        out += " [focus]";
    out += "\n";
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        DumpWindow(child, depth + 1, out);
}

// A stylus tap on the middle of a rectangle in the control's client
// coordinates; false when that point is not inside the control.
bool TapInside(HWND control, const RECT& r)
{
    RECT client;
    GetClientRect(control, &client);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (!IsWindowVisible(control) || !PtInRect(&client, p))
        return false;
    ClientToScreen(control, &p);
    InjectPointer(PointerAction::Move, p.x, p.y);
    InjectPointer(PointerAction::Down, p.x, p.y);
    InjectPointer(PointerAction::Up, p.x, p.y);
    return true;
}

BOOL FirstVisible(HWND window, LPARAM lParam)
{
    if (!IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = window;
    return FALSE;
}
} // namespace

ScreenHarness::ScreenHarness(const ScreenConfiguration& screen)
{
    SetScreenConfiguration(screen.width, screen.height, screen.dpi);
    RegisterControlClasses();
    SetMessageClock([this] { return now_; });
    previousHook_ = SetMessageLoopIdleHook([this] { OnIdle(); });
    previousUiThread_ = SetUserInterfaceThread(CurrentThreadId());
}

ScreenHarness::~ScreenHarness()
{
    SetUserInterfaceThread(previousUiThread_);
    SetMessageLoopIdleHook(previousHook_);
    SetMessageClock({});
}

ScreenHarness& ScreenHarness::Then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

bool ScreenHarness::ScreenReady() const
{
    HWND screen = modalScreen_ ? modalScreen_() : Screen();
    return screen && IsWindowVisible(screen);
}

void ScreenHarness::OnIdle()
{
    // A modal screen is shown at its loop's first idle turn: steps wait
    // for it so that the first one already sees it on the screen.
    // A loop comes back to its idle turn only after a message; a step whose
    // effects post nothing (a tap beside every window, a state check) is
    // followed by an empty message so that the script goes on.
    if (inModal_ && !ScreenReady() && ++waitedForScreen_ < kMaxIdleTurnsBeforeShown)
    {
        PostMessageW(nullptr, WM_NULL, 0, 0);
        return;
    }
    waitedForScreen_ = 0;
    if (next_ < steps_.size())
    {
        Step step = steps_[next_++];
        step(*this);
        PostMessageW(nullptr, WM_NULL, 0, 0);
        return;
    }
    if (inModal_)
    {
        HWND screen = modalScreen_ ? modalScreen_() : Screen();
        unfinished_ = true;
        if (screen)
        {
            CWnd* wnd = CWnd::FromHandlePermanent(screen);
            if (auto* dialog = dynamic_cast<CDialog*>(wnd))
                dialog->EndDialog(IDABORT);
            else if (wnd)
                wnd->EndModalLoop(IDABORT);
            else
                EndDialog(screen, IDABORT);
        }
    }
}

INT_PTR ScreenHarness::RunModal(CDialog& dialog)
{
    return RunModal([&dialog] { return dialog.DoModal(); }, [&dialog] { return dialog.GetSafeHwnd(); });
}

INT_PTR ScreenHarness::RunModal(const std::function<INT_PTR()>& open, const std::function<HWND()>& screen)
{
    bool wasModal = inModal_;
    auto wasScreen = modalScreen_;
    inModal_ = true;
    modalScreen_ = screen;
    INT_PTR result = open();
    inModal_ = wasModal;
    modalScreen_ = wasScreen;
    return result;
}

bool ScreenHarness::OpenModeless(CDialog& dialog, UINT templateId, CWnd* parent)
{
    if (!dialog.Create(templateId, parent))
        return false;
    dialog.ShowWindow(SW_SHOW);
    return RunUntilIdle();
}

bool ScreenHarness::RunUntilIdle()
{
    int handled = 0;
    for (;;)
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (msg.message == WM_QUIT || ++handled > kMaxMessagesPerSettle)
                return false;
            if (!AfxPumpMessage())
                return false;
        }
        if (next_ >= steps_.size())
            return true;
        Step step = steps_[next_++];
        step(*this);
    }
}

HWND ScreenHarness::Screen() const
{
    if (HWND active = GetActiveWindow())
        return active;
    HWND found = nullptr;
    EnumWindows(&FirstVisible, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND ScreenHarness::Control(int id) const
{
    HWND screen = Screen();
    return screen ? FindBelow(screen, id) : nullptr;
}

bool ScreenHarness::Click(int id)
{
    HWND control = Control(id);
    if (!control || !IsWindowVisible(control))
        return false;
    RECT r;
    GetWindowRect(control, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    InjectPointer(PointerAction::Move, x, y);
    InjectPointer(PointerAction::Down, x, y);
    InjectPointer(PointerAction::Up, x, y);
    return true;
}

bool ScreenHarness::Type(int id, const std::wstring& text)
{
    HWND control = Control(id);
    if (!control)
        return false;
    SetFocus(control);
    for (wchar_t c : text)
        InjectChar(c);
    return true;
}

void ScreenHarness::PressKey(int virtualKey, bool shift, bool control, bool alt)
{
    if (shift)
        InjectKey(VK_SHIFT, true);
    if (control)
        InjectKey(VK_CONTROL, true);
    if (alt)
        InjectKey(VK_MENU, true);
    InjectKey(virtualKey, true);
    InjectKey(virtualKey, false);
    if (alt)
        InjectKey(VK_MENU, false);
    if (control)
        InjectKey(VK_CONTROL, false);
    if (shift)
        InjectKey(VK_SHIFT, false);
}

bool ScreenHarness::PickRow(int id, int row)
{
    HWND control = Control(id);
    if (!control || row < 0)
        return false;
    std::wstring cls = ClassOf(control);
    if (SameClass(cls, WC_LISTBOX))
    {
        if (row >= SendMessageW(control, LB_GETCOUNT, 0, 0))
            return false;
        SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        if (GetWindowLongW(control, GWL_STYLE) & LBS_NOTIFY)
            Notify(control, LBN_SELCHANGE);
        return true;
    }
    if (SameClass(cls, WC_COMBOBOX))
    {
        if (row >= SendMessageW(control, CB_GETCOUNT, 0, 0))
            return false;
        Notify(control, CBN_DROPDOWN);
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        Notify(control, CBN_SELENDOK);
        Notify(control, CBN_CLOSEUP);
        Notify(control, CBN_SELCHANGE);
        return true;
    }
    // A list view row and a tab are tapped, so the control itself sends
    // what a tap sends.
    if (SameClass(cls, WC_LISTVIEW))
    {
        if (row >= SendMessageW(control, LVM_GETITEMCOUNT, 0, 0))
            return false;
        SendMessageW(control, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        RECT r{};
        r.left = LVIR_BOUNDS;
        return SendMessageW(control, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(&r)) &&
               TapInside(control, r);
    }
    if (SameClass(cls, WC_TABCONTROL))
    {
        if (row >= SendMessageW(control, TCM_GETITEMCOUNT, 0, 0))
            return false;
        RECT r{};
        return SendMessageW(control, TCM_GETITEMRECT, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(&r)) &&
               TapInside(control, r);
    }
    return false;
}

void ScreenHarness::AdvanceClock(DWORD milliseconds)
{
    now_ += milliseconds;
    MessageClockChanged();
}

bool ScreenHarness::PostFromThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool posted = false;
    std::thread poster([&] { posted = PostMessageW(window, message, wParam, lParam) != FALSE; });
    poster.join();
    return posted;
}

std::wstring ScreenHarness::Text(int id) const
{
    HWND control = Control(id);
    return control ? WindowText(control) : std::wstring();
}

UINT ScreenHarness::CheckState(int id) const
{
    HWND control = Control(id);
    return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

int ScreenHarness::Selection(int id) const
{
    HWND control = Control(id);
    if (!control)
        return -1;
    std::wstring cls = ClassOf(control);
    if (SameClass(cls, WC_LISTBOX))
        return static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
    if (SameClass(cls, WC_COMBOBOX))
        return static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    if (SameClass(cls, WC_LISTVIEW))
        return static_cast<int>(
            SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (SameClass(cls, WC_TABCONTROL))
        return static_cast<int>(SendMessageW(control, TCM_GETCURSEL, 0, 0));
    return -1;
}

int ScreenHarness::RowCount(int id) const
{
    HWND control = Control(id);
    if (!control)
        return -1;
    std::wstring cls = ClassOf(control);
    if (SameClass(cls, WC_LISTBOX))
        return static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0));
    if (SameClass(cls, WC_COMBOBOX))
        return static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
    if (SameClass(cls, WC_LISTVIEW))
        return static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
    if (SameClass(cls, WC_TABCONTROL))
        return static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
    return -1;
}

bool ScreenHarness::IsEnabled(int id) const
{
    HWND control = Control(id);
    return control && IsWindowEnabled(control);
}

bool ScreenHarness::IsVisible(int id) const
{
    HWND control = Control(id);
    return control && IsWindowVisible(control);
}

bool ScreenHarness::HasFocus(int id) const
{
    HWND control = Control(id);
    return control && GetFocus() == control;
}

std::string ScreenHarness::DumpTree(HWND root) const
{
    if (!root)
        root = Screen();
    std::string out;
    if (root)
        DumpWindow(root, 0, out);
    return out;
}

HBITMAP ScreenHarness::Render() const
{
    HWND screen = Screen();
    RECT r;
    if (!screen || !GetWindowRect(screen, &r) || r.right <= r.left || r.bottom <= r.top)
        return nullptr;
    HDC screenDc = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screenDc);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, r.right - r.left, r.bottom - r.top);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screenDc, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screenDc);
    return bitmap;
}

bool ScreenHarness::RenderPng(const std::string& path) const
{
    HBITMAP bitmap = Render();
    if (!bitmap)
        return false;
    RasterImage image;
    bool ok = GetBitmapImage(bitmap, image) && WritePngFile(path, image);
    DeleteObject(bitmap);
    return ok;
}
