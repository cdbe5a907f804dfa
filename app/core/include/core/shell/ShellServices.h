#pragma once

// Services of the application shell that the job calls: the alert sounds and the program's own
// message box. The shell is not part of this build yet; until it is, each answers that the
// feature is missing instead of pretending to have played or shown anything.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <platform/Window.h>

// Plays the alert sound of the kind; 30 with "not in this build" on the error stack while the
// shell is missing.
ErrorID PlayAlertSound(int kind);

// The program's message box: the button pressed, or -1 when nothing could be shown (no owner,
// no resource texts, or no shell in this build).
int ShowMessageBox(HWND owner, const String& text, const String* caption, unsigned style);

// The program's main window, or null while there is none.
HWND GetMainWindowHandle();
