#include "ControlTestSupport.h"

namespace
{
LRESULT SpyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* spy = reinterpret_cast<SpyParent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (spy)
    {
        if (spy->hook)
        {
            bool handled = false;
            LRESULT r = spy->hook(message, wParam, lParam, &handled);
            if (message == WM_COMMAND)
                spy->events.push_back(Cmd(LOWORD(wParam), HIWORD(wParam)));
            else if (message == WM_NOTIFY)
            {
                auto* h = reinterpret_cast<NMHDR*>(lParam);
                spy->events.push_back(Ntf(static_cast<int>(h->idFrom), h->code));
            }
            if (handled)
                return r;
        }
        else if (message == WM_COMMAND)
            spy->events.push_back(Cmd(LOWORD(wParam), HIWORD(wParam)));
        else if (message == WM_NOTIFY)
        {
            auto* h = reinterpret_cast<NMHDR*>(lParam);
            spy->events.push_back(Ntf(static_cast<int>(h->idFrom), h->code));
        }
        switch (message)
        {
        case WM_DRAWITEM:
        {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            spy->events.push_back(
                SpyEvent{WM_DRAWITEM, static_cast<int>(d->CtlID), static_cast<int>(d->itemID)});
            return TRUE;
        }
        case WM_MEASUREITEM:
        {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            spy->events.push_back(
                SpyEvent{WM_MEASUREITEM, static_cast<int>(m->CtlID), static_cast<int>(m->itemID)});
            m->itemHeight = 20;
            return TRUE;
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
        {
            spy->events.push_back(
                SpyEvent{message, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam)});
            return 0;
        }
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterSpy()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterControlClasses();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &SpyProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = L"ControlSpyParent";
    RegisterClassW(&wc);
}
} // namespace

SpyParent::SpyParent()
{
    RegisterSpy();
    window_ = CreateWindowExW(0, L"ControlSpyParent", L"spy", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                              nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SpyParent::~SpyParent()
{
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    PumpMessages();
}

HWND SpyParent::Create(const wchar_t* className, const wchar_t* text, DWORD style, int id, int x, int y,
                       int w, int h, DWORD exStyle)
{
    return CreateWindowExW(exStyle, className, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, window_,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

std::vector<SpyEvent> SpyParent::Of(UINT message) const
{
    std::vector<SpyEvent> out;
    for (const auto& e : events)
        if (e.message == message)
            out.push_back(e);
    return out;
}

void PumpMessages()
{
    MSG msg{};
    for (int guard = 0; guard < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++guard)
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void ClickAt(HWND control, int x, int y)
{
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)));
}

void DoubleClickAt(HWND control, int x, int y)
{
    ClickAt(control, x, y);
    SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)));
}

void PressKey(HWND control, int virtualKey, wchar_t character)
{
    SendMessageW(control, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    if (character)
        SendMessageW(control, WM_CHAR, static_cast<WPARAM>(character), 1);
    SendMessageW(control, WM_KEYUP, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(0xC0000001u));
}

void TypeText(HWND control, const std::wstring& text)
{
    for (wchar_t c : text)
        SendMessageW(control, WM_CHAR, static_cast<WPARAM>(c), 1);
}

std::wstring TextOf(HWND window)
{
    int n = GetWindowTextLengthW(window);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    int got = GetWindowTextW(window, s.data(), n + 1);
    s.resize(static_cast<size_t>(got));
    return s;
}
