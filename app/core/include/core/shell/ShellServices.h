#pragma once

// Services of the application shell that the job calls: the alert sounds, the program's own
// message box and its main window. The shell lies above the job, so it hands its services in
// when the program starts (RegisterShellServices); until then, and in programs without the
// shell, each answers that the feature is missing instead of pretending to have played or shown
// anything.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <platform/Window.h>

struct ShellServiceHooks
{
    void (*playAlertSound)(int kind) = nullptr;
    int (*showMessageBox)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) = nullptr;
    HWND (*mainWindow)() = nullptr;
    // The window that instrument and correction threads post to; callable
    // from any thread.
    HWND (*postTargetWindow)() = nullptr;
};

// Replaces the shell's services; a null member leaves that service missing.
void RegisterShellServices(const ShellServiceHooks& hooks);

// Plays the alert sound of the kind; 30 with "not in this build" on the error stack while the
// shell has not registered.
ErrorID ShellAlertSound(int kind);

// The program's message box: the button pressed, or -1 when nothing could be shown (no shell
// registered).
int ShellMessageBox(HWND owner, const String& text, const String* caption, unsigned style);

// The program's main window, or null while there is none.
HWND ShellMainWindow();

// The window instrument threads post their messages to, or null while there is none.
HWND ShellPostTargetWindow();
