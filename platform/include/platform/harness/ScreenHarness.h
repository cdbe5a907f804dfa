#pragma once
// A driver for screens under test.
//
// The harness sets up a screen of a chosen size and density, puts in a
// clock that only moves when the test advances it, and opens a screen
// modal (its own loop runs) or modeless (the harness pumps). Steps queued
// with Then run one per idle turn of whatever loop is running, in order, so
// a test writes what a user would do as a script: find a control by id,
// click it, type, press keys, pick list and combo rows, let time pass,
// have an instrument thread post a message. The harness's thread is the
// user-interface thread while it exists. Between steps the loop handles
// everything the step caused, paints included.
//
// When a modal screen is still open after the last step, the harness ends
// it with IDABORT and notes the fact (Unfinished), so a faulty script fails
// instead of hanging.
//
// State readers look at the active screen: texts, check states,
// selections, focus, enabled and visible states; DumpTree gives the window
// tree as text and Render the active screen's pixels (RenderPng as a PNG
// file) as the screen surface holds them.
#include <functional>
#include <platform/MessageBox.h>
#include <platform/Window.h>
#include <platform/framework/Dialog.h>
#include <string>

struct ScreenConfiguration
{
    int width = 240;
    int height = 320;
    int dpi = 96;
};

class ScreenHarness
{
public:
    using Step = std::function<void(ScreenHarness&)>;

    // Sets the screen, registers the control classes and puts in the clock
    // (starting at 1000 ms). One harness per thread at a time.
    explicit ScreenHarness(const ScreenConfiguration& screen = ScreenConfiguration());
    // Gives back the system clock and the thread's former idle hook.
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    // ---- Script ---------------------------------------------------------------

    ScreenHarness& Then(Step step);
    std::size_t PendingSteps() const { return steps_.size() - next_; }

    // Runs dialog.DoModal() with the steps; returns its result.
    INT_PTR RunModal(CDialog& dialog);
    // Any call that runs a modal loop (DialogBoxParamW, a property sheet...)
    // with the steps; `screen` names the window that the steps wait for
    // (null: whatever window is active).
    INT_PTR RunModal(const std::function<INT_PTR()>& open, const std::function<HWND()>& screen = {});
    // Makes a modeless dialog from the template id and pumps until idle.
    bool OpenModeless(CDialog& dialog, UINT templateId, CWnd* parent = nullptr);
    // Handles every queued message and runs the queued steps, until nothing
    // is left to do. False when WM_QUIT came or the screen never settles.
    bool RunUntilIdle();
    // True when a modal screen had to be ended because the steps ran out.
    bool Unfinished() const { return unfinished_; }

    // ---- Actions (from a step, or between RunUntilIdle calls) --------------------

    // The active screen: the active window, else the topmost visible
    // top-level window.
    HWND Screen() const;
    // The control with that id anywhere below the active screen (first in
    // z-order, depth first); null when none.
    HWND Control(int id) const;
    // A stylus tap on the middle of the control. False when it is missing
    // or not visible.
    bool Click(int id);
    // Focuses the control and types the text as characters.
    bool Type(int id, const std::wstring& text);
    // A key press and release on the focus, with modifiers held around it.
    void PressKey(int virtualKey, bool shift = false, bool control = false, bool alt = false);
    // Picks a row as the user would: a list box gets the selection and, with
    // LBS_NOTIFY, LBN_SELCHANGE; a combo box the selection with
    // CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP and CBN_SELCHANGE; a list view
    // row or a tab is tapped (brought into view first), so the control sends
    // its own notifications. False for another class, a row out of range or
    // a row that cannot be tapped.
    bool PickRow(int id, int row);
    // Moves the clock on; due timers fire when the loop next looks.
    void AdvanceClock(DWORD milliseconds);
    DWORD Now() const { return now_; }
    // Posts from a thread of its own, as an instrument reader does; waits
    // for that thread. PostMessage's result.
    bool PostFromThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Message boxes opened while the harness runs: shown like any other
    // screen (the steps press their buttons) and recorded. Answers queued
    // here are given without showing the box.
    MessageBoxScript& MessageBoxes() { return messageBoxes_; }

    // ---- State ---------------------------------------------------------------------

    std::wstring Text(int id) const;
    UINT CheckState(int id) const;
    // Current row of a list box, combo box, list view (first selected) or
    // tab control; -1 for none or another class.
    int Selection(int id) const;
    int RowCount(int id) const;
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    bool HasFocus(int id) const;
    // One line per window, children indented by two spaces:
    // Class #id "text" (x,y wxh) [hidden] [disabled] [focus]
    // with rectangles in the parent's client coordinates (screen
    // coordinates for top-level windows). root null: the active screen.
    std::string DumpTree(HWND root = nullptr) const;
    // A new bitmap (the caller deletes it) holding the active screen's
    // window rectangle as the screen shows it; null when there is none.
    HBITMAP Render() const;
    bool RenderPng(const std::string& path) const;

private:
    void OnIdle();
    bool ScreenReady() const;

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    DWORD now_ = 1000;
    bool inModal_ = false;
    bool unfinished_ = false;
    int waitedForScreen_ = 0;
    std::function<HWND()> modalScreen_;
    std::function<void()> previousHook_;
    uint32_t previousUiThread_ = 0;
    MessageBoxScript messageBoxes_{true};
};
