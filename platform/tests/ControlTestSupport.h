#pragma once
// A parent window that records, in order, what its controls tell it:
// WM_COMMAND notifications, WM_NOTIFY codes and owner-draw requests.
#include <gtest/gtest.h>
#include <platform/controls/CommonControls.h>
#include <string>
#include <vector>

struct SpyEvent
{
    UINT message; // WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_VSCROLL...
    int id;
    int code; // notification code, or the scroll code
    bool operator==(const SpyEvent& o) const { return message == o.message && id == o.id && code == o.code; }
};

inline std::ostream& operator<<(std::ostream& os, const SpyEvent& e)
{
    return os << "{0x" << std::hex << e.message << std::dec << ", " << e.id << ", " << e.code << "}";
}

inline SpyEvent Cmd(int id, int code)
{
    return SpyEvent{WM_COMMAND, id, code};
}
inline SpyEvent Ntf(int id, UINT code)
{
    return SpyEvent{WM_NOTIFY, id, static_cast<int>(code)};
}

class SpyParent
{
public:
    SpyParent();
    ~SpyParent();
    HWND hwnd() const { return window_; }
    // Makes a child control of the spy at (x, y, w, h) with WS_CHILD |
    // WS_VISIBLE added to style.
    HWND Create(const wchar_t* className, const wchar_t* text, DWORD style, int id, int x = 10, int y = 10,
                int w = 120, int h = 24, DWORD exStyle = 0);
    std::vector<SpyEvent> events;
    // Every WM_NOTIFY header as sent, kept by value with the record's
    // item fields the tests look at (filled by the hook below).
    std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam, bool* handled)> hook;
    void Clear() { events.clear(); }
    // Only the events of one kind.
    std::vector<SpyEvent> Of(UINT message) const;

private:
    HWND window_ = nullptr;
};

// Runs the calling thread's queue until nothing is left (paint included).
void PumpMessages();
// Sends a click (press and release) at a client point of the control.
void ClickAt(HWND control, int x, int y);
void DoubleClickAt(HWND control, int x, int y);
// Sends a key press (WM_KEYDOWN, WM_CHAR when it makes one, WM_KEYUP).
void PressKey(HWND control, int virtualKey, wchar_t character = 0);
void TypeText(HWND control, const std::wstring& text);
std::wstring TextOf(HWND window);
