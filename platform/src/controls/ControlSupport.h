#pragma once
// Shared plumbing of the control window procedures: per-window state kept
// in the class's extra bytes, notifications to the parent, colours and
// fonts for painting, text measuring.
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/controls/CommonControls.h>
#include <string>

namespace controls
{
// Every control class keeps one pointer to its state in extra byte 0.
constexpr int kStateSlot = 0;

template <class State> State* GetState(HWND window)
{
    return reinterpret_cast<State*>(GetWindowLongPtrW(window, kStateSlot));
}

// Window procedure that creates State on WM_NCCREATE, hands every message
// to State::Handle and deletes the state after WM_NCDESTROY.
template <class State> LRESULT StateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    State* state = GetState<State>(window);
    if (message == WM_NCCREATE && !state)
    {
        state = new State();
        state->window = window;
        SetWindowLongPtrW(window, kStateSlot, reinterpret_cast<LONG_PTR>(state));
    }
    if (!state)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = state->Handle(message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        SetWindowLongPtrW(window, kStateSlot, 0);
        delete state;
    }
    return result;
}

ATOM RegisterControlClass(const wchar_t* name, WNDPROC proc, UINT classStyle, int background);

DWORD Style(HWND window);
int ControlId(HWND window);
// WM_COMMAND (id, code) with the control in lParam, to the parent.
void NotifyCommand(HWND control, WORD code);
// WM_NOTIFY to the parent with the header filled in; returns its answer.
LRESULT NotifyParent(HWND control, NMHDR* header, UINT code);
LRESULT NotifyParentAs(HWND control, HWND from, NMHDR* header, UINT code);

// The brush the parent gives for WM_CTLCOLOR* (it also sets the colours
// of the context); the system colour when the parent gives none.
HBRUSH ControlColour(HWND control, HDC dc, UINT message);
// The font the control was given with WM_SETFONT, else the system font.
HFONT ControlFont(HFONT given);
// Height of a text line of the font.
int LineHeight(HWND window, HFONT font);
// Width of the text in the font.
int TextWidth(HWND window, HFONT font, const std::wstring& text);

// Helpers for WM_GETTEXT / WM_GETTEXTLENGTH answers from a kept string.
LRESULT CopyText(const std::wstring& text, WPARAM bufferChars, LPARAM buffer);
// Case-insensitive comparison used by sorted lists and searches.
int CompareNoCase(const std::wstring& a, const std::wstring& b);
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix);

// A painting scope: BeginPaint/EndPaint, or the given context for
// WM_PRINTCLIENT and a WM_PAINT with a context in wParam.
class PaintScope
{
public:
    PaintScope(HWND window, WPARAM dcParam);
    ~PaintScope();
    HDC dc() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    bool began_;
    PAINTSTRUCT paint_{};
};
} // namespace controls
