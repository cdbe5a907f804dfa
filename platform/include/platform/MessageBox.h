#pragma once
// The system message box: a short text, a caption, a row of standard buttons
// and an optional icon, shown as a modal dialog until the user presses a
// button.
//
// The box is built by the layer itself (no template or text comes from a
// resource module), so it can report a failure before the program's
// resources are loaded. It keeps the documented contract of the call it
// stands in for:
// - the low four bits of the type choose the buttons, the next four the
//   icon, the next four the default button; the result is the id of the
//   button pressed (IDOK, IDCANCEL, IDYES, ...);
// - Escape and the close command give IDCANCEL when the box has a Cancel
//   button, IDOK when OK is its only button, and are ignored otherwise;
// - an owner window is disabled while the box is shown and enabled again
//   afterwards; a null owner gives an unowned box;
// - a null caption shows "Error"; a null text shows an empty box.
// The result is 0 when nothing could be shown: an unknown button or icon
// code, a call made off the user-interface thread (a worker thread never
// shows a window: the call is logged instead), or a dialog that could not be
// made.
//
// Tests answer boxes by script (MessageBoxScript) and read what was asked;
// under the screen harness a box that the script leaves unanswered is shown
// and the harness's steps press its buttons like any other screen's.
#include <platform/Window.h>
#include <string>
#include <vector>

// Buttons
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
// Icons
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
// Modality and placement (accepted; every box is modal to its owner here)
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_HELP = 0x00004000;
constexpr UINT MB_NOFOCUS = 0x00008000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_DEFAULT_DESKTOP_ONLY = 0x00020000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr UINT MB_RIGHT = 0x00080000;
constexpr UINT MB_RTLREADING = 0x00100000;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_MODEMASK = 0x00003000;

// Results beyond those of WindowMessages.h
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Ids of the box's own controls, for tests and the screen harness.
constexpr int IDC_MESSAGEBOX_TEXT = 0xFFFF;
constexpr int IDC_MESSAGEBOX_ICON = 20;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    return MessageBoxW(owner, text, caption, type);
}

// The framework's message box: owned by the main window (else the active
// window), captioned with the application's name. The second form shows the
// text of that id from the resource module (AfxGetResourceHandle); a
// missing text is reported in the box itself rather than shown empty.
// helpId is accepted and unused: there is no help system.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = 0);

// ---- The user-interface thread ----------------------------------------------------

// The thread that may show windows on behalf of the whole program: the
// thread that declared itself (the application's loop, the screen harness),
// else the process's main thread. Returns the previous declaration (0: none).
uint32_t SetUserInterfaceThread(uint32_t threadId);
bool IsUserInterfaceThread();

// ---- Scripted answers ---------------------------------------------------------------

struct MessageBoxCall
{
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    int result = 0;
    bool shown = false; // false: answered by the script without a window
};

// While one exists, message boxes of the user-interface thread are answered
// from its queue of answers, in order, and every box (answered or shown) is
// recorded. With the queue empty a box is shown when `showUnanswered` is
// set (the screen harness's steps then answer it); otherwise it gets its
// default button's id and counts as unanswered. Scripts nest: the newest
// one answers, and the one before it is back when it goes.
class MessageBoxScript
{
public:
    explicit MessageBoxScript(bool showUnanswered = false);
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    MessageBoxScript& Answer(int result);
    const std::vector<MessageBoxCall>& Calls() const { return calls_; }
    std::size_t Unanswered() const { return unanswered_; }
    std::size_t PendingAnswers() const { return answers_.size() - next_; }

    // Used by the message box itself.
    bool TakeAnswer(int* result);
    bool ShowsUnanswered() const { return showUnanswered_; }
    void Record(const MessageBoxCall& call) { calls_.push_back(call); }
    void CountUnanswered() { ++unanswered_; }

private:
    bool showUnanswered_;
    std::vector<int> answers_;
    std::size_t next_ = 0;
    std::vector<MessageBoxCall> calls_;
    std::size_t unanswered_ = 0;
    MessageBoxScript* previous_ = nullptr;
};
